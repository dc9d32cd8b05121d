/*
 * Implements the digital output family for 6, 8 or 32 outputs, driven by one variant record. The
 * parameter table grows with the count: one byte per mask up to eight outputs, four bytes per mask
 * above that, plus the validity-time byte. The thread passes writes, initial reads and output
 * reads to a TVystupyVlakno sized to 8 or 32 bits. The form builds the per-output lists, the
 * validity-time group and the output grid. It moves DOUT_Init, DOUT_Negace and DOUT_Platnost bit
 * by bit between lists, overview, module and .cfg keys.
 */
#include "VystupyPorty.h"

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

namespace vystupy_porty {

namespace {
const QString sekceVystupu = QStringLiteral("Digitální výstupy");

// Returns the low pocet bits set, e.g. 6 gives 0x3F; 32 or more returns all ones directly instead
// of shifting.
Cardinal maskaKanalu(int pocet)
{
    return pocet >= 32 ? 0xFFFFFFFFu : (Cardinal(1) << pocet) - 1;
}

// Outputs 0-7, 8-15, 16-23, 24-31 have their list names in blocks.
QString jmenoSeznamu(int prvni8, int n)
{
    // Blocks of eight are offset from prvni8, valid for n 0 to 31. For the initial-state lists
    // (prvni8 4), output 9 is ComboBox22 = 4 + 17 + 1, and outputs 0 to 7 are ComboBox4 to
    // ComboBox11.
    static const int zacatky[] = {0, 21 - 4, 37 - 4, 53 - 4};
    return QStringLiteral("ComboBox%1").arg(prvni8 + zacatky[n / 8] + n % 8);
}

// The clearing button of output n, the setting one is the next number.
int cisloTlacitka(int n)
{
    // Outputs 0 to 7 use Button5 to Button20, and later outputs start at Button25. Example: output
    // 9 clears with Button27 and sets with Button28.
    return n < 8 ? 5 + 2 * n : 25 + 2 * (n - 8);
}

QString cislo(int n, bool zarovnat)
{
    // An extra space is added only when zarovnat is set and n is below 10.
    return QStringLiteral("DOUT%1").arg(n) + (zarovnat && n < 10 ? QStringLiteral("  ") : QStringLiteral(" "));
}

QString klicAktivace(int n, bool zarovnat)
{
    return cislo(n, zarovnat) + QStringLiteral("- hodnota pro aktivaci výstupu");
}

QString klicPocatku(int n, bool zarovnat)
{
    return cislo(n, zarovnat) + QStringLiteral("- počáteční stav");
}

QString bit(Cardinal maska, int n)
{
    // Gives the text "0" or "1", used both for overview text and for .cfg values.
    return maska & (Cardinal(1) << n) ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

TTabulkaParametru<TModul_Cfg> TabulkaParametru(int pocet)
{
    TTabulkaParametru<TModul_Cfg> t = TabulkaSHlavou<TModul_Cfg>({});
    // Six outputs count as one byte, like eight. b picks the byte of the Cardinal, so b=2 maps
    // register 38 to byte 2 of DOUT_Init.
    const int bajtu = pocet > 8 ? 4 : 1;
    for (int b = 0; b < bajtu; ++b)
        t.push_back(polozka::BajtCardinalu<TModul_Cfg>(Word(32 + 3 * b), &TModul_Cfg::DOUT_Init, b));
    for (int b = 0; b < bajtu; ++b)
        t.push_back(polozka::BajtCardinalu<TModul_Cfg>(Word(34 + 3 * b), &TModul_Cfg::DOUT_Negace, b));
    // The validity time is a single-byte register widened into the Cardinal field.
    t.push_back(polozka::BajtJakoCardinal<TModul_Cfg>(52, &TModul_Cfg::DOUT_Platnost));
    return t;
}

// ---------------------------------------------------------------- thread

TKomThreadVystupy::TKomThreadVystupy(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                                     const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni),
                         std::make_unique<TPristupTabulka<TModul>>(TabulkaParametru(v.Pocet))),
      vystupy_(v.Pocet > 8 ? 32 : 8, v.Nejvyssi)
{
}

bool TKomThreadVystupy::VlastniZapisy()
{
    // Bezici1 is called before ZapisDOUT on every pass; only ZapisDOUT's result decides the
    // return.
    vystupy_.Bezici1(*this, Stav);
    return vystupy_.ZapisDOUT(*this, Stav);
}

bool TKomThreadVystupy::CteniInitAktual()
{
    return vystupy_.CteniInit(*this, Stav);
}

bool TKomThreadVystupy::CteniAktual()
{
    // The status register is read only after the output read succeeds.
    return vystupy_.CtiVystupy(*this, Stav) && CtiStatusRegistr();
}

// ---------------------------------------------------------------- form

TFormVystupy::TFormVystupy(QWidget* parent, const TVarianta& varianta)
    : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    const int pocet = v_.Pocet;
    Label6->setText(v_.Titulek);
    Label1->setText(QStringLiteral("Modul digitálních portů"));

