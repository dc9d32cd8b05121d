/*
 * Fills the output-port variant for an eight-output module and registers its form under
 * "FL641_v300"; the variant is built once and shared by reference.
 */
#include "Panel_FL641_v300.h"

namespace Panel_FL641_v300 {

const vystupy_porty::TVarianta& Varianta()
{
    static const vystupy_porty::TVarianta v = [] {
        vystupy_porty::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL641");
        v.Popis.Modely = {{QStringLiteral("FL-641  "), QStringLiteral("FL-641")}};
        v.Popis.JinyModel = QStringLiteral("FL-643");
        v.Popis.Baud230400 = true;
        v.Pocet = 8;
        // With eight outputs, the highest value and the factory negation mask both set all eight
        // bits, 0xFF.
        v.Nejvyssi = 0xFF;
        v.TovarniNegace = 0xFF;
        v.Slova = SlovaTranzistoru();
        v.Titulek = QStringLiteral("FL-641/643   v.3.00");
        // Only the exact type "FL-641" gets the NPN text; any other type string, "FL-643"
        // included, gets the PNP text.
        v.PopisModulu = [](const QString& typ) {
            return typ == QLatin1String("FL-641")
                       ? QStringLiteral("- 8 digitálních výstupů typu NPN se skupinovou izolací (signály 24V)")
                       : QStringLiteral("- 8 digitálních výstupů typu PNP se skupinovou izolací (signály 24V)");
        };
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL641_v300>(QStringLiteral("FL641_v300"));
}

} // namespace Panel_FL641_v300
