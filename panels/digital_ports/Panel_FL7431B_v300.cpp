/*
 * Builds the FL7431B variant as a copy of the FL7431A one, with its own brand, model list and
 * title, and registers it under "FL7431B_v300".
 */
#include "Panel_FL7431B_v300.h"

#include "Panel_FL7431A_v300.h"

namespace Panel_FL7431B_v300 {

const vystupy_porty::TVarianta& Varianta()
{
    static const vystupy_porty::TVarianta v = [] {
        vystupy_porty::TVarianta v;
        v = Panel_FL7431A_v300::Varianta();
        v.Popis.Znacka = QStringLiteral("FL7431B");
        v.Popis.Modely = {{QStringLiteral("FL-7431B"), QStringLiteral("FL-7431B")},
                          {QStringLiteral("FL-7433B"), QStringLiteral("FL-7433B")}};
        v.Titulek = QStringLiteral("FL-7431B/7433B   v.3.00");
        // Replaced because the copied lambda compares with "FL-7431A": left unchanged, it would
        // describe an FL-7431B as PNP.
        v.PopisModulu = [](const QString& typ) {
            return typ == QLatin1String("FL-7431B")
                       ? QStringLiteral("- 32 digitálních výstupů typu NPN s izolací (signály 24V)")
                       : QStringLiteral("- 32 digitálních výstupů typu PNP s izolací (signály 24V)");
        };
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL7431B_v300>(QStringLiteral("FL7431B_v300"));
}

} // namespace Panel_FL7431B_v300
