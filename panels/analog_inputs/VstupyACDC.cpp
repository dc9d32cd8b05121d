/*
 * Implements the shared AC/DC analog module panels (FL-403, FL-5120, FL-5121, FL-5122).
 * VariantaModelu builds a TVarianta that lists each input's kind: full list, voltage or current.
 * That list drives the range lists, the parameter tables, the thread's block count and the form
 * layout. Range codes run 0-13. Voltage ranges use codes 0-5 and 7-12 and current ranges use 6 and
 * 13, so voltage and current inputs show only their own codes. Configuration moves through
 * parameter tables, live values through block reads, and the form saves and loads INI keys per
 * input.
 */
#include "VstupyACDC.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "BlokoveCteni.h"
#include "KliceVstupuVystupu.h"
#include "Mrizka.h"
#include "PrehledPanelu.h"
#include "PrvkyFormulare.h"
#include "SeznamKodu.h"
#include "TextyCisel.h"

namespace acdc {

// ---------------------------------------------------------------- ranges

const QStringList& SeznamRozsahu(TDruhVstupu druh)
{
    // List order is code order: codes 0-5, then codes 7-12.
    static const QStringList napeti{QStringLiteral("+/- 10V ss"), QStringLiteral("+/- 5V ss"),
                                    QStringLiteral("+/- 2V ss"),  QStringLiteral("+/- 1V ss"),
                                    QStringLiteral("+/- 0.5V ss"), QStringLiteral("+/- 0.2V ss"),
                                    QStringLiteral("10V st"),     QStringLiteral("5V st"),
                                    QStringLiteral("2V st"),      QStringLiteral("1V st"),
                                    QStringLiteral("0.5V st"),    QStringLiteral("0.2V st")};
    // Codes 6 and 13, in that order.
    static const QStringList proud{QStringLiteral("+/- 25mA ss"), QStringLiteral("20mA st")};
    // Built in code order, so list position equals code: six DC voltage ranges, 25 mA DC (code 6),
    // six AC voltage ranges, 20 mA AC (code 13). That is fourteen items in all.
    static const QStringList plny = [] {
        QStringList s = napeti.mid(0, 6);
        s << proud[0];
        s << napeti.mid(6);
        s << proud[1];
        return s;
    }();
    switch (druh) {
    case TDruhVstupu::Napeti: return napeti;
    case TDruhVstupu::Proud: return proud;
    default: return plny;
    }
}

// For "U", codes 0-5 keep their value and 7-12 become 6-11; for example, code 9 becomes index 8,
// "2V st". For "I", codes 7-13 give index 1 and all others give 0. Any other code or letter falls
// back to 0.
int RozsahNaIndex(const QString& druh, Byte kod)
{
    if (druh == QLatin1String("U")) {
        if (kod <= 5)
            return kod;
        if (kod >= 7 && kod <= 12)
            return kod - 1;
        return 0;
    }
    if (druh == QLatin1String("I"))
        return kod >= 7 && kod <= 13 ? 1 : 0;
    return 0;
}

// Inverse of RozsahNaIndex. For "U", index 8 gives code 9. For "I", only index 1 gives 13; every
// other index gives 6.
Byte IndexNaRozsah(const QString& druh, int index)
{
    if (druh == QLatin1String("U")) {
        if (index >= 0 && index <= 5)
            return Byte(index);
        if (index >= 6 && index <= 11)
            return Byte(index + 1);
        return 0;
    }
    if (druh == QLatin1String("I"))
        return index == 1 ? 13 : 6;
    return 0;
}

namespace {
QString pismeno(TDruhVstupu druh)
{
    // Any kind other than Napeti gives "I"; callers handle the full list before this is reached.
    return druh == TDruhVstupu::Napeti ? QStringLiteral("U") : QStringLiteral("I");
}
} // namespace

// The full list returns -1 for codes above 13; the voltage and current lists never do, because
// they fall back to position 0.
int PoziceRozsahu(TDruhVstupu druh, Byte kod)
{
    if (druh == TDruhVstupu::Plny)
        return kod <= 13 ? kod : -1;
    return RozsahNaIndex(pismeno(druh), kod);
}

// Returns nullopt for positions outside the list, including -1 when nothing is selected.
std::optional<Byte> KodRozsahu(TDruhVstupu druh, int pozice)
{
    if (pozice < 0 || pozice >= SeznamRozsahu(druh).size())
        return std::nullopt;
    if (druh == TDruhVstupu::Plny)
        return Byte(pozice);
    return IndexNaRozsah(pismeno(druh), pozice);
}

QString TextRozsahu(TDruhVstupu druh, Byte kod)
{
    // QStringList::value gives an empty string for an index out of range, so code 14 on the full
    // list reads "rozsah " with nothing after it.
    return QStringLiteral("rozsah ") + SeznamRozsahu(druh).value(PoziceRozsahu(druh, kod));
}

QString RozsahyDruhu(TDruhVstupu druh)
{
    // Names the codes each kind accepts; used in the message when a loaded code is rejected.
    switch (druh) {
    case TDruhVstupu::Napeti: return QStringLiteral("0-5, 7-12");
    case TDruhVstupu::Proud: return QStringLiteral("6, 13");
    default: return QStringLiteral("0-13");
    }
}

int DesetinHodnoty(TDruhVstupu druh)
{
    // Voltage values show four decimals; current and full-list values show six.
    return druh == TDruhVstupu::Napeti ? 4 : 6;
}

// ---------------------------------------------------------------- variants

TVarianta VariantaModelu(const QString& model, bool protokol, bool platnost)
{
    struct TModel {
        const char* Jmeno;
        int Napeti, Proudu;  // voltage inputs first, then current inputs; 0, 0: six full-list inputs
        const char* Jednotka;
        const char* Rozsahy;
    };
    // FL-403 has six full-list inputs. FL-5121 has six voltage inputs, then six current inputs;
    // FL-5120 has twelve voltage inputs and FL-5122 twelve current inputs.
    static const TModel modely[] = {
        {"FL-403", 0, 0, "[V,A]", "napěťové a proudové rozsahy"},
        {"FL-5120", 12, 0, "[V]", "napěťové rozsahy"},
        {"FL-5121", 6, 6, "[V,A]", "napěťové a proudové rozsahy"},
        {"FL-5122", 0, 12, "[A]", "proudové rozsahy"},
    };
    TVarianta v;
    // A model not in the table leaves Druhy empty and the unit and range text at their defaults.
    for (const TModel& m : modely) {
        if (model != QLatin1String(m.Jmeno))
            continue;
        if (m.Napeti == 0 && m.Proudu == 0)
            v.Druhy.assign(6, TDruhVstupu::Plny);
        v.Druhy.insert(v.Druhy.end(), std::size_t(m.Napeti), TDruhVstupu::Napeti);
        v.Druhy.insert(v.Druhy.end(), std::size_t(m.Proudu), TDruhVstupu::Proud);
        v.Jednotka = QString::fromLatin1(m.Jednotka);
        v.PopisRozsahu = QStringLiteral("hodnoty signálu 50Hz (") + QString::fromUtf8(m.Rozsahy) + QLatin1Char(')');
    }
    // "FL-5121" becomes "FL5121". "FL-403" is padded with two spaces to "FL-403  ", and "FL-5120"
    // with one.
    v.Popis.Znacka = QString(model).remove(QLatin1Char('-'));
    v.Popis.Modely = {{model.leftJustified(8, QLatin1Char(' ')), model}};
    // The single protocol flag controls the selector, the configuration of protocol and parity,
    // reading them back, and their entries in the parameter tables.
    v.Popis.Protokol = protokol ? TPopisPanelu::ProtokolVolba : TPopisPanelu::ProtokolSkryty;
    v.Popis.CfgProtokol = protokol;
    v.Popis.NacitatProtokolParitu = protokol;
    v.Protokol = protokol;
    v.Platnost = platnost;
    return v;
}

// ---------------------------------------------------------------- configuration

TModul_Cfg TovarniNastaveni(const TVarianta& v)
{
    TModul_Cfg c;
    // Current inputs start at code 6, the first current range; all others start at 0. The loop
    // stops after twelve inputs.
    for (int i = 0; i < v.Pocet() && i < 12; ++i)
        c.AIN[std::size_t(i)] = v.Druhy[std::size_t(i)] == TDruhVstupu::Proud ? 6 : 0;
    return c;
}

namespace {
using C = TModul_Cfg;

// A read table also clears the fields the module does not report. The delay is set to 0, protocol
// and parity to 0 without the protocol option, and DOUT_Platnost to 0 without the validity time,
// so no stale value survives a read. Write tables leave these items out.
TTabulkaParametru<C> parametry(const TVarianta& v, bool cteni)
{
    TTabulkaParametru<C> t{polozka::Bajt<C>(ParAdresa, &C::UART_Adresa), polozka::Bajt<C>(ParRychlost, &C::UART_Rychlost)};
    if (v.Protokol) {
        t.push_back(polozka::Bajt<C>(ParProtokol, &C::UART_Protokol));
        t.push_back(polozka::Bajt<C>(ParParita, &C::UART_Parita));
    }
    if (cteni)
        t.push_back(polozka::Nastav<C>([p = v.Protokol](C& c) {
            c.UART_Prodleva = 0;
            if (!p)
                c.UART_Protokol = c.UART_Parita = 0;
        }));
    // Input i is parameter number i, read and written through AIN[i].
    for (int i = 0; i < v.Pocet(); ++i)
        t.push_back({Word(i), [i](const C& c) { return c.AIN[std::size_t(i)]; },
                     [i](C& c, Byte b) { c.AIN[std::size_t(i)] = b; }});
    t.push_back(polozka::Bajt<C>(ParPocatecniDOUT, &C::DOUT_Init));
    t.push_back(polozka::Bajt<C>(ParAktivniDOUT, &C::DOUT_Negace));
    t.push_back(polozka::Bajt<C>(ParAktivniDIN, &C::DIN_Negace));
    if (v.Platnost)
        t.push_back(polozka::Bajt<C>(ParPlatnostDOUT, &C::DOUT_Platnost));
    else if (cteni)
        t.push_back(polozka::Nastav<C>([](C& c) { c.DOUT_Platnost = 0; }));
    return t;
}
} // namespace

TTabulkaParametru<TModul_Cfg> ParametryCteni(const TVarianta& v)
{
    return parametry(v, true);
}

TTabulkaParametru<TModul_Cfg> ParametryZapisu(const TVarianta& v)
{
    return parametry(v, false);
}

// ---------------------------------------------------------------- thread

TKomThreadACDC::TKomThreadACDC(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                               const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni),
                         std::make_unique<TPristupParametry<TModul>>(ParametryCteni(v), ParametryZapisu(v))),
      bloku_((v.Pocet() + 3) / 4), citace_(TNastaveniCitacu{2, 2, false}), vystupy_(8, 3)
{
}

