/*
 * Supplies the FL632 record (eight counters, Odber off, empty Ttl, FL-631 in BezHodin), default
 * factory settings and the registration under "FL632_v300".
 */
#include "Panel_FL632_v300.h"

namespace Panel_FL632_v300 {

const citacertc::TVarianta& Varianta()
{
    static const citacertc::TVarianta v = [] {
        citacertc::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL632");
        v.Popis.Modely = {{QStringLiteral("FL-631  "), QStringLiteral("FL-631")}};
        v.Popis.JinyModel = QStringLiteral("FL-632");
        v.Popis.PauzaAktual = 20;
        v.Pocet = 8;
        v.Odber = false;
        v.Ttl = {};
        v.BezHodin = {QStringLiteral("FL-631")};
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
    RegistrujFormu<TForm_FL632_v300>(QStringLiteral("FL632_v300"));
}

} // namespace Panel_FL632_v300
