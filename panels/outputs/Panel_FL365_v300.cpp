/*
 * Builds the FL-365 3.0x PWM variant once, in a static on first call; unlike 1.0x it leaves
 * Protokol at its default. Registruj adds the form under "FL365_v300".
 */
#include "Panel_FL365_v300.h"

namespace Panel_FL365_v300 {

const pwm::TVarianta& Varianta()
{
    static const pwm::TVarianta v = [] {
        pwm::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL365");
        v.Popis.Modely = {{QStringLiteral("FL-365  "), QStringLiteral("FL-365")}};
        v.Popis.JinyModel = QStringLiteral("FL-365");
        v.Popis.Baud230400 = true;
        v.Popis.CfgParita = false;
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL365_v300>(QStringLiteral("FL365_v300"));
}

} // namespace Panel_FL365_v300