bool TKomThreadACDC::VlastniZapisy()
{
    // Bezici1 always runs. If writing DOUT fails, the counter writes are skipped and false is
    // returned.
    vystupy_.Bezici1(*this, Stav);
    return vystupy_.ZapisDOUT(*this, Stav) && citace_.Zapisy(*this, Stav);
}

bool TKomThreadACDC::CteniInitAktual()
{
    // The output patterns are reset before the counters' initial read.
    vystupy_.NulujVzory(Stav);
    return citace_.CteniInit(*this, Stav);
}

bool TKomThreadACDC::CteniAktual()
{
    // Input values in blocks 0, 1 (and 2), line-to-line values in blocks 4, 5 (and 6); each
    // block's four values land as soon as it arrives.
    for (int sdruzene = 0; sdruzene < 2; ++sdruzene)
        for (int k = 0; k < bloku_; ++k) {
            std::array<Cardinal, 4> h{};
            if (!CtiBlok(*this, Byte(4 * sdruzene + k), h))
                return false;
            Stav.Uprav([&](TModul& m) {
                auto& cil = sdruzene ? m.Aktual.SdrAIN : m.Aktual.AIN;
                for (int j = 0; j < 4; ++j)
                    cil[std::size_t(4 * k + j)] = BajtyNaReal(Byte(h[j]), Byte(h[j] >> 8), Byte(h[j] >> 16), Byte(h[j] >> 24));
            });
        }
    std::array<Byte, 5> d{};
    // Byte 1 of the reply to command 0 with 64 holds the digital input bits.
    if (!Prikaz(0, 64, d))
        return false;
    Stav.Uprav([&](TModul& m) { m.Aktual.DIN = d[1]; });
    // Any failure ends the read; the steps after it, including mirroring the outputs and the
    // status register, are skipped.
    if (!citace_.CtiCitaceBlokem(*this, Stav, 20) || !citace_.CtiRizeni(*this, Stav))
        return false;
    vystupy_.ZrcadliZapis(Stav);
    return CtiStatusRegistr();
}

