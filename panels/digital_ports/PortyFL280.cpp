/*
 * Serves the FL-280 to FL-284 family, where each model has some of four inputs with counters and
 * some of four outputs. The form builds its tabs for all four channels of each kind. Once the
 * module is shown, PoZobrazeni looks the type up in Modely28x and stores that model's channel
 * masks in the shared TStav, and Okamzite uses them to leave absent channels blank. Each pass, the
 * thread reads inputs, counters, outputs and the status register into the same TStav and writes
 * the counter and output requests the form placed there. Configuration is four bytes of bit masks.
 */
#include "PortyFL280.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CfgKlice.h"
#include "KliceVstupuVystupu.h"
#include "Mrizka.h"
#include "PrehledPanelu.h"
#include "VstupyCitace.h"

namespace porty280 {

namespace {
// Each model has this many channels of each kind, so the masks below use only bits 0 to 3.
constexpr int Kanalu = 4;
const QString sekceVstupu = QStringLiteral("Digitální vstupy");
const QString sekceVystupu = QStringLiteral("Digitální výstupy");
const QString aktivni0 = QStringLiteral("hodnota 1 při vstupním napětí 0V");
const QString aktivni1 = QStringLiteral("hodnota 1 při vstupním napětí 24V");

// Gives the text "1" or "0" for bit n, as written to the ".cfg" keys and shown in the overview.
QString bit(Byte maska, int n)
{
    return maska & (1u << n) ? QStringLiteral("1") : QStringLiteral("0");
}
// Reverses the combo display: bit n is set when list n has its second entry chosen, so indices 1,
// 0, 1, 0 give 0b0101 = 5. It sets only as many bits as there are lists, so with four lists bits
// 4-7 are always clear.
Byte bityZeSeznamu(const QVector<QComboBox*>& s)
{
    Byte b = 0;
    for (int n = 0; n < s.size(); ++n)
        if (s[n]->currentIndex() == 1)
            b |= Byte(1u << n);
    return b;
}
// The object name is "ComboBox" plus the given number, which keeps the ComboBox4-15 names listed
// in the header.
QComboBox* seznam(QWidget* rodic, int cislo, const QStringList& polozky)
{
    auto* c = new QComboBox(rodic);
    c->setObjectName(QStringLiteral("ComboBox%1").arg(cislo));
    c->addItems(polozky);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}
} // namespace

// Registers 33, 32, 34 and 52 each map to one configuration byte; the table is built once and
// shared by every thread.
const TTabulkaParametru<TModul_Cfg>& TabulkaParametru()
{
    static const TTabulkaParametru<TModul_Cfg> t =
        TabulkaSHlavou<TModul_Cfg>({polozka::Bajt<TModul_Cfg>(33, &TModul_Cfg::DIN_Negace),
                                    polozka::Bajt<TModul_Cfg>(32, &TModul_Cfg::DOUT_Init),
                                    polozka::Bajt<TModul_Cfg>(34, &TModul_Cfg::DOUT_Negace),
                                    polozka::Bajt<TModul_Cfg>(52, &TModul_Cfg::DOUT_Platnost)});
    return t;
}

// The masks count each kind from bit 0. FL-281 has DinMaska 7 (DIN0-DIN2) and DoutMaska 1 (DOUT0),
// which is three inputs and one output. FL-284 has input mask 0. PoZobrazeni matches the module
// type against the second string.
const QList<TModel28x>& Modely28x()
{
    static const QList<TModel28x> m{
        {QStringLiteral("FL-280  "), QStringLiteral("FL-280"), 15, 0,
         QStringLiteral("- 4 digitální vstupy s izolací (signály 24V) vybavených čítači"), QString()},
        {QStringLiteral("FL-281  "), QStringLiteral("FL-281"), 7, 1,
         QStringLiteral("- 3 digitální vstupy s izolací (signály 24V) vybavených čítači"),
         QStringLiteral("- 1 digitální výstup s izolací (signály 24V)")},
        {QStringLiteral("FL-282  "), QStringLiteral("FL-282"), 3, 3,
         QStringLiteral("- 2 digitální vstupy s izolací (signály 24V) vybavených čítači"),
         QStringLiteral("- 2 digitální výstupy s izolací (signály 24V)")},
        {QStringLiteral("FL-283  "), QStringLiteral("FL-283"), 1, 7,
         QStringLiteral("- 1 digitální vstup s izolací (signály 24V) vybavený čítačem"),
         QStringLiteral("- 3 digitální výstupy s izolací (signály 24V)")},
        {QStringLiteral("FL-284  "), QStringLiteral("FL-284"), 0, 15,
         QStringLiteral("- 4 digitální výstupy s izolací (signály 24V)"), QString()},
    };
    return m;
}

// ---------------------------------------------------------------- thread

TKomThread280::TKomThread280(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                             const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni),
                         std::make_unique<TPristupTabulka<TModul>>(TabulkaParametru())),
      // Counter registers 80-87 in turn although the panel shows counters 0-3.
      citace_(TNastaveniCitacu{8, 8, false}),
      // The walking one runs over all four output bits, 1, 2, 4, 8, 1 ...
      vystupy_(8, 15)
{
}

