/*
 * FL-403 firmware 1.00: the shared AC/DC variant with the protocol choice and the validity time
 * both off.
 */
#include "Panel_FL403_v100.h"

namespace Panel_FL403_v100 {

const acdc::TVarianta& Varianta()
{
    static const acdc::TVarianta v = acdc::VariantaModelu(QStringLiteral("FL-403"), false, false);
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return acdc::TovarniNastaveni(Varianta());
}

void Registruj()
{
    RegistrujFormu<TForm_FL403_v100>(QStringLiteral("FL403_v100"));
}

} // namespace Panel_FL403_v100