// ---------------------------------------------------------------- texts

QString DINNaText(int n, const TModul& m)
{
    // "24V" is shown when the bit equals its negation bit. With DIN = 1 and DIN_Negace = 0, input
    // 0 reads "1 - vstupní napětí 0V nebo vstup nezapojen".
    const bool b = m.Aktual.DIN & (1u << n);
    const bool a = m.Cfg.DIN_Negace & (1u << n);
    return QString::number(int(b)) + QStringLiteral(" - vstupní napětí ") +
           (b == a ? QStringLiteral("24V") : QStringLiteral("0V nebo vstup nezapojen"));
}

QString DOUTNaText(int n, const TModul& m)
{
    return TextVystupu(m.Aktual.DOUT_R & (1u << n), m.Cfg.DOUT_Negace & (1u << n), SlovaTranzistoru());
}

// ---------------------------------------------------------------- form

namespace {
const QString sekceAnalog = QStringLiteral("Analogové vstupy");
const QString sekceDIN = QStringLiteral("Digitální vstupy");
const QString sekceDOUT = QStringLiteral("Digitální výstupy");

QString klicRozsahu(int i)
{
    return QStringLiteral("AIN%1 - rozsah").arg(i);
}

// Pairs each input with the next one in its group of three, wrapping around: 0-1, 1-2, 2-0, then
// 3-4, 4-5, 5-3.
QStringList sdruzenePopisy(int pocet)
{
    QStringList r;
    for (int i = 0; i < pocet; ++i) {
        const int skupina = i / 3 * 3;
        r << QStringLiteral("AIN %1-%2").arg(i).arg(skupina + (i - skupina + 1) % 3);
    }
    return r;
}

} // namespace

