/*
 * Serves the PWM output panels: builds the parameter tables through which the module's
 * configuration is read and written, runs the communication thread that sends pending output,
 * counter and PWM set-value writes and reads live values, and drives the form that maps the
 * configuration onto controls, an overview grid and ini keys. The form and thread share one TStav:
 * the form stores a PWM set value and raises fZapisPWM, and the thread sends it and clears the
 * flag on its next pass. Per-block loops run over the variant's Bloku blocks, and the input and
 * counter parts exist only when VstupyCitace is set.
 */
#include "PwmVystupy.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CfgKlice.h"
#include "CisloModulu.h"
#include "Mrizka.h"
#include "SeznamKodu.h"
#include "SloupecTlacitek.h"
#include "TextyCisel.h"

namespace pwm {

namespace {
// These serve both as group-box titles and as the ini section names in UlozVlastniCfg and
// NactiVlastniCfg, so renaming one also changes the section that files are written to and read
// from.
const QString sekceVstupu = QStringLiteral("Digitální vstupy");
const QString sekceRezimu = QStringLiteral("Režim digitálních výstupů");
const QString sekceVystupu = QStringLiteral("Digitální výstupy");
const QString sekcePwm = QStringLiteral("PWM výstupy");

// Puts n in place of %1 in a UTF-8 key pattern, e.g. klic("PWM%1 - jednotka", 2) gives "PWM2 -
// jednotka"; saving and loading build their keys through it alike, so both see the same names.
QString klic(const char* co, int n)
{
    return QString::fromUtf8(co).arg(n);
}

// Two-byte period of block n at parameters 65+8n and 66+8n (block 1: 73 and 74), low byte first:
// 1000 ms = 0x03E8 is sent as E8, 03 plus two padding zeros and read back as b[0] | b[1] << 8.
TVicebajtovaHodnota<TModul_Cfg> perioda(int n)
{
    return {{Word(65 + 8 * n), Word(66 + 8 * n)},
            [n](const TModul_Cfg& c) {
                return std::array<Byte, 4>{Byte(c.PWM_Perioda[n]), Byte(c.PWM_Perioda[n] >> 8), 0, 0};
            },
            [n](TModul_Cfg& c, const std::array<Byte, 4>& b) { c.PWM_Perioda[n] = Word(b[0] | b[1] << 8); }};
}
// Four-byte initial value of block n at parameters 68+8n to 71+8n (block 2: 84-87); writes encode
// through KodujInit with the block's unit, reads decode with BajtyNaReal and leave the unit to its
// own parameter.
TVicebajtovaHodnota<TModul_Cfg> init(int n)
{
    return {{Word(68 + 8 * n), Word(69 + 8 * n), Word(70 + 8 * n), Word(71 + 8 * n)},
            [n](const TModul_Cfg& c) { return KodujInit(c.PWM_Init[n], c.PWM_Jednotka[n]); },
            [n](TModul_Cfg& c, const std::array<Byte, 4>& b) { c.PWM_Init[n] = BajtyNaReal(b[0], b[1], b[2], b[3]); }};
}
// Single-byte parameter reached through one accessor; the read side const_casts the configuration
// so the same Byte& lambda serves both directions, and it only reads through it.
TPolozkaParametru<TModul_Cfg> bajt(Word parametr, std::function<Byte&(TModul_Cfg&)> pole)
{
    return {parametr, [pole](const TModul_Cfg& c) { return pole(const_cast<TModul_Cfg&>(c)); },
            [pole](TModul_Cfg& c, Byte v) { pole(c) = v; }};
}
// Parameters outside the blocks, kept in table order 32, 34, then 33 only with counter inputs,
// then 52.
TTabulkaParametru<TModul_Cfg> spolecne(const TVarianta& v)
{
    TTabulkaParametru<TModul_Cfg> t{polozka::Bajt<TModul_Cfg>(32, &TModul_Cfg::DOUT_Init),
                                    polozka::Bajt<TModul_Cfg>(34, &TModul_Cfg::DOUT_Negace)};
    if (v.VstupyCitace)
        t.push_back(polozka::Bajt<TModul_Cfg>(33, &TModul_Cfg::DIN_Negace));
    t.push_back(polozka::Bajt<TModul_Cfg>(52, &TModul_Cfg::DOUT_Platnost));
    return t;
}
// One block's parameters in the order mode 64+8n, period, unit 67+8n, initial value, validity
// 48+n; for block 2 that is 80, 81-82, 83, 84-87, 50. Reads take the period bytes in the order {1,
// 0} and the initial value in Sestupne order, writes take both in Vzestupne order.
TTabulkaParametru<TModul_Cfg> blok(int n, bool cteni)
{
    const auto p = perioda(n);
    const auto i = init(n);
    return Spoj<TModul_Cfg>({{bajt(Word(64 + 8 * n), [n](TModul_Cfg& c) -> Byte& { return c.DOUT_Rezim[n]; })},
                             cteni ? p.Cteni({1, 0}) : p.Zapis(p.Vzestupne()),
                             {bajt(Word(67 + 8 * n), [n](TModul_Cfg& c) -> Byte& { return c.PWM_Jednotka[n]; })},
                             cteni ? i.Cteni(i.Sestupne()) : i.Zapis(i.Vzestupne()),
                             {bajt(Word(48 + n), [n](TModul_Cfg& c) -> Byte& { return c.PWM_Platnost[n]; })}});
}
// Header table from ParametrySHlavou with its flag set for writes, then the common parameters,
// then blocks 0 to Bloku-1 appended one at a time, so blocks beyond Bloku get no entries.
TTabulkaParametru<TModul_Cfg> parametry(const TVarianta& v, bool cteni)
{
    TTabulkaParametru<TModul_Cfg> t = Spoj<TModul_Cfg>({ParametrySHlavou<TModul_Cfg>(!cteni, {}), spolecne(v)});
    for (int n = 0; n < v.Bloku; ++n)
        t = Spoj<TModul_Cfg>({t, blok(n, cteni)});
    return t;
}

// Names of the live-tab buttons of output n ("0", "1") and of block n's set value.
constexpr std::array<int, MaxBloku> tlacitkoNula{5, 7, 9, 13};
constexpr std::array<int, MaxBloku> tlacitkoJedna{6, 8, 12, 14};
constexpr std::array<int, MaxBloku> tlacitkoPwm{10, 11, 15, 16};

// With negation off, a set bit means 0 V or an unconnected input and a clear bit 24 V; with
// negation on the two meanings swap.
QString textVstupu(bool stav, bool negace)
{
    return stav ? QStringLiteral("1 - vstupní napětí ") + (negace ? QStringLiteral("24V") : QStringLiteral("0V nebo vstup nezapojen"))
                : QStringLiteral("0 - vstupní napětí ") + (negace ? QStringLiteral("0V nebo vstup nezapojen") : QStringLiteral("24V"));
}
} // namespace

// Read table for the variant; it differs from the write table only in how the multi-byte values
// are taken and in the ParametrySHlavou flag.
TTabulkaParametru<TModul_Cfg> ParametryCteni(const TVarianta& v)
{
    return parametry(v, true);
}

TTabulkaParametru<TModul_Cfg> ParametryZapisu(const TVarianta& v)
{
    return parametry(v, false);
}

// Clamps the initial value to 0-65535 before encoding, so an out-of-range stored value such as
// 70000 goes out as 65535; unit 0 (ms) and any other unit (%) call RealNaBajty with different
// arguments.
std::array<Byte, 4> KodujInit(double init, Byte jednotka)
{
    const double v = std::clamp(init, 0.0, 65535.0);
    return jednotka != 0 ? RealNaBajty(v, 3, TZaokrouhleni::Oriznuti, 0x83, 100000)
                         : RealNaBajty(v, 0, TZaokrouhleni::Oriznuti, 0x80, 100000);
}

// Unlike KodujInit this rejects rather than clamps: blank text, or text TextNaReal cannot take
// within 0-65535, gives nullopt. The % unit encodes as KodujInit does; the ms unit passes
// different last arguments to RealNaBajty.
std::optional<std::array<Byte, 4>> KodujZadanou(const QString& text, Byte jednotka)
{
    double v = 0;
    if (text.trimmed().isEmpty() || !TextNaReal(text, 0, 65535, v))
        return std::nullopt;
    return jednotka != 0 ? RealNaBajty(v, 3, TZaokrouhleni::Oriznuti, 0x83, 100000)
                         : RealNaBajty(v, 0, TZaokrouhleni::Oriznuti, 0, 65535);
}

// Only code 1 reads as PWM; 0 and any unknown code show as a digital output.
QString TextRezimu(int rezim)
{
    return rezim == 1 ? QStringLiteral("výstup PWM") : QStringLiteral("digitální výstup");
}

// Unit 0 is ms and any other byte %, the rule Prehled and Okamzite show through this function.
QString TextJednotky(Byte jednotka)
{
    return jednotka != 0 ? QStringLiteral("%") : QStringLiteral("ms");
}

// ---------------------------------------------------------------- thread

TKomThreadPwm::TKomThreadPwm(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                             const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni),
                         std::make_unique<TPristupParametry<TModul>>(ParametryCteni(v), ParametryZapisu(v))),
      v_(v), vystupy_(8, (Cardinal(1) << v.Bloku) - 1), citace_(2)
{
}

