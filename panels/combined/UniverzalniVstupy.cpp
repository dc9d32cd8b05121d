/*
 * Describes and drives a family of universal analog input modules. A variant from VytvorVariantu
 * fixes the input count, the range list, the output count and which connection bytes an input
 * block carries. PlanCteni and PlanZapisu turn that variant into ordered memory plans over the
 * communication parameters, area 1, the input area, the conversion area and, where Kompenzace
 * holds, area 18; Pristup wraps both plans. The text helpers render configuration and live bits.
 * TKomThreadUniverzalni reads live values either block-wise or register by register, chosen by
 * Odporovy.
 */
#include "UniverzalniVstupy.h"

#include <cmath>

#include "BlokoveCteni.h"
#include "OdporovaCidla.h"
#include "TextyCisel.h"

namespace univerzalni {

// Every configuration field is compared, with the per-input array compared as a whole. A field
// added to TModul_Cfg but not here would let differing configurations count as equal.
bool operator==(const TModul_Cfg& a, const TModul_Cfg& b)
{
    return a.UART_Adresa == b.UART_Adresa && a.UART_Rychlost == b.UART_Rychlost &&
           a.UART_Protokol == b.UART_Protokol && a.UART_Parita == b.UART_Parita &&
           a.UART_Prodleva == b.UART_Prodleva && a.AIN_Pocet == b.AIN_Pocet && a.AIN == b.AIN &&
           a.DIN_Negace == b.DIN_Negace && a.DOUT_Init == b.DOUT_Init && a.DOUT_Negace == b.DOUT_Negace &&
           a.DOUT_Platnost == b.DOUT_Platnost && a.IT_KompSV == b.IT_KompSV;
}

// ---------------------------------------------------------------- ranges

bool JeOdporovyRozsah(Byte kod)
{
    // A code is its position in the universal list: 0-5 voltage, 6-11 the six fixed resistance
    // ranges, 12-19 thermocouples B to T, and sensors from 20 on. This test covers the fixed
    // resistance ranges and the sensor codes up to 32.
    return (kod >= 6 && kod <= 11) || (kod >= 20 && kod <= 32);
}

bool JeTermoclanek(Byte kod)
{
    return kod >= 12 && kod <= 19;
}

// The list of a resistive unit: six fixed resistance ranges at codes 0-5, then the sensor list. A
// code here names a different range than the same code on the universal list.
QStringList RozsahyOdporove()
{
    return QStringList{QStringLiteral("120 Ω"), QStringLiteral("250 Ω"), QStringLiteral("500 Ω"),
                       QStringLiteral("1 kΩ"),  QStringLiteral("2 kΩ"),  QStringLiteral("4 kΩ")} +
           OdporovaCidla();
}

QStringList RozsahyUniverzalni()
{
    QStringList r{QStringLiteral("+/- 35 mV"),  QStringLiteral("+/- 70 mV"),  QStringLiteral("+/- 150 mV"),
                  QStringLiteral("+/- 300 mV"), QStringLiteral("+/- 600 mV"), QStringLiteral("+/- 1.2 V")};
    const QStringList odporove = RozsahyOdporove();
    // The six resistance ranges land at positions 6-11, and the sensors follow the eight
    // thermocouples from position 20. This matches the codes that JeOdporovyRozsah and
    // JeTermoclanek test.
    r << odporove.mid(0, 6);
    for (const char* t : {"B", "E", "J", "K", "N", "R", "S", "T"})
        r << QStringLiteral("TC typ ") + QLatin1String(t);
    r << odporove.mid(6);
    return r;
}

const QStringList& TVarianta::Rozsahy() const
{
    // Both lists are built once, on first use, and the returned reference stays valid for the
    // program's lifetime.
    static const QStringList univerzalni = RozsahyUniverzalni();
    static const QStringList odporove = RozsahyOdporove();
    return Odporovy ? odporove : univerzalni;
}

TModul_Cfg TVarianta::TovarniNastaveni() const
{
    TModul_Cfg c;
    c.AIN_Pocet = Byte(Vstupu);
    // Factory range 5 on a resistive unit is "4 kΩ"; range 4 on the others is "+/- 600 mV". Every
    // element of AIN gets it, including those past the unit's inputs.
    for (TVstup& v : c.AIN)
        v.Rozsah = Odporovy ? 5 : 4;
    return c;
}

TVarianta VytvorVariantu(TDruh druh, const QString& znacka, const QString& model, int vystupu)
{
    TVarianta v;
    v.Popis.Znacka = znacka;
    v.Popis.Modely = {{model + QStringLiteral("  "), model}};
    v.Popis.Baud230400 = true;
    v.Popis.CteniPoRestartu = true;
    v.Model = model;
    v.Vystupu = vystupu;
    const QString din = QStringLiteral("- 2 digitální vstupy se samostatnou izolací (signály 24V) vybavené čítači");
    // Any output count other than 4 gets the two-output description line.
    const QString dout = vystupu == 4
                             ? QStringLiteral("- 4 digitální výstupy se společnou izolací (signály 24VDC)")
                             : QStringLiteral("- 2 digitální výstupy se samostatnou izolací (signály 24VDC)");
    const QString vsechnaZapojeni = QStringLiteral("(dvou, tří i čtyřvodičové zapojení)");
    // Each kind sets its input count and per-input lists, one entry per input. Lists a kind
    // doesn't set keep their defaults, such as Napeti and Zapojeni for OsmVstupu.
    switch (druh) {
    case TDruh::CtyriVstupy:
        v.Vstupu = 4;
        v.PopisModulu = {QStringLiteral("Modul analogových vstupů"),
                         QStringLiteral("- 4 analogové vstupy pro přímé připojení senzorů"), vsechnaZapojeni, din, dout};
        v.Rozsah = {4, 5, 6, 7};
        v.Napeti = {8, 9, 10, 11};
        v.Zapojeni = {20, 21, 22, 23};
        v.Filtr = {12, 13, 14, 15};
        v.Vedeni = {4, 5, 6, 7};
        v.Q = {12, 13, 14, 15};
        v.K = {20, 21, 22, 23};
        v.Svorky = {8, 9, 10, 11};
        break;
    case TDruh::OsmVstupu:
        v.Vstupu = 8;
        // With these flags cleared, the plans neither read nor write the wiring and
        // voltage-connection bytes of an input block.
        v.PripojeniNapeti = false;
        v.PripojeniOdporu = false;
        v.PopisModulu = {QStringLiteral("Modul analogových vstupů"),
                         QStringLiteral("- 8 analogových vstupů pro přímé připojení senzorů"),
                         QStringLiteral("(dvouvodičové zapojení)"), din, dout};
        v.Rozsah = {4, 5, 6, 7, 8, 9, 10, 11};
        v.Filtr = {12, 13, 14, 15, 20, 21, 22, 23};
        v.Vedeni = {4, 5, 6, 7, 8, 9, 10, 11};
        v.Q = {12, 13, 14, 15, 16, 17, 18, 19};
        v.K = {20, 21, 22, 23, 24, 25, 26, 27};
        v.Svorky = {29, 30, 31, 32, 33, 34, 35, 36};
        break;
    case TDruh::SestOdporovych:
        v.Vstupu = 6;
        v.Odporovy = true;
        v.PripojeniNapeti = false;
        v.PopisModulu = {QStringLiteral("Modul analogových vstupů"),
                         QStringLiteral("- 6 analogových vstupů pro přímé připojení odporových senzorů"),
                         vsechnaZapojeni, din, dout};
        v.Rozsah = {4, 5, 6, 7, 8, 11};
        v.Filtr = {12, 13, 14, 15, 10, 26};
        v.Vedeni = {4, 5, 6, 7, 8, 9};
        v.Q = {12, 13, 14, 15, 10, 11};
        v.K = {20, 21, 22, 23, 16, 17};
        v.Zapojeni = {20, 21, 22, 23, 9, 24};
        break;
    }
    return v;
}

// ---------------------------------------------------------------- memory map

std::int32_t Citatel(double hodnota, Cardinal meritko)
{
    // The integer numerator the module stores for a value against the denominator meritko.
    // PlanZapisu writes that denominator beside it so that Podil can rebuild the value.
    return NaSkalovane(hodnota, double(meritko));
}

double Podil(std::int32_t citatel, Cardinal jmenovatel)
{
    // A module that holds no denominator gives 0, not the bare numerator.
    return jmenovatel == 0 ? 0.0 : ZeSkalovaneho(citatel, jmenovatel);
}

std::int32_t Desetiny(double stupne)
{
    // The temperature against a denominator of 10. The read side divides by 10.0, so a stored 215
    // reads back as 21.5.
    return NaSkalovane(stupne, 10.0);
}

namespace {
using TBajty = std::array<Byte, 4>;

std::int32_t SCele(const TBajty& b)
{
    // The four bytes' unsigned value is taken as signed, so negative numerators come back
    // negative.
    return std::int32_t(CardinalZBajtu(b));
}

// The numerator read first and the denominator after it, joined into one value.
void CtiPodil(TPlanPameti<TModul_Cfg>& p, Word oblast, Word citatel, Word jmenovatel,
              std::function<double&(TModul_Cfg&)> pole)
{
    // The numerator is parked in a shared int that both callbacks hold, because the plan keeps
    // them after this function returns. This relies on the plan running reads in the order they
    // were added.
    auto c = std::make_shared<std::int32_t>(0);
    p.Cti(oblast, citatel, [c](TModul_Cfg&, const TBajty& b) { *c = SCele(b); });
    p.Cti(oblast, jmenovatel, [c, pole](TModul_Cfg& cfg, const TBajty& b) { pole(cfg) = Podil(*c, CardinalZBajtu(b)); });
}
} // namespace

TPlanPameti<TModul_Cfg> PlanCteni(const TVarianta& v)
{
    TPlanPameti<TModul_Cfg> p;
    // Communication parameters come first. Each input then has a 16-byte block at 16*i in both the
    // input area and the conversion area; for example, input 2 sits at offset 32, with its lead
    // compensation at 40 and 44.
    p.CtiKomunikaci();
    const Word a = v.OblastVstupu();
    const Word s = v.OblastPrepoctu();
    const bool napeti = v.PripojeniNapeti;
    const bool odporu = v.PripojeniOdporu;
    for (int i = 0; i < v.Vstupu; ++i) {
        const Word z = Word(16 * i);
        p.Cti(a, z, [i, napeti, odporu](TModul_Cfg& c, const TBajty& b) {
            TVstup& e = c.AIN[i];
            e.Rozsah = b[0];
            if (odporu)
                e.PripojeniOdporu = b[1];
            // Only bit 0 of the third byte is the filter. Bytes 1 and 3 are taken only where the
            // variant has those connections; otherwise those fields are left untouched.
            e.Filtr = b[2] & 1;
            if (napeti)
                e.PripojeniNapeti = b[3];
        });
        CtiPodil(p, a, Word(z + 8), Word(z + 12), [i](TModul_Cfg& c) -> double& { return c.AIN[i].KompenzaceVedeni; });
        CtiPodil(p, s, z, Word(z + 4), [i](TModul_Cfg& c) -> double& { return c.AIN[i].KonstantaQ; });
        CtiPodil(p, s, Word(z + 8), Word(z + 12), [i](TModul_Cfg& c) -> double& { return c.AIN[i].KonstantaK; });
        if (v.Kompenzace())
            p.Cti(18, Word(4 * i), [i](TModul_Cfg& c, const TBajty& b) { c.IT_KompSV[i] = SCele(b) / 10.0; });
    }
    // Byte 0 at offset 128 of the input area is the input count.
    p.Cti(a, 128, [](TModul_Cfg& c, const TBajty& b) { c.AIN_Pocet = b[0]; });
    // Three bytes at offset 32 of area 1: the initial outputs, the input negation and the output
    // negation.
    p.Cti(1, 32, [](TModul_Cfg& c, const TBajty& b) {
        c.DOUT_Init = b[0];
        c.DIN_Negace = b[1];
        c.DOUT_Negace = b[2];
    });
    p.Cti(1, 52, [](TModul_Cfg& c, const TBajty& b) { c.DOUT_Platnost = b[0]; });
    return p;
}

TPlanPameti<TModul_Cfg> PlanZapisu(const TVarianta& v, const TModul_Cfg& c)
{
    TPlanPameti<TModul_Cfg> p;
    // Each area is opened, written and closed before its checks are queued, so the checks compare
    // what the module holds after writing has ended. Offset 32 takes the initial outputs and the
    // input negation; offset 34 takes the output negation.
    p.Otevri(1)
        .ZapisKomunikace(c)
        .Zapis(32, c.DOUT_Init, c.DIN_Negace)
        .Zapis(34, c.DOUT_Negace, 0)
        .Zapis(52, c.DOUT_Platnost, 0)
        .Zavri(1);
    p.OverKomunikaci(c)
        .Over(1, 32, {c.DOUT_Init, c.DIN_Negace, c.DOUT_Negace, 0}, 0x07)
        .Over8(1, 52, c.DOUT_Platnost);

    // Bytes 1 and 3 of an input's block carry the wiring and the voltage connection where
    // the module has them; elsewhere they are written as 0 and not compared.
    const Byte maska = Byte(0x05 | (v.PripojeniOdporu ? 0x02 : 0) | (v.PripojeniNapeti ? 0x08 : 0));
    const Word a = v.OblastVstupu();
    p.Otevri(a);
    for (int i = 0; i < v.Vstupu; ++i) {
        const TVstup& e = c.AIN[i];
        const Word z = Word(16 * i);
        // The denominator written is always the fixed MeritkoVedeni, so a later read divides by
        // the same scale the numerator was built with.
        p.Zapis(z, e.Rozsah, v.PripojeniOdporu ? e.PripojeniOdporu : 0)
            .Zapis(Word(z + 2), e.Filtr, v.PripojeniNapeti ? e.PripojeniNapeti : 0)
            .Zapis32(Word(z + 8), Cardinal(Citatel(e.KompenzaceVedeni, MeritkoVedeni)))
            .Zapis32(Word(z + 12), MeritkoVedeni);
    }
    // The input count goes in last, at offset 128, before the area is closed.
    p.Zapis(128, c.AIN_Pocet, 0).Zavri(a);
    for (int i = 0; i < v.Vstupu; ++i) {
        const TVstup& e = c.AIN[i];
        const Word z = Word(16 * i);
        // Bytes 0 and 2 are always compared, and bytes 1 and 3 only per the flags. OsmVstupu
        // clears both flags, giving mask 0x05: range and filter only.
        p.Over(a, z, {e.Rozsah, e.PripojeniOdporu, e.Filtr, e.PripojeniNapeti}, maska)
            .Over32(a, Word(z + 8), Cardinal(Citatel(e.KompenzaceVedeni, MeritkoVedeni)))
            .Over32(a, Word(z + 12), MeritkoVedeni);
    }
    p.Over8(a, 128, c.AIN_Pocet);

    const Word s = v.OblastPrepoctu();
    p.Otevri(s);
    for (int i = 0; i < v.Vstupu; ++i) {
        const Word z = Word(16 * i);
        // Q and K each go as a numerator plus the fixed MeritkoKonstant denominator, at offsets
        // 0/4 and 8/12 of the input's block.
        p.Zapis32(z, Cardinal(Citatel(c.AIN[i].KonstantaQ, MeritkoKonstant)))
            .Zapis32(Word(z + 4), MeritkoKonstant)
            .Zapis32(Word(z + 8), Cardinal(Citatel(c.AIN[i].KonstantaK, MeritkoKonstant)))
            .Zapis32(Word(z + 12), MeritkoKonstant);
    }
    p.Zavri(s);
    for (int i = 0; i < v.Vstupu; ++i) {
        const Word z = Word(16 * i);
        p.Over32(s, z, Cardinal(Citatel(c.AIN[i].KonstantaQ, MeritkoKonstant)))
            .Over32(s, Word(z + 4), MeritkoKonstant)
            .Over32(s, Word(z + 8), Cardinal(Citatel(c.AIN[i].KonstantaK, MeritkoKonstant)))
            .Over32(s, Word(z + 12), MeritkoKonstant);
    }

    // Only variants with Kompenzace get area 18, mirroring the read plan, and the value is written
    // in tenths.
    if (v.Kompenzace()) {
        p.Otevri(18);
        for (int i = 0; i < v.Vstupu; ++i)
            p.Zapis32(Word(4 * i), Cardinal(Desetiny(c.IT_KompSV[i])));
        p.Zavri(18);
        for (int i = 0; i < v.Vstupu; ++i)
            p.Over32(18, Word(4 * i), Cardinal(Desetiny(c.IT_KompSV[i])));
    }
    return p;
}

std::unique_ptr<TPristupKonfigurace<TModul>> Pristup(const TVarianta& v)
{
    TVolbyPlanu volby;
    volby.ZavritPoChybe = true;  // an area a failure left open is closed again
    volby.CteniNaKonci = true;
    // Both lambdas hold a copy of the variant, so the access object does not depend on the
    // caller's variant living on. The plans are rebuilt on each call, the comparison uses the
    // module's AktualCfg, and a read result is stored through UlozNactenouKonfiguraci.
    return std::make_unique<TPristupPlan<TModul>>(
        [v](const TModul_Cfg&) { return PlanCteni(v); }, [v](const TModul_Cfg& c) { return PlanZapisu(v, c); },
        volby, [](const TModul& m) { return m.AktualCfg; },
        [](TModul& m, const TModul_Cfg& c) { UlozNactenouKonfiguraci(m, c); });
}

// ---------------------------------------------------------------- texts

QString DINNaText(int index, const TModul& m)
{
    // The input reads as 24 V when its bit differs from its DIN_Negace bit. For example, with the
    // negation bit set and the input bit 0, the text is "0 - vstupní napětí 24V".
    const bool b = m.Aktual.DIN & (1u << index);
    const bool n = m.AktualCfg.DIN_Negace & (1u << index);
    return QString::number(int(b)) + QStringLiteral(" - vstupní napětí ") +
           (b != n ? QStringLiteral("24V") : QStringLiteral("0V nebo vstup nezapojen"));
}

QString DOUTNaText(int index, const TModul& m)
{
    // A set bit of DOUT_Negace: the output is activated by the value 0.
    const Byte bit = Byte(1u << index);
    // The active value passed on is the inverse of the negation bit.
    return TextVystupu(m.Aktual.DOUT_R & bit, !(m.AktualCfg.DOUT_Negace & bit), SlovaTranzistoru());
}

namespace {
// The item of a list, or the bare code where the list has no item for it.
QString Polozka(const QStringList& seznam, Byte kod)
{
    // Byte is unsigned, so only codes past the end of the list fall back to "kód n".
    return kod < seznam.size() ? seznam[kod] : QStringLiteral("kód %1").arg(kod);
}
} // namespace

QString TextVstupu(const TVarianta& v, const TVstup& e)
{
    static const QStringList filtr{QStringLiteral("vypnut"), QStringLiteral("zapnut")};
    static const QStringList zapojeni{QStringLiteral("dvouvodičové"), QStringLiteral("třívodičové"),
                                      QStringLiteral("čtyřvodičové")};
    static const QStringList napeti{QStringLiteral("S.E. vstup"), QStringLiteral("diferenciální vstup")};
    const QString kompenzace =
        QStringLiteral(",  kompenzace ") + RealNaTextPevne(e.KompenzaceVedeni, 4) + QStringLiteral(" Ω");
    QString t = QStringLiteral("rozsah ") + Polozka(v.Rozsahy(), e.Rozsah) + QStringLiteral(",  filtr ") +
                Polozka(filtr, e.Filtr);
    // One-line units append the lead compensation only on resistive ranges.
    if (!v.DvaRadky())
        return JeOdporovyRozsah(e.Rozsah) ? t + kompenzace : t;
    // Two-line units show the wiring for a resistive variant or a resistive range, and add the
    // compensation only for two-wire wiring (0). Any other range shows the voltage connection
    // instead.
    if (v.Odporovy || JeOdporovyRozsah(e.Rozsah)) {
        t += QStringLiteral("\r\npřipojení ") + Polozka(zapojeni, e.PripojeniOdporu);
        if (e.PripojeniOdporu == 0)
            t += kompenzace;
    } else {
        t += QStringLiteral("\r\npřipojení ") + Polozka(napeti, e.PripojeniNapeti);
    }
    return t;
}

// ---------------------------------------------------------------- thread

TKomThreadUniverzalni::TKomThreadUniverzalni(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                                             const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni), Pristup(v)), v_(v),
      vystupy_(8, v.Vystupu == 4 ? 8 : 2), citace_(2)
{
}