TFormACDC::TFormACDC(QWidget* parent, const TVarianta& varianta)
    : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    const int n = v_.Pocet();
    Label1->setText(QStringLiteral("Modul analogových vstupů"));
    Label2->setText(QStringLiteral("- %1 analogových vstupů pro unifikované signály s možností výpočtů efektivní\n"
                                   "    %2\n"
                                   "- 2 digitální vstupy se samostatnou izolací (signály 24V) vybavené čítači\n"
                                   "- 2 digitální výstupy se samostatnou izolací (signály 24VDC)")
                        .arg(n)
                        .arg(v_.PopisRozsahu));

    // Overview rows.
    QStringList radky;
    for (int i = 0; i < n; ++i)
        radky << QStringLiteral("Analogový vstup AIN%1").arg(i);
    // Prehled addresses these rows relative to the input count n, so their order must stay as it
    // is.
    radky << QString() << QStringLiteral("Digitální vstup DIN0") << QStringLiteral("Digitální vstup DIN1") << QString()
          << QStringLiteral("Digitální výstup DOUT0") << QStringLiteral("Digitální výstup DOUT1");
    if (v_.Platnost)
        radky << QStringLiteral("Doba platnosti digitálních výstupů");
    NastavRadkyPrehledu(StringGrid1, radky);
    JenProCteni(StringGrid1);

    // Configuration: range lists; digital inputs and outputs beside them.
    auto* analog = new QGroupBox(sekceAnalog, TabSheet2);
    auto* ga = new QGridLayout(analog);
    ga->addWidget(new QLabel(QStringLiteral("Rozsah"), analog), 0, 1);
    for (int i = 0; i < n; ++i) {
        ga->addWidget(new QLabel(QStringLiteral("Analogový vstup AIN%1").arg(i), analog), i + 1, 0);
        // Input i gets the list ComboBox(4+i), so twelve inputs use ComboBox4-ComboBox15.
        QComboBox* c =
            VytvorSeznam(analog, QStringLiteral("ComboBox%1").arg(4 + i), SeznamRozsahu(v_.Druhy[std::size_t(i)]));
        ga->addWidget(c, i + 1, 1);
        // The position in Rozsahy is the input number, as VypisKonfigurace and NactiKonfiguraci
        // expect.
        Rozsahy << c;
    }
    ga->setRowStretch(n + 1, 1);
    OblastKonfigurace->addWidget(analog);

    auto* pravy = new QVBoxLayout;
    auto* din = new QGroupBox(sekceDIN, TabSheet2);
    auto* gd = new QGridLayout(din);
    gd->addWidget(new QLabel(QStringLiteral("Hodnota v registru aktivovaného vstupu"), din), 0, 1);
    const QStringList aktivniVstup{QStringLiteral("aktivní vstup indikován hodnotou 0"),
                                   QStringLiteral("aktivní vstup indikován hodnotou 1")};
    ComboBox16 = VytvorSeznam(din, QStringLiteral("ComboBox16"), aktivniVstup);
    ComboBox25 = VytvorSeznam(din, QStringLiteral("ComboBox25"), aktivniVstup);
    gd->addWidget(new QLabel(QStringLiteral("Digitální vstup DIN0"), din), 1, 0);
    gd->addWidget(ComboBox16, 1, 1);
    gd->addWidget(new QLabel(QStringLiteral("Digitální vstup DIN1"), din), 2, 0);
    gd->addWidget(ComboBox25, 2, 1);
    pravy->addWidget(din);

    auto* dout = new QGroupBox(sekceDOUT, TabSheet2);
    auto* go = new QGridLayout(dout);
    go->addWidget(new QLabel(QStringLiteral("Počáteční stav"), dout), 0, 1);
    go->addWidget(new QLabel(QStringLiteral("Hodnota v registru pro aktivaci výstupu"), dout), 0, 2);
    const QStringList stavy{QStringLiteral("0"), QStringLiteral("1")};
    const QStringList aktivniVystup{QStringLiteral("výstup aktivován hodnotou 0"),
                                    QStringLiteral("výstup aktivován hodnotou 1")};
    ComboBox18 = VytvorSeznam(dout, QStringLiteral("ComboBox18"), stavy);
    ComboBox17 = VytvorSeznam(dout, QStringLiteral("ComboBox17"), aktivniVystup);
    ComboBox19 = VytvorSeznam(dout, QStringLiteral("ComboBox19"), stavy);
    ComboBox27 = VytvorSeznam(dout, QStringLiteral("ComboBox27"), aktivniVystup);
    go->addWidget(new QLabel(QStringLiteral("Digitální výstup DOUT0"), dout), 1, 0);
    go->addWidget(ComboBox18, 1, 1);
    go->addWidget(ComboBox17, 1, 2);
    go->addWidget(new QLabel(QStringLiteral("Digitální výstup DOUT1"), dout), 2, 0);
    go->addWidget(ComboBox19, 2, 1);
    go->addWidget(ComboBox27, 2, 2);
    pravy->addWidget(dout);
    // Always created, so the form's members exist even when the firmware has no validity time.
    Platnost = new TDobaPlatnosti(TabSheet2, QStringLiteral("ComboBox34"), QStringLiteral("Edit3"),
                                  TDobaPlatnosti::TRucniZmena::Nastavit120a0);
    pravy->addWidget(Platnost->Skupina);
    // Firmware without the validity time: the controls exist but are out of sight and unused.
    if (!v_.Platnost) {
        Platnost->Skupina->hide();
        Platnost->Seznam->setEnabled(false);
    }
    pravy->addStretch(1);
    OblastKonfigurace->addLayout(pravy, 1);

    // Live values: input and line-to-line values; status, inputs and outputs beside them;
    // the counters below.
    auto* radek = new QHBoxLayout;
    auto* hodnoty = new QGroupBox(sekceAnalog, TabSheet3);
    auto* gh = new QHBoxLayout(hodnoty);
    QStringList ain;
    for (int i = 0; i < n; ++i)
        ain << QStringLiteral("AIN%1").arg(i);
    // One heading row plus one row per input.
    StringGrid2 = VytvorMrizku(hodnoty, QStringLiteral("StringGrid2"), n + 1, 2);
    NastavPopisy(StringGrid2, {QString(), QStringLiteral("Aktuální hodnota ") + v_.Jednotka}, ain);
    StringGrid4 = VytvorMrizku(hodnoty, QStringLiteral("StringGrid4"), n + 1, 2);
    NastavPopisy(StringGrid4, {QString(), QStringLiteral("Sdružená hodnota ") + v_.Jednotka}, sdruzenePopisy(n));
    // Both grids as wide as the captions of both and the longest value in the grid's font.
    const QStringList popisy = ain + sdruzenePopisy(n);
    const QStringList texty{TextBunky(StringGrid2, 1, 0), TextBunky(StringGrid4, 1, 0), RealNaTextPevne(-100000.0, 3)};
    for (QTableWidget* g : {StringGrid2, StringGrid4}) {
        SirkaSloupce(g, 0, popisy);
        SirkaSloupce(g, 1, texty);
        JenProCteni(g);
        gh->addWidget(g, 0, Qt::AlignTop);
    }
    radek->addWidget(hodnoty, 0, Qt::AlignTop);

    auto* vpravo = new QVBoxLayout;
    PridejStatusRegistr(vpravo);
    auto* vstupy = new QGroupBox(sekceDIN, TabSheet3);
    auto* gv = new QVBoxLayout(vstupy);
    StringGrid5 = VytvorMrizku(vstupy, QStringLiteral("StringGrid5"), 3, 2);
    NastavPopisy(StringGrid5, {QString(), QStringLiteral("Stav vstupu")}, {QStringLiteral("DIN0"), QStringLiteral("DIN1")});
    // The longer of the two state texts: an input at 0V or not connected (digits are as wide
    // as each other).
    TModul nezapojeny;
    nezapojeny.Aktual.DIN = 1;
    nezapojeny.Cfg.DIN_Negace = 0;
    SirkaSloupce(StringGrid5, 0, {QStringLiteral("DIN0"), QStringLiteral("DIN1")});
    SirkaSloupce(StringGrid5, 1, {QStringLiteral("Stav vstupu"), DINNaText(0, nezapojeny)});
    JenProCteni(StringGrid5);
    gv->addWidget(StringGrid5);
    vpravo->addWidget(vstupy);

    // Nula[0] and Nula[1] are Button8 and Button9; Jedna[0] and Jedna[1] are Button7 and Button12.
    // The named members below point at the widgets TVystupyForm owns.
    vystupy_ = std::make_unique<TVystupyForm<TStav>>(
        this, Stav,
        VytvorVystupy(TabSheet3, 2, QStringLiteral("StringGrid8"),
                      [](int n) { return n == 0 ? QStringLiteral("Button8") : QStringLiteral("Button9"); },
                      [](int n) { return n == 0 ? QStringLiteral("Button7") : QStringLiteral("Button12"); },
                      QStringLiteral("Button29")));
    const TVystupyWidgety& vw = vystupy_->Widgety();
    StringGrid8 = vw.Stavy;
    Button8 = vw.Nula[0];
    Button9 = vw.Nula[1];
    Button7 = vw.Jedna[0];
    Button12 = vw.Jedna[1];
    Button29 = vw.Bezici;
    vpravo->addWidget(vw.Skupina);
    vpravo->addStretch(1);
    radek->addLayout(vpravo, 1);
    OblastOkamzitych->addLayout(radek);

    citace_ = std::make_unique<TCitaceForm<TStav>>(
        this, Stav,
        VytvorCitace(TabSheet3, 2, QStringLiteral("StringGrid6"), QStringLiteral("StringGrid7"),
                     {QStringLiteral("Button5"), QStringLiteral("Button6")},
                     {QStringLiteral("Button26"), QStringLiteral("Button27")},
                     {QStringLiteral("Button25"), QStringLiteral("Button34")}));
    OblastOkamzitych->addWidget(citace_->Widgety().Skupina);
    OblastOkamzitych->addStretch(1);

    // Captions wrap where the configuration tab is too narrow for them on one line.
    ZalamujPopisky(TabSheet2);
    // Called last, after every widget is in place.
    VytvorFormu();
}

