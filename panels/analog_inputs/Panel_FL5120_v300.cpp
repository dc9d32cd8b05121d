/*
 * FL-5120 firmware 3.0x: twelve voltage inputs, with the protocol choice and the validity time
 * both on.
 */
#include "Panel_FL5120_v300.h"

namespace Panel_FL5120_v300 {

const acdc::TVarianta& Varianta()
{
    static const acdc::TVarianta v = acdc::VariantaModelu(QStringLiteral("FL-5120"), true, true);
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return acdc::TovarniNastaveni(Varianta());
}

void Registruj()
{
    RegistrujFormu<TForm_FL5120_v300>(QStringLiteral("FL5120_v300"));
}

} // namespace Panel_FL5120_v300
