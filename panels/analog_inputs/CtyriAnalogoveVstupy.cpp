/*
 * Implements every four-input analog module panel from one variant record: memory plans for
 * reading and writing the configuration, a communication thread that polls live values, and the
 * form that shows and edits both. The form creates the thread in VytvorThread and hands it the
 * shared state Stav and the same variant. The thread fills that state through Stav.Uprav, and the
 * form's Prehled, VypisKonfigurace and Okamzite display what the state holds. The form, the thread
 * and the plan lambdas all keep the variant by reference, so it must outlive them. The static
 * variants of the unit files satisfy this.
 */
#include "CtyriAnalogoveVstupy.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QAbstractItemView>
#include <QVBoxLayout>

#include "Mrizka.h"
#include "TextyCisel.h"
#include "PrehledPanelu.h"
#include "PrvkyFormulare.h"

namespace ain4 {

namespace {
// Section names serve both as group-box titles on the form and as INI section names when saving
// and loading, so renaming one changes the saved files.
const QString sekceVstupu = QStringLiteral("Analogové vstupy");
const QString sekcePrepoctu = QStringLiteral("Uživatelský přepočet");
// The text reported when a constant is refused; it must agree with mezKonstant.
const QString rozsahKonstant = QStringLiteral("+/-1000.0");
constexpr double mezKonstant = 1000.0;
// Memory area numbers: 5 holds range and filter per input, 15 holds the constants.
constexpr Word oblastVstupu = 5;
constexpr Word oblastKonstant = 15;

// The input caption, e.g. vstup(2) gives "AIN2"; used in labels, grid rows and INI key names.
QString vstup(int i)
{
    return QStringLiteral("AIN%1").arg(i);
}

// Address of input i's block, blocks being 16 apart: misto(2, 4) = 16·2 + 4 = 36.
Word misto(int i, int posun = 0)
{
    return Word(16 * i + posun);
}

// Reinterprets the unsigned result of BajtyNaCardinal as signed, so a numerator stored with its
// top bit set reads back negative.
std::int32_t cislo32(const std::array<Byte, 4>& b)
{
    return std::int32_t(BajtyNaCardinal(b[0], b[1], b[2], b[3]));
}

} // namespace

// Starts from the TVstup defaults (K = 1, Q = 0, filter code 0) and sets only each input's range
// to the variant's factory code.
TModul_Cfg TovarniNastaveni(const TVarianta& v)
{
    TModul_Cfg c;
    for (TVstup& a : c.AIN)
        a.Rozsah = v.TovarniRozsah;
    return c;
}

// Code 10 and anything above 24 fall outside both spans, e.g. OdporovyRozsah(10) and
// OdporovyRozsah(25) are false.
bool OdporovyRozsah(Byte kod)
{
    return (kod >= 5 && kod <= 9) || (kod >= 11 && kod <= 24);
}

// For range codes 0-4 the result is empty. Otherwise bit vstup of PreruseniTC picks the text, e.g.
// PreruseniTC = 0x04 gives "přerušeno" for input 2 and "OK" for inputs 0, 1 and 3.
QString TextPreruseniTC(int vstup, const TModul& m)
{
    if (m.Cfg.AIN[vstup].Rozsah <= 4)
        return QString();
    return m.Aktual.PreruseniTC & (1u << vstup) ? QStringLiteral("přerušeno") : QStringLiteral("OK");
}

// ---------------------------------------------------------------- configuration memory

TPlanPameti<TModul_Cfg> PlanCteni(const TVarianta& v)
{
    // Each Cti pairs an area and address with a lambda that decodes the four returned bytes into
    // the record. The fraction decoding below depends on the numerator's read being added before
    // its denominator's.
    TPlanPameti<TModul_Cfg> p;
    p.Cti(OblastKomunikace, ParProtokol, [](TModul_Cfg& c, const std::array<Byte, 4>& b) {
        c.UART_Protokol = b[0];
        c.UART_Parita = b[1];
    });
    p.Cti(OblastKomunikace, ParRychlost, [](TModul_Cfg& c, const std::array<Byte, 4>& b) {
        c.UART_Rychlost = b[0];
        c.UART_Adresa = b[1];
    });
    // The mask is copied into the lambdas by value, so the read plan keeps no reference to the
    // variant.
    const Byte maska = v.MaskaRozsahu;
    for (int i = 0; i < PocetVstupu; ++i) {
        p.Cti(oblastVstupu, misto(i), [i, maska](TModul_Cfg& c, const std::array<Byte, 4>& b) {
            // Only the masked bits survive, e.g. with FL-205's mask 0x03 a byte 0x06 becomes range
            // 2; of the filter byte only bit 0 is kept.
            c.AIN[i].Rozsah = b[0] & maska;
            c.AIN[i].Filtr = b[1] & 1;
        });
        // In the single layout K lies at 16·i and Q at 16·i + 4, each decoded as an IEEE single,
        // and the fraction loop is skipped.
        if (v.Konstanty == TKonstanty::Single) {
            p.Cti(oblastKonstant, misto(i), [i](TModul_Cfg& c, const std::array<Byte, 4>& b) { c.AIN[i].K = SingleNaReal(b); });
            p.Cti(oblastKonstant, misto(i, 4), [i](TModul_Cfg& c, const std::array<Byte, 4>& b) { c.AIN[i].Q = SingleNaReal(b); });
            continue;
        }
        // The numerator waits in the constant until its denominator arrives; the read goes
        // into the record only as a whole, so no half-built constant is ever shown.
        for (auto [posun, pole] : {std::pair{0, &TVstup::Q}, std::pair{8, &TVstup::K}}) {
            // The first read parks the signed numerator in the field itself, Q from offset 0 and K
            // from offset 8.
            p.Cti(oblastKonstant, misto(i, posun),
                  [i, pole](TModul_Cfg& c, const std::array<Byte, 4>& b) { c.AIN[i].*pole = cislo32(b); });
            p.Cti(oblastKonstant, misto(i, posun + 4), [i, pole](TModul_Cfg& c, const std::array<Byte, 4>& b) {
                // Casting the parked double back to int32 recovers the numerator exactly, because
                // every 32-bit integer fits in a double. ZeSkalovaneho then combines it with the
                // unsigned denominator and overwrites the field.
                c.AIN[i].*pole = ZeSkalovaneho(std::int32_t(c.AIN[i].*pole), BajtyNaCardinal(b[0], b[1], b[2], b[3]));
            });
        }
    }
    return p;
}

TPlanPameti<TModul_Cfg> PlanZapisu(const TVarianta& v, const TModul_Cfg& c)
{
    // Each area follows the same order: open, write every value, close, then verify. The checks
    // therefore read the area only after Zavri.
    TPlanPameti<TModul_Cfg> p;
    const Word prodleva = c.UART_Prodleva;
    p.Otevri(OblastKomunikace)
        .Zapis16(ParProdlevaL, prodleva)
        .Zapis(ParProtokol, c.UART_Protokol, c.UART_Parita)
        .Zapis(ParRychlost, c.UART_Rychlost, c.UART_Adresa)
        .Zavri(OblastKomunikace)
        .Over16(OblastKomunikace, ParProdlevaL, prodleva)
        .Over(OblastKomunikace, ParProtokol, {c.UART_Protokol, c.UART_Parita, 0, 0}, 0x03)
        .Over(OblastKomunikace, ParRychlost, {c.UART_Rychlost, c.UART_Adresa, 0, 0}, 0x03);

    // Range and filter of all four inputs are written inside a single open/close of area 5.
    p.Otevri(oblastVstupu);
    for (int i = 0; i < PocetVstupu; ++i)
        p.Zapis(misto(i), c.AIN[i].Rozsah, c.AIN[i].Filtr);
    p.Zavri(oblastVstupu);
    for (int i = 0; i < PocetVstupu; ++i)
        p.Over(oblastVstupu, misto(i), {c.AIN[i].Rozsah, c.AIN[i].Filtr, 0, 0}, 0x03);

    p.Otevri(oblastKonstant);
    if (v.Konstanty == TKonstanty::Single) {
        // Each single as two words; each word is read back on its own.
        std::vector<std::pair<Word, std::array<Byte, 4>>> hodnoty;
        for (int i = 0; i < PocetVstupu; ++i) {
            // A constant becomes four bytes, written as two two-byte words at a and a + 2, e.g.
            // input 1's Q at 20 and 22.
            hodnoty.push_back({misto(i), RealNaSingle(c.AIN[i].K)});
            hodnoty.push_back({misto(i, 4), RealNaSingle(c.AIN[i].Q)});
        }
        for (const auto& [a, b] : hodnoty)
            p.Zapis(a, b[0], b[1]).Zapis(Word(a + 2), b[2], b[3]);
        p.Zavri(oblastKonstant);
        for (const auto& [a, b] : hodnoty)
            p.Over(oblastKonstant, a, {b[0], b[1], 0, 0}, 0x03).Over(oblastKonstant, Word(a + 2), {b[2], b[3], 0, 0}, 0x03);
        return p;
    }
    // Numerator value × 10000 over 10000. The read-back compares the 32-bit patterns, so a
    // negative constant verifies as well as a positive one.
    std::vector<std::pair<Word, Cardinal>> hodnoty;
    for (int i = 0; i < PocetVstupu; ++i) {
        // Cardinal() keeps the two's-complement bits, e.g. Q = -1.5 gives numerator -15000, which
        // is written as 0xFFFFC568 and verified against the same pattern.
        hodnoty.push_back({misto(i), Cardinal(NaSkalovane(c.AIN[i].Q, JmenovatelKonstant))});
        hodnoty.push_back({misto(i, 4), JmenovatelKonstant});
        hodnoty.push_back({misto(i, 8), Cardinal(NaSkalovane(c.AIN[i].K, JmenovatelKonstant))});
        hodnoty.push_back({misto(i, 12), JmenovatelKonstant});
    }
    for (const auto& [a, h] : hodnoty)
        p.Zapis32(a, h);
    p.Zavri(oblastKonstant);
    for (const auto& [a, h] : hodnoty)
        p.Over32(oblastKonstant, a, h);
    return p;
}

// ---------------------------------------------------------------- thread

namespace {
std::unique_ptr<TPristupKonfigurace<TModul>> pristup(const TVarianta& v)
{
    // The lambdas capture v by reference, so the variant must outlive the returned access object.
    // The read plan ignores the configuration it is given.
    TVolbyPlanu volby;
    volby.CteniNaKonci = true;
    volby.PravidloCteni = TPravidloChyby::Opakovat;
    volby.PravidloZapisu = TPravidloChyby::Opakovat;
    return std::make_unique<TPristupPlan<TModul>>([&v](const TModul_Cfg&) { return PlanCteni(v); },
                                                  [&v](const TModul_Cfg& c) { return PlanZapisu(v, c); }, volby);
}

// Live-value registers in input order, e.g. FL-205 with PrvniRegistr 32 gives 32, 33, 34, 35.
std::vector<int> registry(const TVarianta& v)
{
    std::vector<int> r;
    for (int i = 0; i < PocetVstupu; ++i)
        r.push_back(v.PrvniRegistr + i);
    return r;
}
} // namespace

// The access object and v_ are both built from the caller's variant, so the plans and the thread
// read the same record.
TKomThreadAIN::TKomThreadAIN(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                             const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni), pristup(v)), v_(v),
      rotace_(registry(v))
{
}

