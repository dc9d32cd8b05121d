/*
 * Describes the FL-280 firmware 3.00 panel: its model list comes from the shared porty280 table,
 * and the variant is built once on the first call to Varianta, then reused.
 */
#include "Panel_FL280_v300.h"

namespace Panel_FL280_v300 {

const porty280::TVarianta& Varianta()
{
    static const porty280::TVarianta v = [] {
        porty280::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL280");
        // Each entry in Modely28x adds one model as its text and type pair, in the table's order.
        for (const porty280::TModel28x& m : porty280::Modely28x())
            v.Popis.Modely.append({m.TypText, m.Typ});
        v.Popis.JinyModel = QStringLiteral("FL-28x");
        v.Popis.Baud230400 = true;
        v.Titulek = QStringLiteral("FL-280   v.3.00");
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL280_v300>(QStringLiteral("FL280_v300"));
}

} // namespace Panel_FL280_v300
