// The form of the universal input panels: overview, configuration tab with its validation,
// live values with the counters and outputs, and the ".cfg" file.
#include "UniverzalniVstupy.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "CfgKlice.h"
#include "DobaPlatnosti.h"
#include "SeznamKodu.h"
#include "Mrizka.h"
#include "TextyCisel.h"
#include "PrehledPanelu.h"
#include "PrvkyFormulare.h"
#include "KliceVstupuVystupu.h"

namespace univerzalni {

namespace {
// Most of these names serve twice, as group box titles on the configuration and live tabs and as
// the section names in the ".cfg" file. Renaming one changes both the screen and the file format
// that older files are read against. The terminal section is the exception: its group box carries
// a longer title of its own.
const QString sekceVstupu = QStringLiteral("Analogové vstupy");
const QString sekcePrepoctu = QStringLiteral("Uživatelský přepočet");
const QString sekceSvorek = QStringLiteral("Kompenzace teploty svorek");
const QString sekceDIN = QStringLiteral("Digitální vstupy");
const QString sekceDOUT = QStringLiteral("Digitální výstupy");
// Output buttons: write 0, write 1, per output.
const int tlacitko0[4] = {8, 9, 10, 13};
const int tlacitko1[4] = {7, 12, 11, 14};
// Object-name numbers of the initial-state and activation lists, indexed by output. Like the
// button tables above they have four entries, so they cover DOUT0 to DOUT3.
const int pocatecni[4] = {18, 19, 24, 26};
const int aktivace[4] = {17, 27, 28, 29};

// Builds a ".cfg" key from the input number and the rest of its name, e.g. ain(2, "filtr") gives
// "AIN2 - filtr". The rest is taken as UTF-8 so the Czech letters in keys such as "připojení
// odporu" keep their form.
QString ain(int i, const char* zbytek)
{
    return QStringLiteral("AIN%1 - ").arg(i) + QString::fromUtf8(zbytek);
}

// A list named "ComboBox<cislo>", so every list on the tab keeps a fixed object name given by the
// variant's number tables.
QComboBox* seznam(QWidget* rodic, int cislo, const QStringList& polozky)
{
    return VytvorSeznam(rodic, QStringLiteral("ComboBox%1").arg(cislo), polozky);
}

// An edit named "Edit<cislo>". With jenCislice its validator accepts only digits, and the empty
// text too, so an empty edit is left to the later parse to refuse.
QLineEdit* editace(QWidget* rodic, int cislo, bool jenCislice = false)
{
    auto* e = new QLineEdit(rodic);
    e->setObjectName(QStringLiteral("Edit%1").arg(cislo));
    if (jenCislice)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

// A label in the bold version of its own font, used for the column captions of the configuration
// groups.
QLabel* tucny(const QString& text, QWidget* rodic)
{
    auto* l = new QLabel(text, rodic);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Rows of the overview grid.
struct TRadky {
    // Row numbers of the blocks in StringGrid1; Svorky is -1 when the variant has no terminal
    // compensation, and Pocet is the total row count.
    int Vstupy, Prepocet, Svorky, DIN, DOUT, Platnost, Pocet;
};
// Each block is followed by one blank separator row, hence the "+ 1"s. For four inputs, four
// outputs and compensation (FL-208) this gives Vstupy 6, Prepocet 11, Svorky 16, DIN 21 (two rows
// plus a blank, so DOUT 24), Platnost 28 and Pocet 29. For FL-406 (six inputs, no compensation)
// Prepocet is 13 and DIN follows at 20.
TRadky radky(const TVarianta& v)
{
    TRadky r{};
    r.Vstupy = 6;
    r.Prepocet = r.Vstupy + v.Vstupu + 1;
    int dalsi = r.Prepocet + v.Vstupu + 1;
    r.Svorky = -1;
    if (v.Kompenzace()) {
        r.Svorky = dalsi;
        dalsi += v.Vstupu + 1;
    }
    r.DIN = dalsi;
    r.DOUT = r.DIN + 3;
    r.Platnost = r.DOUT + v.Vystupu;
    r.Pocet = r.Platnost + 1;
    return r;
}

// The item order of each list is the code stored in TVstup: filter 0 off and 1 on, wiring 0 to 2
// for two- to four-wire, voltage connection 0 single-ended and 1 differential.
const QStringList filtry{QStringLiteral("vypnut"), QStringLiteral("zapnut")};
const QStringList zapojeni{QStringLiteral("dvouvodičové"), QStringLiteral("třívodičové"),
                           QStringLiteral("čtyřvodičové")};
const QStringList napeti{QStringLiteral("S.E. vstup"), QStringLiteral("diferenciální vstup")};

// A code with no item leaves its list without a selection and stays in Cfg until the user
// picks an item.
void nastavIndex(QComboBox* c, int kod)
{
    // Both helpers do nothing for a control the variant lacks (null), so FL-406's PripojeniNapeti
    // keeps whatever value Cfg already held.
    if (c)
        ZobrazKod(c, kod);
}
void vezmiIndex(const QComboBox* c, Byte& pole)
{
    if (c)
        CtiKod(c, pole);
}
} // namespace

// The three tabs are built before VytvorFormu so that the base form finds their controls by their
// object names.
TFormUniverzalni::TFormUniverzalni(QWidget* parent, const TVarianta& varianta)
    : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    VytvorPrehled();
    VytvorKonfiguraci();
    VytvorOkamzite();
    Label6->setText(v_.Model + QStringLiteral("   v.3.00"));
    // Until the module names them, FL-406 values show with three decimals.
    if (v_.Odporovy)
        Stav->Uprav([](TModul& m) { m.Aktual.AIN_DM.fill(3); });
    // Captions wrap where the configuration tab is too narrow for them on one line.
    ZalamujPopisky(TabSheet2);
    VytvorFormu();
}

// Cells are created only where missing, the left column with s == 0. The caption list is indexed
// by row minus one because the header is row 0. Index 3 (row 4) stays empty, and row 5 holds the
// input count written by Prehled.
void TFormUniverzalni::VytvorPrehled()
{
    Label1->setText(QStringLiteral("Popis"));
    Label2->setText(v_.PopisModulu.join(QLatin1Char('\n')));
    const TRadky r = radky(v_);
    StringGrid1->setRowCount(r.Pocet);
    for (int radek = 1; radek < r.Pocet; ++radek)
        for (int s = 0; s < 2; ++s)
            if (!StringGrid1->item(radek, s))
                StringGrid1->setItem(radek, s, BunkaJenProCteni(s == 0));
    QStringList popisy(r.Pocet - 1);
    popisy[0] = QStringLiteral("Adresa");
    popisy[1] = QStringLiteral("Rychlost");
    popisy[2] = QStringLiteral("Komunikační protokol");
    popisy[4] = QStringLiteral("Počet měřených vstupů");
    for (int i = 0; i < v_.Vstupu; ++i) {
        popisy[r.Vstupy + i - 1] = QStringLiteral("Analogový vstup AIN%1").arg(i);
        popisy[r.Prepocet + i - 1] = QStringLiteral("Uživatelský přepočet AIN%1").arg(i);
        if (r.Svorky > 0)
            popisy[r.Svorky + i - 1] = QStringLiteral("Kompenzace teploty svorek AIN%1").arg(i);
    }
    for (int i = 0; i < 2; ++i)
        popisy[r.DIN + i - 1] = QStringLiteral("Digitální vstup DIN%1").arg(i);
    for (int i = 0; i < v_.Vystupu; ++i)
        popisy[r.DOUT + i - 1] = QStringLiteral("Digitální výstup DOUT%1").arg(i);
    popisy[r.Platnost - 1] = QStringLiteral("Doba platnosti digitálních výstupů");
    NastavPopisy(StringGrid1, {QStringLiteral("Parametr"), QStringLiteral("Hodnota")}, popisy);
    if (v_.DvaRadky()) {
        // Two lines of text and the cell's margins.
        ZalamujBunky(StringGrid1);
        // For example, a line spacing of 16 pixels gives rows 38 pixels high.
        const int vyska = 2 * StringGrid1->fontMetrics().lineSpacing() + 6;
        for (int i = 0; i < v_.Vstupu; ++i)
            StringGrid1->setRowHeight(r.Vstupy + i, vyska);
    }
    VyskaPodleRadku(StringGrid1);
}

// With a voltage connection or wiring, each input takes two grid rows. The range sits above the
// connection list, the filter above the lead compensation. Without either, one row of four columns
// is used. The variant's number lists (Rozsah, Filtr, Vedeni, …) must have an entry for each of
// its inputs, since they are indexed up to Vstupu - 1.
void TFormUniverzalni::VytvorKonfiguraci()
{
    auto* sloupec = new QVBoxLayout;
    OblastKonfigurace->addLayout(sloupec, 1);

    // Analog inputs: per input the range above the connection (voltage connection and wiring
    // in one place, one of them shown), the filter above the lead compensation.
    auto* ga = new QGroupBox(sekceVstupu, TabSheet2);
    auto* ma = new QGridLayout(ga);
    ma->addWidget(new QLabel(QStringLiteral("Počet měřených vstupů (1-%1)").arg(v_.Vstupu), ga), 0, 0, 1, 2);
    Edit28 = editace(ga, 28, true);
    SirkaPole(Edit28, 4);
    ma->addWidget(Edit28, 0, 2);
    // Decides between the two layouts and the captions that go with them.
    const bool spojeni = v_.PripojeniNapeti || v_.PripojeniOdporu;
    ma->addWidget(tucny(spojeni ? QStringLiteral("Rozsah / Připojení čidla") : QStringLiteral("Rozsah"), ga), 1, 1);
    ma->addWidget(tucny(spojeni ? QStringLiteral("Filtr / Kompenzace vedení [Ω]") : QStringLiteral("Filtr"), ga), 1, 2);
    if (!spojeni)
        ma->addWidget(tucny(QStringLiteral("Kompenzace vedení [Ω]"), ga), 1, 3);
    for (int i = 0; i < v_.Vstupu; ++i) {
        TOvladaceVstupu o;
        o.Rozsah = seznam(ga, v_.Rozsah[i], v_.Rozsahy());
        o.Filtr = seznam(ga, v_.Filtr[i], filtry);
        o.Vedeni = editace(ga, v_.Vedeni[i]);
        if (v_.PripojeniNapeti)
            o.Napeti = seznam(ga, v_.Napeti[i], napeti);
        if (v_.PripojeniOdporu)
            o.Zapojeni = seznam(ga, v_.Zapojeni[i], zapojeni);
        SirkaPole(o.Vedeni, 10);
        auto* popisek = new QLabel(QStringLiteral("Analogový vstup AIN%1").arg(i), ga);
        if (spojeni) {
            const int r = 2 + 2 * i;
            ma->addWidget(popisek, r, 0);
            ma->addWidget(o.Rozsah, r, 1);
            ma->addWidget(o.Filtr, r, 2);
            // The voltage and wiring lists share one cell; PravidloRozsahu keeps only one of them
            // visible.
            if (o.Napeti)
                ma->addWidget(o.Napeti, r + 1, 1);
            if (o.Zapojeni)
                ma->addWidget(o.Zapojeni, r + 1, 1);
            ma->addWidget(o.Vedeni, r + 1, 2);
        } else {
            const int r = 2 + i;
            ma->addWidget(popisek, r, 0);
            ma->addWidget(o.Rozsah, r, 1);
            ma->addWidget(o.Filtr, r, 2);
            ma->addWidget(o.Vedeni, r, 3);
        }
        // A change of range or of wiring re-runs the rule for that input, because lead
        // compensation depends on both, e.g. it is editable only for a resistive range with
        // two-wire wiring.
        QObject::connect(o.Rozsah, &QComboBox::currentIndexChanged, this, [this, i] { PravidloRozsahu(i); });
        if (o.Zapojeni)
            QObject::connect(o.Zapojeni, &QComboBox::currentIndexChanged, this, [this, i] { PravidloRozsahu(i); });
        // Vstupy[i] is input i. The scaling and terminal groups below fill in Q, K and Svorky
        // through this index, so this loop must run first.
        Vstupy << o;
    }
    sloupec->addWidget(ga);

    // User scaling.
    auto* gp = new QGroupBox(sekcePrepoctu, TabSheet2);
    auto* mp = new QGridLayout(gp);
    mp->addWidget(tucny(QStringLiteral("Konstanta Q"), gp), 0, 1);
    mp->addWidget(tucny(QStringLiteral("Konstanta K"), gp), 0, 2);
    for (int i = 0; i < v_.Vstupu; ++i) {
        Vstupy[i].Q = editace(gp, v_.Q[i]);
        Vstupy[i].K = editace(gp, v_.K[i]);
        SirkaPole(Vstupy[i].Q, 15);
        SirkaPole(Vstupy[i].K, 15);
        mp->addWidget(new QLabel(QStringLiteral("Analogový vstup AIN%1").arg(i), gp), i + 1, 0);
        mp->addWidget(Vstupy[i].Q, i + 1, 1);
        mp->addWidget(Vstupy[i].K, i + 1, 2);
    }
    auto* poznamka = new QLabel(QStringLiteral("Přepočet:\nAIN = ( AIN + Q ) * K\nQ, K = +/- 1000.0  (max. 7 platných cifer)"), gp);
    mp->addWidget(poznamka, v_.Vstupu + 1, 0, 1, 3);
    sloupec->addWidget(gp);

    // Terminal temperature compensation.
    if (v_.Kompenzace()) {
        auto* gk = new QGroupBox(QStringLiteral("Kompenzace teploty svorek (studený konec termočlánku)"), TabSheet2);
        auto* mk = new QGridLayout(gk);
        mk->addWidget(tucny(QStringLiteral("Kompenzace K [°C]"), gk), 0, 1);
        for (int i = 0; i < v_.Vstupu; ++i) {
            Vstupy[i].Svorky = editace(gk, v_.Svorky[i]);
            SirkaPole(Vstupy[i].Svorky, 15);
            mk->addWidget(new QLabel(QStringLiteral("Analogový vstup AIN%1").arg(i), gk), i + 1, 0);
            mk->addWidget(Vstupy[i].Svorky, i + 1, 1);
        }
        mk->addWidget(new QLabel(QStringLiteral("Výpočet:\nTeplota svorek = Interní teplota modulu + K\nK = +/- 10.0 °C"), gk),
                      v_.Vstupu + 1, 0, 1, 2);
        sloupec->addWidget(gk);
    }

    // Digital inputs and outputs.
    auto* gd = new QGroupBox(sekceDIN, TabSheet2);
    auto* md = new QGridLayout(gd);
    md->addWidget(tucny(QStringLiteral("Hodnota v registru aktivovaného vstupu"), gd), 0, 1);
    for (int i = 0; i < 2; ++i) {
        // Item 0 means the input is active at 0; NactiKonfiguraci turns that into a set DIN_Negace
        // bit.
        auto* c = seznam(gd, i == 0 ? 16 : 25,
                         {QStringLiteral("aktivní vstup indikován hodnotou 0"),
                          QStringLiteral("aktivní vstup indikován hodnotou 1")});
        md->addWidget(new QLabel(QStringLiteral("Digitální vstup DIN%1").arg(i), gd), i + 1, 0);
        md->addWidget(c, i + 1, 1);
        AktivniDIN << c;
    }
    sloupec->addWidget(gd);

    auto* go = new QGroupBox(sekceDOUT, TabSheet2);
    auto* mo = new QGridLayout(go);
    mo->addWidget(tucny(QStringLiteral("Počáteční stav"), go), 0, 1);
    mo->addWidget(tucny(QStringLiteral("Hodnota v registru pro aktivaci výstupu"), go), 0, 2);
    for (int i = 0; i < v_.Vystupu; ++i) {
        auto* p = seznam(go, pocatecni[i], {QStringLiteral("0"), QStringLiteral("1")});
        auto* a = seznam(go, aktivace[i],
                         {QStringLiteral("výstup aktivován hodnotou 0"), QStringLiteral("výstup aktivován hodnotou 1")});
        mo->addWidget(new QLabel(QStringLiteral("Digitální výstup DOUT%1").arg(i), go), i + 1, 0);
        mo->addWidget(p, i + 1, 1);
        mo->addWidget(a, i + 1, 2);
        PocatecniDOUT << p;
        AktivaceDOUT << a;
    }
    sloupec->addWidget(go);
    // TDobaPlatnosti builds the validity-time group with its own list and edit. The members
    // ComboBox34 and Edit3 only point at them.
    Doba = new TDobaPlatnosti(TabSheet2, QStringLiteral("ComboBox34"), QStringLiteral("Edit3"),
                              TDobaPlatnosti::TRucniZmena::Nastavit120a0);
    ComboBox34 = Doba->Seznam;
    Edit3 = Doba->Edit;
    sloupec->addWidget(Doba->Skupina);
    sloupec->addStretch(1);
}

// The "Přerušení TC" column exists only for the variants with thermocouple ranges, so StringGrid2
// has three columns for them and two for FL-406.
void TFormUniverzalni::VytvorOkamzite()
{
    auto* ga = new QGroupBox(sekceVstupu, TabSheet3);
    auto* va = new QVBoxLayout(ga);
    const bool tc = !v_.Odporovy;
    StringGrid2 = VytvorMrizku(ga, QStringLiteral("StringGrid2"), v_.Vstupu + 1, tc ? 3 : 2);
    QStringList ainy;
    for (int i = 0; i < v_.Vstupu; ++i)
        ainy << QStringLiteral("AIN%1").arg(i);
    QStringList hlavicky{QString(), QStringLiteral("Aktuální hodnota s uživatelským přepočtem")};
    if (tc)
        hlavicky << QStringLiteral("Přerušení TC");
    NastavPopisy(StringGrid2, hlavicky, ainy);
    // Columns as wide as their captions and the longest values in the grid's font.
    SirkaSloupce(StringGrid2, 0, ainy);
    // A negative value with many digits and a three-digit exponent serves as the widest
    // general-format text, so the value column never needs to widen.
    SirkaSloupce(StringGrid2, 1, {hlavicky[1], RealNaTextObecne(-1.23456789012345e-100)});
    if (tc)
        SirkaSloupce(StringGrid2, 2, {hlavicky[2], QStringLiteral(" - "), QStringLiteral("Err"), QStringLiteral("Ok")});
    va->addWidget(StringGrid2);
    OblastOkamzitych->addWidget(ga);

    auto* radek = new QHBoxLayout;
    auto* gd = new QGroupBox(sekceDIN, TabSheet3);
    auto* vd = new QVBoxLayout(gd);
    StringGrid5 = VytvorMrizku(gd, QStringLiteral("StringGrid5"), 3, 2);
    NastavPopisy(StringGrid5, {QString(), QStringLiteral("Stav vstupu")}, {QStringLiteral("DIN0"), QStringLiteral("DIN1")});
    // The longer of the two state texts: an input at 0V or not connected (digits are as wide
    // as each other).
    TModul nezapojeny;
    nezapojeny.Aktual.DIN = 1;
    nezapojeny.AktualCfg.DIN_Negace = 1;
    SirkaSloupce(StringGrid5, 0, {QStringLiteral("DIN0"), QStringLiteral("DIN1")});
    SirkaSloupce(StringGrid5, 1, {QStringLiteral("Stav vstupu"), DINNaText(0, nezapojeny)});
    vd->addWidget(StringGrid5);
    radek->addWidget(gd);

    auto* gt = new QGroupBox(QStringLiteral("Interní teplota modulu"), TabSheet3);
    auto* vt = new QVBoxLayout(gt);
    StringGrid4 = VytvorMrizku(gt, QStringLiteral("StringGrid4"), 2, 2);
    NastavPopisy(StringGrid4, {QString(), QStringLiteral("Aktuální hodnota [°C]")}, {QStringLiteral("IT0")});
    SirkaSloupce(StringGrid4, 0, {QStringLiteral("IT0")});
    // The width for the widest internal temperature text, -1000.0 with one decimal.
    SirkaSloupce(StringGrid4, 1, {QStringLiteral("Aktuální hodnota [°C]"), RealNaTextPevne(-1000.0, 1)});
    vt->addWidget(StringGrid4);
    radek->addWidget(gt);
    radek->addStretch(1);
    OblastOkamzitych->addLayout(radek);
    auto* radekStatusu = new QHBoxLayout;
    PridejStatusRegistr(radekStatusu);
    radekStatusu->addStretch(1);
    OblastOkamzitych->addLayout(radekStatusu);

    // Two counters with fixed object names for their grids and buttons; TCitaceForm shares Stav
    // with the form.
    citace_ = std::make_unique<TCitaceForm<TStav>>(
        this, Stav,
        VytvorCitace(TabSheet3, 2, QStringLiteral("StringGrid6"), QStringLiteral("StringGrid7"),
                     {QStringLiteral("Button5"), QStringLiteral("Button6")},
                     {QStringLiteral("Button26"), QStringLiteral("Button27")},
                     {QStringLiteral("Button25"), QStringLiteral("Button34")}));
    OblastOkamzitych->addWidget(citace_->Widgety().Skupina);

    // The name callbacks take the output index n into the button tables above, e.g. output 2 gets
    // Button10 to write 0 and Button11 to write 1.
    TVystupyWidgety w = VytvorVystupy(
        TabSheet3, v_.Vystupu, QStringLiteral("StringGrid8"),
        [](int n) { return QStringLiteral("Button%1").arg(tlacitko0[n]); },
        [](int n) { return QStringLiteral("Button%1").arg(tlacitko1[n]); }, QStringLiteral("Button29"));
    StringGrid8 = w.Stavy;
    Zapsat0 = w.Nula;
    Zapsat1 = w.Jedna;
    Button29 = w.Bezici;
    // The group is taken before w is moved into TVystupyForm, and the grid and button pointers are
    // copied above for the same reason.
    auto* go = w.Skupina;
    vystupy_ = std::make_unique<TVystupyForm<TStav>>(this, Stav, std::move(w));
    vystupy_->ZapisOdCteni(true);
    OblastOkamzitych->addWidget(go);
    OblastOkamzitych->addStretch(1);
}

// ---------------------------------------------------------------- overview and live values

void TFormUniverzalni::Prehled(const TModul& m)
{
    // The row numbers come from the same radky as in VytvorPrehled, so the captions and values
    // stay aligned.
    const TModul_Cfg& c = NactenaKonfigurace(m);
    const TRadky r = radky(v_);
    VypisKomunikaciPrehledu(StringGrid1, c);
    NastavBunku(StringGrid1, 1, 5, QString::number(c.AIN_Pocet));
    for (int i = 0; i < v_.Vstupu; ++i) {
        const TVstup& e = c.AIN[i];
        NastavBunku(StringGrid1, 1, r.Vstupy + i, TextVstupu(v_, e));
        NastavBunku(StringGrid1, 1, r.Prepocet + i,
                    QStringLiteral("Q = ") + RealNaTextPevne(e.KonstantaQ, 6) + QStringLiteral(",  K = ") +
                        RealNaTextPevne(e.KonstantaK, 6));
        if (r.Svorky > 0)
            NastavBunku(StringGrid1, 1, r.Svorky + i, RealNaTextPevne(c.IT_KompSV[i], 1));
    }
    // A set DIN_Negace bit reads as "active at 0", a clear bit as "active at 1", matching the
    // lists of the configuration tab.
    for (int i = 0; i < 2; ++i)
        NastavBunku(StringGrid1, 1, r.DIN + i,
                    QStringLiteral("aktivní vstup indikován hodnotou ") +
                        (c.DIN_Negace & (1u << i) ? QStringLiteral("0") : QStringLiteral("1")));
    for (int i = 0; i < v_.Vystupu; ++i)
        NastavBunku(StringGrid1, 1, r.DOUT + i,
                    QStringLiteral("počáteční stav = ") + QString::number((c.DOUT_Init >> i) & 1) +
                        QStringLiteral(",  výstup aktivován hodnotou ") +
                        (c.DOUT_Negace & (1u << i) ? QStringLiteral("0") : QStringLiteral("1")));
    NastavBunku(StringGrid1, 1, r.Platnost, TDobaPlatnosti::TextPrehledu(c.DOUT_Platnost));
}

// Live values are shown against the configuration NactenaKonfigurace gives, so the TC column
// follows that configuration's ranges.
void TFormUniverzalni::Okamzite(const TModul& m)
{
    const TModul_Cfg& c = NactenaKonfigurace(m);
    for (int i = 0; i < v_.Vstupu; ++i) {
        const double h = m.Aktual.AIN[i];
        if (v_.Odporovy) {
            // FL-406 values show with as many decimals as the module gives for that input, at most
            // NejvyseDesetin; e.g. a reported 12 shows 10 decimals.
            NastavBunku(StringGrid2, 1, i + 1,
                        RealNaTextPevne(h, std::min<int>(m.Aktual.AIN_DM[i], NejvyseDesetin), 10));
        } else {
            NastavBunku(StringGrid2, 1, i + 1, RealNaTextObecne(h));
            // " - " for a range that is not a thermocouple, otherwise bit i of PreruseniTC gives
            // "Err" when set and "Ok" when clear.
            const QString tc = !JeTermoclanek(c.AIN[i].Rozsah) ? QStringLiteral(" - ")
                               : m.Aktual.PreruseniTC & (1u << i) ? QStringLiteral("Err")
                                                                   : QStringLiteral("Ok");
            NastavBunku(StringGrid2, 2, i + 1, tc);
        }
    }
    NastavBunku(StringGrid4, 1, 1, RealNaTextPevne(m.Aktual.IT, 1));
    for (int i = 0; i < 2; ++i)
        NastavBunku(StringGrid5, 1, i + 1, DINNaText(i, m));
    citace_->Vypis(m);
    // The inverted negation byte has a bit set for each output activated by the value 1. For
    // example, DOUT_Negace 0b0101 gives 0b11111010.
    vystupy_->Vypis(m.Aktual.DOUT_R, Byte(~c.DOUT_Negace), SlovaTranzistoru());
}

// ---------------------------------------------------------------- configuration tab

void TFormUniverzalni::PravidloRozsahu(int i)
{
    // In FL-406 every range is resistive. Elsewhere a resistive range hides the voltage list and
    // shows the wiring list. Lead compensation is enabled only for a resistive range, and, where a
    // wiring list exists, only with two-wire wiring. A list with no selection (index -1) counts as
    // a non-resistive range, and a missing wiring list never counts as two-wire.
    const TOvladaceVstupu& o = Vstupy[i];
    const int rozsah = o.Rozsah->currentIndex();
    const bool dvouvodic = o.Zapojeni && o.Zapojeni->currentIndex() == 0;
    if (v_.Odporovy) {  // every range is resistive: the wiring alone decides
        o.Vedeni->setEnabled(dvouvodic);
        return;
    }
    const bool odpor = rozsah >= 0 && JeOdporovyRozsah(Byte(rozsah));
    if (o.Napeti) {
        o.Napeti->setVisible(!odpor);
        o.Napeti->setEnabled(!odpor);
    }
    if (o.Zapojeni) {
        o.Zapojeni->setVisible(odpor);
        o.Zapojeni->setEnabled(odpor);
        o.Vedeni->setEnabled(odpor && dvouvodic);
    } else {
        o.Vedeni->setEnabled(odpor);
    }
}

void TFormUniverzalni::VypisKonfigurace(const TModul_Cfg& c)
{
    Edit28->setText(QString::number(c.AIN_Pocet));
    for (int i = 0; i < v_.Vstupu; ++i) {
        const TOvladaceVstupu& o = Vstupy[i];
        const TVstup& e = c.AIN[i];
        {
            // Signals of the range and wiring lists are blocked while the values are set.
            // Otherwise PravidloRozsahu would run with the other list still holding its old value.
            // The rule then runs once per input after all lists are filled.
            const QSignalBlocker b1(o.Rozsah);
            nastavIndex(o.Rozsah, e.Rozsah);
            // Only the lowest bit of Filtr is shown, so any odd code displays as "zapnut".
            nastavIndex(o.Filtr, e.Filtr & 1);
            nastavIndex(o.Napeti, e.PripojeniNapeti);
            if (o.Zapojeni) {
                const QSignalBlocker b2(o.Zapojeni);
                nastavIndex(o.Zapojeni, e.PripojeniOdporu);
            }
        }
        o.Vedeni->setText(RealNaTextPevne(e.KompenzaceVedeni, 4));
    }
    for (int i = 0; i < v_.Vstupu; ++i)
        PravidloRozsahu(i);
    for (int i = 0; i < v_.Vstupu; ++i) {
        Vstupy[i].Q->setText(RealNaTextPevne(c.AIN[i].KonstantaQ, 6));
        Vstupy[i].K->setText(RealNaTextPevne(c.AIN[i].KonstantaK, 6));
        if (Vstupy[i].Svorky)
            Vstupy[i].Svorky->setText(RealNaTextPevne(c.IT_KompSV[i], 1));
    }
    for (int i = 0; i < 2; ++i)
        AktivniDIN[i]->setCurrentIndex(c.DIN_Negace & (1u << i) ? 0 : 1);
    for (int i = 0; i < v_.Vystupu; ++i) {
        PocatecniDOUT[i]->setCurrentIndex((c.DOUT_Init >> i) & 1);
        AktivaceDOUT[i]->setCurrentIndex(c.DOUT_Negace & (1u << i) ? 0 : 1);
    }
    Doba->Vypis(c.DOUT_Platnost);
}

// Fields are written into c as they are read. The first bad value returns at once, so on failure c
// holds only the values read before it, and the remaining fields are left as they were.
bool TFormUniverzalni::NactiKonfiguraci(TModul_Cfg& c)
{
    // A bad value in an edit the user cannot change is made changeable and shown.
    auto chyba = [this](QLineEdit* e, const QString& pole, const QString& rozsah) {
        e->setEnabled(true);
        e->setVisible(true);
        e->setFocus();
        return ChybaParametru(pole, rozsah);
    };
    std::int32_t pocet = 0;
    // The count of measured inputs must lie from 1 to the variant's input count, e.g. 1-6 for
    // FL-406.
    if (!TextNaInteger(Edit28->text(), 1, v_.Vstupu, pocet))
        return chyba(Edit28, QStringLiteral("Počet měřených vstupů"), QStringLiteral("1-%1").arg(v_.Vstupu));
    c.AIN_Pocet = Byte(pocet);
    for (int i = 0; i < v_.Vstupu; ++i) {
        const TOvladaceVstupu& o = Vstupy[i];
        vezmiIndex(o.Rozsah, c.AIN[i].Rozsah);
        vezmiIndex(o.Filtr, c.AIN[i].Filtr);
        vezmiIndex(o.Napeti, c.AIN[i].PripojeniNapeti);
        vezmiIndex(o.Zapojeni, c.AIN[i].PripojeniOdporu);
    }
    for (int i = 0; i < v_.Vstupu; ++i)
        if (!TextNaReal(Vstupy[i].Vedeni->text(), 0.0, 10000.0, c.AIN[i].KompenzaceVedeni))
            return chyba(Vstupy[i].Vedeni, QStringLiteral("Kompenzace vedení"), QStringLiteral("0.0-10000.0"));
    for (int i = 0; i < v_.Vstupu; ++i)
        if (!TextNaReal(Vstupy[i].Q->text(), -1000.0, 1000.0, c.AIN[i].KonstantaQ))
            return chyba(Vstupy[i].Q, QStringLiteral("Konstanta Q"), QStringLiteral("+/-1000.0"));
    for (int i = 0; i < v_.Vstupu; ++i)
        if (!TextNaReal(Vstupy[i].K->text(), -1000.0, 1000.0, c.AIN[i].KonstantaK))
            return chyba(Vstupy[i].K, QStringLiteral("Konstanta K"), QStringLiteral("+/-1000.0"));
    for (int i = 0; i < v_.Vstupu; ++i)
        if (Vstupy[i].Svorky && !TextNaReal(Vstupy[i].Svorky->text(), -10.0, 10.0, c.IT_KompSV[i]))
            return chyba(Vstupy[i].Svorky, QStringLiteral("Kompenzace K"), QStringLiteral("+/-10.0"));
    // The bytes are rebuilt from zero. Any DOUT activation index other than 1, including no
    // selection, sets the negation bit.
    Byte din = 0, init = 0, negace = 0;
    for (int i = 0; i < 2; ++i)
        if (AktivniDIN[i]->currentIndex() == 0)
            din |= Byte(1u << i);
    for (int i = 0; i < v_.Vystupu; ++i) {
        if (PocatecniDOUT[i]->currentIndex() == 1)
            init |= Byte(1u << i);
        if (AktivaceDOUT[i]->currentIndex() != 1)
            negace |= Byte(1u << i);
    }
    c.DIN_Negace = din;
    c.DOUT_Init = init;
    c.DOUT_Negace = negace;
    // Doba reads its list and edit into one byte; a refused value stops the read with the 1-254
    // range message.
    if (!Doba->Nacti(c.DOUT_Platnost))
        return ChybaParametru(QStringLiteral("Doba platnosti"), QStringLiteral("1-254"));
    return true;
}

// ---------------------------------------------------------------- ".cfg"

void TFormUniverzalni::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    z.Sekce(sekceVstupu);
    z.Klic(QStringLiteral("Počet měřených vstupů"), c.AIN_Pocet);
    for (int i = 0; i < v_.Vstupu; ++i) {
        const TVstup& e = c.AIN[i];
        z.Klic(ain(i, "rozsah"), e.Rozsah);
        z.Klic(ain(i, "filtr"), e.Filtr);
        if (v_.PripojeniOdporu)
            z.Klic(ain(i, "připojení odporu"), e.PripojeniOdporu);
        if (v_.PripojeniNapeti)
            z.Klic(ain(i, "připojení napětí"), e.PripojeniNapeti);
        z.Klic(ain(i, "kompenzace vedení"), RealNaTextObecne(e.KompenzaceVedeni));
    }
    z.Sekce(sekcePrepoctu);
    for (int i = 0; i < v_.Vstupu; ++i) {
        z.Klic(ain(i, "konstanta K"), RealNaTextObecne(c.AIN[i].KonstantaK));
        z.Klic(ain(i, "konstanta Q"), RealNaTextObecne(c.AIN[i].KonstantaQ));
    }
    if (v_.Kompenzace()) {
        z.Sekce(sekceSvorek);
        for (int i = 0; i < v_.Vstupu; ++i)
            z.Klic(ain(i, "kompenzace teploty"), RealNaTextObecne(c.IT_KompSV[i]));
    }
    z.Sekce(sekceDIN);
    for (int i = 0; i < 2; ++i)
        z.Klic(KlicAktivovanehoVstupu(i), (c.DIN_Negace >> i) & 1);
    z.Sekce(sekceDOUT);
    for (int i = 0; i < v_.Vystupu; ++i)
        z.Klic(KlicAktivaceVystupu(i), (c.DOUT_Negace >> i) & 1);
    for (int i = 0; i < v_.Vystupu; ++i)
        z.Klic(KlicPocatecnihoStavu(i), (c.DOUT_Init >> i) & 1);
    z.Klic(QStringLiteral("Doba platnosti [s]"), c.DOUT_Platnost);
}

void TFormUniverzalni::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    // Only the first refused key is kept, for HlaseniSouboru to show after the load's outcome;
    // later refusals are ignored.
    TCfgKlice k(ini, [this](const QString& klic, const QString& rozsah) {
        if (odmitnutyKlic_.isEmpty())
            odmitnutyKlic_ = QStringLiteral("Chyba parametru ") + klic + QStringLiteral(" (") + rozsah + QLatin1Char(')');
    });
    k.Cele(sekceVstupu, QStringLiteral("Počet měřených vstupů"), 1, v_.Vstupu, c.AIN_Pocet);
    const int rozsahu = int(v_.Rozsahy().size());
    for (int i = 0; i < v_.Vstupu; ++i) {
        TVstup& e = c.AIN[i];
        // The range code is allowed from 0 to the last item of the variant's list, e.g. 0-18 for
        // the 19 resistive ranges of FL-406.
        k.KodSeznamu(sekceVstupu, ain(i, "rozsah"), rozsahu - 1, e.Rozsah);
        k.Cele(sekceVstupu, ain(i, "filtr"), 0, 1, e.Filtr);
        if (v_.PripojeniOdporu)
            k.KodSeznamu(sekceVstupu, ain(i, "připojení odporu"), 2, e.PripojeniOdporu);
        if (v_.PripojeniNapeti)
            k.KodSeznamu(sekceVstupu, ain(i, "připojení napětí"), 1, e.PripojeniNapeti);
        k.Desetinne(sekceVstupu, ain(i, "kompenzace vedení"), 0.0, 10000.0, e.KompenzaceVedeni,
                    QStringLiteral("0.0-10000.0"));
    }
    for (int i = 0; i < v_.Vstupu; ++i) {
        k.Desetinne(sekcePrepoctu, ain(i, "konstanta K"), -1000.0, 1000.0, c.AIN[i].KonstantaK,
                    QStringLiteral("+/-1000.0"));
        k.Desetinne(sekcePrepoctu, ain(i, "konstanta Q"), -1000.0, 1000.0, c.AIN[i].KonstantaQ,
                    QStringLiteral("+/-1000.0"));
    }
    if (v_.Kompenzace())
        for (int i = 0; i < v_.Vstupu; ++i)
            k.Desetinne(sekceSvorek, ain(i, "kompenzace teploty"), -10.0, 10.0, c.IT_KompSV[i],
                        QStringLiteral("+/-10.0"));
    // The bit lines rebuild their bytes: a missing line gives 0.
    Byte din = 0, negace = 0, init = 0;
    k.Maska(sekceDIN, KlicAktivovanehoVstupu, 2, din);
    k.Maska(sekceDOUT, KlicAktivaceVystupu, v_.Vystupu, negace);
    k.Maska(sekceDOUT, KlicPocatecnihoStavu, v_.Vystupu, init);
    c.DIN_Negace = din;
    c.DOUT_Negace = negace;
    c.DOUT_Init = init;
    // The validity time is accepted from 0 to TDobaPlatnosti::MaxCfg, which covers the inactive
    // values besides 1-254.
    k.Cele(sekceDOUT, TDobaPlatnosti::KlicCfg(), 0, TDobaPlatnosti::MaxCfg, c.DOUT_Platnost);
}