// Returns false at the first failed command, leaving values already read in the state. The
// temperature, break and status registers are reached only after the rotating input reads succeed.
bool TKomThreadAIN::CteniAktual()
{
    // Two inputs per cycle; an input whose read failed comes first next cycle.
    const bool vstupy = rotace_.Cti(2, [&](int reg) {
        // The reply has five bytes: byte 0 is skipped and bytes 1-4 form the value.
        std::array<Byte, 5> d{};
        if (!Prikaz(0, Byte(reg), d))
            return false;
        // reg - PrvniRegistr maps the register back to an input index, e.g. register 34 with base
        // 32 is AIN2.
        Stav.Uprav([&](TModul& m) { m.Aktual.UserAIN[reg - v_.PrvniRegistr] = BajtyNaReal(d[1], d[2], d[3], d[4]); });
        return true;
    });
    if (!vstupy)
        return false;
    if (v_.TeplotaAPreruseni) {
        std::array<Byte, 5> d{};
        if (!Prikaz(0, 78, d))
            return false;
        // Only the first data byte is kept, one bit per input.
        Stav.Uprav([&](TModul& m) { m.Aktual.PreruseniTC = d[1]; });
        // Cleared so that no bytes of the break-flag reply remain before the temperature command.
        d = {};
        if (!Prikaz(0, 16, d))
            return false;
        Stav.Uprav([&](TModul& m) { m.Aktual.Teplota = BajtyNaReal(d[1], d[2], d[3], d[4]); });
    }
    // The status register is read last, and its result becomes the cycle's result.
    return CtiStatusRegistr();
}

