/*
 * Describes the 32-output transistor family for the shared VystupyPorty form and registers it
 * under "FL7431A_v300"; the FL7431B variant is copied from this one.
 */
#include "Panel_FL7431A_v300.h"

namespace Panel_FL7431A_v300 {

const vystupy_porty::TVarianta& Varianta()
{
    static const vystupy_porty::TVarianta v = [] {
        vystupy_porty::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL7431A");
        v.Popis.Modely = {{QStringLiteral("FL-7431A"), QStringLiteral("FL-7431A")},
                          {QStringLiteral("FL-7433A"), QStringLiteral("FL-7433A")}};
        v.Pocet = 32;
        // With all 32 outputs present, the highest value and the factory negation mask set every
        // bit, 0xFFFFFFFF.
        v.Nejvyssi = 0xFFFFFFFFu;
        v.TovarniNegace = 0xFFFFFFFFu;
        v.Slova = SlovaTranzistoru();
        v.ZarovnaneKlice = true;
        v.Titulek = QStringLiteral("FL-7431A/7433A   v.3.00");
        // Only "FL-7431A" gets the NPN text; every other type, "FL-7433A" included, gets PNP.
        v.PopisModulu = [](const QString& typ) {
            return typ == QLatin1String("FL-7431A")
                       ? QStringLiteral("- 32 digitálních výstupů typu NPN s izolací (signály 24V)")
                       : QStringLiteral("- 32 digitálních výstupů typu PNP s izolací (signály 24V)");
        };
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL7431A_v300>(QStringLiteral("FL7431A_v300"));
}

} // namespace Panel_FL7431A_v300
