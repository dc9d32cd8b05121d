#include "Panel_FL736_v101.h"

namespace Panel_FL736_v101 {

const rele::TVarianta& Varianta()
{
    static const rele::TVarianta v = [] {
        rele::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL736");
        v.Popis.Modely = {{QStringLiteral("FL-736  "), QStringLiteral("FL-736")}};
        v.Popis.JinyModel = QStringLiteral("FL-736");
        v.Popis.Protokol = TPopisPanelu::ProtokolSkryty;
        v.Popis.CfgProtokol = false;
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL736_v101>(QStringLiteral("FL736_v101"));
}

} // namespace Panel_FL736_v101