    // Overview: communication, an empty row, the outputs, the validity time.
    QStringList radky;
    for (int n = 0; n < pocet; ++n)
        radky << QStringLiteral("Digitální výstup DOUT%1").arg(n);
    // This row lands at 5+Pocet, the row Prehled writes the validity time into.
    radky << QStringLiteral("Doba platnosti digitálních výstupů");
    NastavRadkyPrehledu(StringGrid1, radky);

    // Configuration: initial state and active value per output, the validity time.
    auto* sloupec = new QVBoxLayout;
    auto* skupina = new QGroupBox(sekceVystupu, TabSheet2);
    auto* g = new QGridLayout(skupina);
    g->addWidget(new QLabel(QStringLiteral("Počáteční stav"), skupina), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Hodnota v registru pro aktivaci výstupu"), skupina), 0, 2);
    for (int n = 0; n < pocet; ++n) {
        g->addWidget(new QLabel(QStringLiteral("Digitální výstup DOUT%1").arg(n), skupina), n + 1, 0);
        auto* p = new QComboBox(skupina);
        // Initial-state lists are named from ComboBox4 and active-value lists from ComboBox12,
        // both through the block offsets of jmenoSeznamu.
        p->setObjectName(jmenoSeznamu(4, n));
        p->addItems({QStringLiteral("0"), QStringLiteral("1")});
        g->addWidget(p, n + 1, 1);
        PocatecniStavy << p;
        auto* a = new QComboBox(skupina);
        a->setObjectName(jmenoSeznamu(12, n));
        // Index 1 means the output's bit is set in DOUT_Negace.
        a->addItems({QStringLiteral("výstup aktivován hodnotou 0"), QStringLiteral("výstup aktivován hodnotou 1")});
        a->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        g->addWidget(a, n + 1, 2);
        AktivniHodnoty << a;
    }
    sloupec->addWidget(skupina);
    Doba = std::make_unique<TDobaPlatnosti>(TabSheet2, QStringLiteral("ComboBox20"), QStringLiteral("Edit3"),
                                            v_.ZmenaDoby);
    sloupec->addWidget(Doba->Skupina);
    sloupec->addStretch(1);
    OblastKonfigurace->addLayout(sloupec);

    // Live values: the outputs with their buttons, the status register.
    auto* radek = new QHBoxLayout;
    // Each output gets a clear/set button pair from cisloTlacitka; Button21 is passed as a
    // separate name.
    vystupy_ = std::make_unique<TVystupyForm<TStav>>(
        this, Stav,
        VytvorVystupy(TabSheet3, pocet, QStringLiteral("StringGrid2"),
                      [](int n) { return QStringLiteral("Button%1").arg(cisloTlacitka(n)); },
                      [](int n) { return QStringLiteral("Button%1").arg(cisloTlacitka(n) + 1); },
                      QStringLiteral("Button21")));
    radek->addWidget(vystupy_->Widgety().Skupina, 0, Qt::AlignTop);
    PridejStatusRegistr(radek);
    OblastOkamzitych->addLayout(radek);
    OblastOkamzitych->addStretch(1);

    VytvorFormu();
}

TModul_Cfg TFormVystupy::TovarniNastaveni() const
{
    TModul_Cfg c;
    // Only the active-value mask departs from the TModul_Cfg defaults, so the 0xFFFFFFFF default
    // becomes the variant's TovarniNegace.
    c.DOUT_Negace = v_.TovarniNegace;
    return c;
}

void TFormVystupy::PoZobrazeni()
{
    if (v_.PopisModulu)
        Label2->setText(v_.PopisModulu(Stav->Kopie().Aktual.Typ));
}

void TFormVystupy::Prehled(const TModul& m)
{
    VypisKomunikaciPrehledu(StringGrid1, m.Cfg);
    for (int n = 0; n < v_.Pocet; ++n)
        NastavBunku(StringGrid1, 1, 5 + n,
                    QStringLiteral("počáteční stav = ") + bit(m.Cfg.DOUT_Init, n) +
                        QStringLiteral(",  výstup aktivován hodnotou ") + bit(m.Cfg.DOUT_Negace, n));
    NastavBunku(StringGrid1, 1, 5 + v_.Pocet, TDobaPlatnosti::TextPrehledu(m.Cfg.DOUT_Platnost));
}

void TFormVystupy::VypisKonfigurace(const TModul_Cfg& c)
{
    for (int n = 0; n < v_.Pocet; ++n) {
        PocatecniStavy[n]->setCurrentIndex(c.DOUT_Init & (Cardinal(1) << n) ? 1 : 0);
        AktivniHodnoty[n]->setCurrentIndex(c.DOUT_Negace & (Cardinal(1) << n) ? 1 : 0);
    }
    Doba->Vypis(c.DOUT_Platnost);
}

bool TFormVystupy::NactiKonfiguraci(TModul_Cfg& c)
{
    // Both masks start from zero, so bits above Pocet are cleared.
    Cardinal init = 0, negace = 0;
    for (int n = 0; n < v_.Pocet; ++n) {
        if (PocatecniStavy[n]->currentIndex() == 1)
            init |= Cardinal(1) << n;
        if (AktivniHodnoty[n]->currentIndex() == 1)
            negace |= Cardinal(1) << n;
    }
    Cardinal doba = 0;
    // On a refused time, c is left unchanged and ChybaParametru's result is returned.
    if (!Doba->Nacti(doba))
        return ChybaParametru(QStringLiteral("Doba platnosti"), QStringLiteral("1-254"));
    c.DOUT_Init = init;
    c.DOUT_Negace = negace;
    c.DOUT_Platnost = doba;
    // The UART delay is forced to 0 here and also when loading from .cfg.
    c.UART_Prodleva = 0;
    return true;
}

void TFormVystupy::Okamzite(const TModul& m)
{
    // maskaKanalu limits the shown bits to the variant's outputs, e.g. 0x3F for six.
    vystupy_->Vypis(m.Aktual.DOUT_R, m.Cfg.DOUT_Negace, v_.Slova, maskaKanalu(v_.Pocet));
}

void TFormVystupy::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    z.Sekce(sekceVystupu);
    // All active-value keys come before all initial-state keys; each value is "0" or "1".
    for (int n = 0; n < v_.Pocet; ++n)
        z.Klic(klicAktivace(n, v_.ZarovnaneKlice), bit(c.DOUT_Negace, n));
    for (int n = 0; n < v_.Pocet; ++n)
        z.Klic(klicPocatku(n, v_.ZarovnaneKlice), bit(c.DOUT_Init, n));
    z.Klic(TDobaPlatnosti::KlicCfg(), c.DOUT_Platnost);
}

void TFormVystupy::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    // The bit masks are built anew (a missing key clears its bit); the validity time keeps
    // its value when missing and is refused outside 0-255.
    TCfgKlice k = KliceCfg(ini);
    const bool z = v_.ZarovnaneKlice;
    // The lambdas capture z by value, so the key names follow the variant's alignment.
    k.Maska(sekceVystupu, [z](int n) { return klicAktivace(n, z); }, v_.Pocet, c.DOUT_Negace);
    k.Maska(sekceVystupu, [z](int n) { return klicPocatku(n, z); }, v_.Pocet, c.DOUT_Init);
    k.Cele(sekceVystupu, TDobaPlatnosti::KlicCfg(), 0, TDobaPlatnosti::MaxCfg, c.DOUT_Platnost);
    c.UART_Prodleva = 0;
}

TKomThreadZaklad* TFormVystupy::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    return new TKomThreadVystupy(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace vystupy_porty