// ---------------------------------------------------------------- form

namespace {
// Index = stored filter code: 0 is off, 1 is on. The same list prints the filter in the overview.
const QStringList filtry{QStringLiteral("vypnut"), QStringLiteral("zapnut")};

// The list's item for a code, or none (-1) when the list has no such item.
void vyber(QComboBox* c, int kod)
{
    c->setCurrentIndex(kod < c->count() ? kod : -1);
}
} // namespace

TFormAIN::TFormAIN(QWidget* parent, const TVarianta& varianta)
    : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    Label1->setText(QStringLiteral("Modul analogových vstupů"));
    Label2->setText(v_.PopisModulu.join(QLatin1Char('\n')));

    // Overview: communication, the inputs' settings, their constants.
    NastavPocetRadku(StringGrid1, 14);
    // With row 0 as the header, the inputs land on rows 5-8 and the constants on rows 10-13, the
    // rows Prehled writes to. The count 14 must change with this list.
    QStringList radky{QStringLiteral("Adresa"), QStringLiteral("Rychlost"), QStringLiteral("Komunikační protokol"),
                      QString()};
    for (int i = 0; i < PocetVstupu; ++i)
        radky << QStringLiteral("Analogový vstup ") + vstup(i);
    radky << QString();
    for (int i = 0; i < PocetVstupu; ++i)
        radky << QStringLiteral("Uživatelský přepočet ") + vstup(i);
    NastavPopisy(StringGrid1, {QStringLiteral("Parametr"), QStringLiteral("Hodnota")}, radky);
    // An input row whose text (with the lead compensation) is longer than its column goes
    // onto a second line when the overview is filled; the others keep one line.

    // Configuration: range and filter (and lead compensation), then the constants.
    auto* prave = new QVBoxLayout;
    auto* skupina = new QGroupBox(sekceVstupu, TabSheet2);
    auto* g = new QGridLayout(skupina);
    g->setVerticalSpacing(3);
    g->setHorizontalSpacing(4);
    g->addWidget(new QLabel(QStringLiteral("Rozsah"), skupina), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Filtr"), skupina), 0, 2);
    if (v_.Kompenzace) {
        auto* l = new QLabel(QStringLiteral("Kompenzace vedení [Ω]"), skupina);
        l->setWordWrap(true);
        g->addWidget(l, 0, 3);
    }
    for (int i = 0; i < PocetVstupu; ++i) {
        g->addWidget(new QLabel(QStringLiteral("Analogový vstup ") + vstup(i), skupina), i + 1, 0);
        // Widgets are appended in input order, so index i in Rozsahy, Filtry, EditQ and EditK
        // always belongs to input i.
        Rozsahy << VytvorSeznam(skupina, QStringLiteral("ComboBox%1").arg(4 + i), v_.Rozsahy);
        Filtry << VytvorSeznam(skupina, QStringLiteral("ComboBox%1").arg(8 + i), filtry);
        g->addWidget(Rozsahy[i], i + 1, 1);
        g->addWidget(Filtry[i], i + 1, 2);
        if (v_.Kompenzace) {
            // Shown only: the module keeps no lead compensation the panel could transfer.
            EditKompenzace << VytvorPole(skupina, QStringLiteral("Edit%1").arg(11 + i), 8);
            EditKompenzace[i]->setReadOnly(true);
            g->addWidget(EditKompenzace[i], i + 1, 3);
        }
    }
    // The empty column 4 takes any extra width, so the controls keep their size.
    g->setColumnStretch(4, 1);
    prave->addWidget(skupina);

    auto* konstanty = new QGroupBox(sekcePrepoctu, TabSheet2);
    auto* k = new QGridLayout(konstanty);
    k->setVerticalSpacing(3);
    k->addWidget(new QLabel(QStringLiteral("Konstanta Q"), konstanty), 0, 1);
    k->addWidget(new QLabel(QStringLiteral("Konstanta K"), konstanty), 0, 2);
    for (int i = 0; i < PocetVstupu; ++i) {
        k->addWidget(new QLabel(QStringLiteral("Analogový vstup ") + vstup(i), konstanty), i + 1, 0);
        EditQ << VytvorPole(konstanty, QStringLiteral("Edit%1").arg(3 + i));
        EditK << VytvorPole(konstanty, QStringLiteral("Edit%1").arg(7 + i));
        k->addWidget(EditQ[i], i + 1, 1);
        k->addWidget(EditK[i], i + 1, 2);
    }
    k->setColumnStretch(3, 1);
    k->addWidget(new QLabel(QStringLiteral("Přepočet:"), konstanty), 5, 0);
    k->addWidget(new QLabel(QStringLiteral("AIN = ( AIN + Q ) * K"), konstanty), 5, 1, 1, 2);
    k->addWidget(new QLabel(QStringLiteral("Q, K = +/- 1000.0  (max. 7 platných cifer)"), konstanty), 6, 0, 1, 3);
    prave->addWidget(konstanty);
    prave->addStretch(1);
    OblastKonfigurace->addLayout(prave);

    // Live values: the inputs (with the break column on the FL-210), the temperature, the
    // status register.
    auto* radek = new QHBoxLayout;
    auto* vstupy = new QGroupBox(sekceVstupu, TabSheet3);
    auto* vv = new QVBoxLayout(vstupy);
    // Variants with temperature and break flags get a third column for the break text.
    const int sloupcu = v_.TeplotaAPreruseni ? 3 : 2;
    StringGrid2 = VytvorMrizku(vstupy, QStringLiteral("StringGrid2"), PocetVstupu + 1, sloupcu);
    QStringList hlavicka{QString(), QStringLiteral("Aktuální hodnota s uživatelským přepočtem")};
    if (v_.TeplotaAPreruseni)
        hlavicka << QStringLiteral("Přerušení TC");
    QStringList ain;
    for (int i = 0; i < PocetVstupu; ++i)
        ain << vstup(i);
    NastavPopisy(StringGrid2, hlavicka, ain);
    // Columns as wide as their captions and the longest values in the grid's font.
    SirkaSloupce(StringGrid2, 0, ain);
    // Sized for the caption and the sample -1000000.0 printed with six decimals.
    SirkaSloupce(StringGrid2, 1, {hlavicka[1], RealNaTextPevne(-1000000.0, 6)});
    if (v_.TeplotaAPreruseni) {
        // Both texts of a thermocouple input.
        QStringList preruseni{hlavicka[2]};
        // A throwaway module with range 0xFF (above 4) makes TextPreruseniTC return its real
        // texts: PreruseniTC 0 gives "OK" and 1 gives "přerušeno". The column is therefore
        // measured from exactly what is shown later.
        TModul m;
        m.Cfg.AIN[0].Rozsah = 0xFF;
        for (const Byte b : {Byte(0), Byte(1)}) {
            m.Aktual.PreruseniTC = b;
            preruseni << TextPreruseniTC(0, m);
        }
        SirkaSloupce(StringGrid2, 2, preruseni);
    }
    vv->addWidget(StringGrid2);
    // One column: inputs, temperature, status register.
    auto* levy = new QVBoxLayout;
    levy->addWidget(vstupy);
    if (v_.TeplotaAPreruseni) {
        auto* teplota = new QGroupBox(QStringLiteral("Interní teplota modulu"), TabSheet3);
        auto* tv = new QVBoxLayout(teplota);
        StringGrid4 = VytvorMrizku(teplota, QStringLiteral("StringGrid4"), 1, 2);
        NastavBunku(StringGrid4, 0, 0, QStringLiteral("Teplota [°C]"));
        SirkaSloupce(StringGrid4, 0, {QStringLiteral("Teplota [°C]")});
        SirkaSloupce(StringGrid4, 1, {RealNaTextPevne(-1000.0, 1)});
        tv->addWidget(StringGrid4);
        levy->addWidget(teplota);
    }
    PridejStatusRegistr(levy);
    levy->addStretch(1);
    radek->addLayout(levy);
    radek->addStretch(1);
    OblastOkamzitych->addLayout(radek);
    OblastOkamzitych->addStretch(1);

    VytvorFormu();
}

