/*
 * Builds the FL-365 1.0x PWM variant once, in a static on first call, with 230400 baud, CfgParita
 * off and Protokol limited to ProtokolJenLinqo; Registruj adds the form under "FL365_v100".
 */
#include "Panel_FL365_v100.h"

namespace Panel_FL365_v100 {

const pwm::TVarianta& Varianta()
{
    static const pwm::TVarianta v = [] {
        pwm::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL365");
        v.Popis.Modely = {{QStringLiteral("FL-365  "), QStringLiteral("FL-365")}};
        v.Popis.JinyModel = QStringLiteral("FL-365");
        v.Popis.Baud230400 = true;
        v.Popis.CfgParita = false;
        v.Popis.Protokol = TPopisPanelu::ProtokolJenLinqo;
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL365_v100>(QStringLiteral("FL365_v100"));
}

} // namespace Panel_FL365_v100