TModul_Cfg TFormACDC::TovarniNastaveni() const
{
    return acdc::TovarniNastaveni(v_);
}

// Nothing to do after the form is shown.
void TFormACDC::PoZobrazeni() {}

// Inputs fill rows 5 to 4+n, and row 5+n is empty. DIN takes rows 6+n and 7+n, then an empty row,
// DOUT rows 9+n and 10+n, and the validity time row 11+n. With n = 6 these are rows 12-13, 15-16
// and 17.
void TFormACDC::Prehled(const TModul& m)
{
    const TModul_Cfg& c = m.Cfg;
    const int n = v_.Pocet();
    NastavBunku(StringGrid1, 1, 1, QString::number(c.UART_Adresa));
    NastavBunku(StringGrid1, 1, 2, BaudNaText(c.UART_Rychlost));
    NastavBunku(StringGrid1, 1, 3,
                v_.Protokol ? ProtokolParitaNaText(c.UART_Protokol, c.UART_Parita) : ProtokolParitaNaText(0, 0));
    for (int i = 0; i < n; ++i)
        NastavBunku(StringGrid1, 1, 5 + i, TextRozsahu(v_.Druhy[std::size_t(i)], c.AIN[std::size_t(i)]));
    const int din = 6 + n, dout = 9 + n;
    for (int b = 0; b < 2; ++b) {
        NastavBunku(StringGrid1, 1, din + b,
                    QStringLiteral("aktivní vstup indikován hodnotou ") + QString::number((c.DIN_Negace >> b) & 1));
        NastavBunku(StringGrid1, 1, dout + b,
                    QStringLiteral("počáteční stav = ") + QString::number((c.DOUT_Init >> b) & 1) +
                        QStringLiteral(",  výstup aktivován hodnotou ") + QString::number((c.DOUT_Negace >> b) & 1));
    }
    if (v_.Platnost)
        NastavBunku(StringGrid1, 1, dout + 2, TDobaPlatnosti::TextPrehledu(c.DOUT_Platnost));
}