TModul_Cfg TFormAIN::TovarniNastaveni() const
{
    return ain4::TovarniNastaveni(v_);
}

// Gives empty text for a code the list has no item for, e.g. code 7 with FL-205's four ranges.
QString TFormAIN::TextRozsahu(Byte kod) const
{
    return kod < v_.Rozsahy.size() ? v_.Rozsahy[kod] : QString();
}

double TFormAIN::Konstanta(double hodnota) const
{
    // Fraction variants show the value unchanged.
    return v_.Konstanty == TKonstanty::Single ? DesetinneSingle(hodnota) : hodnota;
}

// Row 5+i gets the range and filter text and row 10+i the constants. An unknown range or filter
// code prints nothing after its label.
void TFormAIN::Prehled(const TModul& m)
{
    const TModul_Cfg& c = m.Cfg;
    VypisKomunikaciPrehledu(StringGrid1, c);
    for (int i = 0; i < PocetVstupu; ++i) {
        const TVstup& a = c.AIN[i];
        QString t = QStringLiteral("rozsah ") + TextRozsahu(a.Rozsah) + QStringLiteral(",  filtr ") +
                    (a.Filtr < filtry.size() ? filtry[a.Filtr] : QString());
        // Compensation appears only on variants that have it, and only for resistive range codes.
        if (v_.Kompenzace && OdporovyRozsah(a.Rozsah))
            t += QStringLiteral(",  kompenzace ") + RealNaTextPevne(a.KompenzaceVedeni, 3) + QStringLiteral(" Ω");
        NastavBunku(StringGrid1, 1, 5 + i, t);
        NastavBunku(StringGrid1, 1, 10 + i,
                    QStringLiteral("Q = ") + RealNaTextPevne(Konstanta(a.Q), 6) + QStringLiteral(",  K = ") +
                        RealNaTextPevne(Konstanta(a.K), 6));
    }
}

