/*
 * Builds the FL-208 variant: four universal inputs, four outputs. Hands out its factory settings
 * and registers the form as "FL208_v300".
 */
#include "Panel_FL208_v300.h"

namespace Panel_FL208_v300 {

const univerzalni::TVarianta& Varianta()
{
    // A function-local static, built on the first call and then shared.
    static const univerzalni::TVarianta v =
        univerzalni::VytvorVariantu(univerzalni::TDruh::CtyriVstupy, QStringLiteral("FL208"), QStringLiteral("FL-208"), 4);
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return Varianta().TovarniNastaveni();
}

void Registruj()
{
    RegistrujFormu<TForm_FL208_v300>(QStringLiteral("FL208_v300"));
}

} // namespace Panel_FL208_v300
