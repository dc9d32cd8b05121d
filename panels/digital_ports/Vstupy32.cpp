/*
 * Serves 32-input modules, with or without counters and edge flags as the TVarianta says. The
 * form's Button5 and counter buttons set requests in the shared TStav. The thread's VlastniOperace
 * and VlastniZapisy carry those requests out, and each CteniAktual pass stores inputs, edge flags
 * and counters back into the state for Okamzite to show. The active value of each input is one bit
 * of the 32-bit DIN_Negace, held in four module registers and in 32 ".cfg" keys.
 */
#include "Vstupy32.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CfgKlice.h"
#include "Mrizka.h"
#include "PrehledPanelu.h"
#include "VstupyCitace.h"

namespace vstupy32 {

namespace {
// The number of inputs and counters on every model of the family; bit n of each mask is input n.
constexpr int Pocet = 32;
const QString sekceVstupu = QStringLiteral("Digitální vstupy");
const QString aktivni0 = QStringLiteral("hodnota 1 při vstupním napětí 0V");
const QString aktivni1 = QStringLiteral("hodnota 1 při vstupním napětí 24V");

// "DIN0  - ..." to "DIN9  - ..." with two blanks, so that the hyphens line up with "DIN10 - ...".
QString klicVstupu(int n)
{
    // NactiVlastniCfg looks keys up with this same function, so changing the spacing would make
    // existing files miss every key and load with all bits cleared.
    return QStringLiteral("DIN%1").arg(n) + (n < 10 ? QStringLiteral("  ") : QStringLiteral(" ")) +
           QStringLiteral("- hodnota pro aktivaci vstupu");
}

// The shift is done in Cardinal width, so bits up to 31 of the 32-bit masks can be tested.
QString bit(Cardinal maska, int n)
{
    return maska & (Cardinal(1) << n) ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

// Registers 33, 36, 39 and 42 each carry one byte of DIN_Negace, chosen by the last argument 0 to
// 3.
const TTabulkaParametru<TModul_Cfg>& TabulkaParametru()
{
    static const TTabulkaParametru<TModul_Cfg> t =
        TabulkaSHlavou<TModul_Cfg>({polozka::BajtCardinalu<TModul_Cfg>(33, &TModul_Cfg::DIN_Negace, 0),
                                    polozka::BajtCardinalu<TModul_Cfg>(36, &TModul_Cfg::DIN_Negace, 1),
                                    polozka::BajtCardinalu<TModul_Cfg>(39, &TModul_Cfg::DIN_Negace, 2),
                                    polozka::BajtCardinalu<TModul_Cfg>(42, &TModul_Cfg::DIN_Negace, 3)});
    return t;
}

// ---------------------------------------------------------------- thread

TKomThreadVstupy32::TKomThreadVstupy32(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                                       const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni),
                         std::make_unique<TPristupTabulka<TModul>>(TabulkaParametru())),
      v_(v), citace_(TNastaveniCitacu{Pocet, Pocet, true})
{
}

// Only the counter requests are written here; edge clearing runs in VlastniOperace.
bool TKomThreadVstupy32::VlastniZapisy()
{
    return citace_.Zapisy(*this, Stav);
}

// Does nothing and succeeds when the flag is clear. The flag is cleared before the write, so a
// failed write is not repeated automatically, and a click during the write sets it again for the
// next pass. On success the field is zeroed in the state at once, so the grid clears without
// waiting for the next read.
bool TKomThreadVstupy32::SmazHrany(std::atomic<bool>& flag, Byte registr, const QString& jmeno,
                                   Cardinal TModul_Aktual::*pole)
{
    if (!flag)
        return true;
    flag = false;
    return ObsluzZapis(
        jmeno,
        [&] {
            // Command 1 to the edge register, with leading byte 0 and all four data bytes 255.
            std::array<Byte, 5> d{0, 255, 255, 255, 255};
            if (!Prikaz(1, registr, d))
                return false;
            Stav.Uprav([&](TModul& m) { m.Aktual.*pole = 0; });
            return true;
        },
        QStringLiteral("Smazáno"));
}

// Without edges there is nothing to clear. Rising edges are cleared first; if that write fails,
// the falling-edge clear is skipped and its flag stays set for a later pass.
bool TKomThreadVstupy32::VlastniOperace()
{
    if (!v_.Hrany)
        return true;
    return SmazHrany(Stav.fMazaniNabeznychHran, 66, QStringLiteral("mazani detekce nabeznych hran"),
                     &TModul_Aktual::DIN_Nabezna) &&
           SmazHrany(Stav.fMazaniSestupnychHran, 67, QStringLiteral("mazani detekce sestupnych hran"),
                     &TModul_Aktual::DIN_Sestupna);
}

bool TKomThreadVstupy32::CteniInitAktual()
{
    // Sent for every model, those without counters included.
    return citace_.CteniInit(*this, Stav);
}

bool TKomThreadVstupy32::CteniAktual()
{
    // Each read sends command 0 for a register and joins d[1]-d[4] into one Cardinal with
    // BajtyNaCardinal before storing it in the given field.
    auto cti = [&](Byte registr, Cardinal TModul_Aktual::*pole) {
        std::array<Byte, 5> d{};
        if (!Prikaz(0, registr, d))
            return false;
        const Cardinal v = BajtyNaCardinal(d[1], d[2], d[3], d[4]);
        Stav.Uprav([&](TModul& m) { m.Aktual.*pole = v; });
        return true;
    };
    if (!cti(64, &TModul_Aktual::DIN))
        return false;
    // Edge registers 66 and 67 are read only for variants with edges, and both reads must succeed.
    if (v_.Hrany && !(cti(66, &TModul_Aktual::DIN_Nabezna) && cti(67, &TModul_Aktual::DIN_Sestupna)))
        return false;
    // The type comes from a copy of the state. When it equals BezCitacu, for example "FL-7402A",
    // the counter reads are skipped and the status register is read right after the inputs.
    if (Stav.Kopie().Aktual.Typ != v_.BezCitacu &&
        !(citace_.CtiRizeni(*this, Stav) && citace_.CtiCitace(*this, Stav)))
        return false;
    return CtiStatusRegistr();
}

// ---------------------------------------------------------------- form

TFormVstupy32::TFormVstupy32(QWidget* parent, const TVarianta& varianta)
    : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    Label1->setText(QStringLiteral("Modul digitálních portů"));

