/*
 * Describes the six-relay FL-437 with firmware 3.00. The variant is built once in a function-local
 * static on the first call, and the 1.00 panel copies it, so every field set here reaches both
 * versions.
 */
#include "Panel_FL437_v300.h"

namespace Panel_FL437_v300 {

const vystupy_porty::TVarianta& Varianta()
{
    static const vystupy_porty::TVarianta v = [] {
        vystupy_porty::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL437");
        v.Popis.Modely = {{QStringLiteral("FL-437  "), QStringLiteral("FL-437")}};
        v.Popis.Baud230400 = true;
        v.Pocet = 6;
        v.Nejvyssi = 0x20;
        v.TovarniNegace = 0xFF;
        v.Slova = SlovaRele();
        v.ZmenaDoby = TDobaPlatnosti::TRucniZmena::Nastavit120a0;
        v.Titulek = QStringLiteral("FL-437   v.3.00");
        // The type argument is ignored, so every model gets the same one-line description.
        v.PopisModulu = [](const QString&) { return QStringLiteral("- 6 DOUT (přepínací relé)"); };
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL437_v300>(QStringLiteral("FL437_v300"));
}

} // namespace Panel_FL437_v300
