/*
 * Builds the FL-357 analog panel variant once, in a function-local static filled by a lambda on
 * its first call, and registers its form under "FL357_v300".
 */
#include "Panel_FL357_v300.h"

namespace Panel_FL357_v300 {

const analogove::TVarianta& Varianta()
{
    static const analogove::TVarianta v = [] {
        analogove::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL357");
        v.Popis.Modely = {{QStringLiteral("FL-357  "), QStringLiteral("FL-357")}};
        v.Popis.JinyModel = QStringLiteral("FL-357");
        v.Popis.Baud230400 = true;
        v.Popis.ObnovitOkamziteKonfiguraci = true;
        v.Popis.CteniInit = false;
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL357_v300>(QStringLiteral("FL357_v300"));
}

} // namespace Panel_FL357_v300
