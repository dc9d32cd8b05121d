/*
 * Adapts the shared encoder panel to the single-counter FL-714/715: a variant record, the read and
 * write memory plans, the configuration tab's eight controls, the overview text and the ".cfg"
 * keys. The form passes PlanCteni and PlanZapisu to TFormEnkoder, which builds the thread's plan
 * access from them. A configuration flows from the controls or the ".cfg" file into TModul_Cfg,
 * through PlanZapisu to the module, and back through PlanCteni into VypisKonfigurace and Prehled.
 * The klice table is the one key list that both saving and loading walk.
 */
#include "Panel_FL714_v300.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "Mrizka.h"
#include "SeznamKodu.h"

namespace Panel_FL714_v300 {

using namespace enkodery;

namespace {
using TBajty = std::array<Byte, 4>;

// The section that both UlozVlastniCfg and NactiVlastniCfg use, so saved keys are found again on
// load.
const QString sekceCitacu = QStringLiteral("Čítače");
// The index is the CNT_Rozsah code: 0 is the full range (written as 0xFFFF), 1 the interval 0-n.
const QStringList polozkyRozsahu{QStringLiteral("plný rozsah (0-4294967295)"), QStringLiteral("zkrácený interval (0-n)")};
// The index is the CNT_CitacPoZapnuti code, which PlanZapisu writes unchanged as a byte at address
// 10.
const QStringList polozkyCitace{QStringLiteral("pokračovat v čítání"), QStringLiteral("vynulovat")};
// The index is the CNT_CitaniPoZapnuti code, 0-2, matching the key table's maximum of 2.
const QStringList polozkyCitani{QStringLiteral("zastaveno"), QStringLiteral("povoleno"),
                                QStringLiteral("stav před vypnutím")};

// Flag byte written beside the mode byte at address 8: only bit 4, taken from the low bit of
// CNT_PovoleniR, so 1 gives 0x10 and 0 gives 0. PlanCteni reads the same bit back.
Byte bajtPriznaku(const TModul_Cfg& c)
{
    return Byte((c.CNT_PovoleniR & 1) << 4);
}

// The ".cfg" keys in file order, with the field and the range a load accepts.
struct TKlic {
    const char* Nazev;
    // The member pointer lets one loop save and load every key. Min is used only for the interval;
    // list keys are checked against Max alone.
    std::int32_t TModul_Cfg::*Pole;
    int Min, Max;
};
// The array order is the order UlozVlastniCfg writes. The interval's 1-32767 is the same range
// NactiKonfiguraci accepts from Edit3.
const std::array<TKlic, 8> klice{{{"CNT0 - režim", &TModul_Cfg::CNT_Rezim, 0, 5},
                                  {"CNT0 - filtr", &TModul_Cfg::CNT_Filtr, 0, 1},
                                  {"CNT0 - rozsah čítání", &TModul_Cfg::CNT_Rozsah, 0, 1},
                                  {"CNT0 - interval", &TModul_Cfg::CNT_Interval, 1, 32767},
                                  {"CNT0 - zpracování signálu R", &TModul_Cfg::CNT_PovoleniR, 0, 1},
                                  {"CNT0 - polarita R", &TModul_Cfg::CNT_PolaritaR, 0, 1},
                                  {"CNT0 - čítač po zapnutí", &TModul_Cfg::CNT_CitacPoZapnuti, 0, 1},
                                  {"CNT0 - čítání po zapnutí", &TModul_Cfg::CNT_CitaniPoZapnuti, 0, 2}}};
} // namespace

const TVarianta& Varianta()
{
    // Built once on the first call and returned by reference to every form.
    static const TVarianta v = [] {
        TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL714");
        v.Popis.Modely = {{QStringLiteral("FL-714  "), QStringLiteral("FL-714")},
                          {QStringLiteral("FL-715  "), QStringLiteral("FL-715")}};
        v.Popis.JinyModel = QStringLiteral("FL-71x");
        v.Popis.PriznakyStatusu = TPriznakyStatusu::Enkoder;
        // With one counter, the thread takes DIN from a single byte.
        v.Pocet = 1;
        v.PopisModulu = {QStringLiteral("- 1 IRC čítač"), QStringLiteral("- vstupní signály RS-422 nebo TTL/HC")};
        v.Fpga = false;
        // The thread reads the clock every live cycle and sets it in VlastniOperace. Because
        // FL-714 is in BezHodin, the clock group stays hidden and disabled for it, and the RTC
        // line is left out of its description.
        v.Hodiny = true;
        v.BezHodin = {QStringLiteral("FL-714")};
        // "Chyba" shows CNT_Err as a number rather than as one bit.
        v.ChybaCislem = true;
        // The four rows follow DIN from bit 0: A0, B0, R0, then EXTIO.
        v.Vstupy = {{QStringLiteral("A0  (DIN0)"), QStringLiteral("B0  (DIN1)"), QStringLiteral("R0  (DIN2)"),
                     QStringLiteral("EXTIO  (DIN3)")}};
        v.MrizkyVstupu = {QStringLiteral("StringGrid2")};
        v.PopisVstupu = QStringLiteral("Stav vstupů čítače  (digitální vstupy)");
        v.TlacitkaStart = {QStringLiteral("Button5")};
        v.TlacitkaNastavit = {QStringLiteral("Button26")};
        v.TlacitkaVynulovat = {QStringLiteral("Button25")};
        // Writes use Opakovat, the rule reads already get, instead of the variant default Zahodit.
        v.PravidloZapisu = TPravidloChyby::Opakovat;
        return v;
    }();
    return v;
}

// ---------------------------------------------------------------- memory map

Word SlovoRozsahu(const TModul_Cfg& c)
{
    // Any range code other than 0 takes the interval branch, keeping the low 15 bits. For example,
    // an interval of 1000 gives 0x03E8.
    return c.CNT_Rozsah == 0 ? Word(0xFFFF) : Word(c.CNT_Interval & 0x7FFF);
}

TPlanPameti<TModul_Cfg> PlanCteni()
{
    TPlanPameti<TModul_Cfg> p;
    p.CtiKomunikaci()
        .Cti(1, 33, [](TModul_Cfg& c, const TBajty& b) { c.DIN_Negace = b[0]; })
        .Cti(3, 4,
             [](TModul_Cfg& c, const TBajty& b) {
                 // A little-endian word built from the first two bytes.
                 const int slovo = b[0] | b[1] << 8;
                 // Any word above 32767 reads as the full range. So 0xFFFF gives range 0 with
                 // interval 32767, and 0x03E8 gives range 1 with interval 1000. After a full-range
                 // read the interval is always 32767, not the last value entered.
                 c.CNT_Rozsah = slovo > 32767 ? 0 : 1;
                 c.CNT_Interval = slovo > 32767 ? 32767 : slovo;
             })
        .Cti(3, 8, [](TModul_Cfg& c, const TBajty& b) {
            RezimZBajtu(b[0], c.CNT_Rezim, c.CNT_Filtr, c.CNT_PolaritaR);
            // The same bit 4 that bajtPriznaku writes into the flag byte.
            c.CNT_PovoleniR = b[1] >> 4 & 1;
            // b[2] and b[3] are the later half of the four-byte read: the two bytes PlanZapisu
            // stores with Zapis(10, ...).
            c.CNT_CitacPoZapnuti = b[2];
            c.CNT_CitaniPoZapnuti = b[3];
        });
    return p;
}

TPlanPameti<TModul_Cfg> PlanZapisu(const TModul_Cfg& c)
{
    const Byte rezim = BajtRezimu(c.CNT_Rezim, c.CNT_Filtr, c.CNT_PolaritaR);
    const Byte citac = Byte(c.CNT_CitacPoZapnuti), citani = Byte(c.CNT_CitaniPoZapnuti);
    TPlanPameti<TModul_Cfg> p;
    // Each area is opened, written and closed before its values are checked. Area 1 (communication
    // and DIN_Negace) is finished before area 3 (range word, mode and flag bytes, power-on
    // values).
    p.Otevri(1)
        .ZapisKomunikace(c)
        .Zapis(33, c.DIN_Negace, 0)
        .Zavri(1)
        .OverKomunikaci(c)
        .Over8(1, 33, c.DIN_Negace)
        .Otevri(3)
        .Zapis16(4, SlovoRozsahu(c))
        .Zapis(8, rezim, bajtPriznaku(c))
        .Zapis(10, citac, citani)
        .Zavri(3)
        .Over16(3, 4, SlovoRozsahu(c))
        .Over(3, 8, {rezim, bajtPriznaku(c), 0, 0}, 0x03)
        .Over(3, 10, {citac, citani, 0, 0}, 0x03);
    return p;
}

// ---------------------------------------------------------------- form

TForm_FL714_v300::TForm_FL714_v300(QWidget* parent) : TFormEnkoder<TModul_Cfg>(parent, Varianta(), PlanCteni, PlanZapisu)
{
    // Labels the counter's entry in the overview grid; Prehled fills its text cells.
    NastavRadkyPrehledu(StringGrid1, {QStringLiteral("Inkrementální čítač CNT0"), QString(), QString(), QString(), QString()});

    auto* citac = new QGroupBox(QStringLiteral("Inkrementální čítač CNT0"), TabSheet2);
    auto* g = new QGridLayout(citac);
    ComboBox8 = VytvorSeznam(citac, QStringLiteral("ComboBox8"), PolozkyRezimu());
    ComboBox9 = VytvorSeznam(citac, QStringLiteral("ComboBox9"), PolozkyFiltru());
    ComboBox14 = VytvorSeznam(citac, QStringLiteral("ComboBox14"), polozkyRozsahu);
    Edit3 = VytvorPole(citac, QStringLiteral("Edit3"));
    ComboBox10 = VytvorSeznam(citac, QStringLiteral("ComboBox10"), PolozkyPovoleniR());
    ComboBox11 = VytvorSeznam(citac, QStringLiteral("ComboBox11"), PolozkyPolarityR());
    ComboBox12 = VytvorSeznam(citac, QStringLiteral("ComboBox12"), polozkyCitace);
    ComboBox13 = VytvorSeznam(citac, QStringLiteral("ComboBox13"), polozkyCitani);
    // Rows appear in this order, with the label in column 0 and the control in column 1; the UTF-8
    // literals are converted at 645.
    const std::array<std::pair<const char*, QWidget*>, 8> radky{{{"Režim", ComboBox8},
                                                                 {"Filtr", ComboBox9},
                                                                 {"Rozsah čítání", ComboBox14},
                                                                 {"Zkrácený interval (n=1-32767)", Edit3},
                                                                 {"Zpracování signálu R", ComboBox10},
                                                                 {"Polarita R", ComboBox11},
                                                                 {"Hodnota čítače po zapnutí", ComboBox12},
                                                                 {"Povolení čítání po zapnutí", ComboBox13}}};
    for (int r = 0; r < int(radky.size()); ++r) {
        g->addWidget(new QLabel(QString::fromUtf8(radky[std::size_t(r)].first), citac), r, 0);
        g->addWidget(radky[std::size_t(r)].second, r, 1);
    }
    auto* sloupec = new QVBoxLayout;
    sloupec->addWidget(citac);
    sloupec->addStretch(1);
    OblastKonfigurace->addLayout(sloupec);
    // Each range change re-runs ComboBox14Change, so Edit3 is enabled only for the shortened
    // interval.
    connect(ComboBox14, &QComboBox::currentIndexChanged, this, [this] { ComboBox14Change(); });

    // Runs after every control of the configuration tab exists.
    VytvorFormu();
}

void TForm_FL714_v300::ComboBox14Change()
{
    // Index 1 is the shortened interval. With the full range, or with no item chosen (-1), Edit3
    // is disabled.
    Edit3->setEnabled(ComboBox14->currentIndex() == 1);
}

void TForm_FL714_v300::Prehled(const TModul& m)
{
    const TModul_Cfg& c = m.Cfg;
    VypisKomunikaciPrehledu(StringGrid1, HlavaKomunikace(c));
    NastavBunku(StringGrid1, 1, 5, QStringLiteral("režim:  ") + TextZeSeznamu(PolozkyRezimu(), c.CNT_Rezim));
    const QString rozsah = c.CNT_Rozsah == 0   ? QStringLiteral("0-4294967295")
                           : c.CNT_Rozsah == 1 ? QStringLiteral("0-") + QString::number(c.CNT_Interval)
                                               : QStringLiteral("???");
    NastavBunku(StringGrid1, 1, 6,
                QStringLiteral("rozsah čítání:  ") + rozsah + QStringLiteral(",  filtr ") +
                    TextZeSeznamu(PolozkyFiltru(), c.CNT_Filtr));
    NastavBunku(StringGrid1, 1, 7, RadekR(c.CNT_PovoleniR, c.CNT_PolaritaR));
    NastavBunku(StringGrid1, 1, 8,
                QStringLiteral("povolení čítání po zapnutí:  ") + TextZeSeznamu(polozkyCitani, c.CNT_CitaniPoZapnuti));
    NastavBunku(StringGrid1, 1, 9,
                QStringLiteral("hodnota čítače po zapnutí:  ") + TextZeSeznamu(polozkyCitace, c.CNT_CitacPoZapnuti));
}

void TForm_FL714_v300::VypisKonfigurace(const TModul_Cfg& c)
{
    ZobrazKod(ComboBox8, c.CNT_Rezim);
    ZobrazKod(ComboBox9, c.CNT_Filtr);
    ZobrazKod(ComboBox14, c.CNT_Rozsah);
    ZobrazKod(ComboBox10, c.CNT_PovoleniR);
    ZobrazKod(ComboBox11, c.CNT_PolaritaR);
    ZobrazKod(ComboBox12, c.CNT_CitacPoZapnuti);
    ZobrazKod(ComboBox13, c.CNT_CitaniPoZapnuti);
    Edit3->setText(QString::number(c.CNT_Interval));
    // Called directly so Edit3's enabled state follows the range just shown, whether or not
    // ZobrazKod triggers currentIndexChanged.
    ComboBox14Change();
}

bool TForm_FL714_v300::NactiKonfiguraci(TModul_Cfg& c)
{
    std::int32_t interval = 0;
    // The interval is checked first, even when the full range is chosen. On failure the method
    // returns before any field of c changes.
    if (!TextNaInteger(Edit3->text(), 1, 32767, interval))
        return ChybaParametru(QStringLiteral("Zkrácený interval"), QStringLiteral("1-32767"));
    c.CNT_Interval = interval;
    // A list with no item chosen keeps the field's existing code.
    CtiSeznam(ComboBox8, c.CNT_Rezim);
    CtiSeznam(ComboBox9, c.CNT_Filtr);
    CtiSeznam(ComboBox10, c.CNT_PovoleniR);
    CtiSeznam(ComboBox11, c.CNT_PolaritaR);
    CtiSeznam(ComboBox12, c.CNT_CitacPoZapnuti);
    CtiSeznam(ComboBox13, c.CNT_CitaniPoZapnuti);
    CtiSeznam(ComboBox14, c.CNT_Rozsah);
    // No control edits DIN_Negace, so every configuration taken from the form sets it to 255,
    // which PlanZapisu writes at area 1, address 33.
    c.DIN_Negace = 255;
    return true;
}

void TForm_FL714_v300::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    z.Sekce(sekceCitacu);
    // Writes every key in table order with the field's raw value.
    for (const TKlic& k : klice)
        z.Klic(QString::fromUtf8(k.Nazev), c.*k.Pole);
}

void TForm_FL714_v300::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    TCfgKlice k = KliceCfg(ini);
    // Every key but the interval is a list, which keeps a code it has no item for.
    for (const TKlic& d : klice)
        if (d.Pole == &TModul_Cfg::CNT_Interval)
            k.Cele(sekceCitacu, QString::fromUtf8(d.Nazev), d.Min, d.Max, c.*d.Pole);
        else
            k.KodSeznamu(sekceCitacu, QString::fromUtf8(d.Nazev), d.Max, c.*d.Pole);
    // As in NactiKonfiguraci, no key exists for DIN_Negace, so it is set to 255.
    c.DIN_Negace = 255;
}

void Registruj()
{
    // Makes the form available under "FL714_v300".
    RegistrujFormu<TForm_FL714_v300>(QStringLiteral("FL714_v300"));
}

} // namespace Panel_FL714_v300
