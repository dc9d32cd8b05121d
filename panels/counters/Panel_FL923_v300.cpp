/*
 * Describes the three-counter FL-923 variant for the shared encoder form and thread, and lays out
 * its module memory. PlanCteni fills a TModul_Cfg from areas 1 and 3. PlanZapisu writes the same
 * fields back and queues a read-back check of each one. The form builds one block of controls per
 * counter, copies the configuration to and from those controls, shows it in the overview grid, and
 * saves or loads it as .cfg keys. Every one of these paths walks counters 0 to 2 in the field
 * order of kliceCNT.
 */
#include "Panel_FL923_v300.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "Mrizka.h"
#include "SeznamKodu.h"

namespace Panel_FL923_v300 {

using namespace enkodery;

namespace {
using TBajty = std::array<Byte, 4>;

const QString sekceCitacu = QStringLiteral("Čítače");
const QStringList polozkyCitani{QStringLiteral("zastaveno"), QStringLiteral("povoleno")};
const QStringList polozkyRestartu{QStringLiteral("vždy inicializovat čítače"),
                                  QStringLiteral("inicializovat čítače jen v případě poruchy")};

// Area-3 address of a field of counter i. Each counter owns a 16-address block, so offset 4 of
// counter 1 is 16 + 4 = 20 and offset 8 of counter 2 is 40.
Word adr(int i, int posun)
{
    return Word(16 * i + posun);
}

// Packs the two flags into the second byte of the mode word: PovoleniR goes to bit 4 and
// CitaniPoZapnuti to bit 0, so both set give 0x11. PlanCteni unpacks the same two bits.
Byte bajtPriznaku(const TModul_CfgCNT& n)
{
    return Byte((n.PovoleniR & 1) << 4 | (n.CitaniPoZapnuti & 1));
}

// Builds a .cfg key such as "CNT1 - filtr" from the counter number and a name from kliceCNT.
QString klic(int i, const char* nazev)
{
    return QStringLiteral("CNT%1 - ").arg(i) + QString::fromUtf8(nazev);
}

// The ".cfg" keys of one counter in file order: name and range of the load.
struct TKlicCNT {
    // Key name that follows the "CNTi - " prefix added by klic.
    const char* Nazev;
    // Inclusive range checked on load. For the list entries, Max is also the highest list code
    // passed to KodSeznamu.
    std::int64_t Min, Max;
};
// Entry k must match case k of hodnotaKlice and slot k of the pointer array in NactiVlastniCfg, so
// all three change together. The range minimum of 1 matches the check in NactiKonfiguraci.
const std::array<TKlicCNT, 7> kliceCNT{{{"režim", 0, 5},
                                        {"filtr", 0, 1},
                                        {"rozsah čítání", 1, 4294967295LL},
                                        {"zpracování signálu R", 0, 1},
                                        {"polarita R", 0, 1},
                                        {"povolení čítání po zapnutí", 0, 1},
                                        {"hodnota čítače po zapnutí", 0, 4294967295LL}}};
// The restart setting is one value for all counters. Its key therefore carries no counter number
// and is written once, after the three blocks.
const QString klicRestartu = QStringLiteral("CNT  - činnost čítačů po restartu");

// Returns field k of a counter, in kliceCNT order, for saving. Any k from 6 upward yields
// HodnotaPoZapnuti.
std::int64_t hodnotaKlice(const TModul_CfgCNT& n, int k)
{
    switch (k) {
    case 0: return n.Rezim;
    case 1: return n.Filtr;
    case 2: return n.Rozsah;
    case 3: return n.PovoleniR;
    case 4: return n.PolaritaR;
    case 5: return n.CitaniPoZapnuti;
    default: return n.HodnotaPoZapnuti;
    }
}
} // namespace

// Built once, on the first call, and shared by every caller of Varianta.
const TVarianta& Varianta()
{
    static const TVarianta v = [] {
        TVarianta v;
        v.Popis.Znacka = QStringLiteral("FL923");
        v.Popis.JinyModel = QStringLiteral("FL-923");
        v.Popis.PriznakyStatusu = TPriznakyStatusu::Enkoder;
        v.Pocet = 3;
        v.PopisModulu = {QStringLiteral("- 3 IRC čítače"), QStringLiteral("- vstupní signály RS-422 nebo TTL/HC")};
        v.Fpga = true;
        v.Hodiny = false;
        v.ChybaCislem = false;
        // Each counter has its A, B and R inputs on three consecutive digital inputs, so counter 2
        // lists DIN6, DIN7 and DIN8.
        for (int i = 0; i < 3; ++i)
            v.Vstupy << QStringList{QStringLiteral("A%1  (DIN%2)").arg(i).arg(3 * i),
                                    QStringLiteral("B%1  (DIN%2)").arg(i).arg(3 * i + 1),
                                    QStringLiteral("R%1  (DIN%2)").arg(i).arg(3 * i + 2)};
        // These three lists hold one widget name per counter, indices 0 to 2, in the same counter
        // order as Vstupy.
        v.MrizkyVstupu = {QStringLiteral("StringGrid2"), QStringLiteral("StringGrid6"), QStringLiteral("StringGrid7")};
        v.PopisVstupu = QStringLiteral("Stav vstupů čítačů  (digitální vstupy)");
        v.TlacitkaStart = {QStringLiteral("Button5"), QStringLiteral("Button6"), QStringLiteral("Button9")};
        v.TlacitkaNastavit = {QStringLiteral("Button26"), QStringLiteral("Button7"), QStringLiteral("Button10")};
        v.TlacitkaVynulovat = {QStringLiteral("Button25"), QStringLiteral("Button8"), QStringLiteral("Button11")};
        v.PravidloZapisu = TPravidloChyby::Zahodit;
        return v;
    }();
    return v;
}

// ---------------------------------------------------------------- memory map

TPlanPameti<TModul_Cfg> PlanCteni()
{
    // Steps run in the order they are added, so the delay is zeroed before the communication block
    // is read.
    TPlanPameti<TModul_Cfg> p;
    p.Uprav([](TModul_Cfg& c) { c.UART_Prodleva = 0; })
        .CtiKomunikaci();
    // The four bytes of the active values, highest first.
    for (int k = 3; k >= 0; --k)
        p.Cti(1, Word(33 + 3 * k), [k](TModul_Cfg& c, const TBajty& b) {
            // Byte k of DIN_Negace comes from the first byte read at area-1 address 33 + 3k. For k
            // = 2 that is address 39, which fills bits 16 to 23 and leaves the other three bytes
            // as they were.
            c.DIN_Negace = (c.DIN_Negace & ~(0xFFu << (8 * k))) | Cardinal(b[0]) << (8 * k);
        });
    for (int i = 0; i < 3; ++i) {
        // Each counter takes three 4-byte reads at offsets 0, 4 and 8 of its block, for example
        // addresses 32, 36 and 40 for counter 2.
        const auto n = std::size_t(i);
        p.Cti(3, adr(i, 0), [n](TModul_Cfg& c, const TBajty& b) { c.CNT[n].HodnotaPoZapnuti = CardinalZBajtu(b); })
            .Cti(3, adr(i, 4), [n](TModul_Cfg& c, const TBajty& b) { c.CNT[n].Rozsah = CardinalZBajtu(b); })
            .Cti(3, adr(i, 8), [n](TModul_Cfg& c, const TBajty& b) {
                TModul_CfgCNT& k = c.CNT[n];
                // The first byte packs mode, filter and R polarity. The second byte holds the two
                // flags that bajtPriznaku writes, at bit 4 and bit 0.
                RezimZBajtu(b[0], k.Rezim, k.Filtr, k.PolaritaR);
                k.PovoleniR = b[1] >> 4 & 1;
                k.CitaniPoZapnuti = b[1] & 1;
            });
    }
    // Only the first byte at area-3 address 128 is used, as a code into polozkyRestartu.
    p.Cti(3, 128, [](TModul_Cfg& c, const TBajty& b) { c.CNT_Restart = b[0]; });
    return p;
}

TPlanPameti<TModul_Cfg> PlanZapisu(const TModul_Cfg& c)
{
    TPlanPameti<TModul_Cfg> p;
    // Area-1 writes are queued between Otevri(1) and Zavri(1), and every check of them is queued
    // after the close.
    p.Otevri(1)
        .Zapis(57, 0, 0)
        .ZapisKomunikace(c);
    // Writes DIN_Negace one byte per address, lowest byte first, to the addresses PlanCteni reads:
    // byte 0 goes to 33 and byte 3 to 42.
    for (int k = 0; k < 4; ++k)
        p.Zapis(Word(33 + 3 * k), Byte(c.DIN_Negace >> (8 * k)), 0);
    p.Zapis(0, c.CNT_Cfg, 255).Zavri(1);
    p.OverKomunikaci(c);
    // Checks the same four bytes, highest first, in the order PlanCteni reads them.
    for (int k = 3; k >= 0; --k)
        p.Over8(1, Word(33 + 3 * k), Byte(c.DIN_Negace >> (8 * k)));
    p.Over8(1, 0, c.CNT_Cfg);
    p.Otevri(3);
    // Each counter's block receives its power-on value, its range, and the mode and flag bytes.
    // These are built by the same helpers the read-back check uses, so written and expected values
    // agree.
    for (int i = 0; i < 3; ++i) {
        const TModul_CfgCNT& n = c.CNT[std::size_t(i)];
        p.Zapis32(adr(i, 0), n.HodnotaPoZapnuti)
            .Zapis32(adr(i, 4), n.Rozsah)
            .Zapis(adr(i, 8), BajtRezimu(n.Rezim, n.Filtr, n.PolaritaR), bajtPriznaku(n));
    }
    p.Zapis(128, Byte(c.CNT_Restart), 0).Zavri(3);
    // After Zavri(3), each counter's three fields and the restart byte are read back and compared
    // with the values just written.
    for (int i = 0; i < 3; ++i) {
        const TModul_CfgCNT& n = c.CNT[std::size_t(i)];
        p.Over32(3, adr(i, 0), n.HodnotaPoZapnuti)
            .Over32(3, adr(i, 4), n.Rozsah)
            .Over(3, adr(i, 8), {BajtRezimu(n.Rezim, n.Filtr, n.PolaritaR), bajtPriznaku(n), 0, 0}, 0x03);
    }
    p.Over8(3, 128, Byte(c.CNT_Restart));
    return p;
}

// ---------------------------------------------------------------- form

TForm_FL923_v300::TForm_FL923_v300(QWidget* parent) : TFormEnkoder<TModul_Cfg>(parent, Varianta(), PlanCteni, PlanZapisu)
{
    // Overview rows are addressed by Prehled at list index + 5. The FPGA row at index 0 is grid
    // row 5, counter i's six rows start at row 7 + 6i, and the restart text at index 20 lands in
    // row 25.
    QStringList radky{QStringLiteral("Verze FPGA"), QString()};
    for (int i = 0; i < 3; ++i)
        radky << QStringLiteral("Inkrementální čítač CNT%1").arg(i) << QString() << QString() << QString() << QString()
              << QString();
    radky << QStringLiteral("Činnost čítačů po restartu");
    NastavRadkyPrehledu(StringGrid1, radky);

    // The counters one under another, each with its heading and its controls.
    auto* citace = new QGroupBox(sekceCitacu, TabSheet2);
    auto* g = new QGridLayout(citace);
    const QStringList popisy{QStringLiteral("Režim"),
                             QStringLiteral("Filtr"),
                             QStringLiteral("Rozsah čítání"),
                             QStringLiteral("Zpracování signálu R"),
                             QStringLiteral("Polarita R"),
                             QStringLiteral("Povolení čítání po zapnutí"),
                             QStringLiteral("Hodnota čítače po zapnutí")};
    int r = 0;
    for (int i = 0; i < 3; ++i) {
        // Widget names follow a fixed stride. Counter i takes ComboBox13+5i to ComboBox17+5i plus
        // Edit3+2i and Edit4+2i, so counter 2 uses ComboBox23 to 27, Edit7 and Edit8, clear of
        // ComboBox4.
        TOvladaceCNT& o = OvladaceCNT[std::size_t(i)];
        auto* nadpis = new QLabel(QStringLiteral("Inkrementální čítač CNT%1").arg(i), citace);
        QFont f = nadpis->font();
        f.setBold(true);
        nadpis->setFont(f);
        // A 6-pixel spacer row separates the counters. Counter 0 fills rows 0 to 7, so counter 1's
        // spacer is row 8 and its heading row 9.
        if (i > 0)
            g->setRowMinimumHeight(r++, 6);
        g->addWidget(nadpis, r++, 0, 1, 2);
        o.Rezim = VytvorSeznam(citace, QStringLiteral("ComboBox%1").arg(13 + 5 * i), PolozkyRezimu());
        o.Filtr = VytvorSeznam(citace, QStringLiteral("ComboBox%1").arg(14 + 5 * i), PolozkyFiltru());
        o.PovoleniR = VytvorSeznam(citace, QStringLiteral("ComboBox%1").arg(15 + 5 * i), PolozkyPovoleniR());
        o.PolaritaR = VytvorSeznam(citace, QStringLiteral("ComboBox%1").arg(16 + 5 * i), PolozkyPolarityR());
        o.CitaniPoZapnuti = VytvorSeznam(citace, QStringLiteral("ComboBox%1").arg(17 + 5 * i), polozkyCitani);
        o.Rozsah = VytvorPole(citace, QStringLiteral("Edit%1").arg(3 + 2 * i), 12);
        o.HodnotaPoZapnuti = VytvorPole(citace, QStringLiteral("Edit%1").arg(4 + 2 * i), 12);
        // The range field sits in its own row layout after a leading label, so its grid row takes
        // a layout instead of a widget.
        auto* rozsah = new QHBoxLayout;
        rozsah->addWidget(new QLabel(QStringLiteral("0 - "), citace));
        rozsah->addWidget(o.Rozsah);
        rozsah->addStretch(1);
        // Order must match popisy. Each entry holds either a widget or, for the range, the layout
        // built above.
        const std::array<std::pair<QWidget*, QLayout*>, 7> ovladace{{{o.Rezim, nullptr},
                                                                     {o.Filtr, nullptr},
                                                                     {nullptr, rozsah},
                                                                     {o.PovoleniR, nullptr},
                                                                     {o.PolaritaR, nullptr},
                                                                     {o.CitaniPoZapnuti, nullptr},
                                                                     {o.HodnotaPoZapnuti, nullptr}}};
        for (int k = 0; k < int(ovladace.size()); ++k, ++r) {
            g->addWidget(new QLabel(popisy[k], citace), r, 0);
            if (QWidget* w = ovladace[std::size_t(k)].first)
                g->addWidget(w, r, 1, Qt::AlignLeft);
            else
                g->addLayout(ovladace[std::size_t(k)].second, r, 1);
        }
    }
    // After the loop r is 26. The spacer takes row 26 and the restart list goes in row 27.
    g->setRowMinimumHeight(r++, 6);
    g->addWidget(new QLabel(QStringLiteral("Činnost čítačů po restartu"), citace), r, 0);
    ComboBox4 = VytvorSeznam(citace, QStringLiteral("ComboBox4"), polozkyRestartu);
    g->addWidget(ComboBox4, r, 1, Qt::AlignLeft);
    auto* sloupec = new QVBoxLayout;
    sloupec->addWidget(citace);
    sloupec->addStretch(1);
    OblastKonfigurace->addLayout(sloupec);

    VytvorFormu();
}

void TForm_FL923_v300::Prehled(const TModul& m)
{
    const TModul_Cfg& c = m.Cfg;
    VypisKomunikaciPrehledu(StringGrid1, HlavaKomunikace(c));
    // The FPGA version fills row 5, index 0 of the overview list set up in the constructor.
    NastavBunku(StringGrid1, 1, 5, FpgaNaText(m.Aktual.FPGA));
    for (int i = 0; i < 3; ++i) {
        const TModul_CfgCNT& n = c.CNT[std::size_t(i)];
        // Counter i's heading row; its five detail cells fill rows r to r + 4, for example rows 13
        // to 17 for counter 1.
        const int r = 7 + 6 * i;
        NastavBunku(StringGrid1, 1, r, QStringLiteral("režim:  ") + TextZeSeznamu(PolozkyRezimu(), n.Rezim));
        NastavBunku(StringGrid1, 1, r + 1,
                    QStringLiteral("rozsah čítání:  0-") + QString::number(n.Rozsah) + QStringLiteral(",  filtr ") +
                        TextZeSeznamu(PolozkyFiltru(), n.Filtr));
        NastavBunku(StringGrid1, 1, r + 2, RadekR(n.PovoleniR, n.PolaritaR));
        NastavBunku(StringGrid1, 1, r + 3,
                    QStringLiteral("povolení čítání po zapnutí:  ") + TextZeSeznamu(polozkyCitani, n.CitaniPoZapnuti));
        NastavBunku(StringGrid1, 1, r + 4, QStringLiteral("hodnota čítače po zapnutí:  ") + QString::number(n.HodnotaPoZapnuti));
    }
    NastavBunku(StringGrid1, 1, 25, TextZeSeznamu(polozkyRestartu, c.CNT_Restart));
}

void TForm_FL923_v300::VypisKonfigurace(const TModul_Cfg& c)
{
    for (int i = 0; i < 3; ++i) {
        const TModul_CfgCNT& n = c.CNT[std::size_t(i)];
        const TOvladaceCNT& o = OvladaceCNT[std::size_t(i)];
        ZobrazKod(o.Rezim, n.Rezim);
        ZobrazKod(o.Filtr, n.Filtr);
        o.Rozsah->setText(QString::number(n.Rozsah));
        ZobrazKod(o.PovoleniR, n.PovoleniR);
        ZobrazKod(o.PolaritaR, n.PolaritaR);
        ZobrazKod(o.CitaniPoZapnuti, n.CitaniPoZapnuti);
        o.HodnotaPoZapnuti->setText(QString::number(n.HodnotaPoZapnuti));
    }
    ZobrazKod(ComboBox4, c.CNT_Restart);
}

bool TForm_FL923_v300::NactiKonfiguraci(TModul_Cfg& c)
{
    for (int i = 0; i < 3; ++i) {
        TModul_CfgCNT& n = c.CNT[std::size_t(i)];
        const TOvladaceCNT& o = OvladaceCNT[std::size_t(i)];
        const QString jmeno = QStringLiteral("CNT%1/").arg(i);
        // Both numbers are parsed as wide integers and range-checked before narrowing to Cardinal.
        // Text such as "4294967296", "-1" or a non-number therefore fails here instead of
        // wrapping.
        const auto rozsah = TCfgKlice::TextNaCele(o.Rozsah->text());
        if (!rozsah || *rozsah < 1 || *rozsah > 4294967295LL)
            return ChybaParametru(jmeno + QStringLiteral("Rozsah čítání"), QStringLiteral("1-4294967295"));
        const auto hodnota = TCfgKlice::TextNaCele(o.HodnotaPoZapnuti->text());
        if (!hodnota || *hodnota < 0 || *hodnota > 4294967295LL)
            return ChybaParametru(jmeno + QStringLiteral("Hodnota čítače po zapnutí"), QStringLiteral("0-4294967295"));
        // A counter's fields are stored only after both its numbers pass. If counter 2 fails,
        // counters 0 and 1 are already updated in c.
        n.Rozsah = Cardinal(*rozsah);
        n.HodnotaPoZapnuti = Cardinal(*hodnota);
        CtiSeznam(o.Rezim, n.Rezim);
        CtiSeznam(o.Filtr, n.Filtr);
        CtiSeznam(o.PovoleniR, n.PovoleniR);
        CtiSeznam(o.PolaritaR, n.PolaritaR);
        CtiSeznam(o.CitaniPoZapnuti, n.CitaniPoZapnuti);
    }
    CtiSeznam(ComboBox4, c.CNT_Restart);
    // Reached only when every counter has passed; all bits of DIN_Negace are set, as on every .cfg
    // load.
    c.DIN_Negace = 4294967295u;
    return true;
}

void TForm_FL923_v300::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    z.Sekce(sekceCitacu);
    for (int i = 0; i < 3; ++i) {
        // Seven keys per counter in kliceCNT order, each block followed by an empty line.
        for (int k = 0; k < int(kliceCNT.size()); ++k)
            z.Klic(klic(i, kliceCNT[std::size_t(k)].Nazev), hodnotaKlice(c.CNT[std::size_t(i)], k));
        z.PrazdnyRadek();
    }
    z.Klic(klicRestartu, c.CNT_Restart);
}