    // Overview: communication, an empty row, the 32 inputs' active values.
    QStringList radky;
    for (int n = 0; n < Pocet; ++n)
        radky << QStringLiteral("Digitální vstup DIN%1").arg(n);
    NastavRadkyPrehledu(StringGrid1, radky);

    // Configuration: one active-value list per input.
    auto* skupina = new QGroupBox(sekceVstupu, TabSheet2);
    auto* g = new QGridLayout(skupina);
    g->addWidget(new QLabel(QStringLiteral("Hodnota v registru"), skupina), 0, 1);
    // Creates ComboBox4 to ComboBox35; index 1 means the bit is set in DIN_Negace.
    for (int n = 0; n < Pocet; ++n) {
        g->addWidget(new QLabel(QStringLiteral("Digitální vstup DIN%1").arg(n), skupina), n + 1, 0);
        auto* c = new QComboBox(skupina);
        c->setObjectName(QStringLiteral("ComboBox%1").arg(4 + n));
        c->addItems({aktivni0, aktivni1});
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        g->addWidget(c, n + 1, 1);
        AktivniHodnoty << c;
    }
    // A stretch below the last input row keeps the 32 rows packed at the top.
    g->setRowStretch(Pocet + 1, 1);
    OblastKonfigurace->addWidget(skupina);

    // Live values: inputs (with edge flags), counters, status register.
    auto* vstupy = new QGroupBox(sekceVstupu, TabSheet3);
    auto* vv = new QVBoxLayout(vstupy);
    // Two extra columns hold the edge flags; Okamzite writes columns 2 and 3 only under the same
    // condition.
    const int sloupcu = v_.Hrany ? 4 : 2;
    StringGrid2 = VytvorMrizku(vstupy, QStringLiteral("StringGrid2"), Pocet + 1, sloupcu);
    QStringList din;
    for (int n = 0; n < Pocet; ++n)
        din << QStringLiteral("DIN%1").arg(n);
    QStringList hlavicky{QString(), QStringLiteral("Stav vstupu")};
    if (v_.Hrany)
        hlavicky << QStringLiteral("Náběžná hrana") << QStringLiteral("Sestupná hrana");
    NastavPopisy(StringGrid2, hlavicky, din);
    // Columns as wide as their texts, so that the grid fits the panel area.
    SirkaSloupce(StringGrid2, 0, din);
    // The width comes from the header and both state texts, so the state column fits them.
    SirkaSloupce(StringGrid2, 1,
                 {hlavicky[1], vstupy::TextVstupu(true, true, QStringLiteral("24V"), QString()),
                  vstupy::TextVstupu(false, true, QString(), QStringLiteral("0V nebo vstup nezapojen"))});
    for (int s = 2; s < sloupcu; ++s)
        SirkaSloupce(StringGrid2, s, {hlavicky[s]});
    vv->addWidget(StringGrid2);
    // Button5 is created only for variants with edges; its click sets both clear flags, which
    // VlastniOperace then consumes.
    if (v_.Hrany) {
        Button5 = new QPushButton(QStringLiteral("Smazat příznaky hran"), vstupy);
        Button5->setObjectName(QStringLiteral("Button5"));
        Button5->setCursor(Qt::PointingHandCursor);
        connect(Button5, &QPushButton::clicked, this, &TFormVstupy32::Button5Click);
        auto* r = new QHBoxLayout;
        r->addWidget(Button5);
        r->addStretch(1);
        vv->addLayout(r);
    }
    OblastOkamzitych->addWidget(vstupy, 0, Qt::AlignLeft);