bool TKomThreadUniverzalni::VlastniZapisy()
{
    // Bezici1 runs on every pass. The counter writes happen only after the output write succeeds,
    // because && stops at the first failure.
    vystupy_.Bezici1(*this, Stav);
    return vystupy_.ZapisDOUT(*this, Stav) && citace_.Zapisy(*this, Stav);
}

bool TKomThreadUniverzalni::CteniInitAktual()
{
    // The counters are initialised only after the outputs' initial read succeeds.
    return vystupy_.CteniInit(*this, Stav) && citace_.CteniInit(*this, Stav);
}

namespace {
double Hodnota(Cardinal v)
{
    // The Cardinal's bytes, least significant first, are handed to BajtyNaReal as the four bytes
    // of the value.
    return BajtyNaReal(Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24));
}
} // namespace

bool TKomThreadUniverzalni::CtiTeplotuAVstupy()
{
    std::array<Byte, 5> d{};
    // Byte 0 of each reply is not used; bytes 1-4 of command 16 form IT.
    if (!Prikaz(0, 16, d))
        return false;
    Stav.Uprav([&](TModul& m) { m.Aktual.IT = BajtyNaReal(d[1], d[2], d[3], d[4]); });
    // Cleared so that no byte of the first reply carries into the second.
    d = {};
    if (!Prikaz(0, 64, d))
        return false;
    // Only byte 1 of command 64 is kept, as the DIN bits.
    Stav.Uprav([&](TModul& m) { m.Aktual.DIN = d[1]; });
    return true;
}

