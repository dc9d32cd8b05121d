/*
 * Supplies the FL637 record (eight counters, Odber on, empty Ttl, FL-636 in BezHodin), default
 * factory settings and the registration under "FL637_v300".
 */
#include "Panel_FL637_v300.h"

namespace Panel_FL637_v300 {

const citacertc::TVarianta& Varianta()
{
    static const citacertc::TVarianta v = [] {
        citacertc::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL637");
        v.Popis.Modely = {{QStringLiteral("FL-636  "), QStringLiteral("FL-636")}};
        v.Popis.JinyModel = QStringLiteral("FL-637");
        v.Popis.PauzaAktual = 20;
        v.Pocet = 8;
        v.Odber = true;
        v.Ttl = {};
        v.BezHodin = {QStringLiteral("FL-636")};
        return v;
    }();
    return v;
}

TModul_Cfg TovarniNastaveni()
{
    return TModul_Cfg{};
}

void Registruj()
{
    RegistrujFormu<TForm_FL637_v300>(QStringLiteral("FL637_v300"));
}

} // namespace Panel_FL637_v300
