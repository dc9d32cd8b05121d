/*
 * FL-403 firmware 1.05: the shared AC/DC variant with the protocol choice on and the validity time
 * off.
 */
#include "Panel_FL403_v105.h"

namespace Panel_FL403_v105 {

const acdc::TVarianta& Varianta()
{
    static const acdc::TVarianta v = acdc::VariantaModelu(QStringLiteral("FL-403"), true, false);
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return acdc::TovarniNastaveni(Varianta());
}

void Registruj()
{
    RegistrujFormu<TForm_FL403_v105>(QStringLiteral("FL403_v105"));
}

} // namespace Panel_FL403_v105