// Counter writes go first; if they fail, the outputs are neither stepped nor written in this pass.
// Bezici1 is applied before ZapisDOUT in every pass that gets past the counters.
bool TKomThread280::VlastniZapisy()
{
    if (!citace_.Zapisy(*this, Stav))
        return false;
    vystupy_.Bezici1(*this, Stav);
    return vystupy_.ZapisDOUT(*this, Stav);
}

// The && short-circuits, so the outputs are not read when the counter init read fails.
bool TKomThread280::CteniInitAktual()
{
    // The outputs are taken from the module too, so that the first "Zapsat" changes only its
    // own output instead of switching off every other one.
    return citace_.CteniInit(*this, Stav) && vystupy_.CteniInit(*this, Stav);
}

// Reads DIN with command 0 on register 64 and takes the byte from d[1]. The input value is stored
// before the counter, output and status reads, so it is still updated when one of those fails.
// Each later read runs only if the one before it succeeded.
bool TKomThread280::CteniAktual()
{
    std::array<Byte, 5> d{};
    if (!Prikaz(0, 64, d))
        return false;
    Stav.Uprav([&](TModul& m) { m.Aktual.DIN = d[1]; });
    return citace_.CtiRizeni(*this, Stav) && citace_.CtiCitace(*this, Stav) && vystupy_.CtiVystupy(*this, Stav) &&
           CtiStatusRegistr();
}

// ---------------------------------------------------------------- form