    // Names Button100-131, Button200-231 and Button300-331, one button of each row per counter.
    QStringList start, nastavit, vynulovat;
    for (int n = 0; n < Pocet; ++n) {
        start << QStringLiteral("Button%1").arg(100 + n);
        nastavit << QStringLiteral("Button%1").arg(200 + n);
        vynulovat << QStringLiteral("Button%1").arg(300 + n);
    }
    citace_ = std::make_unique<TCitaceForm<TStav>>(
        this, Stav,
        VytvorCitace(TabSheet3, Pocet, QStringLiteral("StringGrid4"), QStringLiteral("StringGrid5"), start, nastavit,
                     vynulovat));
    citace_->Widgety().Skupina->setObjectName(QStringLiteral("Panel7"));
    Label13 = new QLabel(QStringLiteral("Čítače"), TabSheet3);
    Label13->setObjectName(QStringLiteral("Label13"));
    OblastOkamzitych->addWidget(Label13);
    OblastOkamzitych->addWidget(citace_->Widgety().Skupina, 0, Qt::AlignLeft);
    auto* status = new QHBoxLayout;
    PridejStatusRegistr(status, QStringLiteral("Label29"));
    status->addStretch(1);
    OblastOkamzitych->addLayout(status);
    OblastOkamzitych->addStretch(1);

    VytvorFormu();
}

// The flags are atomic in the state shared with the thread; this only requests the clear, which
// the thread performs in its next VlastniOperace.
void TFormVstupy32::Button5Click()
{
    LogFormy(QStringLiteral("Tl. Okamzite hodnoty/Digitalni vstupy/Smazat detekci hran"));
    Stav->fMazaniNabeznychHran = true;
    Stav->fMazaniSestupnychHran = true;
}

void TFormVstupy32::PoZobrazeni()
{
    // The models without counters show no counters; the status register follows the inputs.
    const bool citace = Stav->Kopie().Aktual.Typ != v_.BezCitacu;
    Label2->setText(citace ? QStringLiteral("- 32 digitálních vstupů s izolací (signály 24V) vybavených čítači")
                           : QStringLiteral("- 32 digitálních vstupů s izolací (signály 24V)"));
    Label13->setVisible(citace);
    citace_->Widgety().Skupina->setVisible(citace);
    citace_->Widgety().Skupina->setEnabled(citace);
}

void TFormVstupy32::Prehled(const TModul& m)
{
    VypisKomunikaciPrehledu(StringGrid1, m.Cfg);
    // Rows 5 to 36 carry DIN0 to DIN31, matching the 32 overview rows set in the constructor.
    for (int n = 0; n < Pocet; ++n)
        NastavBunku(StringGrid1, 1, 5 + n, m.Cfg.DIN_Negace & (Cardinal(1) << n) ? aktivni1 : aktivni0);
}

void TFormVstupy32::VypisKonfigurace(const TModul_Cfg& c)
{
    for (int n = 0; n < Pocet; ++n)
        AktivniHodnoty[n]->setCurrentIndex(c.DIN_Negace & (Cardinal(1) << n) ? 1 : 0);
}

// Always succeeds. Bit n is set when list n shows index 1, so DIN0 and DIN31 active alone give
// 0x80000001. UART_Prodleva is forced to 0 whatever it held.
bool TFormVstupy32::NactiKonfiguraci(TModul_Cfg& c)
{
    Cardinal negace = 0;
    for (int n = 0; n < Pocet; ++n)
        if (AktivniHodnoty[n]->currentIndex() == 1)
            negace |= Cardinal(1) << n;
    c.DIN_Negace = negace;
    c.UART_Prodleva = 0;
    return true;
}

void TFormVstupy32::Okamzite(const TModul& m)
{
    for (int n = 0; n < Pocet; ++n) {
        // For n = 5, b = 32; the same b tests both the input and its negation.
        const Cardinal b = Cardinal(1) << n;
        NastavBunku(StringGrid2, 1, n + 1,
                    vstupy::TextVstupu(m.Aktual.DIN & b, m.Cfg.DIN_Negace & b, QStringLiteral("24V"),
                                       QStringLiteral("0V nebo vstup nezapojen")));
        if (v_.Hrany) {
            NastavBunku(StringGrid2, 2, n + 1, bit(m.Aktual.DIN_Nabezna, n));
            NastavBunku(StringGrid2, 3, n + 1, bit(m.Aktual.DIN_Sestupna, n));
        }
    }
    // Counters are shown without a channel mask; for models without counters, PoZobrazeni hides
    // the group.
    citace_->Vypis(m);
}

void TFormVstupy32::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    z.Sekce(sekceVstupu);
    // Writes "1" or "0" per input under the aligned key from klicVstupu.
    for (int n = 0; n < Pocet; ++n)
        z.Klic(klicVstupu(n), bit(c.DIN_Negace, n));
}

void TFormVstupy32::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    // Built anew: a missing key (or section) clears its bit.
    KliceCfg(ini).Maska(sekceVstupu, klicVstupu, Pocet, c.DIN_Negace);
    // Forced to 0 on load, as in NactiKonfiguraci.
    c.UART_Prodleva = 0;
}

TKomThreadZaklad* TFormVstupy32::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    // The thread shares Stav with the form, which carries the edge-clear flags and the read
    // values; v_ tells it whether edges are handled.
    return new TKomThreadVstupy32(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace vstupy32
