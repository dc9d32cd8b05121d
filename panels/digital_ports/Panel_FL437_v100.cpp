/*
 * Builds the FL-437 firmware 1.00 variant by copying the 3.00 one, with the protocol hidden and a
 * different title. The protocol setting and parity flags are left as in 3.00.
 */
#include "Panel_FL437_v100.h"

#include "Panel_FL437_v300.h"

namespace Panel_FL437_v100 {

const vystupy_porty::TVarianta& Varianta()
{
    static const vystupy_porty::TVarianta v = [] {
        vystupy_porty::TVarianta v;
        v = Panel_FL437_v300::Varianta();
        v.Popis.Protokol = TPopisPanelu::ProtokolSkryty;
        v.Titulek = QStringLiteral("FL-437   v.1.00");
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL437_v100>(QStringLiteral("FL437_v100"));
}

} // namespace Panel_FL437_v100
