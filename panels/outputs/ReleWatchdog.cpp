/*
 * Implements the FL-736 panel: the parameter tables, the communication thread and the form, all
 * sharing one TStav. The tables map the configuration onto parameter numbers. Output n has its
 * initialisation time at 16n, its activation time at 16n + 4 and its mode at 16n + 15, followed by
 * the bit masks at 32, 34 and 52. The form's "Zapsat dobu 10s" buttons store a time in Aktual and
 * raise fZapisWD. The thread's VlastniZapisy consumes the flag and sends the time with command 1
 * and code 80 + n. CteniAktual reads the remaining time back with command 0 and the same code.
 */
#include "ReleWatchdog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CfgKlice.h"
#include "Mrizka.h"
#include "SeznamKodu.h"
#include "SloupecTlacitek.h"
#include "PrehledPanelu.h"

namespace rele {

namespace {
const QString sekce = QStringLiteral("Digitální výstupy");

// Builds the key of output n, e.g. n = 1 and "režim" give "DOUT1 - režim".
QString klic(int n, const char* co)
{
    return QStringLiteral("DOUT%1 - ").arg(n) + QString::fromUtf8(co);
}

TVicebajtovaHodnota<TModul_Cfg> dobaInit(int n)
{
    // The multi-byte initialisation time of output n starts at 16n: 0 for DOUT0, 16 for DOUT1.
    return polozka::CardinalPole<TModul_Cfg>(Word(16 * n), [n](auto& c) -> auto& { return c.DOUT_DobaInit[n]; });
}
TVicebajtovaHodnota<TModul_Cfg> dobaAktiv(int n)
{
    // The activation time follows 4 numbers later: 4 for DOUT0, 20 for DOUT1.
    return polozka::CardinalPole<TModul_Cfg>(Word(16 * n + 4), [n](auto& c) -> auto& { return c.DOUT_DobaAktiv[n]; });
}
TPolozkaParametru<TModul_Cfg> rezim(int n)
{
    // The mode sits at 16n + 15: 15 and 31. Both lambdas capture n by value, so each item keeps
    // its own output.
    return {Word(16 * n + 15), [n](const TModul_Cfg& c) { return c.DOUT_Rezim[n]; },
            [n](TModul_Cfg& c, Byte v) { c.DOUT_Rezim[n] = v; }};
}
TTabulkaParametru<TModul_Cfg> konec()
{
    // The tail shared by the read and write tables; each of the three bytes holds one bit per
    // output.
    return {polozka::Bajt<TModul_Cfg>(32, &TModul_Cfg::DOUT_Init), polozka::Bajt<TModul_Cfg>(34, &TModul_Cfg::DOUT_Negace),
            polozka::Bajt<TModul_Cfg>(52, &TModul_Cfg::DOUT_Platnost)};
}
} // namespace

TTabulkaParametru<TModul_Cfg> ParametryCteni()
{
    // The read header; ParametryZapisu passes true instead.
    TTabulkaParametru<TModul_Cfg> t = ParametrySHlavou<TModul_Cfg>(false, {});
    for (int n = 0; n < 2; ++n) {
        const auto i = dobaInit(n);
        const auto a = dobaAktiv(n);
        // Each pass appends to t, so the order is mode, initialisation time, activation time for
        // DOUT0, then the same for DOUT1. Reads take the time bytes in descending order.
        t = Spoj<TModul_Cfg>({t, {rezim(n)}, i.Cteni(i.Sestupne()), a.Cteni(a.Sestupne())});
    }
    return Spoj<TModul_Cfg>({t, konec()});
}

TTabulkaParametru<TModul_Cfg> ParametryZapisu()
{
    TTabulkaParametru<TModul_Cfg> t = ParametrySHlavou<TModul_Cfg>(true, {});
    for (int n = 0; n < 2; ++n) {
        const auto i = dobaInit(n);
        const auto a = dobaAktiv(n);
        // Writes send the same items but take the time bytes in ascending order, the reverse of
        // reading.
        t = Spoj<TModul_Cfg>({t, {rezim(n)}, i.Zapis(i.Vzestupne()), a.Zapis(a.Vzestupne())});
    }
    return Spoj<TModul_Cfg>({t, konec()});
}

QString TextRezimu(int rezim)
{
    // Codes 1 and 2 have their own names; 0 and any unknown code show as a digital output. The
    // form fills its list with codes 0, 1, 2 in that order.
    switch (rezim) {
    case 1: return QStringLiteral("watchdog");
    case 2: return QStringLiteral("pulsní výstup MKO");
    default: return QStringLiteral("digitální výstup");
    }
}

// ---------------------------------------------------------------- thread

TKomThreadRele::TKomThreadRele(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                               const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni),
                         std::make_unique<TPristupParametry<TModul>>(ParametryCteni(), ParametryZapisu())),
      vystupy_(8, 3)
{
}