void TFormACDC::VypisKonfigurace(const TModul_Cfg& c)
{
    for (int i = 0; i < v_.Pocet(); ++i) {
        const Byte kod = c.AIN[std::size_t(i)];
        // The position can be -1 for a full-list code above 13; ZobrazKod receives the code
        // alongside it.
        ZobrazKod(Rozsahy[i], kod, PoziceRozsahu(v_.Druhy[std::size_t(i)], kod));
    }
    ComboBox16->setCurrentIndex(c.DIN_Negace & 1);
    ComboBox25->setCurrentIndex((c.DIN_Negace >> 1) & 1);
    ComboBox18->setCurrentIndex(c.DOUT_Init & 1);
    ComboBox19->setCurrentIndex((c.DOUT_Init >> 1) & 1);
    ComboBox17->setCurrentIndex(c.DOUT_Negace & 1);
    ComboBox27->setCurrentIndex((c.DOUT_Negace >> 1) & 1);
    if (v_.Platnost)
        Platnost->Vypis(c.DOUT_Platnost);
}

bool TFormACDC::NactiKonfiguraci(TModul_Cfg& c)
{
    // Firmware without the protocol option always gets protocol and parity 0.
    if (!v_.Protokol)
        c.UART_Protokol = c.UART_Parita = 0;
    // A list showing no item (a code above 13 on the full list) keeps the code it was given;
    // the voltage and current lists map every code to one of their ranges.
    for (int i = 0; i < v_.Pocet(); ++i) {
        const TDruhVstupu druh = v_.Druhy[std::size_t(i)];
        Byte& kod = c.AIN[std::size_t(i)];
        if (druh == TDruhVstupu::Plny)
            CtiKod(Rozsahy[i], kod);
        else if (const std::optional<Byte> k = KodRozsahu(druh, Rozsahy[i]->currentIndex()))
            kod = *k;
    }
    auto bity = [](QComboBox* b0, QComboBox* b1) {
        // Bit 0 comes from the first list and bit 1 from the second; bits 2-7 are cleared. DOUT0
        // at "1" with DOUT1 at "0" gives 1.
        return Byte((b0->currentIndex() == 1 ? 1 : 0) | (b1->currentIndex() == 1 ? 2 : 0));
    };
    c.DIN_Negace = bity(ComboBox16, ComboBox25);
    c.DOUT_Init = bity(ComboBox18, ComboBox19);
    c.DOUT_Negace = bity(ComboBox17, ComboBox27);
    // Returns false through ChybaParametru when the validity time does not parse.
    if (v_.Platnost && !Platnost->Nacti(c.DOUT_Platnost))
        return ChybaParametru(QStringLiteral("Doba platnosti"), QStringLiteral("1-254"));
    return true;
}