void TFormAIN::VypisKonfigurace(const TModul_Cfg& c)
{
    for (int i = 0; i < PocetVstupu; ++i) {
        const TVstup& a = c.AIN[i];
        // Masked the same way a read masks, so the selection matches the module's code. A code
        // past the list's end clears the selection.
        vyber(Rozsahy[i], a.Rozsah & v_.MaskaRozsahu);
        vyber(Filtry[i], a.Filtr & 1);
        EditQ[i]->setText(RealNaTextPevne(Konstanta(a.Q), 6));
        EditK[i]->setText(RealNaTextPevne(Konstanta(a.K), 6));
        if (v_.Kompenzace)
            EditKompenzace[i]->setText(RealNaTextPevne(a.KompenzaceVedeni, 3));
    }
}

// Ranges and filters are copied first and stay in c even if a constant is then refused. Every Q is
// checked before any K, so the first bad Q is the one reported.
bool TFormAIN::NactiKonfiguraci(TModul_Cfg& c)
{
    // A list without a selection (a code the list has no item for) keeps the code.
    for (int i = 0; i < PocetVstupu; ++i) {
        if (Rozsahy[i]->currentIndex() >= 0)
            c.AIN[i].Rozsah = Byte(Rozsahy[i]->currentIndex());
        if (Filtry[i]->currentIndex() >= 0)
            c.AIN[i].Filtr = Byte(Filtry[i]->currentIndex());
    }
    for (int i = 0; i < PocetVstupu; ++i)
        if (!TextNaReal(EditQ[i]->text(), -mezKonstant, mezKonstant, c.AIN[i].Q))
            return ChybaParametru(QStringLiteral("Konstanta Q"), rozsahKonstant);
    for (int i = 0; i < PocetVstupu; ++i)
        if (!TextNaReal(EditK[i]->text(), -mezKonstant, mezKonstant, c.AIN[i].K))
            return ChybaParametru(QStringLiteral("Konstanta K"), rozsahKonstant);
    return true;
}

