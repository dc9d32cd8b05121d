/*
 * Describes the FL210 four-input module for firmware 3.0x as a variant built once on first use.
 * The module's factory settings are derived from that variant, and its form is registered under
 * "FL210_v300".
 */
#include "Panel_FL210_v300.h"

namespace Panel_FL210_v300 {

const ain4::TVarianta& Varianta()
{
    // The lambda runs once, at the first call, and C++ makes that initialisation thread-safe;
    // later calls return the same object.
    static const ain4::TVarianta v = [] {
        ain4::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL210");
        // The first name is padded with spaces to eight characters; the second is the plain model
        // name.
        v.Popis.Modely = {{QStringLiteral("FL-210  "), QStringLiteral("FL-210")}};
        v.Popis.CteniInit = false;
        v.PopisModulu = {
            QStringLiteral("- 4 analogové vstupy pro přímé připojení termočlánků (dvouvodičové zapojení)"),
            QStringLiteral("- komunikační protokoly Linqo-2 a Modbus RTU")};
        // Thirteen range captions: five voltage ranges, then eight thermocouple types.
        v.Rozsahy = {QStringLiteral("+/- 20mV"),  QStringLiteral("+/- 40mV"),  QStringLiteral("+/- 80mV"),
                     QStringLiteral("+/- 160mV"), QStringLiteral("+/- 320mV"), QStringLiteral("TC B"),
                     QStringLiteral("TC E"),      QStringLiteral("TC J"),      QStringLiteral("TC K"),
                     QStringLiteral("TC N"),      QStringLiteral("TC R"),      QStringLiteral("TC S"),
                     QStringLiteral("TC T")};
        v.MaskaRozsahu = 0x0F;
        v.TovarniRozsah = 4;
        v.Konstanty = ain4::TKonstanty::Zlomek;
        v.PrvniRegistr = 0;
        v.TeplotaAPreruseni = true;
        return v;
    }();
    return v;
}

// Changes to the variant reach the factory settings through the shared ain4 function.
TModul_Cfg TovarniNastaveni()
{
    return ain4::TovarniNastaveni(Varianta());
}

void Registruj()
{
    RegistrujFormu<TForm_FL210_v300>(QStringLiteral("FL210_v300"));
}

} // namespace Panel_FL210_v300