// Runs the pass's writes in order: counter writes (with counters only), the DOUT write, the
// walking-one step, then each pending PWM set value; the first failure returns false and skips the
// rest.
bool TKomThreadPwm::VlastniZapisy()
{
    if ((v_.VstupyCitace && !citace_.Zapisy(*this, Stav)) || !vystupy_.ZapisDOUT(*this, Stav))
        return false;
    // The walking-one step comes after the output write: each pattern goes out next pass.
    vystupy_.Bezici1(*this, Stav);
    for (int n = 0; n < v_.Bloku; ++n) {
        // The flag is cleared before the command goes out, so after a failed write the block is
        // not retried on later passes unless the form raises the flag again; the value comes from
        // the snapshot Kopie returns.
        if (!Stav.fZapisPWM[n])
            continue;
        Stav.fZapisPWM[n] = false;
        const Cardinal v = Stav.Kopie().Aktual.PWM_W[n];
        if (!ObsluzZapis(QStringLiteral("PWM%1").arg(n), [&] {
                // Data is a zero byte then the 32-bit value low byte first: 1500 = 0x05DC goes as
                // 00, DC, 05, 00, 00, sent as command 1 with the block number.
                std::array<Byte, 5> d{0, Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24)};
                return Prikaz(1, Byte(n), d);
            }))
            return false;
    }
    return true;
}

