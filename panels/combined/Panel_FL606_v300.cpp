/*
 * Builds the FL-606 variant: eight inputs, four outputs. Hands out its factory settings and
 * registers the form under "FL606_v300".
 */
#include "Panel_FL606_v300.h"

namespace Panel_FL606_v300 {

const univerzalni::TVarianta& Varianta()
{
    // A function-local static, built on the first call and then shared.
    static const univerzalni::TVarianta v =
        univerzalni::VytvorVariantu(univerzalni::TDruh::OsmVstupu, QStringLiteral("FL606"), QStringLiteral("FL-606"), 4);
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return Varianta().TovarniNastaveni();
}

void Registruj()
{
    RegistrujFormu<TForm_FL606_v300>(QStringLiteral("FL606_v300"));
}

} // namespace Panel_FL606_v300
