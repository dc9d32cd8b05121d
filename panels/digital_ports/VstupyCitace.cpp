/*
 * Implements the digital input family whose inputs each have a counter, sized by the variant's
 * input count. The parameter table adds register 33 as the DIN_Negace byte. Each cycle the thread
 * reads the inputs, then counter control, counters and the status register. The form builds one
 * active-value list per input plus the live grid and counter group. Bit n of DIN_Negace is carried
 * between list n, the overview, the live text and the .cfg key of input n.
 */
#include "VstupyCitace.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "KliceVstupuVystupu.h"
#include "PrehledPanelu.h"

namespace vstupy {

// Built once, on the first call, as a function-local static; later calls return the same table.
const TTabulkaParametru<TModul_Cfg>& TabulkaParametru()
{
    static const TTabulkaParametru<TModul_Cfg> t =
        TabulkaSHlavou<TModul_Cfg>({polozka::Bajt<TModul_Cfg>(33, &TModul_Cfg::DIN_Negace)});
    return t;
}

namespace {
const QString sekceVstupu = QStringLiteral("Digitální vstupy");
} // namespace

// Example: stav true and aktivni false differ, so the text is "1 - vstupní napětí " followed by
// uroven0.
QString TextVstupu(bool stav, bool aktivni, const QString& uroven1, const QString& uroven0)
{
    return (stav ? QStringLiteral("1 - vstupní napětí ") : QStringLiteral("0 - vstupní napětí ")) +
           (stav == aktivni ? uroven1 : uroven0);
}

// ---------------------------------------------------------------- thread

TKomThreadVstupy::TKomThreadVstupy(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                                   const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni),
                         std::make_unique<TPristupTabulka<TModul>>(TabulkaParametru())),
      citace_(v.Pocet)
{
}

bool TKomThreadVstupy::VlastniZapisy()
{
    return citace_.Zapisy(*this, Stav);
}

bool TKomThreadVstupy::CteniInitAktual()
{
    return citace_.CteniInit(*this, Stav);
}

// The && chain stops at the first failure, so a failed counter read skips the status register and
// returns false.
bool TKomThreadVstupy::CteniAktual()
{
    std::array<Byte, 5> d{};
    if (!Prikaz(0, 64, d))
        return false;
    // Only the second reply byte is kept. It is stored before the counter reads, so the input
    // state is kept even when a later read fails.
    Stav.Uprav([&](TModul& m) { m.Aktual.DIN = d[1]; });
    return citace_.CtiRizeni(*this, Stav) && citace_.CtiCitace(*this, Stav) && CtiStatusRegistr();
}

// ---------------------------------------------------------------- form

TFormVstupy::TFormVstupy(QWidget* parent, const TVarianta& varianta)
    : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    // pocet sizes every per-input vector and row; the other methods index AktivniHodnoty from 0 to
    // Pocet-1 on that basis.
    const int pocet = v_.Pocet;
    Label1->setText(QStringLiteral("Modul digitálních portů"));

    // Overview rows: communication, an empty row, the inputs' active values.
    QStringList radky;
    for (int n = 0; n < pocet; ++n)
        radky << QStringLiteral("Digitální vstup DIN%1").arg(n);
    NastavRadkyPrehledu(StringGrid1, radky);

    // Configuration: one active-value list per input.
    auto* skupina = new QGroupBox(sekceVstupu, TabSheet2);
    auto* g = new QGridLayout(skupina);
    g->addWidget(new QLabel(QStringLiteral("Hodnota v registru"), skupina), 0, 1);
    for (int n = 0; n < pocet; ++n) {
        g->addWidget(new QLabel(QStringLiteral("Digitální vstup DIN%1").arg(n), skupina), n + 1, 0);
        auto* c = new QComboBox(skupina);
        // Input n's list is ComboBox(4+n), so input 5 is ComboBox9.
        c->setObjectName(QStringLiteral("ComboBox%1").arg(4 + n));
        // Index 0 is Aktivni0 and index 1 is Aktivni1; that index equals bit n of DIN_Negace in
        // VypisKonfigurace and NactiKonfiguraci.
        c->addItems({v_.Aktivni0, v_.Aktivni1});
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        g->addWidget(c, n + 1, 1);
        AktivniHodnoty << c;
    }
    // The stretch on the row below the last input keeps the lists packed at the top.
    g->setRowStretch(pocet + 1, 1);
    OblastKonfigurace->addWidget(skupina);

    // Live values: inputs, counters, status register.
    auto* radek = new QHBoxLayout;
    auto* vstupy = new QGroupBox(sekceVstupu, TabSheet3);
    auto* vv = new QVBoxLayout(vstupy);
    // pocet+1 rows hold a header row and one row per input, which is why Okamzite writes input n
    // into row n+1.
    StringGrid2 = VytvorMrizku(vstupy, QStringLiteral("StringGrid2"), pocet + 1, 2);
    QStringList din;
    for (int n = 0; n < pocet; ++n)
        din << QStringLiteral("DIN%1").arg(n);
    NastavPopisy(StringGrid2, {QString(), QStringLiteral("Stav vstupu")}, din);
    // The columns fit the longest text they can show.
    SirkaSloupce(StringGrid2, 0, din);
    QStringList stavy{QStringLiteral("Stav vstupu")};
    // The candidates cover all four prefix and level combinations, so column 1 is wide enough for
    // every text Okamzite can write.
    for (const QString& stav : {QStringLiteral("0 - vstupní napětí "), QStringLiteral("1 - vstupní napětí ")})
        stavy << stav + v_.Uroven0 << stav + v_.Uroven1;
    SirkaSloupce(StringGrid2, 1, stavy);
    vv->addWidget(StringGrid2);
    radek->addWidget(vstupy, 0);

    // Start buttons are Button(5+n) and set buttons Button(26+n). Clear buttons are Button25 for
    // input 0 and Button(33+n) from input 1 on; with eight inputs the clear buttons are Button25,
    // then Button34 to Button40.
    QStringList start, nastavit, vynulovat{QStringLiteral("Button25")};
    for (int n = 0; n < pocet; ++n) {
        start << QStringLiteral("Button%1").arg(5 + n);
        nastavit << QStringLiteral("Button%1").arg(26 + n);
        if (n > 0)
            vynulovat << QStringLiteral("Button%1").arg(33 + n);
    }
    citace_ = std::make_unique<TCitaceForm<TStav>>(
        this, Stav,
        VytvorCitace(TabSheet3, pocet, QStringLiteral("StringGrid4"), QStringLiteral("StringGrid5"), start, nastavit,
                     vynulovat));
    // The status register sits beside the input grid in the same row, and the counter group goes
    // below that row.
    PridejStatusRegistr(radek);
    OblastOkamzitych->addLayout(radek);
    OblastOkamzitych->addWidget(citace_->Widgety().Skupina);
    OblastOkamzitych->addStretch(1);

    VytvorFormu();
}