// The outcome text is shown for Pauzy.Soubor milliseconds, sleeping the calling thread. Then "OK"
// appears, or the first refused key when there was one.
void TFormUniverzalni::HlaseniSouboru(const QString& text)
{
    NastavText(text);
    QThread::msleep(Pauzy.Soubor);
    NastavText(odmitnutyKlic_.isEmpty() ? QStringLiteral("OK") : odmitnutyKlic_);
}

bool TFormUniverzalni::UlozCFG(const QString& nazevSouboru)
{
    // Cleared so that only keys refused during this save can be reported.
    odmitnutyKlic_.clear();
    const bool ok = TFormPaneluT<TStav>::UlozCFG(nazevSouboru);
    HlaseniSouboru(ok ? QStringLiteral("Soubor zapsán") : QStringLiteral("Chyba zápisu do souboru"));
    return ok;
}

bool TFormUniverzalni::NactiCFG(const QString& nazevSouboru)
{
    // Cleared before the load so that only its own refusals count. On a failed load any refused
    // key is dropped, so "OK" follows "Chybný soubor". The final clear leaves later saves and
    // loads starting empty.
    odmitnutyKlic_.clear();
    const bool ok = TFormPaneluT<TStav>::NactiCFG(nazevSouboru);
    if (!ok)
        odmitnutyKlic_.clear();
    HlaseniSouboru(ok ? QStringLiteral("Soubor načten") : QStringLiteral("Chybný soubor"));
    odmitnutyKlic_.clear();
    return ok;
}

TKomThreadZaklad* TFormUniverzalni::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    // The thread gets the form, the shared state, the variant and the pauses, and takes over
    // rizeni.
    return new TKomThreadUniverzalni(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace univerzalni
