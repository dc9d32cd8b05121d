#include "Panel_FL245_v300.h"

namespace Panel_FL245_v300 {

const analogove::TVarianta& Varianta()
{
    static const analogove::TVarianta v = [] {
        analogove::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL245");
        v.Popis.Modely = {{QStringLiteral("FL-245  "), QStringLiteral("FL-245")}};
        v.Popis.JinyModel = QStringLiteral("FL-245");
        v.Popis.Baud230400 = true;
        // A finished transfer refreshes all three tabs and reads the status register once.
        v.Popis.ObnovitOkamziteKonfiguraci = true;
        v.Kanalu = 4;
        v.PrvniEditInit = 3;
        v.VysvetlivkyRozsahuAPlatnosti = true;
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL245_v300>(QStringLiteral("FL245_v300"));
}

} // namespace Panel_FL245_v300