TForm280::TForm280(QWidget* parent, const TVarianta& varianta)
    : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    Label6->setText(v_.Titulek);
    Label1->setText(QStringLiteral("Modul digitálních portů"));
    // Second description line beside Label2: PoZobrazeni puts the model's output text here and the
    // input text in Label2.
    Label23 = new QLabel(TabSheet1);
    Label23->setObjectName(QStringLiteral("Label23"));
    Label23->setWordWrap(true);
    OblastPrehledu->addWidget(Label23);

    // Overview: communication, inputs, outputs, validity time.
    QStringList radky;
    for (int n = 0; n < Kanalu; ++n)
        radky << QStringLiteral("Digitální vstup DIN%1").arg(n);
    // The blank row keeps the layout Prehled writes to: DIN0-3 land on grid rows 5-8, DOUT0-3 on
    // rows 10-13 and the validity time on row 14.
    radky << QString();
    for (int n = 0; n < Kanalu; ++n)
        radky << QStringLiteral("Digitální výstup DOUT%1").arg(n);
    radky << QStringLiteral("Doba platnosti digitálních výstupů");
    NastavRadkyPrehledu(StringGrid1, radky);

    // Configuration: all four channels of each kind, whatever the model.
    auto* sloupec = new QVBoxLayout;
    auto* vstupy = new QGroupBox(sekceVstupu, TabSheet2);
    auto* gv = new QGridLayout(vstupy);
    gv->addWidget(new QLabel(QStringLiteral("Hodnota v registru"), vstupy), 0, 1);
    auto* vystupy = new QGroupBox(sekceVystupu, TabSheet2);
    auto* go = new QGridLayout(vystupy);
    go->addWidget(new QLabel(QStringLiteral("Počáteční stav"), vystupy), 0, 1);
    go->addWidget(new QLabel(QStringLiteral("Hodnota v registru pro aktivaci výstupu"), vystupy), 0, 2);
    // Each list's index is one bit of its mask: VypisKonfigurace sets the index from the bit and
    // bityZeSeznamu reads it back.
    for (int n = 0; n < Kanalu; ++n) {
        gv->addWidget(new QLabel(QStringLiteral("Digitální vstup DIN%1").arg(n), vstupy), n + 1, 0);
        AktivniVstupy << seznam(vstupy, 4 + n, {aktivni0, aktivni1});
        gv->addWidget(AktivniVstupy.back(), n + 1, 1);
        go->addWidget(new QLabel(QStringLiteral("Digitální výstup DOUT%1").arg(n), vystupy), n + 1, 0);
        PocatecniStavy << seznam(vystupy, 8 + n, {QStringLiteral("0"), QStringLiteral("1")});
        go->addWidget(PocatecniStavy.back(), n + 1, 1);
        AktivniVystupy << seznam(vystupy, 12 + n,
                                 {QStringLiteral("výstup aktivován hodnotou 0"),
                                  QStringLiteral("výstup aktivován hodnotou 1")});
        go->addWidget(AktivniVystupy.back(), n + 1, 2);
    }
    sloupec->addWidget(vstupy);
    sloupec->addWidget(vystupy);
    Doba = std::make_unique<TDobaPlatnosti>(TabSheet2, QStringLiteral("ComboBox24"), QStringLiteral("Edit3"),
                                            TDobaPlatnosti::TRucniZmena::Nastavit120a0);
    sloupec->addWidget(Doba->Skupina);
    sloupec->addStretch(1);
    OblastKonfigurace->addLayout(sloupec);

    // Live values: inputs, outputs, status register; counters below.
    auto* radek = new QHBoxLayout;
    auto* gvstupy = new QGroupBox(sekceVstupu, TabSheet3);
    auto* vv = new QVBoxLayout(gvstupy);
    // One header row plus a row per channel, with a label column and a state column.
    StringGrid2 = VytvorMrizku(gvstupy, QStringLiteral("StringGrid2"), Kanalu + 1, 2);
    QStringList din;
    for (int n = 0; n < Kanalu; ++n)
        din << QStringLiteral("DIN%1").arg(n);
    NastavPopisy(StringGrid2, {QString(), QStringLiteral("Stav vstupu")}, din);
    SirkaSloupce(StringGrid2, 0, din);
    SirkaSloupce(StringGrid2, 1, {vstupy::TextVstupu(true, false, QString(), QStringLiteral("0V nebo vstup nezapojen"))});
    vv->addWidget(StringGrid2);
    vv->addStretch(1);
    radek->addWidget(gvstupy, 0);
    // The first lambda names the buttons Button10-13; the second gives Button9, Button16, Button18
    // and Button20 for n = 0 to 3.
    vystupy_ = std::make_unique<TVystupyForm<TStav>>(
        this, Stav,
        VytvorVystupy(TabSheet3, Kanalu, QStringLiteral("StringGrid6"),
                      [](int n) { return QStringLiteral("Button%1").arg(10 + n); },
                      [](int n) { return QStringLiteral("Button%1").arg(n == 0 ? 9 : 14 + 2 * n); },
                      QStringLiteral("Button33")));
    radek->addWidget(vystupy_->Widgety().Skupina, 0);
    PridejStatusRegistr(radek);
    // Counter widgets are made for all four channels; Okamzite passes DIN_Maska to their Vypis on
    // every update.
    citace_ = std::make_unique<TCitaceForm<TStav>>(
        this, Stav,
        VytvorCitace(TabSheet3, Kanalu, QStringLiteral("StringGrid4"), QStringLiteral("StringGrid5"),
                     {QStringLiteral("Button5"), QStringLiteral("Button6"), QStringLiteral("Button7"),
                      QStringLiteral("Button8")},
                     {QStringLiteral("Button26"), QStringLiteral("Button27"), QStringLiteral("Button28"),
                      QStringLiteral("Button29")},
                     {QStringLiteral("Button25"), QStringLiteral("Button34"), QStringLiteral("Button35"),
                      QStringLiteral("Button36")}));
    OblastOkamzitych->addLayout(radek);
    OblastOkamzitych->addWidget(citace_->Widgety().Skupina);
    OblastOkamzitych->addStretch(1);

    VytvorFormu();
}

// The loop does not break, but the model names are distinct, so at most one entry applies. The
// masks go into the shared state because Okamzite reads them from there.
void TForm280::PoZobrazeni()
{
    // The model's channels; a type the table does not know keeps "FL-28x" and shows none.
    const QString typ = Stav->Kopie().Aktual.Typ;
    for (const TModel28x& m : Modely28x())
        if (m.Typ == typ) {
            Stav->Uprav([&](TModul& s) {
                s.Aktual.DIN_Maska = m.DinMaska;
                s.Aktual.DOUT_Maska = m.DoutMaska;
            });
            Label2->setText(m.PopisVstupu);
            Label23->setText(m.PopisVystupu);
        }
    // Both tabs are redrawn after the masks change, so the blank and filled channels match the
    // model at once.
    VypisZalozkaKonfiguraceModulu();
    VypisZalozkaOkamziteHodnoty();
}

