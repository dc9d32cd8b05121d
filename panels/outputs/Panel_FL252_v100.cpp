#include "Panel_FL252_v100.h"

namespace Panel_FL252_v100 {

const pwm::TVarianta& Varianta()
{
    static const pwm::TVarianta v = [] {
        pwm::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL252");
        v.Popis.Modely = {{QStringLiteral("FL-252  "), QStringLiteral("FL-252")}};
        v.Popis.JinyModel = QStringLiteral("FL-252");
        v.Popis.Baud230400 = true;
        v.Popis.Protokol = TPopisPanelu::ProtokolJenLinqo;
        v.Bloku = 4;
        v.VstupyCitace = false;
        return v;
    }();
    return v;
}

void Registruj()
{
    RegistrujFormu<TForm_FL252_v100>(QStringLiteral("FL252_v100"));
}

} // namespace Panel_FL252_v100
