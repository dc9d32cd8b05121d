/*
 * Supplies the FL342 panel's SSI variant record (two inputs, Baud230400 set, CteniInit and
 * LogTlacitkaSmazat off) and registers the form under "FL342_v300".
 */
#include "Panel_FL342_v300.h"

namespace Panel_FL342_v300 {

const ssi::TVarianta& Varianta()
{
    static const ssi::TVarianta v = [] {
        ssi::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL342");
        v.Popis.Modely = {{QStringLiteral("FL-342  "), QStringLiteral("FL-342")}};
        v.Popis.JinyModel = QStringLiteral("FL-344");
        v.Popis.Baud230400 = true;
        v.Popis.CteniInit = false;
        v.Popis.LogTlacitkaSmazat = false;
        v.Vstupu = 2;
        v.Rodina = QStringLiteral("Moduly pro zpracování signálů dvou SSI senzorů");
        // Only the type "FL-342" gets the input-data isolation line; any other type, such as
        // FL-344, gets the all-signals line.
        v.PopisModulu = [](const QString& typ) {
            return QStringList{typ == QLatin1String("FL-342") ? QStringLiteral("- izolace vstupních datových signálů SSI")
                                                              : QStringLiteral("- izolace všech signálů SSI")};
        };
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL342_v300>(QStringLiteral("FL342_v300"));
}

} // namespace Panel_FL342_v300
