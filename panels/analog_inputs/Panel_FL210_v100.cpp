#include "Panel_FL210_v100.h"

#include "Panel_FL210_v300.h"

namespace Panel_FL210_v100 {

// The firmware 3.0x panel without the protocols line of the description; both protocols
// stay on offer.
const ain4::TVarianta& Varianta()
{
    static const ain4::TVarianta v = [] {
        ain4::TVarianta v = Panel_FL210_v300::Varianta();
        v.PopisModulu.removeLast();
        return v;
    }();
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return ain4::TovarniNastaveni(Varianta());
}

void Registruj()
{
    RegistrujFormu<TForm_FL210_v100>(QStringLiteral("FL210_v100"));
}

} // namespace Panel_FL210_v100