void TFormACDC::Okamzite(const TModul& m)
{
    for (int i = 0; i < v_.Pocet(); ++i) {
        // A line value uses its own input's kind for the number of decimals.
        const int d = DesetinHodnoty(v_.Druhy[std::size_t(i)]);
        NastavBunku(StringGrid2, 1, i + 1, RealNaTextPevne(m.Aktual.AIN[std::size_t(i)], d));
        NastavBunku(StringGrid4, 1, i + 1, RealNaTextPevne(m.Aktual.SdrAIN[std::size_t(i)], d));
    }
    for (int b = 0; b < 2; ++b)
        NastavBunku(StringGrid5, 1, b + 1, DINNaText(b, m));
    vystupy_->Vypis(m.Aktual.DOUT_R, m.Cfg.DOUT_Negace, SlovaTranzistoru(), 3);
    citace_->Vypis(m);
}

void TFormACDC::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    z.Sekce(sekceAnalog);
    for (int i = 0; i < v_.Pocet(); ++i)
        z.Klic(klicRozsahu(i), c.AIN[std::size_t(i)]);
    z.Sekce(sekceDIN);
    for (int b = 0; b < 2; ++b)
        z.Klic(KlicAktivovanehoVstupu(b), (c.DIN_Negace >> b) & 1);
    z.Sekce(sekceDOUT);
    for (int b = 0; b < 2; ++b)
        z.Klic(KlicAktivaceVystupu(b), (c.DOUT_Negace >> b) & 1);
    for (int b = 0; b < 2; ++b)
        z.Klic(KlicPocatecnihoStavu(b), (c.DOUT_Init >> b) & 1);
    if (v_.Platnost)
        z.Klic(TDobaPlatnosti::KlicCfg(), c.DOUT_Platnost);
}

