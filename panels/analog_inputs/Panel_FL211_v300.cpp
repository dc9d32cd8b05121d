/*
 * Describes the FL211 four-input module for firmware 3.0x as a variant built once on first use.
 * The module's factory settings are derived from that variant, and its form is registered under
 * "FL211_v300". Panel_FL211_v100 copies this variant and then edits it.
 */
#include "Panel_FL211_v300.h"

#include "OdporovaCidla.h"

namespace Panel_FL211_v300 {

const ain4::TVarianta& Varianta()
{
    static const ain4::TVarianta v = [] {
        ain4::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL211");
        v.Popis.Modely = {{QStringLiteral("FL-211  "), QStringLiteral("FL-211")}};
        v.Popis.CteniInit = false;
        // Panel_FL211_v100 removes the last line of this list, so the protocols line must stay
        // last.
        v.PopisModulu = {
            QStringLiteral("- 4 analogové vstupy pro přímé připojení odporových senzorů (dvouvodičové zapojení)"),
            QStringLiteral("- komunikační protokoly Linqo-2 a Modbus RTU")};
        v.Rozsahy = {QStringLiteral("+/- 200 mV"),
                     QStringLiteral("+/- 400 mV"),
                     QStringLiteral("+/- 800 mV"),
                     QStringLiteral("+/- 1.6 V"),
                     QStringLiteral("+/- 3.2 V"),
                     QStringLiteral("200 Ω"),
                     QStringLiteral("400 Ω"),
                     QStringLiteral("800 Ω"),
                     QStringLiteral("1.6 kΩ"),
                     QStringLiteral("3.2 kΩ"),
                     QStringLiteral("potenciometr")};
        // The resistive-sensor names and KTY84 are appended after the eleven fixed items, so the
        // fixed items keep their list positions.
        v.Rozsahy << OdporovaCidla() << QStringLiteral("KTY84");
        v.MaskaRozsahu = 0xFF;
        v.TovarniRozsah = 4;
        v.Konstanty = ain4::TKonstanty::Zlomek;
        v.PrvniRegistr = 0;
        // Sets Kompenzace, where the FL210 variant sets TeplotaAPreruseni instead.
        v.Kompenzace = true;
        return v;
    }();
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return ain4::TovarniNastaveni(Varianta());
}

void Registruj()
{
    RegistrujFormu<TForm_FL211_v300>(QStringLiteral("FL211_v300"));
}

} // namespace Panel_FL211_v300