bool TKomThreadUniverzalni::CteniBloku()
{
    std::array<Cardinal, 4> h{};
    // Blocks 17 and 18 give four values each; for example, block 1, word 2 lands in AIN[6].
    for (int blok = 0; blok < 2; ++blok) {
        if (!CtiBlok(*this, Byte(17 + blok), h))
            return false;
        Stav.Uprav([&](TModul& m) {
            for (int j = 0; j < 4; ++j)
                m.Aktual.AIN[std::size_t(4 * blok + j)] = Hodnota(h[std::size_t(j)]);
        });
    }
    std::array<Byte, 5> d{};
    if (!Prikaz(0, 78, d))
        return false;
    // Byte 1 of command 78 goes to PreruseniTC.
    Stav.Uprav([&](TModul& m) { m.Aktual.PreruseniTC = d[1]; });
    if (!CtiTeplotuAVstupy())
        return false;
    // Block 19 supplies the two counters from words 1 and 2; words 0 and 3 are not used. Any
    // failure returns at once, and the values already stored in Stav stay there.
    if (!CtiBlok(*this, 19, h))
        return false;
    Stav.Uprav([&](TModul& m) {
        m.Aktual.CNT_R[0] = h[1];
        m.Aktual.CNT_R[1] = h[2];
    });
    return true;
}

