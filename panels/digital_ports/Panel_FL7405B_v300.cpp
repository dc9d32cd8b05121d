/*
 * Describes the B family of 32-input modules with counters and edge flags for the shared Vstupy32
 * form and registers it under "FL7405B_v300".
 */
#include "Panel_FL7405B_v300.h"

namespace Panel_FL7405B_v300 {

const vstupy32::TVarianta& Varianta()
{
    static const vstupy32::TVarianta v = [] {
        vstupy32::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL7405B");
        v.Popis.Modely = {{QStringLiteral("FL-7402B"), QStringLiteral("FL-7402B")},
                          {QStringLiteral("FL-7405B"), QStringLiteral("FL-7405B")},
                          {QStringLiteral("FL-7406B"), QStringLiteral("FL-7406B")}};
        v.Popis.PauzaAktual = 10;
        // With edges on, the thread also reads registers 66 and 67, and the form shows two edge
        // columns and a clear button.
        v.Hrany = true;
        v.BezCitacu = QStringLiteral("FL-7402B");
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL7405B_v300>(QStringLiteral("FL7405B_v300"));
}

} // namespace Panel_FL7405B_v300