void TForm_FL923_v300::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    TCfgKlice k = KliceCfg(ini);
    c.DIN_Negace = 4294967295u;
    for (int i = 0; i < 3; ++i) {
        TModul_CfgCNT& n = c.CNT[std::size_t(i)];
        // Slots 2 and 6 are null because Rozsah and HodnotaPoZapnuti are Cardinal, not int32.
        // Those two load through Cele with the ranges from kliceCNT, and j == 2 picks Rozsah.
        std::int32_t* cela[] = {&n.Rezim, &n.Filtr, nullptr, &n.PovoleniR, &n.PolaritaR, &n.CitaniPoZapnuti, nullptr};
        for (int j = 0; j < int(kliceCNT.size()); ++j) {
            const TKlicCNT& d = kliceCNT[std::size_t(j)];
            if (cela[j])  // a list, which keeps a code it has no item for
                k.KodSeznamu(sekceCitacu, klic(i, d.Nazev), int(d.Max), *cela[j]);
            else
                k.Cele(sekceCitacu, klic(i, d.Nazev), d.Min, d.Max, j == 2 ? n.Rozsah : n.HodnotaPoZapnuti);
        }
    }
    // The restart setting is a two-item list with codes 0 and 1.
    k.KodSeznamu(sekceCitacu, klicRestartu, 1, c.CNT_Restart);
}

void Registruj()
{
    // Registers this form type under the key FL923_v300.
    RegistrujFormu<TForm_FL923_v300>(QStringLiteral("FL923_v300"));
}

} // namespace Panel_FL923_v300
