/*
 * Supplies the FL237 panel's variant record, default-constructed factory settings and the
 * registration under "FL237_v300". The record differs from the FL234 one in its models and in
 * Odber being true.
 */
#include "Panel_FL237_v300.h"

namespace Panel_FL237_v300 {

const citacertc::TVarianta& Varianta()
{
    // Built once on the first call and returned by reference to every form.
    static const citacertc::TVarianta v = [] {
        citacertc::TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL237");
        v.Popis.Modely = {{QStringLiteral("FL-226  "), QStringLiteral("FL-226")},
                         {QStringLiteral("FL-227  "), QStringLiteral("FL-227")},
                         {QStringLiteral("FL-236  "), QStringLiteral("FL-236")}};
        v.Popis.JinyModel = QStringLiteral("FL-237");
        v.Popis.PauzaAktual = 20;
        v.Pocet = 4;
        v.Odber = true;
        v.Ttl = {QStringLiteral("FL-226"), QStringLiteral("FL-227")};
        v.BezHodin = {QStringLiteral("FL-226"), QStringLiteral("FL-236")};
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
    RegistrujFormu<TForm_FL237_v300>(QStringLiteral("FL237_v300"));
}

} // namespace Panel_FL237_v300