bool TKomThreadPwm::CteniInitAktual()
{
    // Without counters the initial read sends nothing: the live values follow in the same pass.
    return !v_.VstupyCitace || citace_.CteniInit(*this, Stav);
}

// Without counters a pass reads only the outputs and the status register. With counters it first
// sends command 0 with 64 and keeps byte 1 of the reply as DIN, then reads counters, their
// control, outputs and status; && stops at the first failed read.
bool TKomThreadPwm::CteniAktual()
{
    if (!v_.VstupyCitace)
        return vystupy_.CtiVystupy(*this, Stav) && CtiStatusRegistr();
    std::array<Byte, 5> d{};
    if (!Prikaz(0, 64, d))
        return false;
    Stav.Uprav([&](TModul& m) { m.Aktual.DIN = d[1]; });
    return citace_.CtiCitace(*this, Stav) && citace_.CtiRizeni(*this, Stav) && vystupy_.CtiVystupy(*this, Stav) &&
           CtiStatusRegistr();
}

// ---------------------------------------------------------------- form

TFormPwm::TFormPwm(QWidget* parent, const TVarianta& varianta) : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    // The per-block arrays such as Rezimy, Periody and Inity are filled only for indexes below
    // this count, so later code must not touch higher indexes.
    const int bloku = v_.Bloku;
    Label1->setText(QStringLiteral("Modul digitálních portů a PWM"));
    QString popis = QStringLiteral("- %1 digitální výstupy se samostatnou izolací (signály 24VDC)\n"
                                   "- %1 konfigurovatelné bloky s funkcí PWM")
                        .arg(bloku);
    if (v_.VstupyCitace)
        popis += QStringLiteral("\n- 2 digitální vstupy se samostatnou izolací (signály 24V) vybavené čítači");
    Label2->setText(popis);
    // Overview rows are address, speed, protocol, a blank, then with counters DIN0, DIN1 and a
    // blank, then three rows per output; the row numbers in Prehled depend on this order.
    QStringList radky{QStringLiteral("Adresa"), QStringLiteral("Rychlost"), QStringLiteral("Komunikační protokol"), QString()};
    if (v_.VstupyCitace)
        radky << QStringLiteral("Digitální vstupy DIN0") << QStringLiteral("Digitální vstupy DIN1") << QString();
    for (int n = 0; n < bloku; ++n)
        radky << QStringLiteral("Digitální výstup DOUT%1").arg(n) << QString() << QString();
    // One extra row for the header: 4 blocks without counters give 4 + 12 = 16 labels and 17 rows,
    // with counters 19 labels and 20 rows.
    NastavPocetRadku(StringGrid1, int(radky.size()) + 1);
    NastavPopisy(StringGrid1, {QStringLiteral("Parametr"), QStringLiteral("Hodnota")}, radky);
    // A value longer than the value column the panel's width leaves (the middle row of each
    // output: period and initial value, or initial state and active value) wraps onto more
    // lines.
    ZalamujBunky(StringGrid1);

    // The helper lambdas create children of the given parent under the object names the panel
    // uses; each edit owns its validator through Qt parenting.
    auto seznam = [](QWidget* rodic, const QString& jmeno, const QStringList& polozky) {
        auto* c = new QComboBox(rodic);
        c->setObjectName(jmeno);
        c->addItems(polozky);
        return c;
    };
    // Edits take digits; the initial values also one decimal separator ("," or "."), so a
    // value the panel wrote with its decimals stays editable.
    auto edit = [](QWidget* rodic, const QString& jmeno, const QString& vzor) {
        auto* e = new QLineEdit(rodic);
        e->setObjectName(jmeno);
        e->setMaximumWidth(100);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(vzor), e));
        return e;
    };
    // cislice accepts only digits and desetinne digits with one optional ',' or '.'; the validator
    // only shapes the text, while the ranges are checked in NactiKonfiguraci and KodujZadanou.
    const QString cislice = QStringLiteral("[0-9]*");
    const QString desetinne = QStringLiteral("[0-9]*([.,][0-9]*)?");
    auto popisek = [](QWidget* rodic, const QString& text) {
        auto* l = new QLabel(text, rodic);
        l->setWordWrap(true);
        return l;
    };
    // Configuration tab: the outputs' initial states under the frame's buttons; beside them one
    // column with each output's row label above its controls and the PWM blocks as columns of
    // a table, two blocks side by side, so the tab needs no sideways scrolling.
    auto* sloupec = new QVBoxLayout;
    // The input lists ComboBox4 and ComboBox5 are created only with VstupyCitace, and every later
    // use of VstupyAktivni checks the same flag.
    if (v_.VstupyCitace) {
        auto* vstupy = new QGroupBox(sekceVstupu, TabSheet2);
        auto* gv = new QGridLayout(vstupy);
        gv->addWidget(popisek(vstupy, QStringLiteral("Hodnota v registru aktivovaného vstupu")), 0, 0);
        for (int n = 0; n < 2; ++n) {
            gv->addWidget(new QLabel(QStringLiteral("Digitální vstup DIN%1").arg(n), vstupy), 2 * n + 1, 0);
            VstupyAktivni[n] = seznam(vstupy, QStringLiteral("ComboBox%1").arg(4 + n),
                                      {QStringLiteral("aktivní vstup indikován hodnotou 0"),
                                       QStringLiteral("aktivní vstup indikován hodnotou 1")});
            gv->addWidget(VstupyAktivni[n], 2 * n + 2, 0);
        }
        gv->setColumnStretch(1, 1);
        sloupec->addWidget(vstupy);
    }
    auto* rezimy = new QGroupBox(sekceRezimu, TabSheet2);
    auto* gr = new QGridLayout(rezimy);
    gr->addWidget(popisek(rezimy, QStringLiteral("Režim výstupu")), 0, 0);
    gr->addWidget(popisek(rezimy, QStringLiteral("Hodnota pro aktivaci dig. výstupu")), 0, 1);
    auto* vystupy = new QGroupBox(sekceVystupu, TabSheet2);
    auto* gd = new QGridLayout(vystupy);
    gd->addWidget(popisek(vystupy, QStringLiteral("Počáteční stav dig. výstupu")), 0, 1);
    // Object names follow a fixed numbering: mode ComboBox6+2n, active level 7+2n, initial state
    // 14+n, so block 3 uses ComboBox12, 13 and 17, clear of ComboBox18 for the DOUT validity and
    // 19 onward for the PWM blocks. Each output's label sits at row 2n+1 across both columns, its
    // lists at row 2n+2.
    for (int n = 0; n < bloku; ++n) {
        gr->addWidget(new QLabel(QStringLiteral("Digitální výstup DOUT%1").arg(n), rezimy), 2 * n + 1, 0, 1, 2);
        Rezimy[n] = seznam(rezimy, QStringLiteral("ComboBox%1").arg(6 + 2 * n), {TextRezimu(0), TextRezimu(1)});
        VystupyAktivni[n] = seznam(rezimy, QStringLiteral("ComboBox%1").arg(7 + 2 * n),
                                   {QStringLiteral("výstup aktivován hodnotou 0"), QStringLiteral("výstup aktivován hodnotou 1")});
        gr->addWidget(Rezimy[n], 2 * n + 2, 0);
        gr->addWidget(VystupyAktivni[n], 2 * n + 2, 1);
        gd->addWidget(new QLabel(QStringLiteral("Digitální výstup DOUT%1").arg(n), vystupy), n + 1, 0);
        PocatecniStav[n] = seznam(vystupy, QStringLiteral("ComboBox%1").arg(14 + n), {QStringLiteral("0"), QStringLiteral("1")});
        PocatecniStav[n]->setMaximumWidth(60);
        gd->addWidget(PocatecniStav[n], n + 1, 1);
    }
    gr->setColumnStretch(2, 1);
    // The validity row labels its list and edit in the grid, which keeps the column narrow.
    PlatnostDOUT = new TDobaPlatnosti(vystupy, QStringLiteral("ComboBox18"), QStringLiteral("Edit3"),
                                      TDobaPlatnosti::TRucniZmena::JenPovolit, TDobaPlatnosti::TBezSkupiny{});
    PlatnostDOUT->Edit->setMaximumWidth(60);
    // The validity rows follow the last output: title at row bloku+1, list at bloku+2, edit at
    // bloku+3.
    gd->addWidget(new QLabel(QStringLiteral("Doba platnosti dig. výstupů"), vystupy), bloku + 1, 0, 1, 2);
    gd->addWidget(popisek(vystupy, QStringLiteral("Aktivace doby platnosti")), bloku + 2, 0);
    gd->addWidget(PlatnostDOUT->Seznam, bloku + 2, 1);
    gd->addWidget(popisek(vystupy, QStringLiteral("Doba platnosti [s] (1-254)")), bloku + 3, 0);
    gd->addWidget(PlatnostDOUT->Edit, bloku + 3, 1);
    gd->setColumnStretch(2, 1);
    sloupec->addWidget(rezimy);
    OblastPodTlacitky->addWidget(vystupy);

    auto* pwmSkupina = new QGroupBox(sekcePwm, TabSheet2);
    auto* gp = new QGridLayout(pwmSkupina);
    const QStringList vlastnosti{QStringLiteral("Perioda [ms] (1-65535)"), QStringLiteral("Počáteční hodnota"),
                                 QStringLiteral("Jednotka"), QStringLiteral("Aktivace doby platnosti"),
                                 QStringLiteral("Doba platnosti [s] (1-254)")};
    for (int n = 0; n < bloku; ++n) {
        // Blocks are placed in pairs: r steps 6 rows per pair (title plus five properties) and k
        // is column 1 or 2, so block 0 sits at row 0 column 1 and block 3 at row 6 column 2. The
        // property labels go in column 0 once per pair, on its even block.
        const int r = (n / 2) * (int(vlastnosti.size()) + 1);
        const int k = 1 + n % 2;
        if (n % 2 == 0)
            for (int i = 0; i < vlastnosti.size(); ++i)
                gp->addWidget(popisek(pwmSkupina, vlastnosti[i]), r + 1 + i, 0);
        auto* nadpis = popisek(pwmSkupina, QStringLiteral("Digitální výstup PWM%1").arg(n));
        QFont f = nadpis->font();
        f.setBold(true);
        nadpis->setFont(f);
        gp->addWidget(nadpis, r, k);
        // Names keep a fixed numbering: period Edit4+3n, initial value Edit5+3n, validity edit
        // Edit6+3n, unit ComboBox19+2n, validity list ComboBox20+2n.
        Periody[n] = edit(pwmSkupina, QStringLiteral("Edit%1").arg(4 + 3 * n), cislice);
        gp->addWidget(Periody[n], r + 1, k);
        Inity[n] = edit(pwmSkupina, QStringLiteral("Edit%1").arg(5 + 3 * n), desetinne);
        gp->addWidget(Inity[n], r + 2, k);
        // Index 0 is ms and 1 is %, the same order TextJednotky uses for unit codes 0 and 1.
        Jednotky[n] = seznam(pwmSkupina, QStringLiteral("ComboBox%1").arg(19 + 2 * n), {QStringLiteral("ms"), QStringLiteral("%")});
        gp->addWidget(Jednotky[n], r + 3, k);
        PlatnostPWM[n] = new TDobaPlatnosti(pwmSkupina, QStringLiteral("ComboBox%1").arg(20 + 2 * n),
                                            QStringLiteral("Edit%1").arg(6 + 3 * n), TDobaPlatnosti::TRucniZmena::JenPovolit,
                                            TDobaPlatnosti::TBezSkupiny{});
        gp->addWidget(PlatnostPWM[n]->Seznam, r + 4, k);
        gp->addWidget(PlatnostPWM[n]->Edit, r + 5, k);
    }
    // Column 3, right of the two block columns, takes the spare width so the block columns stay
    // narrow.
    gp->setColumnStretch(3, 1);
    sloupec->addWidget(pwmSkupina);
    sloupec->addStretch(1);
    OblastKonfigurace->addLayout(sloupec, 1);

    // Live values: inputs and counters (with inputs), outputs, PWM set values, status register.
    if (v_.VstupyCitace) {
        auto* radek1 = new QVBoxLayout;
        auto* din = new QGroupBox(sekceVstupu, TabSheet3);
        auto* vd = new QVBoxLayout(din);
        StringGrid5 = VytvorMrizku(din, QStringLiteral("StringGrid5"), 3, 2);
        NastavPopisy(StringGrid5, {QString(), QStringLiteral("Stav vstupu")}, {QStringLiteral("DIN0"), QStringLiteral("DIN1")});
        SirkaSloupce(StringGrid5, 0, {QStringLiteral("DIN0"), QStringLiteral("DIN1")});
        SirkaSloupce(StringGrid5, 1, {QStringLiteral("Stav vstupu"), QStringLiteral("0 - vstupní napětí 0V nebo vstup nezapojen")});
        vd->addWidget(StringGrid5);
        radek1->addWidget(din);
        // The counter form exists only with counter inputs; Okamzite calls it only under the same
        // flag.
        citace_ = std::make_unique<TCitaceForm<TStav>>(
            this, Stav,
            VytvorCitace(TabSheet3, 2, QStringLiteral("StringGrid6"), QStringLiteral("StringGrid7"),
                         {QStringLiteral("Button9"), QStringLiteral("Button12")},
                         {QStringLiteral("Button26"), QStringLiteral("Button27")},
                         {QStringLiteral("Button25"), QStringLiteral("Button34")}));
        radek1->addWidget(citace_->Widgety().Skupina);
        OblastOkamzitych->addLayout(radek1);
    }

    auto* radek2 = new QVBoxLayout;
    // The output buttons take their names from tlacitkoNula and tlacitkoJedna by block index, so
    // these arrays need an entry for every block a variant can have.
    vystupy_ = std::make_unique<TVystupyForm<TStav>>(
        this, Stav,
        VytvorVystupy(TabSheet3, bloku, QStringLiteral("StringGrid2"),
                      [](int n) { return QStringLiteral("Button%1").arg(tlacitkoNula[n]); },
                      [](int n) { return QStringLiteral("Button%1").arg(tlacitkoJedna[n]); }, QStringLiteral("Button21")));
    vystupy_->ZapisOdCteni(true);
    radek2->addWidget(vystupy_->Widgety().Skupina);
    auto* pwmZiva = new QGroupBox(QStringLiteral("PWM výstupy"), TabSheet3);
    auto* gz = new QHBoxLayout(pwmZiva);
    // One header row plus one per block; column 1 is editable and starts at "0", so a block can be
    // written before any value is typed.
    StringGrid4 = VytvorMrizku(pwmZiva, QStringLiteral("StringGrid4"), bloku + 1, 2);
    QStringList bloky;
    for (int n = 0; n < bloku; ++n)
        bloky << QStringLiteral("PWM%1").arg(n);
    NastavPopisy(StringGrid4, {QString(), QStringLiteral("Hodnota")}, bloky);
    for (int n = 0; n < bloku; ++n)
        NastavBunku(StringGrid4, 1, n + 1, QStringLiteral("0"));
    PovolEditaci(StringGrid4, 1);
    SirkaSloupce(StringGrid4, 0, bloky);
    // Sized for "65535", the largest value KodujZadanou accepts.
    SirkaSloupce(StringGrid4, 1, {QStringLiteral("Hodnota"), QStringLiteral("65535")});
    gz->addWidget(StringGrid4, 0, Qt::AlignTop);
    // The unit column beside the values is filled from the stored configuration by Okamzite.
    StringGrid8 = VytvorMrizku(pwmZiva, QStringLiteral("StringGrid8"), bloku + 1, 1);
    NastavBunku(StringGrid8, 0, 0, QStringLiteral("Jednotka"));
    SirkaSloupce(StringGrid8, 0, {QStringLiteral("Jednotka")});
    gz->addWidget(StringGrid8, 0, Qt::AlignTop);
    QVector<QPushButton*> zapsat;
    gz->addLayout(SloupecTlacitek(pwmZiva, bloku, QStringLiteral("Zapsat hodnotu"),
                                  [](int n) { return QStringLiteral("Button%1").arg(tlacitkoPwm[n]); }, zapsat));
    // Each button captures its block number by value, so a click writes that block's own cell.
    for (int n = 0; n < bloku; ++n) {
        ZapsatPWM[n] = zapsat[n];
        connect(ZapsatPWM[n], &QPushButton::clicked, this, [this, n] { ZapsatHodnotu(n); });
    }
    gz->addStretch(1);
    radek2->addWidget(pwmZiva);
    OblastOkamzitych->addLayout(radek2);
    auto* radek3 = new QHBoxLayout;
    PridejStatusRegistr(radek3);
    radek3->addStretch(1);
    OblastOkamzitych->addLayout(radek3);
    OblastOkamzitych->addStretch(1);

    VytvorFormu();
}

