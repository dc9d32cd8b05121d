/*
 * Takes the FL7405A v300 variant, turns on only the edge flags, and registers the form under
 * "FL7405A_v310".
 */
#include "Panel_FL7405A_v310.h"

#include "Panel_FL7405A_v300.h"

namespace Panel_FL7405A_v310 {

const vstupy32::TVarianta& Varianta()
{
    static const vstupy32::TVarianta v = [] {
        vstupy32::TVarianta v;
        // Copying through the other function builds that variant first if needed, so the two
        // statics never depend on initialization order.
        v = Panel_FL7405A_v300::Varianta();
        v.Hrany = true;
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL7405A_v310>(QStringLiteral("FL7405A_v310"));
}

} // namespace Panel_FL7405A_v310
