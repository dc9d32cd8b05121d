/*
 * Builds the FL-406 variant: six resistive inputs, two outputs. Hands out its factory settings and
 * registers the form as "FL406_v300".
 */
#include "Panel_FL406_v300.h"

namespace Panel_FL406_v300 {

const univerzalni::TVarianta& Varianta()
{
    // A function-local static, built on the first call and then shared.
    static const univerzalni::TVarianta v =
        univerzalni::VytvorVariantu(univerzalni::TDruh::SestOdporovych, QStringLiteral("FL406"), QStringLiteral("FL-406"), 2);
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return Varianta().TovarniNastaveni();
}

void Registruj()
{
    RegistrujFormu<TForm_FL406_v300>(QStringLiteral("FL406_v300"));
}

} // namespace Panel_FL406_v300
