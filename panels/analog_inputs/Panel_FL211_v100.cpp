#include "Panel_FL211_v100.h"

#include "Panel_FL211_v300.h"

namespace Panel_FL211_v100 {

// The firmware 3.0x panel with Linqo-2 as the only protocol (parity hidden) and without the
// protocols line of the description.
const ain4::TVarianta& Varianta()
{
    static const ain4::TVarianta v = [] {
        ain4::TVarianta v = Panel_FL211_v300::Varianta();
        v.Popis.Protokol = TPopisPanelu::ProtokolJenLinqo;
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
    RegistrujFormu<TForm_FL211_v100>(QStringLiteral("FL211_v100"));
}

} // namespace Panel_FL211_v100