// Returns false as soon as one write fails, and the writes after it in this pass are skipped.
bool TKomThreadRele::VlastniZapisy()
{
    // The walking-one step comes first, so each new pattern goes out in the same pass.
    vystupy_.Bezici1(*this, Stav);
    for (int n = 0; n < 2; ++n) {
        if (!Stav.fZapisWD[n])
            continue;
        // The flag is cleared before the command goes out, so a press made while it is being sent
        // raises it again for the next pass.
        Stav.fZapisWD[n] = false;
        // Takes the time from a snapshot of the state, as the form's button stored it (10).
        const Cardinal doba = Stav.Kopie().Aktual.DOUT_Doba_W[n];
        if (!ObsluzZapis(QStringLiteral("WD%1").arg(n), [&] {
                // Only the low byte of the time is sent, as the second of five data bytes: 10
                // gives {0, 10, 0, 0, 0}.
                std::array<Byte, 5> d{0, Byte(doba), 0, 0, 0};
                // Code 80 addresses DOUT0 and 81 addresses DOUT1; CteniAktual reads both with
                // command 0.
                return Prikaz(1, Byte(80 + n), d);
            }))
            return false;
    }
    return vystupy_.ZapisDOUT(*this, Stav);
}

bool TKomThreadRele::CteniInitAktual()
{
    // The first read only fetches the outputs; the watchdog times are read on every cycle by
    // CteniAktual.
    return vystupy_.CteniInit(*this, Stav);
}

bool TKomThreadRele::CteniAktual()
{
    for (int n = 0; n < 2; ++n) {
        std::array<Byte, 5> d{};
        TBuffer b{};
        // A failed command ends the pass at once; the later block and the outputs are not read.
        if (!Prikaz(0, Byte(80 + n), d, &b))
            return false;
        // The first four reply bytes form the remaining time, b[0] passed first.
        Stav.Uprav([&](TModul& m) { m.Aktual.DOUT_Doba_R[n] = BajtyNaCardinal(b[0], b[1], b[2], b[3]); });
    }
    // The status register is read only when the outputs were read successfully.
    return vystupy_.CtiVystupy(*this, Stav) && CtiStatusRegistr();
}

// ---------------------------------------------------------------- form