void TFormVstupy::PoZobrazeni()
{
    // PopisModulu is optional; without it, Label2 keeps its text. The model type is taken from a
    // copy of the shared state.
    if (v_.PopisModulu)
        Label2->setText(v_.PopisModulu(Stav->Kopie().Aktual.Typ));
}

void TFormVstupy::Prehled(const TModul& m)
{
    VypisKomunikaciPrehledu(StringGrid1, m.Cfg);
    // Input rows start at row 5 of column 1, so input 2 goes to row 7.
    for (int n = 0; n < v_.Pocet; ++n)
        NastavBunku(StringGrid1, 1, 5 + n, m.Cfg.DIN_Negace & (1u << n) ? v_.Aktivni1 : v_.Aktivni0);
}

void TFormVstupy::VypisKonfigurace(const TModul_Cfg& c)
{
    for (int n = 0; n < v_.Pocet; ++n)
        AktivniHodnoty[n]->setCurrentIndex(c.DIN_Negace & (1u << n) ? 1 : 0);
}

bool TFormVstupy::NactiKonfiguraci(TModul_Cfg& c)
{
    // The mask is built from zero in a Byte, so bits above Pocet end up 0. Six inputs all set to
    // index 1 give 0x3F, not the default 255.
    Byte negace = 0;
    for (int n = 0; n < v_.Pocet; ++n)
        if (AktivniHodnoty[n]->currentIndex() == 1)
            negace |= Byte(1u << n);
    c.DIN_Negace = negace;
    return true;
}

void TFormVstupy::Okamzite(const TModul& m)
{
    for (int n = 0; n < v_.Pocet; ++n) {
        NastavBunku(StringGrid2, 1, n + 1,
                    TextVstupu(m.Aktual.DIN & (1u << n), m.Cfg.DIN_Negace & (1u << n), v_.Uroven1, v_.Uroven0));
    }
    // The counter group draws its own values from the same module snapshot.
    citace_->Vypis(m);
}

void TFormVstupy::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    z.Sekce(sekceVstupu);
    // Each input gets one key with the value 1 or 0, taken from its bit.
    for (int n = 0; n < v_.Pocet; ++n)
        z.Klic(KlicAktivaceVstupu(n), c.DIN_Negace & (1u << n) ? 1 : 0);
}

void TFormVstupy::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    // A missing key clears its bit; a value that is not a number is refused and keeps it.
    TCfgKlice k = KliceCfg(ini);
    k.Maska(sekceVstupu, KlicAktivaceVstupu, v_.Pocet, c.DIN_Negace);
}

TKomThreadZaklad* TFormVstupy::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    // Each call creates a new thread object that shares Stav with the form.
    return new TKomThreadVstupy(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace vstupy
