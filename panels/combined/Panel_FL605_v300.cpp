/*
 * Builds the FL-605 variant: eight inputs, two outputs. Hands out its factory settings and
 * registers the form under "FL605_v300".
 */
#include "Panel_FL605_v300.h"

namespace Panel_FL605_v300 {

const univerzalni::TVarianta& Varianta()
{
    // A function-local static, built on the first call and then shared.
    static const univerzalni::TVarianta v =
        univerzalni::VytvorVariantu(univerzalni::TDruh::OsmVstupu, QStringLiteral("FL605"), QStringLiteral("FL-605"), 2);
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return Varianta().TovarniNastaveni();
}

void Registruj()
{
    RegistrujFormu<TForm_FL605_v300>(QStringLiteral("FL605_v300"));
}

} // namespace Panel_FL605_v300
