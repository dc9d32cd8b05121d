/*
 * Copies the FL-361 3.0x variant once, on first call, then overrides its restart, CfgProtokol,
 * range-format and validity flags; Registruj adds the form under "FL361_v100".
 */
#include "Panel_FL361_v100.h"

#include "Panel_FL361_v300.h"

namespace Panel_FL361_v100 {

const analogove::TVarianta& Varianta()
{
    static const analogove::TVarianta v = [] {
        analogove::TVarianta v = Panel_FL361_v300::Varianta();
        v.Popis.Restart = TPopisPanelu::RestartRucne;
        v.Popis.CfgProtokol = false;
        v.FormatyPodleRozsahu = false;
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