bool TKomThreadUniverzalni::CteniRegistru()
{
    std::array<Byte, 5> d{};
    // Each input is queried by its own command number, 0 to Vstupu-1.
    for (int i = 0; i < v_.Vstupu; ++i) {
        d = {};
        if (!Prikaz(0, Byte(i), d))
            return false;
        Stav.Uprav([&](TModul& m) {
            m.Aktual.AIN[std::size_t(i)] = BajtyNaReal(d[1], d[2], d[3], d[4]);
            // AIN_DM keeps the low seven bits of byte 4.
            m.Aktual.AIN_DM[std::size_t(i)] = d[4] & 127;
        });
    }
    if (!CtiTeplotuAVstupy())
        return false;
    for (int j = 0; j < 2; ++j) {
        d = {};
        // The counters come from commands 80 and 81, each from bytes 1-4.
        if (!Prikaz(0, Byte(80 + j), d))
            return false;
        Stav.Uprav([&](TModul& m) { m.Aktual.CNT_R[std::size_t(j)] = BajtyNaCardinal(d[1], d[2], d[3], d[4]); });
    }
    return true;
}

bool TKomThreadUniverzalni::CteniAktual()
{
    // Odporovy picks the per-register read; otherwise the block read runs. The chain stops at the
    // first failing step, so a failed value read skips the counter, output and status reads.
    return (v_.Odporovy ? CteniRegistru() : CteniBloku()) && citace_.CtiRizeni(*this, Stav) &&
           vystupy_.CtiVystupy(*this, Stav) && CtiStatusRegistr();
}

} // namespace univerzalni