// StringGrid4 exists only on variants with temperature; elsewhere it stays null and is skipped.
void TFormAIN::Okamzite(const TModul& m)
{
    for (int i = 0; i < PocetVstupu; ++i) {
        NastavBunku(StringGrid2, 1, i + 1, RealNaTextPevne(m.Aktual.UserAIN[i], 6));
        if (v_.TeplotaAPreruseni)
            NastavBunku(StringGrid2, 2, i + 1, TextPreruseniTC(i, m));
    }
    if (StringGrid4)
        NastavBunku(StringGrid4, 1, 0, RealNaTextPevne(m.Aktual.Teplota, 1));
}

void TFormAIN::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    // Keys are the input caption plus a suffix, e.g. "AIN0 - rozsah". Constants pass through
    // Konstanta, so a single variant saves the decimal the module holds.
    z.Sekce(sekceVstupu);
    for (int i = 0; i < PocetVstupu; ++i) {
        z.Klic(vstup(i) + QStringLiteral(" - rozsah"), c.AIN[i].Rozsah);
        z.Klic(vstup(i) + QStringLiteral(" - filtr"), c.AIN[i].Filtr);
    }
    z.Sekce(sekcePrepoctu);
    for (int i = 0; i < PocetVstupu; ++i) {
        z.Klic(vstup(i) + QStringLiteral(" - konstanta K"), RealNaTextObecne(Konstanta(c.AIN[i].K)));
        z.Klic(vstup(i) + QStringLiteral(" - konstanta Q"), RealNaTextObecne(Konstanta(c.AIN[i].Q)));
    }
}