// Queues a PWM set value from the live grid: encodes the cell with the stored unit and keeps the
// four encoded bytes as one Cardinal in PWM_W for the thread to send.
void TFormPwm::ZapsatHodnotu(int blok)
{
    // The unit of the configuration as last read, loaded or checked, not the unsaved choice.
    const Byte jednotka = Stav->Kopie().Cfg.PWM_Jednotka[blok];
    const auto b = KodujZadanou(TextBunky(StringGrid4, 1, blok + 1), jednotka);
    // On an invalid value nothing is queued: the status shows "Chyba Hodnoty" and the calling
    // thread sleeps Pauzy.ChybaHodnoty ms, a negative pause counting as 0.
    if (!b) {
        NastavText(QStringLiteral("Chyba Hodnoty"));
        QThread::msleep(ulong(std::max(0, Pauzy.ChybaHodnoty)));
        return;
    }
    LogFormy(QStringLiteral("Tl. Okamzite hodnoty/PWM%1/Zapsat hodnotu").arg(blok));
    Stav->Uprav([&](TModul& m) { m.Aktual.PWM_W[blok] = BajtyNaCardinal((*b)[0], (*b)[1], (*b)[2], (*b)[3]); });
    // The flag is raised only after PWM_W is stored, so when the thread sees it the new value is
    // already in the state.
    Stav->fZapisPWM[blok] = true;
}

