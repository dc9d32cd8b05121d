/*
 * Builds the FL-718/719 variant description once, on first use, and registers the shared SSI form
 * under its key. The form and the thread are driven only by these fields.
 */
#include "Panel_FL718_v300.h"

namespace Panel_FL718_v300 {

const ssi::TVarianta& Varianta()
{
    static const ssi::TVarianta v = [] {
        ssi::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL718");
        v.Popis.Modely = {{QStringLiteral("FL-718  "), QStringLiteral("FL-718")}};
        v.Popis.JinyModel = QStringLiteral("FL-719");
        v.Popis.Baud230400 = true;
        v.Popis.CteniInit = false;
        v.Popis.LogTlacitkaSmazat = false;
        v.Vstupu = 1;
        v.Komparator = true;
        v.Rodina = QStringLiteral("Moduly pro monitorování signálu SSI senzoru");
        v.PopisModulu = [](const QString&) { return QStringList{QStringLiteral("- izolace vstupních signálů SSI")}; };
        // Only the exact type text "FL-718" lacks the clock. Any other reported type, the FL-719
        // included, counts as having one.
        v.MaHodiny = [](const QString& typ) { return typ != QLatin1String("FL-718"); };
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL718_v300>(QStringLiteral("FL718_v300"));
}

} // namespace Panel_FL718_v300
