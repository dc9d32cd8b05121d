/*
 * Builds the FL-280 firmware 1.00 variant as a copy of the 3.00 variant, with the protocol hidden,
 * no protocol setting or parity reading, and its own title; the form and registration use it.
 */
#include "Panel_FL280_v100.h"

#include "Panel_FL280_v300.h"

namespace Panel_FL280_v100 {

const porty280::TVarianta& Varianta()
{
    static const porty280::TVarianta v = [] {
        porty280::TVarianta v;
        // Copying the whole 3.00 variant first keeps its model list and 230400 baud flag, so only
        // the fields set below differ between the two versions.
        v = Panel_FL280_v300::Varianta();
        v.Popis.Protokol = TPopisPanelu::ProtokolSkryty;
        v.Popis.CfgProtokol = false;
        v.Popis.NacitatProtokolParitu = false;
        v.Titulek = QStringLiteral("FL-280   v.1.00");
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL280_v100>(QStringLiteral("FL280_v100"));
}

} // namespace Panel_FL280_v100