TFormRele::TFormRele(QWidget* parent, const TVarianta& varianta)
    : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    Label1->setText(QStringLiteral("Modul digitálních portů a watchdog"));
    Label2->setText(QStringLiteral("- 2 digitální výstupy (relé 250VRMS/8A, 50VDC/5A)\n"
                                   "- 2 konfigurovatelné bloky s funkcí watchdog"));
    // Row labels start at row 1, so DOUT0's title lands on row 5 and DOUT1's on row 8. These are
    // the rows Prehled fills from 5 + 3n.
    NastavPocetRadku(StringGrid1, 11);
    NastavPopisy(StringGrid1, {QStringLiteral("Parametr"), QStringLiteral("Hodnota")},
                 {QStringLiteral("Adresa"), QStringLiteral("Rychlost"), QStringLiteral("Komunikační protokol"), QString(),
                  QStringLiteral("Digitální výstup DOUT0"), QString(), QString(), QStringLiteral("Digitální výstup DOUT1")});

    // Configuration: per output a group with its mode, initial state, active value and times.
    auto* sloupec = new QVBoxLayout;
    // Five labels for grid rows 0–4, matching the five controls placed in column 1 below.
    const QStringList popisky{QStringLiteral("Režim výstupu"), QStringLiteral("Počáteční stav digitálního výstupu"),
                              QStringLiteral("Hodnota pro aktivaci dig. výstupu"),
                              QStringLiteral("Inicializační doba [1-999999s]"), QStringLiteral("Doba aktivace [1-999999s]")};
    for (int n = 0; n < 2; ++n) {
        auto* skupina = new QGroupBox(QStringLiteral("Digitální výstup DOUT%1").arg(n), TabSheet2);
        auto* g = new QGridLayout(skupina);
        for (int r = 0; r < popisky.size(); ++r)
            g->addWidget(new QLabel(popisky[r], skupina), r, 0);
        auto seznam = [&](const QString& jmeno, const QStringList& polozky) {
            auto* c = new QComboBox(skupina);
            c->setObjectName(jmeno);
            c->addItems(polozky);
            return c;
        };
        auto edit = [&](const QString& jmeno) {
            auto* e = new QLineEdit(skupina);
            e->setObjectName(jmeno);
            e->setMaximumWidth(100);
            return e;
        };
        // The object names are offset per output: the modes are ComboBox6/7, the initial states
        // ComboBox4/5 and the activations ComboBox12/13.
        Rezimy[n] = seznam(QStringLiteral("ComboBox%1").arg(6 + n), {TextRezimu(0), TextRezimu(1), TextRezimu(2)});
        PocatecniStav[n] = seznam(QStringLiteral("ComboBox%1").arg(4 + n), {QStringLiteral("0"), QStringLiteral("1")});
        // The item index is the bit that NactiKonfiguraci stores in DOUT_Negace.
        Aktivace[n] = seznam(QStringLiteral("ComboBox%1").arg(12 + n),
                             {QStringLiteral("výstup aktivován hodnotou 0"), QStringLiteral("výstup aktivován hodnotou 1")});
        DobyInit[n] = edit(QStringLiteral("Edit%1").arg(4 + n));
        DobyAktiv[n] = edit(QStringLiteral("Edit%1").arg(6 + n));
        g->addWidget(Rezimy[n], 0, 1);
        g->addWidget(PocatecniStav[n], 1, 1);
        g->addWidget(Aktivace[n], 2, 1);
        g->addWidget(DobyInit[n], 3, 1);
        g->addWidget(DobyAktiv[n], 4, 1);
        // Column 2 takes the extra width, so the labels and controls stay packed on the left.
        g->setColumnStretch(2, 1);
        // Each change of mode enables or disables that output's two time edits.
        connect(Rezimy[n], &QComboBox::currentIndexChanged, this, [this, n] { PovolDoby(n); });
        sloupec->addWidget(skupina);
    }
    // The validity time of the outputs is kept and written, but not offered.
    Platnost = new TDobaPlatnosti(TabSheet2, QStringLiteral("ComboBox20"), QStringLiteral("Edit3"),
                                  TDobaPlatnosti::TRucniZmena::JenPovolit);
    // Hidden until NactiKonfiguraci finds its value invalid and shows it.
    Platnost->Skupina->hide();
    sloupec->addWidget(Platnost->Skupina);
    sloupec->addStretch(1);
    OblastKonfigurace->addLayout(sloupec);

    // Live values: the watchdog blocks, the relays, the status register.
    auto* watchdog = new QGroupBox(QStringLiteral("Watchdog + pulsní výstup MKO"), TabSheet3);
    auto* gw = new QHBoxLayout(watchdog);
    // One header row plus one row per block; Okamzite writes row n + 1.
    StringGrid4 = VytvorMrizku(watchdog, QStringLiteral("StringGrid4"), 3, 2);
    NastavPopisy(StringGrid4, {QString(), QStringLiteral("Doba do aktivace/deaktivace výstupu")},
                 {QStringLiteral("DOUT0"), QStringLiteral("DOUT1")});
    SirkaSloupce(StringGrid4, 0, {QStringLiteral("DOUT0"), QStringLiteral("DOUT1")});
    SirkaSloupce(StringGrid4, 1, {QStringLiteral("Doba do aktivace/deaktivace výstupu")});
    gw->addWidget(StringGrid4, 0, Qt::AlignTop);
    QVector<QPushButton*> zapsat;
    // Creates two buttons, named Button10 and Button11.
    gw->addLayout(SloupecTlacitek(watchdog, 2, QStringLiteral("Zapsat dobu 10s"),
                                  [](int n) { return QStringLiteral("Button%1").arg(10 + n); }, zapsat));
    for (int n = 0; n < 2; ++n) {
        Zapsat10s[n] = zapsat[n];
        connect(Zapsat10s[n], &QPushButton::clicked, this, [this, n] {
            LogFormy(QStringLiteral("Tl. Okamzite hodnoty/Watchdog %1/Zapsat 10s").arg(n));
            // The time is stored before the flag is raised, so the thread finds the value ready
            // when it sees the request.
            Stav->Uprav([n](TModul& m) { m.Aktual.DOUT_Doba_W[n] = 10; });
            Stav->fZapisWD[n] = true;
        });
    }
    gw->addStretch(1);
    // The write buttons of relay n are Button(5 + 2n) and Button(6 + 2n): Button5/6 for DOUT0 and
    // Button7/8 for DOUT1.
    vystupy_ = std::make_unique<TVystupyForm<TStav>>(
        this, Stav,
        VytvorVystupy(TabSheet3, 2, QStringLiteral("StringGrid2"),
                      [](int n) { return QStringLiteral("Button%1").arg(5 + 2 * n); },
                      [](int n) { return QStringLiteral("Button%1").arg(6 + 2 * n); }, QStringLiteral("Button21")));
    auto* radek = new QHBoxLayout;
    auto* levy = new QVBoxLayout;
    levy->addWidget(watchdog);
    levy->addWidget(vystupy_->Widgety().Skupina);
    radek->addLayout(levy, 1);
    PridejStatusRegistr(radek);
    OblastOkamzitych->addLayout(radek);
    OblastOkamzitych->addStretch(1);

    VytvorFormu();
}

