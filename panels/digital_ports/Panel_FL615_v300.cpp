/*
 * Describes the eight-input counter module variant that the shared form in VstupyCitace is built
 * from, gives the factory configuration as a default TModul_Cfg, and registers the form under the
 * key "FL615_v300".
 */
#include "Panel_FL615_v300.h"


namespace Panel_FL615_v300 {

const vstupy::TVarianta& Varianta()
{
    // Built once by the lambda on the first call, so every form gets a reference to the same
    // variant.
    static const vstupy::TVarianta v = [] {
        vstupy::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL615");
        v.Popis.Modely = {{QStringLiteral("FL-615  "), QStringLiteral("FL-615")}};
        v.Popis.JinyModel = QStringLiteral("FL-616");
        v.Pocet = 8;
        v.Aktivni0 = QStringLiteral("hodnota 1 při vstupním napětí 0V");
        v.Aktivni1 = QStringLiteral("hodnota 1 při vstupním napětí 24V");
        v.Uroven1 = QStringLiteral("24V");
        v.Uroven0 = QStringLiteral("0V nebo vstup nezapojen");
        v.PopisModulu = [](const QString&) {
            return QStringLiteral("- 8 digitálních vstupů se skupinovou izolací (signály 24V) vybavených čítači");
        };
        return v;
    }();
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return TModul_Cfg{};
}

void Registruj()
{
    RegistrujFormu<TForm_FL615_v300>(QStringLiteral("FL615_v300"));
}

} // namespace Panel_FL615_v300