void TFormACDC::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    TCfgKlice k = KliceCfg(ini);
    // A voltage or current input takes only the codes of its own list (the tab would map any
    // other one to a range of that list); the full list keeps any code it has no item for.
    for (int i = 0; i < v_.Pocet(); ++i) {
        const TDruhVstupu druh = v_.Druhy[std::size_t(i)];
        if (druh == TDruhVstupu::Plny) {
            k.KodSeznamu(sekceAnalog, klicRozsahu(i), 13, c.AIN[std::size_t(i)]);
            continue;
        }
        Byte kod = c.AIN[std::size_t(i)];
        // A value outside 0-255 or a failed read leaves the input's code unchanged.
        if (!k.Cele(sekceAnalog, klicRozsahu(i), 0, 255, kod, RozsahyDruhu(druh)))
            continue;
        // Only codes that survive the round trip are accepted. Voltage code 9 maps to position 8
        // and back to 9, so it is kept. Voltage code 6 maps to position 0 and back to 0, and
        // current code 7 maps to position 1 and back to 13, so both are rejected.
        if (KodRozsahu(druh, PoziceRozsahu(druh, kod)) == kod)
            c.AIN[std::size_t(i)] = kod;
        else
            k.Odmitni(klicRozsahu(i), RozsahyDruhu(druh));
    }
    // The bit lines rebuild their bytes: a missing line gives 0, bits 2-7 are always 0.
    auto bity = [&](const QString& sekce, const std::function<QString(int)>& klic, Byte& pole) {
        pole &= 3;
        // Reads two bits into the field.
        k.Maska(sekce, klic, 2, pole);
    };
    bity(sekceDIN, KlicAktivovanehoVstupu, c.DIN_Negace);
    bity(sekceDOUT, KlicAktivaceVystupu, c.DOUT_Negace);
    bity(sekceDOUT, KlicPocatecnihoStavu, c.DOUT_Init);
    if (v_.Platnost)
        k.Cele(sekceDOUT, TDobaPlatnosti::KlicCfg(), 0, TDobaPlatnosti::MaxCfg, c.DOUT_Platnost);
}

TKomThreadZaklad* TFormACDC::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    // The thread gets the form's variant and its shared Stav, so its parameter tables match this
    // form's inputs.
    return new TKomThreadACDC(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace acdc
