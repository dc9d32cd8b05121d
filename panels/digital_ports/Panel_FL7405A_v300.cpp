/*
 * Describes the 32-input family with counters for the shared Vstupy32 form and registers it under
 * "FL7405A_v300"; edge flags keep the variant's default.
 */
#include "Panel_FL7405A_v300.h"

namespace Panel_FL7405A_v300 {

const vstupy32::TVarianta& Varianta()
{
    static const vstupy32::TVarianta v = [] {
        vstupy32::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL7405A");
        v.Popis.Modely = {{QStringLiteral("FL-7402A"), QStringLiteral("FL-7402A")},
                          {QStringLiteral("FL-7405A"), QStringLiteral("FL-7405A")},
                          {QStringLiteral("FL-7406A"), QStringLiteral("FL-7406A")}};
        v.Popis.PauzaAktual = 10;
        // When the module's type equals this model, the thread skips counter reads and the form
        // hides the counters.
        v.BezCitacu = QStringLiteral("FL-7402A");
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL7405A_v300>(QStringLiteral("FL7405A_v300"));
}

} // namespace Panel_FL7405A_v300
