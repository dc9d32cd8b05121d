/*
 * Defines the FL-205 variant of the four-input analog panel. It is built once on the first call
 * and then kept, so the form and thread can safely hold references to it. Registruj adds the
 * form's factory under its panel key.
 */
#include "Panel_FL205_v300.h"

namespace Panel_FL205_v300 {

const ain4::TVarianta& Varianta()
{
    static const ain4::TVarianta v = [] {
        ain4::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL205");
        v.Popis.Modely = {{QStringLiteral("FL-205  "), QStringLiteral("FL-205")}};
        v.Popis.CteniInit = false;
        v.PopisModulu = {QStringLiteral("- 4 analogové vstupy pro unifikované signály")};
        v.Rozsahy = {QStringLiteral("+/- 10V"), QStringLiteral("+/- 5V"), QStringLiteral("+/- 1V"),
                     QStringLiteral("+/- 25mA")};
        // Mask 0x03 covers exactly the four range codes 0-3.
        v.MaskaRozsahu = 0x03;
        v.TovarniRozsah = 0;
        v.Konstanty = ain4::TKonstanty::Single;
        v.PrvniRegistr = 32;
        return v;
    }();
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return ain4::TovarniNastaveni(Varianta());
}

void Registruj()
{
    RegistrujFormu<TForm_FL205_v300>(QStringLiteral("FL205_v300"));
}

} // namespace Panel_FL205_v300
