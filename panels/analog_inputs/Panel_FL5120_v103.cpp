/*
 * FL-5120 firmware 1.03: twelve voltage inputs, with the protocol choice and the validity time
 * both off.
 */
#include "Panel_FL5120_v103.h"

namespace Panel_FL5120_v103 {

const acdc::TVarianta& Varianta()
{
    static const acdc::TVarianta v = acdc::VariantaModelu(QStringLiteral("FL-5120"), false, false);
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return acdc::TovarniNastaveni(Varianta());
}

void Registruj()
{
    RegistrujFormu<TForm_FL5120_v103>(QStringLiteral("FL5120_v103"));
}

} // namespace Panel_FL5120_v103
