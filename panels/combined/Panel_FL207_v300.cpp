/*
 * Builds the FL-207 variant: four universal inputs, two outputs. Hands out its factory settings
 * and registers the form as "FL207_v300".
 */
#include "Panel_FL207_v300.h"

namespace Panel_FL207_v300 {

const univerzalni::TVarianta& Varianta()
{
    // A function-local static, built on the first call and then shared.
    static const univerzalni::TVarianta v =
        univerzalni::VytvorVariantu(univerzalni::TDruh::CtyriVstupy, QStringLiteral("FL207"), QStringLiteral("FL-207"), 2);
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return Varianta().TovarniNastaveni();
}

void Registruj()
{
    RegistrujFormu<TForm_FL207_v300>(QStringLiteral("FL207_v300"));
}

} // namespace Panel_FL207_v300
