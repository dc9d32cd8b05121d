#include "Panel_FL361_v100.h"

namespace Panel_FL361_v100 {

const analogove::TVarianta& Varianta()
{
    static const analogove::TVarianta v = [] {
        analogove::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL361");
        v.Popis.Modely = {{QStringLiteral("FL-361  "), QStringLiteral("FL-361")}};
        v.Popis.JinyModel = QStringLiteral("FL-361");
        v.Popis.ObnovitOkamziteKonfiguraci = true;
        v.Popis.CteniInit = false;
        v.Popis.Restart = TPopisPanelu::RestartRucne;
        v.Popis.RestartSkryty = true;
        v.Popis.CfgProtokol = false;
        v.Proud = true;
        v.PlatnostSkryta = true;
        v.CfgPlatnost = false;
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL361_v100>(QStringLiteral("FL361_v100"));
}

} // namespace Panel_FL361_v100