// Fills column 1 of the overview; its row numbers must match the labels the constructor builds.
void TFormPwm::Prehled(const TModul& m)
{
    const TModul_Cfg& c = m.Cfg;
    NastavBunku(StringGrid1, 1, 1, QString::number(c.UART_Adresa));
    NastavBunku(StringGrid1, 1, 2, BaudNaText(c.UART_Rychlost));
    NastavBunku(StringGrid1, 1, 3, ProtokolParitaNaText(c.UART_Protokol, c.UART_Parita));
    if (v_.VstupyCitace)
        for (int n = 0; n < 2; ++n)
            NastavBunku(StringGrid1, 1, 5 + n, QStringLiteral("aktivní vstup indikován hodnotou %1").arg((c.DIN_Negace >> n) & 1));
    const int prvni = v_.VstupyCitace ? 8 : 5;  // overview row of DOUT0
    for (int n = 0; n < v_.Bloku; ++n) {
        // Three rows per output: with 4 blocks and no counters DOUT3 starts at row 5 + 9 = 14.
        const int r = prvni + 3 * n;
        NastavBunku(StringGrid1, 1, r, QStringLiteral("režim = ") + TextRezimu(c.DOUT_Rezim[n]));
        // Mode 1 shows the block's PWM period, initial value and validity; any other mode shows
        // the output's bits, e.g. DOUT_Init 0b0101 gives initial state 1 for DOUT2, and the one
        // validity byte shared by the digital outputs.
        if (c.DOUT_Rezim[n] == 1) {
            NastavBunku(StringGrid1, 1, r + 1,
                        QStringLiteral("perioda PWM = %1ms,  init hodnota = ").arg(c.PWM_Perioda[n]) +
                            RealNaTextPevne(c.PWM_Init[n], 3, 10) + QLatin1Char(' ') + TextJednotky(c.PWM_Jednotka[n]));
            NastavBunku(StringGrid1, 1, r + 2, QStringLiteral("platnost výstupu ") + TDobaPlatnosti::TextPrehledu(c.PWM_Platnost[n]));
        } else {
            NastavBunku(StringGrid1, 1, r + 1,
                        QStringLiteral("počáteční stav = %1,  výstup aktivován hodnotou %2")
                            .arg((c.DOUT_Init >> n) & 1)
                            .arg((c.DOUT_Negace >> n) & 1));
            NastavBunku(StringGrid1, 1, r + 2, QStringLiteral("platnost výstupu = ") + TDobaPlatnosti::TextPrehledu(c.DOUT_Platnost));
        }
    }
}