void TForm280::Prehled(const TModul& m)
{
    VypisKomunikaciPrehledu(StringGrid1, m.Cfg);
    for (int n = 0; n < Kanalu; ++n) {
        // A set bit in DIN_Negace shows the 24 V text and a clear bit the 0 V text; the default
        // 255 shows 24 V for all four inputs.
        NastavBunku(StringGrid1, 1, 5 + n, m.Cfg.DIN_Negace & (1u << n) ? aktivni1 : aktivni0);
        NastavBunku(StringGrid1, 1, 10 + n,
                    QStringLiteral("počáteční stav = ") + bit(m.Cfg.DOUT_Init, n) +
                        QStringLiteral(",  výstup aktivován hodnotou ") + bit(m.Cfg.DOUT_Negace, n));
    }
    NastavBunku(StringGrid1, 1, 14, TDobaPlatnosti::TextPrehledu(m.Cfg.DOUT_Platnost));
}

// Mirrors NactiKonfiguraci: list n gets index 1 when bit n is set.
void TForm280::VypisKonfigurace(const TModul_Cfg& c)
{
    for (int n = 0; n < Kanalu; ++n) {
        AktivniVstupy[n]->setCurrentIndex(c.DIN_Negace & (1u << n) ? 1 : 0);
        PocatecniStavy[n]->setCurrentIndex(c.DOUT_Init & (1u << n) ? 1 : 0);
        AktivniVystupy[n]->setCurrentIndex(c.DOUT_Negace & (1u << n) ? 1 : 0);
    }
    Doba->Vypis(c.DOUT_Platnost);
}

// The validity time is checked first; if it is refused, the function returns false before any
// field of c changes.
bool TForm280::NactiKonfiguraci(TModul_Cfg& c)
{
    Byte doba = 0;
    if (!Doba->Nacti(doba))
        return ChybaParametru(QStringLiteral("Doba platnosti"), QStringLiteral("1-254"));
    // Only bits 0-3 come back, so a default of 255 is stored as 15 after a round trip through the
    // form.
    c.DIN_Negace = bityZeSeznamu(AktivniVstupy);
    c.DOUT_Init = bityZeSeznamu(PocatecniStavy);
    c.DOUT_Negace = bityZeSeznamu(AktivniVystupy);
    c.DOUT_Platnost = doba;
    return true;
}

void TForm280::Okamzite(const TModul& m)
{
    for (int n = 0; n < Kanalu; ++n) {
        // Absent channels get an empty cell: FL-283 has DinMaska 1, so only DIN0 shows a state and
        // DIN1-3 stay blank.
        const bool je = m.Aktual.DIN_Maska & (1u << n);
        NastavBunku(StringGrid2, 1, n + 1,
                    je ? vstupy::TextVstupu(m.Aktual.DIN & (1u << n), m.Cfg.DIN_Negace & (1u << n),
                                            QStringLiteral("24V"), QStringLiteral("0V nebo vstup nezapojen"))
                       : QString());
    }
    citace_->Vypis(m, m.Aktual.DIN_Maska);
    vystupy_->Vypis(m.Aktual.DOUT_R, m.Cfg.DOUT_Negace, SlovaTranzistoru(), m.Aktual.DOUT_Maska);
}

// The validity time is written in the outputs section, where NactiVlastniCfg also reads it; in
// that section the activation keys come before the initial-state keys.
void TForm280::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    z.Sekce(sekceVstupu);
    for (int n = 0; n < Kanalu; ++n)
        z.Klic(KlicAktivaceVstupu(n), bit(c.DIN_Negace, n));
    z.Sekce(sekceVystupu);
    for (int n = 0; n < Kanalu; ++n)
        z.Klic(KlicAktivaceVystupu(n), bit(c.DOUT_Negace, n));
    for (int n = 0; n < Kanalu; ++n)
        z.Klic(KlicPocatecnihoStavu(n), bit(c.DOUT_Init, n));
    z.Klic(TDobaPlatnosti::KlicCfg(), c.DOUT_Platnost);
}

void TForm280::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    // The three bit masks are built anew (a missing key clears its bit); the validity time
    // keeps its value when missing and is refused outside 0-255, never cut to a byte.
    TCfgKlice k = KliceCfg(ini);
    k.Maska(sekceVstupu, KlicAktivaceVstupu, Kanalu, c.DIN_Negace);
    k.Maska(sekceVystupu, KlicAktivaceVystupu, Kanalu, c.DOUT_Negace);
    k.Maska(sekceVystupu, KlicPocatecnihoStavu, Kanalu, c.DOUT_Init);
    k.Cele(sekceVystupu, TDobaPlatnosti::KlicCfg(), 0, TDobaPlatnosti::MaxCfg, c.DOUT_Platnost);
}

// The thread gets the same Stav pointer as the form, and requests and read values pass between
// them through it.
TKomThreadZaklad* TForm280::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    return new TKomThread280(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace porty280
