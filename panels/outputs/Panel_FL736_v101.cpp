/*
 * Copies the FL-736 3.0x relay variant once, on first call, sets Protokol to ProtokolSkryty and
 * turns CfgProtokol off; Registruj adds the form under "FL736_v101".
 */
#include "Panel_FL736_v101.h"

#include "Panel_FL736_v300.h"

namespace Panel_FL736_v101 {

const rele::TVarianta& Varianta()
{
    static const rele::TVarianta v = [] {
        rele::TVarianta v = Panel_FL736_v300::Varianta();
        v.Popis.Protokol = TPopisPanelu::ProtokolSkryty;
        v.Popis.CfgProtokol = false;
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL736_v101>(QStringLiteral("FL736_v101"));
}

} // namespace Panel_FL736_v101