// Loads a configuration into the controls; bit n of DIN_Negace, DOUT_Negace and DOUT_Init becomes
// index 0 or 1 of list n.
void TFormPwm::VypisKonfigurace(const TModul_Cfg& c)
{
    // After Vypis, an inactive validity leaves "120" in its edit.
    auto platnost = [](TDobaPlatnosti* p, Byte doba) {
        p->Vypis(doba);
        if (!TDobaPlatnosti::Aktivni(doba))
            p->Edit->setText(QStringLiteral("120"));
    };
    if (v_.VstupyCitace)
        for (int n = 0; n < 2; ++n)
            VstupyAktivni[n]->setCurrentIndex((c.DIN_Negace >> n) & 1);
    for (int n = 0; n < v_.Bloku; ++n) {
        ZobrazKod(Rezimy[n], c.DOUT_Rezim[n]);
        VystupyAktivni[n]->setCurrentIndex((c.DOUT_Negace >> n) & 1);
        PocatecniStav[n]->setCurrentIndex((c.DOUT_Init >> n) & 1);
        Periody[n]->setText(QString::number(c.PWM_Perioda[n]));
        Inity[n]->setText(RealNaTextPevne(c.PWM_Init[n], 3, 10));
        ZobrazKod(Jednotky[n], c.PWM_Jednotka[n]);
        platnost(PlatnostPWM[n], c.PWM_Platnost[n]);
    }
    platnost(PlatnostDOUT, c.DOUT_Platnost);
}