void TFormRele::PovolDoby(int n)
{
    // Only the watchdog mode (1) uses the times; both the digital and the pulse modes disable
    // them.
    const bool watchdog = Rezimy[n]->currentIndex() == 1;
    DobyInit[n]->setEnabled(watchdog);
    DobyAktiv[n]->setEnabled(watchdog);
}

void TFormRele::Prehled(const TModul& m)
{
    const TModul_Cfg& c = m.Cfg;
    VypisKomunikaciPrehledu(StringGrid1, c);
    for (int n = 0; n < 2; ++n) {
        // r is 5 for DOUT0 (rows 5–7) and 8 for DOUT1 (rows 8–10).
        const int r = 5 + 3 * n;
        NastavBunku(StringGrid1, 1, r, QStringLiteral("režim = ") + TextRezimu(c.DOUT_Rezim[n]));
        NastavBunku(StringGrid1, 1, r + 1,
                    QStringLiteral("počáteční stav = %1,  výstup aktivován hodnotou %2")
                        .arg((c.DOUT_Init >> n) & 1)
                        .arg((c.DOUT_Negace >> n) & 1));
        NastavBunku(StringGrid1, 1, r + 2,
                    QStringLiteral("inicializační doba = %1s,  doba aktivace = %2s")
                        .arg(c.DOUT_DobaInit[n])
                        .arg(c.DOUT_DobaAktiv[n]));
    }
}

void TFormRele::VypisKonfigurace(const TModul_Cfg& c)
{
    for (int n = 0; n < 2; ++n) {
        ZobrazKod(Rezimy[n], c.DOUT_Rezim[n]);
        PocatecniStav[n]->setCurrentIndex((c.DOUT_Init >> n) & 1);
        Aktivace[n]->setCurrentIndex((c.DOUT_Negace >> n) & 1);
        DobyInit[n]->setText(QString::number(c.DOUT_DobaInit[n]));
        DobyAktiv[n]->setText(QString::number(c.DOUT_DobaAktiv[n]));
        // Called directly because setting an unchanged index emits no change signal.
        PovolDoby(n);
    }
    Platnost->Vypis(c.DOUT_Platnost);
}

