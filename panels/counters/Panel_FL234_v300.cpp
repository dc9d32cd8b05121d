/*
 * Supplies the FL234 panel's variant record (four counters, three listed models plus FL-234 as the
 * other model, PauzaAktual 20, Odber off, separate Ttl and BezHodin model lists),
 * default-constructed factory settings, and the form's registration under "FL234_v300".
 */
#include "Panel_FL234_v300.h"

namespace Panel_FL234_v300 {

const citacertc::TVarianta& Varianta()
{
    // Built once on the first call and returned by reference, so every form shares one record.
    static const citacertc::TVarianta v = [] {
        citacertc::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL234");
        v.Popis.Modely = {{QStringLiteral("FL-223  "), QStringLiteral("FL-223")},
                         {QStringLiteral("FL-224  "), QStringLiteral("FL-224")},
                         {QStringLiteral("FL-233  "), QStringLiteral("FL-233")}};
        v.Popis.JinyModel = QStringLiteral("FL-234");
        v.Popis.PauzaAktual = 20;
        v.Pocet = 4;
        v.Odber = false;
        v.Ttl = {QStringLiteral("FL-223"), QStringLiteral("FL-224")};
        v.BezHodin = {QStringLiteral("FL-223"), QStringLiteral("FL-233")};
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
    RegistrujFormu<TForm_FL234_v300>(QStringLiteral("FL234_v300"));
}

} // namespace Panel_FL234_v300