// Validates the controls into a copy and assigns c only when every field passes, so a rejected
// field leaves c unchanged; it then returns what ChybaParametru returns for the first bad field.
bool TFormPwm::NactiKonfiguraci(TModul_Cfg& c)
{
    Byte din = 0, negace = 0, init = 0;
    if (v_.VstupyCitace)
        for (int n = 0; n < 2; ++n)
            din |= Byte((VstupyAktivni[n]->currentIndex() == 1) << n);
    for (int n = 0; n < v_.Bloku; ++n) {
        // Bit n is set when list n shows index 1: outputs 0 and 2 active at 1 give DOUT_Negace
        // 0b0101 = 5, and bits at or above Bloku come out 0.
        negace |= Byte((VystupyAktivni[n]->currentIndex() == 1) << n);
        init |= Byte((PocatecniStav[n]->currentIndex() == 1) << n);
    }
    TModul_Cfg k = c;
    // Without counter inputs DIN_Negace keeps the value c already had.
    if (v_.VstupyCitace)
        k.DIN_Negace = din;
    k.DOUT_Negace = negace;
    k.DOUT_Init = init;
    for (int n = 0; n < v_.Bloku; ++n)
        CtiKod(Rezimy[n], k.DOUT_Rezim[n]);
    // The shared DOUT validity is checked before any block, then each block in the order period,
    // initial value, unit, validity.
    if (!PlatnostDOUT->Nacti(k.DOUT_Platnost))
        return ChybaParametru(QStringLiteral("Doba platnosti [s]"), QStringLiteral("1-254"));
    for (int n = 0; n < v_.Bloku; ++n) {
        if (!TextNaWord(Periody[n]->text(), 1, 65535, k.PWM_Perioda[n])) {
            Periody[n]->setFocus();
            return ChybaParametru(QStringLiteral("Perioda [ms]"), QStringLiteral("1-65535"));
        }
        // Blank text is rejected before TextNaReal; the range 0-65535 matches the one KodujInit
        // and KodujZadanou use.
        if (Inity[n]->text().trimmed().isEmpty() || !TextNaReal(Inity[n]->text(), 0, 65535, k.PWM_Init[n])) {
            Inity[n]->setFocus();
            return ChybaParametru(QStringLiteral("Počáteční hodnota"), QStringLiteral("0-65535"));
        }
        CtiKod(Jednotky[n], k.PWM_Jednotka[n]);
        if (!PlatnostPWM[n]->Nacti(k.PWM_Platnost[n]))
            return ChybaParametru(QStringLiteral("Doba platnosti [s]"), QStringLiteral("1-254"));
    }
    c = k;
    return true;
}

