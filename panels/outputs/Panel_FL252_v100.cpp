/*
 * Builds this variant once by copying the one from Panel_FL252_v300 and changing only its protocol
 * setting, then registers the form under "FL252_v100".
 */
#include "Panel_FL252_v100.h"

#include "Panel_FL252_v300.h"

namespace Panel_FL252_v100 {

const pwm::TVarianta& Varianta()
{
    static const pwm::TVarianta v = [] {
        pwm::TVarianta v = Panel_FL252_v300::Varianta();
        v.Popis.Protokol = TPopisPanelu::ProtokolJenLinqo;
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL252_v100>(QStringLiteral("FL252_v100"));
}

} // namespace Panel_FL252_v100
