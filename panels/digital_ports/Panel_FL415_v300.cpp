/*
 * Describes the FL-415 panel family. It has six counted inputs and texts for the active and idle
 * levels. TovarniNastaveni and Registruj supply its factory configuration and its form key.
 */
#include "Panel_FL415_v300.h"


namespace Panel_FL415_v300 {

const vstupy::TVarianta& Varianta()
{
    static const vstupy::TVarianta v = [] {
        vstupy::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL415");
        v.Popis.Modely = {{QStringLiteral("FL-415  "), QStringLiteral("FL-415")}};
        v.Popis.JinyModel = QStringLiteral("FL-416");
        v.Popis.Baud230400 = true;
        v.Pocet = 6;
        v.Aktivni0 = QStringLiteral("hodnota 1 při vstupním napětí úrovně L");
        v.Aktivni1 = QStringLiteral("hodnota 1 při vstupním napětí úrovně H");
        v.Uroven1 = QStringLiteral("úrovně H");
        v.Uroven0 = QStringLiteral("úrovně L nebo vstup nezapojen");
        // Only the exact type "FL-415" gets the 24V line. Any other type, such as "FL-416", gets
        // the 230V line.
        v.PopisModulu = [](const QString& typ) {
            return typ == QLatin1String("FL-415")
                       ? QStringLiteral("- 6 izolovaných digitálních vstupů (signály 24V) vybavených čítači")
                       : QStringLiteral("- 6 izolovaných digitálních vstupů (signály 230V) vybavených čítači");
        };
        return v;
    }();
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    // Factory settings are simply the member defaults of vstupy::TModul_Cfg, so changing those
    // defaults also changes what this returns.
    return TModul_Cfg{};
}

void Registruj()
{
    RegistrujFormu<TForm_FL415_v300>(QStringLiteral("FL415_v300"));
}

} // namespace Panel_FL415_v300