// Input texts combine the live DIN bits with the configured negation, and the unit column shows
// the stored configuration, not the unsaved lists.
void TFormPwm::Okamzite(const TModul& m)
{
    if (v_.VstupyCitace) {
        for (int n = 0; n < 2; ++n)
            NastavBunku(StringGrid5, 1, n + 1, textVstupu(m.Aktual.DIN & (1u << n), m.Cfg.DIN_Negace & (1u << n)));
        citace_->Vypis(m);
    }
    for (int n = 0; n < v_.Bloku; ++n)
        NastavBunku(StringGrid8, 0, n + 1, TextJednotky(m.Cfg.PWM_Jednotka[n]));
    vystupy_->Vypis(m.Aktual.DOUT_R, m.Cfg.DOUT_Negace, SlovaTranzistoru());
}

// Writes sections in the order inputs (only with counters), modes, outputs, PWM; each negation and
// initial-state bit is saved as its own 0 or 1 key, and the initial value as fixed text from
// RealNaTextPevne.
void TFormPwm::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    if (v_.VstupyCitace) {
        z.Sekce(sekceVstupu);
        for (int n = 0; n < 2; ++n)
            z.Klic(klic("DIN%1 - hodnota aktivovaného vstupu", n), (c.DIN_Negace >> n) & 1);
    }
    z.Sekce(sekceRezimu);
    for (int n = 0; n < v_.Bloku; ++n) {
        z.Klic(klic("DOUT%1 - režim", n), c.DOUT_Rezim[n]);
        z.Klic(klic("DOUT%1 - hodnota pro aktivaci výstupu", n), (c.DOUT_Negace >> n) & 1);
    }
    z.Sekce(sekceVystupu);
    for (int n = 0; n < v_.Bloku; ++n)
        z.Klic(klic("DOUT%1 - počáteční stav", n), (c.DOUT_Init >> n) & 1);
    z.Klic(QStringLiteral("DOUT - doba platnosti [s]"), c.DOUT_Platnost);
    z.Sekce(sekcePwm);
    for (int n = 0; n < v_.Bloku; ++n) {
        z.Klic(klic("PWM%1 - perioda [ms]", n), c.PWM_Perioda[n]);
        z.Klic(klic("PWM%1 - počáteční hodnota", n), RealNaTextPevne(c.PWM_Init[n], 3, 10));
        z.Klic(klic("PWM%1 - jednotka", n), c.PWM_Jednotka[n]);
        z.Klic(klic("PWM%1 - doba platnosti [s]", n), c.PWM_Platnost[n]);
    }
}

// Reads back the keys UlozVlastniCfg writes, through TCfgKlice with ranges: periods 1-65535,
// initial values 0-65535, validities 0 to TDobaPlatnosti::MaxCfg. Maska gathers the per-bit keys
// into one mask, the DIN keys only with counters.
void TFormPwm::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    TCfgKlice k = KliceCfg(ini);
    if (v_.VstupyCitace)
        k.Maska(sekceVstupu, [](int n) { return klic("DIN%1 - hodnota aktivovaného vstupu", n); }, 2, c.DIN_Negace);
    for (int n = 0; n < v_.Bloku; ++n)
        k.KodSeznamu(sekceRezimu, klic("DOUT%1 - režim", n), 1, c.DOUT_Rezim[n]);
    k.Maska(sekceRezimu, [](int n) { return klic("DOUT%1 - hodnota pro aktivaci výstupu", n); }, v_.Bloku, c.DOUT_Negace);
    k.Maska(sekceVystupu, [](int n) { return klic("DOUT%1 - počáteční stav", n); }, v_.Bloku, c.DOUT_Init);
    k.Cele(sekceVystupu, QStringLiteral("DOUT - doba platnosti [s]"), 0, TDobaPlatnosti::MaxCfg, c.DOUT_Platnost);
    for (int n = 0; n < v_.Bloku; ++n) {
        k.Cele(sekcePwm, klic("PWM%1 - perioda [ms]", n), 1, 65535, c.PWM_Perioda[n]);
        k.Desetinne(sekcePwm, klic("PWM%1 - počáteční hodnota", n), 0, 65535, c.PWM_Init[n]);
        // Every unit code is a unit (0 ms, any other %), so every byte loads.
        k.Cele(sekcePwm, klic("PWM%1 - jednotka", n), 0, 255, c.PWM_Jednotka[n]);
        k.Cele(sekcePwm, klic("PWM%1 - doba platnosti [s]", n), 0, TDobaPlatnosti::MaxCfg, c.PWM_Platnost[n]);
    }
}

// Hands the new thread the form's shared Stav, the variant and the pauses; each call creates a new
// thread object.
TKomThreadZaklad* TFormPwm::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    return new TKomThreadPwm(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace pwm