bool TFormRele::NactiKonfiguraci(TModul_Cfg& c)
{
    // The fields are filled in order; on a failure the fields already read stay changed in c.
    for (int n = 0; n < 2; ++n)
        CtiKod(Rezimy[n], c.DOUT_Rezim[n]);
    // The times are checked in every mode, also while their edits are disabled: an edit
    // that fails is enabled and focused so that the user can mend it.
    auto doba = [](QLineEdit* e, Cardinal& kam) {
        // The valid range is 1–999999, so 0 and an empty edit are rejected.
        if (TextNaCardinal(e->text(), 1, 999999, kam))
            return true;
        e->setEnabled(true);
        e->setFocus();
        return false;
    };
    for (int n = 0; n < 2; ++n)
        if (!doba(DobyInit[n], c.DOUT_DobaInit[n]))
            return ChybaParametru(QStringLiteral("Inicializační doba"), QStringLiteral("1-999999"));
    for (int n = 0; n < 2; ++n)
        if (!doba(DobyAktiv[n], c.DOUT_DobaAktiv[n]))
            return ChybaParametru(QStringLiteral("Doba aktivace"), QStringLiteral("1-999999"));
    // The masks are rebuilt from zero, so only bits 0 and 1 can be set. For example, DOUT0 = 1 and
    // DOUT1 = 0 give DOUT_Init = 1.
    c.DOUT_Init = 0;
    c.DOUT_Negace = 0;
    for (int n = 0; n < 2; ++n) {
        c.DOUT_Init |= Byte((PocatecniStav[n]->currentIndex() == 1) << n);
        c.DOUT_Negace |= Byte((Aktivace[n]->currentIndex() == 1) << n);
    }
    // The hidden validity group is shown so that the user can see and correct the value.
    if (!Platnost->Nacti(c.DOUT_Platnost)) {
        Platnost->Skupina->show();
        Platnost->Edit->setFocus();
        return ChybaParametru(QStringLiteral("Doba platnosti"), QStringLiteral("1-254"));
    }
    return true;
}

void TFormRele::Okamzite(const TModul& m)
{
    for (int n = 0; n < 2; ++n)
        NastavBunku(StringGrid4, 1, n + 1, QString::number(m.Aktual.DOUT_Doba_R[n]));
    // The relays are shown against the active levels of the configuration's DOUT_Negace.
    vystupy_->Vypis(m.Aktual.DOUT_R, m.Cfg.DOUT_Negace, SlovaRele());
}

void TFormRele::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    // Keys look like "DOUT0 - doba aktivace"; the times are widened to qint64.
    z.Sekce(sekce);
    for (int n = 0; n < 2; ++n)
        z.Klic(klic(n, "režim"), c.DOUT_Rezim[n]);
    for (int n = 0; n < 2; ++n)
        z.Klic(klic(n, "doba inicializace"), qint64(c.DOUT_DobaInit[n]));
    for (int n = 0; n < 2; ++n)
        z.Klic(klic(n, "doba aktivace"), qint64(c.DOUT_DobaAktiv[n]));
    for (int n = 0; n < 2; ++n)
        z.Klic(klic(n, "hodnota pro aktivaci výstupu"), (c.DOUT_Negace >> n) & 1);
    for (int n = 0; n < 2; ++n)
        z.Klic(klic(n, "počáteční stav"), (c.DOUT_Init >> n) & 1);
    z.Klic(TDobaPlatnosti::KlicCfg(), c.DOUT_Platnost);
}

void TFormRele::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    TCfgKlice k = KliceCfg(ini);
    // Loading mirrors UlozVlastniCfg key for key; the times use the same 1–999999 range as the
    // form.
    for (int n = 0; n < 2; ++n)
        k.KodSeznamu(sekce, klic(n, "režim"), 2, c.DOUT_Rezim[n]);
    for (int n = 0; n < 2; ++n)
        k.Cele(sekce, klic(n, "doba inicializace"), 1, 999999, c.DOUT_DobaInit[n]);
    for (int n = 0; n < 2; ++n)
        k.Cele(sekce, klic(n, "doba aktivace"), 1, 999999, c.DOUT_DobaAktiv[n]);
    k.Maska(sekce, [](int n) { return klic(n, "hodnota pro aktivaci výstupu"); }, 2, c.DOUT_Negace);
    k.Maska(sekce, [](int n) { return klic(n, "počáteční stav"); }, 2, c.DOUT_Init);
    // Here the validity time accepts 0, while the form checks 1–254.
    k.Cele(sekce, TDobaPlatnosti::KlicCfg(), 0, TDobaPlatnosti::MaxCfg, c.DOUT_Platnost);
}

TKomThreadZaklad* TFormRele::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    // The thread gets the same shared Stav, which is how the fZapisWD requests reach it.
    return new TKomThreadRele(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace rele