void TFormAIN::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    // Values outside their ranges are refused, not cut to a byte; constants take "," or ".".
    TCfgKlice k = KliceCfg(ini);
    // This is -1 when the variant has no ranges.
    const int posledniRozsah = int(v_.Rozsahy.size()) - 1;
    for (int i = 0; i < PocetVstupu; ++i) {
        // The tab shows the range under the variant's mask: a code whose masked value has an
        // item would be written as that item, one whose masked value has none is kept.
        const QString klicRozsahu = vstup(i) + QStringLiteral(" - rozsah");
        Byte rozsah = c.AIN[i].Rozsah;
        if (k.KodSeznamu(sekceVstupu, klicRozsahu, posledniRozsah, rozsah)) {
            // E.g. with FL-205's four ranges (last 3) and mask 0x03: code 2 is taken, while code 6
            // is refused because 6 & 3 = 2 has an item. With mask 0xFF any code above the last has
            // no item and is kept.
            if (rozsah <= posledniRozsah || (rozsah & v_.MaskaRozsahu) > posledniRozsah)
                c.AIN[i].Rozsah = rozsah;
            else
                k.Odmitni(klicRozsahu, QStringLiteral("0-%1").arg(posledniRozsah));
        }
        // The filter is accepted only as 0 or 1.
        k.Cele(sekceVstupu, vstup(i) + QStringLiteral(" - filtr"), 0, 1, c.AIN[i].Filtr);
    }
    for (int i = 0; i < PocetVstupu; ++i) {
        k.Desetinne(sekcePrepoctu, vstup(i) + QStringLiteral(" - konstanta K"), -mezKonstant, mezKonstant, c.AIN[i].K,
                    rozsahKonstant);
        k.Desetinne(sekcePrepoctu, vstup(i) + QStringLiteral(" - konstanta Q"), -mezKonstant, mezKonstant, c.AIN[i].Q,
                    rozsahKonstant);
    }
}

TKomThreadZaklad* TFormAIN::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    // The thread gets the form's own variant, the same record its plans read.
    return new TKomThreadAIN(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace ain4
