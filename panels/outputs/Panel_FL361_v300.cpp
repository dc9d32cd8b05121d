/*
 * Holds the FL-361 3.0x variant in a static built on first call; the 1.0x panel starts from a copy
 * of this same object, so a flag set here reaches both unless 1.0x overrides it. Registruj adds
 * the form under "FL361_v300".
 */
#include "Panel_FL361_v300.h"

namespace Panel_FL361_v300 {

const analogove::TVarianta& Varianta()
{
    static const analogove::TVarianta v = [] {
        analogove::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL361");
        v.Popis.Modely = {{QStringLiteral("FL-361  "), QStringLiteral("FL-361")}};
        v.Popis.JinyModel = QStringLiteral("FL-361");
        v.Popis.Baud230400 = true;
        v.Popis.ObnovitOkamziteKonfiguraci = true;
        v.Popis.CteniInit = false;
        v.Popis.Restart = TPopisPanelu::RestartPrikaz101;
        v.Popis.RestartSkryty = true;
        v.Proud = true;
        v.FormatyPodleRozsahu = true;
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL361_v300>(QStringLiteral("FL361_v300"));
}

} // namespace Panel_FL361_v300
