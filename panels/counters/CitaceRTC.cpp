/*
 * Drives a counter module panel with an optional consumption variant, `v_.Odber`, which adds
 * impulse numbers, a lock and value capture. Read and write memory plans map the module's areas
 * and addresses onto `TModul_Cfg`, and the write plan verifies each area by reading it back. The
 * communication thread fills the live part of the shared `Stav` from registers and command blocks.
 * It also carries out requests that the form leaves in `Stav`: the `fClrOdber` and `fClrZachyt`
 * flags and the `ZapisOdber` index. The form builds the configuration and live tabs, shows `Stav`
 * through `Prehled`, `VypisKonfigurace` and `Okamzite`, and turns edits back into a configuration
 * with `NactiKonfiguraci` or from a saved file with `NactiVlastniCfg`.
 */
#include "CitaceRTC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "BlokoveCteni.h"
#include "CfgKlice.h"
#include "Mrizka.h"
#include "SeznamKodu.h"
#include "StatusRegistr.h"
#include "TextyCisel.h"
#include "PrehledPanelu.h"
#include "PrvkyFormulare.h"
#include "SloupecTlacitek.h"
#include "KliceVstupuVystupu.h"

namespace citacertc {

namespace {
using TBajty = std::array<Byte, 4>;

// Each section caption is both a group box title on the tabs and a section name in the saved
// configuration, so renaming one renames the other.
const QString sekceVstupu = QStringLiteral("Digitální vstupy");
const QString sekceCitacu = QStringLiteral("Čítače");
const QString sekceOdberu = QStringLiteral("Výpočet odběru");
const QString sekceZachyceni = QStringLiteral("Zachycení hodnot");
// The item index equals the input's bit in `DIN_Negace`; `Prehled` and `VypisKonfigurace` index
// this list with that bit directly.
const QStringList polozkyVstupu{QStringLiteral("hodnota 1 při vstupním napětí 0V"),
                                QStringLiteral("hodnota 1 při vstupním napětí 24V")};
// One list per mode field, in the order of `poleRezimu` and `klicRezimu`, with the item index
// equal to the stored code. The last list has three items, so its codes run 0..2, matching
// `maxRezimu` and the two-bit mask used when reading.
const std::array<QStringList, 4> polozkyRezimu{
    QStringList{QStringLiteral("sestupná"), QStringLiteral("náběžná")},
    QStringList{QStringLiteral("vypnut"), QStringLiteral("zapnut")},
    QStringList{QStringLiteral("pokračovat v čítání"), QStringLiteral("vynulovat")},
    QStringList{QStringLiteral("zastaveno"), QStringLiteral("povoleno"), QStringLiteral("stav před vypnutím")}};
// Keys in the saved configuration; `UlozVlastniCfg` and `NactiVlastniCfg` prefix them with "CNTi -
// ".
const std::array<QString, 4> klicRezimu{QStringLiteral("aktivní hrana"), QStringLiteral("filtr"),
                                        QStringLiteral("čítač po zapnutí"), QStringLiteral("čítání po zapnutí")};
// Member pointers let loops over s reach the four mode fields of a counter; the order must stay
// the same as in `polozkyRezimu` and `klicRezimu`.
std::int32_t TModul_CfgCNT::*const poleRezimu[4] = {&TModul_CfgCNT::AktivniHrana, &TModul_CfgCNT::Filtr,
                                                   &TModul_CfgCNT::CitacPoZapnuti, &TModul_CfgCNT::CitaniPoZapnuti};

QString textKodu(const QStringList& polozky, std::int32_t kod)
{
    return kod >= 0 && kod < polozky.size() ? polozky[kod] : QStringLiteral("???");
}


Word adr(int i, int posun)
{
    // Each counter owns a 32-address block; for counter 2 at offset 12 this gives 76.
    return Word(32 * i + posun);
}

// The edits of the capture time, in the order of the edits Edit3 .. Edit8.
struct TCasovePole {
    // `Popis` is the label and error caption, `Klic` the key in the saved configuration, and
    // `Min`..`Max` the accepted range when the field is in use.
    const char* Popis;
    const char* Klic;
    int Min, Max;
};
// The order (hour, minute, second, day, month, year) is the index used by `poleZachyceni` bits,
// `casZCfg`, `casDoCfg` and `CasoveEdity`.
const std::array<TCasovePole, 6> casovaPole{{{"Hodina", "Hodina", 0, 23},
                                             {"Minuta", "Minuta", 0, 59},
                                             {"Sekunda", "Sekunda", 0, 59},
                                             {"Den", "Den", 1, 31},
                                             {"Měsíc", "Měsíc", 1, 12},
                                             {"Rok", "Rok", 2000, 2099}}};
// Which of the six fields a capture type uses (bit k = field k).
int poleZachyceni(int ctrl)
{
    // Codes follow `polozkyZachyceni_`. 1 (one-time) uses all six fields. 2 (hourly) gives 0x06,
    // minute and second. 3 (daily) gives 0x07, adding the hour. 4 (monthly) gives 0x0F, adding the
    // day. 5 (yearly) gives 0x1F, adding the month. Code 0 (external pulse) and -1 (nothing
    // chosen) use none.
    switch (ctrl) {
    case 1:
        return 0x3F;
    case 2:
        return 0x06;
    case 3:
        return 0x07;
    case 4:
        return 0x0F;
    case 5:
        return 0x1F;
    default:
        return 0;
    }
}
// The state of a digital input as the live grid shows it.
QString textVstupu(bool stav, bool negace)
{
    // The voltage is 24V when the read state equals the negation bit. For example state 1 with
    // negation 1 reads "1 - 24V", and state 1 with negation 0 reads "1 - 0V or not connected", in
    // line with the meaning of the two `polozkyVstupu` items.
    return (stav ? QStringLiteral("1 - vstupní napětí ") : QStringLiteral("0 - vstupní napětí ")) +
           (stav == negace ? QStringLiteral("24V") : QStringLiteral("0V nebo vstup nezapojen"));
}

// The longest texts of a consumption (whole and decimal part at their largest) and of the
// instantaneous consumption with four decimals.
QStringList textyOdberu()
{
    // These texts are only measured for column widths and are never shown as values.
    return {DesetinneNaText(4294967295u, 999999999u), RealNaTextPevne(4294967295.9999, 4)};
}

// Returns a reference so readers such as `k.Cele` can write straight into one element of the time
// array.
int& castCasu(std::array<int, 6>& h, int k) { return h[std::size_t(k)]; }
std::array<int, 6> casZCfg(const TModul_CfgCasZachyt& z)
{
    // Builds the six-field array in `casovaPole` order; milliseconds are left out.
    return {z.Hod, z.Min, z.Sek, z.Den, z.Mes, z.Rok};
}
void casDoCfg(const std::array<int, 6>& h, TModul_CfgCasZachyt& z)
{
    // Narrows back to the struct's types: the year goes into a `Word` and the other fields into
    // bytes; `MSek` is not touched.
    z.Hod = Byte(h[0]);
    z.Min = Byte(h[1]);
    z.Sek = Byte(h[2]);
    z.Den = Byte(h[3]);
    z.Mes = Byte(h[4]);
    z.Rok = Word(h[5]);
}
} // namespace

// The overview texts come from the same lists as the combo boxes, so both show the same wording
// for a code.
QString HranaNaText(std::int32_t kod) { return textKodu(polozkyRezimu[0], kod); }
QString FiltrNaText(std::int32_t kod) { return textKodu(polozkyRezimu[1], kod); }
QString CitacPoZapnutiNaText(std::int32_t kod) { return textKodu(polozkyRezimu[2], kod); }
QString CitaniPoZapnutiNaText(std::int32_t kod) { return textKodu(polozkyRezimu[3], kod); }

bool TextNaImpulsniCislo(const QString& text, Cardinal& cela, Cardinal& desetinna)
{
    // Both outputs stay unchanged unless the text parses and fits 0..9999 for the whole part and
    // 0..999999999 for the decimal part.
    Cardinal c = 0, d = 0;
    if (!TextNaDesetinne(text, c, d) || c > 9999 || d > 999999999)
        return false;
    cela = c;
    desetinna = d;
    return true;
}

QString DobaPulsuNaText(Cardinal ms)
{
    // Milliseconds are cut to whole seconds and minutes are not wrapped: 125400 ms gives "2:05",
    // and 3600000 ms gives "60:00".
    const Cardinal s = ms / 1000;
    return QString::number(s / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- memory plans

TPlanPameti<TModul_Cfg> PlanCteni(const TVarianta& v)
{
    // Each `Cti` entry names an area, an address and a handler that unpacks the four bytes read
    // there into the configuration.
    TPlanPameti<TModul_Cfg> p;
    p.CtiKomunikaci().Cti(1, 33, [](TModul_Cfg& c, const TBajty& b) { c.DIN_Negace = b[0]; });
    // Returns the handler for counter i. The first three modes keep only bit 0; the power-on
    // counting mode keeps two bits (0..3).
    auto rezimy = [](int i) {
        return [i](TModul_Cfg& c, const TBajty& b) {
            TModul_CfgCNT& n = c.CNT[std::size_t(i)];
            n.AktivniHrana = b[0] & 1;
            n.Filtr = b[1] & 1;
            n.CitacPoZapnuti = b[2] & 1;
            n.CitaniPoZapnuti = b[3] & 3;
        };
    };
    // Without consumption only the four mode bytes of each counter are read from area 3.
    if (!v.Odber) {
        for (int i = 0; i < v.Pocet; ++i)
            p.Cti(3, adr(i, 12), rezimy(i));
        return p;
    }
    // The lock is read before the impulse numbers because `zdrojCNT` looks at the `UzamceniCNT`
    // already filled in, so the value read here picks the area (3 or 257) for the reads that
    // follow.
    p.Cti(3, 255, [](TModul_Cfg& c, const TBajty& b) { c.UzamceniCNT = b[0] & 1; });
    // With the lock open the impulse numbers and intervals come from the second copy.
    const auto zdrojCNT = [](const TModul_Cfg& c) { return Word(c.UzamceniCNT ? 3 : 257); };
    for (int i = 0; i < v.Pocet; ++i) {
        const auto k = std::size_t(i);
        // The decimal part takes all four bytes; the whole part at offset 4 takes only the two low
        // bytes.
        p.Cti(zdrojCNT, adr(i, 0), [k](TModul_Cfg& c, const TBajty& b) { c.CNT[k].ImpulsniCisloD = CardinalZBajtu(b); })
            .Cti(zdrojCNT, adr(i, 4),
                 [k](TModul_Cfg& c, const TBajty& b) { c.CNT[k].ImpulsniCisloJ = Cardinal(b[0] | b[1] << 8); })
            .Cti(zdrojCNT, adr(i, 8),
                 [k](TModul_Cfg& c, const TBajty& b) {
                     const Cardinal s = Cardinal(b[0] | b[1] << 8);
                     // A zero interval becomes 1 and larger ones are capped: 0 gives 1, 900 gives
                     // 600, 45 stays 45.
                     c.CNT[k].IntervalVypoctu = s == 0 ? 1 : std::min<Cardinal>(s, 600);
                 })
            .Cti(3, adr(i, 12), rezimy(i))
            .Uprav([k](TModul_Cfg& c) {
                TModul_CfgCNT& n = c.CNT[k];
                // An impulse number outside the form's ranges resets both halves to 0, so the pair
                // always passes `TextNaImpulsniCislo` limits when shown and read back.
                if (n.ImpulsniCisloJ > 9999 || n.ImpulsniCisloD > 999999999) {
                    n.ImpulsniCisloJ = 0;
                    n.ImpulsniCisloD = 0;
                }
            });
    }
    // The capture type keeps its whole byte and the lock keeps bit 0. The type is read first since
    // `zdrojCasu` depends on the lock read here.
    p.Cti(4, 0, [](TModul_Cfg& c, const TBajty& b) {
        c.CasZachyt.Ctrl = b[0];
        c.CasZachyt.Uzamceni = b[1] & 1;
    });
    const auto zdrojCasu = [](const TModul_Cfg& c) { return Word(c.CasZachyt.Uzamceni ? 4 : 258); };
    // The word at 4 holds milliseconds, second, minute and hour; the word at 8 holds day, month
    // and a little-endian year.
    p.Cti(zdrojCasu, 4,
          [](TModul_Cfg& c, const TBajty& b) {
              c.CasZachyt.MSek = b[0];
              c.CasZachyt.Sek = b[1];
              c.CasZachyt.Min = b[2];
              c.CasZachyt.Hod = b[3];
          })
        .Cti(zdrojCasu, 8, [](TModul_Cfg& c, const TBajty& b) {
            c.CasZachyt.Den = b[0];
            c.CasZachyt.Mes = b[1];
            c.CasZachyt.Rok = Word(b[2] | b[3] << 8);
        });
    return p;
}

TPlanPameti<TModul_Cfg> PlanZapisu(const TVarianta& v, const TModul_Cfg& c)
{
    TPlanPameti<TModul_Cfg> p;
    // Each area is opened, written and closed, then verified by reading back; area 1 carries the
    // communication settings and the input negation mask at 33.
    p.Otevri(1)
        .ZapisKomunikace(c)
        .Zapis(33, c.DIN_Negace, 0)
        .Zavri(1)
        .OverKomunikaci(c)
        .Over8(1, 33, c.DIN_Negace);
    // Packs the four mode bytes in the same order in which `PlanCteni` unpacks the word at offset
    // 12.
    const auto rezimy = [](const TModul_CfgCNT& n) {
        return TBajty{Byte(n.AktivniHrana), Byte(n.Filtr), Byte(n.CitacPoZapnuti), Byte(n.CitaniPoZapnuti)};
    };
    p.Otevri(3);
    // The lock is written before the counter values in the same opened area 3.
    if (v.Odber)
        p.Zapis(255, c.UzamceniCNT, 0);
    for (int i = 0; i < v.Pocet; ++i) {
        const TModul_CfgCNT& n = c.CNT[std::size_t(i)];
        if (v.Odber)
            p.Zapis32(adr(i, 0), n.ImpulsniCisloD)
                .Zapis32(adr(i, 4), n.ImpulsniCisloJ & 0xFFFF)
                .Zapis32(adr(i, 8), n.IntervalVypoctu & 0xFFFF);
        const TBajty r = rezimy(n);
        // The modes go out as two byte pairs at offsets 12 and 14, and are checked back as one
        // four-byte word at 12.
        p.Zapis(adr(i, 12), r[0], r[1]).Zapis(adr(i, 14), r[2], r[3]);
    }
    // The second copy is closed right after the area, unopened, and checked first.
    p.Zavri(3).Zavri(257);
    // Every value is verified twice, first in area 257 and then in area 3, so a write counts only
    // when both copies hold it.
    for (Word oblast : {Word(257), Word(3)}) {
        if (v.Odber)
            p.Over8(oblast, 255, c.UzamceniCNT);
        for (int i = 0; i < v.Pocet; ++i) {
            const TModul_CfgCNT& n = c.CNT[std::size_t(i)];
            if (v.Odber)
                p.Over32(oblast, adr(i, 0), n.ImpulsniCisloD)
                    .Over16(oblast, adr(i, 4), Word(n.ImpulsniCisloJ))
                    .Over16(oblast, adr(i, 8), Word(n.IntervalVypoctu));
            p.Over(oblast, adr(i, 12), rezimy(n));
        }
    }
    // Without consumption there is no capture area to write.
    if (!v.Odber)
        return p;
    const TModul_CfgCasZachyt& z = c.CasZachyt;
    // Milliseconds share the word at 4 with the second, and the year is written as a 16-bit value
    // at 10, the upper half of the word read at 8.
    p.Otevri(4)
        .Zapis(0, z.Ctrl, z.Uzamceni)
        .Zapis(4, z.MSek, z.Sek)
        .Zapis(6, z.Min, z.Hod)
        .Zapis(8, z.Den, z.Mes)
        .Zapis16(10, z.Rok)
        .Zavri(4)
        .Zavri(258);
    // The 0x03 argument goes only with the word at address 0, the one word whose upper two bytes
    // are not written above.
    for (Word oblast : {Word(258), Word(4)})
        p.Over(oblast, 0, {z.Ctrl, z.Uzamceni, 0, 0}, 0x03)
            .Over(oblast, 4, {z.MSek, z.Sek, z.Min, z.Hod})
            .Over(oblast, 8, {z.Den, z.Mes, Byte(z.Rok), Byte(z.Rok >> 8)});
    return p;
}

// ---------------------------------------------------------------- thread

TKomThreadCitace::TKomThreadCitace(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                                   const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni),
                         std::make_unique<TPristupPlan<TModul>>(
                             [v](const TModul_Cfg&) { return PlanCteni(v); },
                             [v](const TModul_Cfg& c) { return PlanZapisu(v, c); },
                             TVolbyPlanu{.PauzaOblasti = true,
                                         .PravidloCteni = TPravidloChyby::Opakovat,
                                         .PravidloZapisu = TPravidloChyby::Opakovat})),
      v_(v), citace_(v.Pocet)
{
}

bool TKomThreadCitace::VlastniZapisy()
{
    // The shared counter requests go first; if they fail, none of the consumption or capture
    // requests are sent in this pass.
    if (!citace_.Zapisy(*this, Stav))
        return false;
    if (!v_.Odber)
        return true;
    if (Stav.fClrOdber) {
        // The flag is cleared before the command, so a click during the command raises it again
        // for the next pass.
        Stav.fClrOdber = false;
        // Each bit is one counter's clear request, set by a "Vynulovat" button. Bits from several
        // clicks build up and go out together in byte 2 of command 113.
        const Byte maska = Byte(Stav.Kopie().Aktual.Odber_Clr);
        if (!ObsluzOperaci(QStringLiteral("CLR Odber"), [&] {
                std::array<Byte, 5> d{0, 0, maska, 0, 0};
                if (!Prikaz(1, 113, d))
                    return false;
                // Consumptions the module names as cleared leave the mask; the others go again.
                Stav.Uprav([&](TModul& m) { m.Aktual.Odber_Clr = m.Aktual.Odber_Clr & ~Cardinal(d[2]) & 0xFF; });
                return true;
            }))
            return false;
    }
    if (Stav.ZapisOdber >= 0 && Stav.ZapisOdber < 8) {
        // `exchange` claims the index and stores 99, outside 0..7, in one step, so each request is
        // sent once. A request made meanwhile replaces 99 and goes out on a later pass. For
        // example, a form value of 3 is taken here and writes counter 3.
        const int i = Stav.ZapisOdber.exchange(99);
        if (i >= 0 && i < 8) {
            const TModul_Aktual a = Stav.Kopie().Aktual;
            const Cardinal d0 = a.OdberD_W[std::size_t(i)], d1 = a.Odber_W[std::size_t(i)];
            if (!ObsluzZapis(QStringLiteral("Odber"), [&] {
                    // Both values are split little-endian into bytes 1..4. The decimal part goes
                    // to 128+i and the whole part to 136+i, so counter 2 uses 130 and 138.
                    std::array<Byte, 5> d{0, Byte(d0), Byte(d0 >> 8), Byte(d0 >> 16), Byte(d0 >> 24)};
                    std::array<Byte, 5> e{0, Byte(d1), Byte(d1 >> 8), Byte(d1 >> 16), Byte(d1 >> 24)};
                    return Prikaz(1, Byte(128 + i), d) && Prikaz(1, Byte(136 + i), e);
                }))
                return false;
        }
    }
    if (Stav.fClrZachyt) {
        Stav.fClrZachyt = false;
        if (!ObsluzOperaci(QStringLiteral("CLR Zachyt"), [&] {
                // 255 in byte 1 clears the capture flags that `CteniAktual` reads back from the
                // same register 78.
                std::array<Byte, 5> d{0, 255, 0, 0, 0};
                return Prikaz(1, 78, d);
            }))
            return false;
    }
    return true;
}

bool TKomThreadCitace::VlastniOperace()
{
    // Clock setting requests are left to the shared clock helper.
    return THodinyVlakno<TStav>::Nastaveni(*this, Stav);
}

bool TKomThreadCitace::CteniInitAktual()
{
    // The initial read is done by the shared counter helper on the same state.
    return citace_.CteniInit(*this, Stav);
}

bool TKomThreadCitace::CteniOdberu()
{
    for (int i = 0; i < v_.Pocet; ++i) {
        const auto k = std::size_t(i);
        std::array<std::array<Cardinal, 4>, 5> b{};
        for (int j = 0; j < 5; ++j) {
            // Block number 128+8j+i: for counter 1 that gives 129, 137, 145, 153 and 161. Each
            // block holds four values, and j decides which live fields take them.
            if (!CtiBlok(*this, Byte(128 + 8 * j + i), b[std::size_t(j)]))
                return false;
            // The state is updated after every block, so values read before a failed block remain
            // in `Stav`.
            Stav.Uprav([&](TModul& m) {
                TModul_Aktual& a = m.Aktual;
                const auto& h = b[std::size_t(j)];
                switch (j) {
                case 0:
                    a.CNT_R[k] = h[0];
                    a.PreteceniCNT[k] = h[1];
                    a.DobaPulsu[k] = h[2];
                    break;
                case 1:
                    a.OdberD[k] = h[0];
                    a.Odber[k] = h[1];
                    a.PreteceniOdber[k] = h[2];
                    break;
                case 2:
                    a.VykonD[k] = h[0];
                    a.Vykon[k] = h[1];
                    break;
                case 3:
                    a.M15_CNT[k] = h[0];
                    a.M15_OdberD[k] = h[1];
                    a.M15_Odber[k] = h[2];
                    break;
                default:
                    a.M15_CNT_Z[k] = h[0];
                    a.M15_OdberD_Z[k] = h[1];
                    a.M15_Odber_Z[k] = h[2];
                    break;
                }
            });
        }
        std::array<Byte, 5> d{};
        // Registers 224+i and 216+i hold the captured total's whole and decimal parts, packed from
        // bytes 1..4.
        if (!CtiRegistr(Byte(224 + i), d))
            return false;
        Stav.Uprav([&](TModul& m) { m.Aktual.Odber_Z[k] = BajtyNaCardinal(d[1], d[2], d[3], d[4]); });
        if (!CtiRegistr(Byte(216 + i), d))
            return false;
        Stav.Uprav([&](TModul& m) { m.Aktual.OdberD_Z[k] = BajtyNaCardinal(d[1], d[2], d[3], d[4]); });
    }
    return true;
}

bool TKomThreadCitace::CteniAktual()
{
    std::array<Byte, 5> d{};
    // Consumption blocks are read first and already fill `CNT_R`, which is why the raw counter
    // blocks below are read only without consumption.
    if (v_.Odber && !CteniOdberu())
        return false;
    if (!CtiRegistr(64, d))
        return false;
    Stav.Uprav([&](TModul& m) { m.Aktual.DIN = d[1]; });
    if (v_.Odber) {
        if (!CtiRegistr(78, d))
            return false;
        Stav.Uprav([&](TModul& m) { m.Aktual.Zachyt = d[1]; });
    }
    if (!citace_.CtiRizeni(*this, Stav))
        return false;
    if (!v_.Odber) {
        // One block holds four counters: four counters need block 0, eight need blocks 0 and 1,
        // and block k fills counters 4k..4k+3.
        for (int k = 0; k < v_.Pocet / 4; ++k) {
            std::array<Cardinal, 4> h{};
            if (!CtiBlok(*this, Byte(k), h))
                return false;
            Stav.Uprav([&](TModul& m) {
                for (int j = 0; j < 4; ++j)
                    m.Aktual.CNT_R[std::size_t(4 * k + j)] = h[std::size_t(j)];
            });
        }
    }
    if (!CtiRegistr(79, d))
        return false;
    Stav.Uprav([&](TModul& m) {
        for (int i = 0; i < v_.Pocet; ++i) {
            // Byte 1 holds one counter overflow bit per counter and byte 2 the consumption
            // overflow bits, bit i for counter i.
            m.Aktual.CNT_OVFL[std::size_t(i)] = d[1] >> i & 1;
            if (v_.Odber)
                m.Aktual.Odber_OVFL[std::size_t(i)] = d[2] >> i & 1;
        }
    });
    if (!CtiStatusRegistr())
        return false;
    if (v_.Odber) {
        if (!CtiRegistr(245, d))
            return false;
        // Registers 245 and 246 hold the time and date of the last capture as four bytes each,
        // decoded by the form.
        Stav.Uprav([&](TModul& m) { m.Aktual.RTC_CasZachyt = {d[1], d[2], d[3], d[4]}; });
        if (!CtiRegistr(246, d))
            return false;
        Stav.Uprav([&](TModul& m) { m.Aktual.RTC_DatumZachyt = {d[1], d[2], d[3], d[4]}; });
    }
    // The clock is read last, through the shared clock helper.
    return THodinyVlakno<TStav>::Cteni(*this, Stav, TCteniHodin::SVypnutimAZapnutim);
}

// ---------------------------------------------------------------- form

TFormCitace::TFormCitace(QWidget* parent, const TVarianta& varianta)
    : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    // A refused preset keeps its message for the pause while the live cycle goes on.
    ChybaHodnotyBezBlokovani();
    const int n = v_.Pocet;
    Label1->setText(QStringLiteral("Modul čítačů"));
    // The item index equals the capture code 0..5, the same codes that `poleZachyceni` maps to
    // fields; the first text names the inputs that fit the counter count.
    polozkyZachyceni_ = {n == 8 ? QStringLiteral("externím pulsem (vstup CNT3 resp. CNT7)")
                                : QStringLiteral("externím pulsem (vstup CNT3)"),
                         QStringLiteral("časové, jednorázově k danému datu a času"),
                         QStringLiteral("časové, hodinově v danou minutu a sekundu"),
                         QStringLiteral("časové, denně v daném čase"),
                         QStringLiteral("časové, měsíčně v daném dni a čase"),
                         QStringLiteral("časové, ročně v daném měsíci, dni a čase")};

    // Overview: communication, inputs from row 5, counters from row 6 + n, capture last.
    const int radkuCitace = v_.Odber ? 6 : 4;
    // One header row is included. With n = 4 and consumption: 6 + 4 + 24 + 2 = 36 rows, capture
    // type on row 34 and its time on 35. Without: 6 + 4 + 16 − 1 = 25, because the last counter
    // uses three of its four rows.
    const int radku = 6 + n + radkuCitace * n - (v_.Odber ? 0 : 1) + (v_.Odber ? 2 : 0);
    NastavPocetRadku(StringGrid1, radku);
    QStringList radky{QStringLiteral("Adresa"), QStringLiteral("Rychlost"), QStringLiteral("Komunikační protokol"),
                      QString()};
    for (int i = 0; i < n; ++i)
        radky << QStringLiteral("Digitální vstup DIN%1").arg(i);
    radky << QString();
    for (int i = 0; i < n; ++i) {
        radky << QStringLiteral("Čítač CNT%1").arg(i);
        for (int r = 1; r < radkuCitace; ++r)
            radky << QString();
    }
    if (v_.Odber)
        radky << sekceZachyceni;
    // Labels are padded to the row count minus the header row, so every row has a caption cell.
    while (radky.size() < radku - 1)
        radky << QString();
    NastavPopisy(StringGrid1, {QStringLiteral("Parametr"), QStringLiteral("Hodnota")}, radky);

    // Configuration tab.
    auto* sloupec = new QVBoxLayout;
    auto* vstupy = new QGroupBox(sekceVstupu, TabSheet2);
    auto* gv = new QGridLayout(vstupy);
    gv->addWidget(new QLabel(QStringLiteral("Hodnota v registru"), vstupy), 0, 1);
    for (int i = 0; i < n; ++i) {
        gv->addWidget(new QLabel(QStringLiteral("Digitální vstup DIN%1").arg(i), vstupy), i + 1, 0);
        auto* c = new QComboBox(vstupy);
        // Inputs are named ComboBox4 onward and counter modes ComboBox12+4i+s; with n = 8 the
        // latter run to ComboBox43.
        c->setObjectName(QStringLiteral("ComboBox%1").arg(4 + i));
        c->addItems(polozkyVstupu);
        gv->addWidget(c, i + 1, 1);
        // `AktivniHodnoty[i]` belongs to input i, and its index is that input's bit in
        // `DIN_Negace`.
        AktivniHodnoty << c;
    }
    sloupec->addWidget(vstupy);
    auto* citace = new QGroupBox(sekceCitacu, TabSheet2);
    auto* gc = new QGridLayout(citace);
    const QStringList sloupce{QStringLiteral("Aktivní hrana"), QStringLiteral("Filtr"),
                              QStringLiteral("Hodnota čítače po zapnutí"), QStringLiteral("Povolení čítání po zapnutí")};
    for (int s = 0; s < 4; ++s)
        gc->addWidget(new QLabel(sloupce[s], citace), 0, s + 1);
    for (int i = 0; i < n; ++i) {
        gc->addWidget(new QLabel(QStringLiteral("Čítač CNT%1").arg(i), citace), i + 1, 0);
        std::array<QComboBox*, 4> r{};
        for (int s = 0; s < 4; ++s) {
            auto* c = new QComboBox(citace);
            c->setObjectName(QStringLiteral("ComboBox%1").arg(12 + 4 * i + s));
            c->addItems(polozkyRezimu[std::size_t(s)]);
            gc->addWidget(c, i + 1, s + 1);
            r[std::size_t(s)] = c;
        }
        // `Rezimy[i][s]` edits the field `poleRezimu[s]` of counter i.
        Rezimy << r;
    }
    sloupec->addWidget(citace);
    sloupec->addStretch(1);
    OblastKonfigurace->addLayout(sloupec);

    if (v_.Odber) {
        auto* sloupec2 = new QVBoxLayout;
        auto* odber = new QGroupBox(QStringLiteral("Výpočet okamžitého a celkového odběru"), TabSheet2);
        auto* go = new QGridLayout(odber);
        go->addWidget(new QLabel(QStringLiteral("Impulsní číslo"), odber), 0, 1);
        go->addWidget(new QLabel(QStringLiteral("Interval výpočtu okamžitého odběru [s]"), odber), 0, 2);
        for (int i = 0; i < n; ++i) {
            go->addWidget(new QLabel(QStringLiteral("Čítač CNT%1").arg(i), odber), i + 1, 0);
            auto* e = new QLineEdit(odber);
            e->setObjectName(QStringLiteral("Edit%1").arg(100 + i));
            go->addWidget(e, i + 1, 1);
            ImpulsniCisla << e;
            auto* f = new QLineEdit(odber);
            f->setObjectName(QStringLiteral("Edit%1").arg(200 + i));
            go->addWidget(f, i + 1, 2);
            Intervaly << f;
        }
        // Checked means the lock value 0. `VypisKonfigurace` and `NactiKonfiguraci` keep this
        // inverted relation, as they do for `CheckBox2` and the capture lock.
        CheckBox1 = new QCheckBox(QStringLiteral("impulsní čísla a intervaly výpočtu vždy odemčeny"), odber);
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
        go->addWidget(CheckBox1, n + 1, 0, 1, 3);
        sloupec2->addWidget(odber);

        auto* zachyceni = new QGroupBox(sekceZachyceni, TabSheet2);
        auto* gz = new QGridLayout(zachyceni);
        gz->addWidget(new QLabel(QStringLiteral("Zachycení"), zachyceni), 0, 0);
        ComboBox44 = new QComboBox(zachyceni);
        ComboBox44->setObjectName(QStringLiteral("ComboBox44"));
        ComboBox44->addItems(polozkyZachyceni_);
        gz->addWidget(ComboBox44, 0, 1, 1, 5);
        CheckBox2 = new QCheckBox(QStringLiteral("datum a čas jednorázového zachycení vždy odemčen"), zachyceni);
        CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
        gz->addWidget(CheckBox2, 1, 0, 1, 6);
        popisCasu_ = new QLabel(QStringLiteral("Datum a čas zachycení"), zachyceni);
        gz->addWidget(popisCasu_, 2, 0, 1, 6);
        // `CasoveEdity[k]` and `popisyCasu_[k]` follow the `casovaPole` order; their names run
        // Edit3..Edit8.
        for (int k = 0; k < 6; ++k) {
            popisyCasu_[std::size_t(k)] = new QLabel(QString::fromUtf8(casovaPole[std::size_t(k)].Popis), zachyceni);
            gz->addWidget(popisyCasu_[std::size_t(k)], 3, k);
            QLineEdit* e = VytvorPole(zachyceni, QStringLiteral("Edit%1").arg(3 + k), 5);
            gz->addWidget(e, 4, k);
            CasoveEdity[std::size_t(k)] = e;
        }
        sloupec2->addWidget(zachyceni);
        sloupec2->addStretch(1);
        OblastKonfigurace->addLayout(sloupec2);
        // The capture widgets exist only in the consumption variant; `ComboBox44Change` and
        // `TextZachyceni` test `ComboBox44` before using it.
        connect(ComboBox44, &QComboBox::currentIndexChanged, this, [this] { ComboBox44Change(); });
    }

    // Live values.
    QStringList din, cnt;
    for (int i = 0; i < n; ++i) {
        din << QStringLiteral("DIN%1").arg(i);
        cnt << QStringLiteral("CNT%1").arg(i);
    }
    auto* radek = new QHBoxLayout;
    auto* skupinaVstupu = new QGroupBox(sekceVstupu, TabSheet3);
    auto* vv = new QVBoxLayout(skupinaVstupu);
    // n input rows below a header row; the time-since-last-pulse column exists only with
    // consumption.
    StringGrid2 = VytvorMrizku(skupinaVstupu, QStringLiteral("StringGrid2"), n + 1, v_.Odber ? 3 : 2);
    QStringList sl{QString(), QStringLiteral("Stav vstupu")};
    if (v_.Odber)
        sl << QStringLiteral("Čas od posledního pulsu [min:sek]");
    NastavPopisy(StringGrid2, sl, din);
    // Columns as wide as their captions and texts; the grids take the width of their columns.
    SirkaSloupce(StringGrid2, 0, din);
    // Both long state texts are measured, so the column fits whichever one appears.
    SirkaSloupce(StringGrid2, 1, {sl[1], textVstupu(false, true), textVstupu(true, false)});
    if (v_.Odber)
        SirkaSloupce(StringGrid2, 2, {sl[2]});
    vv->addWidget(StringGrid2);
    radek->addWidget(skupinaVstupu, 0);
    PridejStatusRegistr(radek);
    OblastOkamzitych->addLayout(radek);

    QStringList start, nastavit, vynulovat;
    for (int i = 0; i < n; ++i) {
        start << QStringLiteral("Button%1").arg(100 + i);
        nastavit << QStringLiteral("Button%1").arg(200 + i);
        vynulovat << QStringLiteral("Button%1").arg(300 + i);
    }
    TCitaceWidgety cw = VytvorCitace(TabSheet3, n, QStringLiteral("StringGrid4"), QStringLiteral("StringGrid5"), start,
                                     nastavit, vynulovat);
    PridejSloupecCitacu(cw, QStringLiteral("OVFL"), 0);
    // The counter helper takes the shared state and the widgets built just above; `Okamzite`
    // writes the OVFL values into column 2 of its value grid.
    citace_ = std::make_unique<TCitaceForm<TStav>>(this, Stav, cw);
    OblastOkamzitych->addWidget(cw.Skupina);

    if (v_.Odber) {
        auto* odbery = new QGroupBox(QStringLiteral("Celkové odběry"), TabSheet3);
        auto* ro = new QHBoxLayout(odbery);
        StringGrid9 = VytvorMrizku(odbery, QStringLiteral("StringGrid9"), n + 1, 3);
        NastavPopisy(StringGrid9, {QString(), QStringLiteral("Celkový odběr [x]"), QStringLiteral("OVFL")}, cnt);
        StringGrid10 = VytvorMrizku(odbery, QStringLiteral("StringGrid10"), n + 1, 1);
        NastavBunku(StringGrid10, 0, 0, QStringLiteral("Hodnota nastavení"));
        for (int i = 1; i <= n; ++i) {
            NastavBunku(StringGrid9, 1, i, QStringLiteral("0"));
            NastavBunku(StringGrid9, 2, i, QStringLiteral("0"));
            NastavBunku(StringGrid10, 0, i, QStringLiteral("0"));
        }
        PovolEditaci(StringGrid10, 0);
        SirkaSloupce(StringGrid9, 0, din + QStringList{QStringLiteral("CNT%1").arg(n - 1)});
        SirkaSloupce(StringGrid9, 1, QStringList{QStringLiteral("Celkový odběr [x]")} + textyOdberu());
        SirkaSloupce(StringGrid9, 2, {QStringLiteral("OVFL")});
        SirkaSloupce(StringGrid10, 0, QStringList{QStringLiteral("Hodnota nastavení")} + textyOdberu());
        ro->addWidget(StringGrid9, 0, Qt::AlignTop);
        ro->addWidget(StringGrid10, 0, Qt::AlignTop);
        // The buttons beside the rows of the consumption grids.
        ro->addLayout(SloupecTlacitek(odbery, n, QStringLiteral("Nastavit"),
                                      [](int i) { return QStringLiteral("Button%1").arg(210 + i); }, NastavitOdber));
        ro->addLayout(SloupecTlacitek(odbery, n, QStringLiteral("Vynulovat"),
                                      [](int i) { return QStringLiteral("Button%1").arg(310 + i); }, VynulovatOdber));
        for (int i = 0; i < n; ++i) {
            // "Nastavit" checks row i of the setting grid before anything is sent; "Vynulovat"
            // only sets bit i and the flag for the thread.
            connect(NastavitOdber[i], &QPushButton::clicked, this, [this, i] { NastavitOdberClick(i); });
            connect(VynulovatOdber[i], &QPushButton::clicked, this, [this, i] {
                Stav->Uprav([&](TModul& m) { m.Aktual.Odber_Clr |= 1u << i; });
                Stav->fClrOdber = true;
            });
        }
        ro->addStretch(1);
        OblastOkamzitych->addWidget(odbery);

        auto* okamzite = new QGroupBox(QStringLiteral("Okamžité a 1/4hod. odběry"), TabSheet3);
        auto* rk = new QHBoxLayout(okamzite);
        StringGrid11 = VytvorMrizku(okamzite, QStringLiteral("StringGrid11"), n + 1, 3);
        NastavPopisy(StringGrid11,
                     {QString(), QStringLiteral("Okamžitý odběr [x/hod]"), QStringLiteral("1/4hod. odběr [x]")}, cnt);
        SirkaSloupce(StringGrid11, 0, cnt);
        SirkaSloupce(StringGrid11, 1, QStringList{QStringLiteral("Okamžitý odběr [x/hod]")} + textyOdberu());
        SirkaSloupce(StringGrid11, 2, QStringList{QStringLiteral("1/4hod. odběr [x]")} + textyOdberu());
        rk->addWidget(StringGrid11, 0, Qt::AlignTop);
        rk->addStretch(1);
        OblastOkamzitych->addWidget(okamzite);

        auto* zachycene = new QGroupBox(QStringLiteral("Zachycené odběry"), TabSheet3);
        auto* rz = new QHBoxLayout(zachycene);
        auto* lz = new QVBoxLayout;
        StringGrid12 = VytvorMrizku(zachycene, QStringLiteral("StringGrid12"), n + 1, 4);
        NastavPopisy(StringGrid12,
                     {QString(), QStringLiteral("Celkový odběr [x]"), QStringLiteral("1/4hod. odběr [x]"),
                      QStringLiteral("Záchyt")},
                     cnt);
        SirkaSloupce(StringGrid12, 0, cnt);
        SirkaSloupce(StringGrid12, 1, QStringList{QStringLiteral("Celkový odběr [x]")} + textyOdberu());
        SirkaSloupce(StringGrid12, 2, QStringList{QStringLiteral("1/4hod. odběr [x]")} + textyOdberu());
        SirkaSloupce(StringGrid12, 3, {QStringLiteral("Záchyt")});
        // Live cells start at "0" until the first read arrives.
        for (QTableWidget* g : {StringGrid11, StringGrid12})
            for (int i = 1; i <= n; ++i)
                for (int s = 1; s < g->columnCount(); ++s)
                    NastavBunku(g, s, i, QStringLiteral("0"));
        lz->addWidget(StringGrid12);
        Button320 = new QPushButton(QStringLiteral("Smazat Záchyt"), zachycene);
        Button320->setObjectName(QStringLiteral("Button320"));
        lz->addWidget(Button320, 0, Qt::AlignLeft);
        rz->addLayout(lz);
        StringGrid13 = VytvorMrizku(zachycene, QStringLiteral("StringGrid13"), 3, 1);
        NastavBunku(StringGrid13, 0, 0, QStringLiteral("Datum a čas záchytu"));
        SirkaSloupce(StringGrid13, 0,
                     {QStringLiteral("Datum a čas záchytu"), DatumNaText(28, 12, 2099), CasNaText(23, 59, 59)});
        rz->addWidget(StringGrid13, 0, Qt::AlignTop);
        rz->addStretch(1);
        OblastOkamzitych->addWidget(zachycene);
        // The click only raises the flag; the thread sends the clear command on its next write
        // pass.
        connect(Button320, &QPushButton::clicked, this, [this] { Stav->fClrZachyt = true; });
    }

    hodiny_ = std::make_unique<THodinyForm<TStav>>(
        this, Stav,
        VytvorHodiny(TabSheet3, {QStringLiteral("StringGrid6"), QStringLiteral("StringGrid7"), QStringLiteral("StringGrid8")},
                     QStringLiteral("Button13")));
    OblastOkamzitych->addWidget(hodiny_->Widgety().Skupina);
    OblastOkamzitych->addStretch(1);

    // Captions wrap where the configuration tab is too narrow for them on one line.
    ZalamujPopisky(TabSheet2);
    VytvorFormu();
}

bool TFormCitace::MaHodiny() const
{
    // The clock is present unless the live module type is listed in `BezHodin`.
    return !v_.BezHodin.contains(Stav->Kopie().Aktual.Typ);
}

void TFormCitace::PoZobrazeni()
{
    const QString typ = Stav->Kopie().Aktual.Typ;
    const bool hodiny = MaHodiny();
    QStringList popis;
    if (v_.Ttl.contains(typ))
        popis << QStringLiteral("- 4 čítače (signály TTL)");
    else
        popis << (v_.Pocet == 8 ? QStringLiteral("- 8 čítačů s izolací (signály 24V)")
                                : QStringLiteral("- 4 čítače s izolací (signály 24V)"));
    if (v_.Odber)
        popis << QStringLiteral("- výpočet celkového a okamžitého odběru");
    if (hodiny)
        popis << QStringLiteral("- hodinový obvod RTC");
    Label2->setText(popis.join(QLatin1Char('\n')));
    // A module without a clock hides the clock group. With consumption it also limits capture to
    // the external pulse and shuts off the date and time controls.
    if (!hodiny) {
        hodiny_->Widgety().Skupina->hide();
        hodiny_->Widgety().Skupina->setEnabled(false);
        if (v_.Odber) {
            StringGrid13->hide();
            // Signals are blocked so that removing items does not run `ComboBox44Change` partway
            // through.
            const QSignalBlocker b(ComboBox44);
            const int index = ComboBox44->currentIndex();
            while (ComboBox44->count() > 1)
                ComboBox44->removeItem(ComboBox44->count() - 1);
            // A time-based choice does not survive the trim: index 0 stays, and anything else
            // becomes -1, with no item chosen.
            ComboBox44->setCurrentIndex(index == 0 ? 0 : -1);
            CheckBox2->hide();
            CheckBox2->setEnabled(false);
            for (QLineEdit* e : CasoveEdity)
                e->setEnabled(false);
        }
    }
    const QString verze = Stav->Kopie().Aktual.Verze;
    // Only these three firmware versions restrict the protocol choice.
    if (verze == QLatin1String("1.02") || verze == QLatin1String("1.03") || verze == QLatin1String("1.04"))
        NastavProtokol(TPopisPanelu::ProtokolJenLinqo);
    // The configuration tab again, now that the lists have their items for this model.
    VypisZalozkaKonfiguraceModulu();
}

QString TFormCitace::TextZachyceni(Byte kod) const
{
    if (!ComboBox44 || kod >= ComboBox44->count())
        return QStringLiteral("???");
    return ComboBox44->itemText(kod);
}

void TFormCitace::Prehled(const TModul& m)
{
    const TModul_Cfg& c = m.Cfg;
    const int n = v_.Pocet;
    VypisKomunikaciPrehledu(StringGrid1, c);
    for (int i = 0; i < n; ++i)
        NastavBunku(StringGrid1, 1, 5 + i, polozkyVstupu[c.DIN_Negace >> i & 1]);
    const int krok = v_.Odber ? 6 : 4;
    const QString zamek = c.UzamceniCNT ? QStringLiteral(" (uzamčeno)") : QStringLiteral(" (odemčeno)");
    for (int i = 0; i < n; ++i) {
        const TModul_CfgCNT& k = c.CNT[std::size_t(i)];
        // For n = 4 with consumption, counter 1 starts at row 6 + 4 + 6 = 16; its impulse number
        // and interval follow at rows 19 and 20.
        const int r = 6 + n + krok * i;
        NastavBunku(StringGrid1, 1, r,
                    QStringLiteral("aktivní hrana:  ") + HranaNaText(k.AktivniHrana) + QStringLiteral(",  filtr: ") +
                        FiltrNaText(k.Filtr));
        NastavBunku(StringGrid1, 1, r + 1, QStringLiteral("hodnota čítače po zapnutí:  ") + CitacPoZapnutiNaText(k.CitacPoZapnuti));
        NastavBunku(StringGrid1, 1, r + 2,
                    QStringLiteral("povolení čítání po zapnutí:  ") + CitaniPoZapnutiNaText(k.CitaniPoZapnuti));
        if (v_.Odber) {
            NastavBunku(StringGrid1, 1, r + 3,
                        QStringLiteral("impulsní číslo: ") + DesetinneNaText(k.ImpulsniCisloJ, k.ImpulsniCisloD) + zamek);
            NastavBunku(StringGrid1, 1, r + 4,
                        QStringLiteral("interval výpočtu okamžitého odběru: ") + QString::number(k.IntervalVypoctu) +
                            QStringLiteral(" s") + zamek);
        }
    }
    if (!v_.Odber)
        return;
    const int r = 6 + n + krok * n;
    const TModul_CfgCasZachyt& z = c.CasZachyt;
    NastavBunku(StringGrid1, 1, r, TextZachyceni(z.Ctrl));
    const QString datum = DatumNaText(z.Den, z.Mes, z.Rok);
    const QString cas = CasNaText(z.Hod, z.Min, z.Sek);
    // The time text matches the type: none for 0, full date and time with lock for 1, time only
    // for hourly and daily, and date and time for monthly and yearly.
    switch (z.Ctrl) {
    case 0:
        NastavBunku(StringGrid1, 1, r + 1, QString());
        break;
    case 1:
        NastavBunku(StringGrid1, 1, r + 1,
                    datum + QStringLiteral("  ") + cas + QLatin1Char(' ') +
                        (z.Uzamceni ? QStringLiteral("(uzamčeno)") : QStringLiteral("(odemčeno)")));
        break;
    case 2:
    case 3:
        NastavBunku(StringGrid1, 1, r + 1, cas);
        break;
    case 4:
    case 5:
        NastavBunku(StringGrid1, 1, r + 1, datum + QStringLiteral("  ") + cas);
        break;
    default:
        break;
    }
}

void TFormCitace::VypisKonfigurace(const TModul_Cfg& c)
{
    for (int i = 0; i < v_.Pocet; ++i) {
        // The input combo shows the bit, and each mode combo its stored code.
        AktivniHodnoty[i]->setCurrentIndex(c.DIN_Negace >> i & 1);
        for (int s = 0; s < 4; ++s)
            ZobrazKod(Rezimy[i][std::size_t(s)], c.CNT[std::size_t(i)].*poleRezimu[s]);
    }
    if (!v_.Odber)
        return;
    for (int i = 0; i < v_.Pocet; ++i) {
        const TModul_CfgCNT& k = c.CNT[std::size_t(i)];
        ImpulsniCisla[i]->setText(DesetinneNaText(k.ImpulsniCisloJ, k.ImpulsniCisloD));
        Intervaly[i]->setText(QString::number(k.IntervalVypoctu));
    }
    CheckBox1->setChecked(c.UzamceniCNT == 0);
    {
        // Blocking keeps `ComboBox44Change` from running before the time edits hold the new
        // values; it is called once at the end instead.
        const QSignalBlocker b(ComboBox44);
        ZobrazKod(ComboBox44, c.CasZachyt.Ctrl);
    }
    CheckBox2->setChecked(c.CasZachyt.Uzamceni == 0);
    // All six edits are filled, including those the chosen type leaves unused and disabled.
    const std::array<int, 6> h = casZCfg(c.CasZachyt);
    for (int k = 0; k < 6; ++k)
        CasoveEdity[std::size_t(k)]->setText(QString::number(h[std::size_t(k)]));
    ComboBox44Change();
}

void TFormCitace::ComboBox44Change()
{
    if (!ComboBox44)
        return;
    const int k = ComboBox44->currentIndex();
    // Fields the capture type does not use are disabled; with no item chosen, all of them.
    const int pouzite = poleZachyceni(k);
    const bool hodiny = MaHodiny();
    popisCasu_->setEnabled(pouzite != 0 && hodiny);
    for (int f = 0; f < 6; ++f) {
        const bool ano = (pouzite >> f & 1) && hodiny;
        popisyCasu_[std::size_t(f)]->setEnabled(ano);
        CasoveEdity[std::size_t(f)]->setEnabled(ano);
    }
    // The one-time lock applies only to type 1, and only when the module has a clock.
    CheckBox2->setEnabled(k == 1 && hodiny);
}

bool TFormCitace::NactiKonfiguraci(TModul_Cfg& c)
{
    // Inputs past `v_.Pocet` always end up 0 in the mask.
    Byte negace = 0;
    for (int i = 0; i < v_.Pocet; ++i)
        if (AktivniHodnoty[i]->currentIndex() == 1)
            negace |= Byte(1u << i);
    c.DIN_Negace = negace;
    for (int i = 0; i < v_.Pocet; ++i)
        for (int s = 0; s < 4; ++s) {
            // The current code is passed to `CtiKod` as its start value before being stored back.
            Byte kod = Byte(c.CNT[std::size_t(i)].*poleRezimu[s]);
            CtiKod(Rezimy[i][std::size_t(s)], kod);
            c.CNT[std::size_t(i)].*poleRezimu[s] = kod;
        }
    if (!v_.Odber)
        return true;
    // Validation stops at the first bad field, and fields handled before it are already stored in
    // `c`.
    for (int i = 0; i < v_.Pocet; ++i)
        if (!TextNaImpulsniCislo(ImpulsniCisla[i]->text(), c.CNT[std::size_t(i)].ImpulsniCisloJ,
                                 c.CNT[std::size_t(i)].ImpulsniCisloD))
            return ChybaParametru(QStringLiteral("Impulsní číslo"), QStringLiteral("0-9999.999999999"));
    for (int i = 0; i < v_.Pocet; ++i)
        if (!TextNaCardinal(Intervaly[i]->text(), 1, 600, c.CNT[std::size_t(i)].IntervalVypoctu))
            return ChybaParametru(QStringLiteral("Interval výpočtu"), QStringLiteral("0-600"));
    c.UzamceniCNT = CheckBox1->isChecked() ? 0 : 1;
    // Milliseconds are always written as 0.
    c.CasZachyt.MSek = 0;
    CtiKod(ComboBox44, c.CasZachyt.Ctrl);
    // Only the fields the capture type uses are taken; the others keep their values.
    const int pouzite = poleZachyceni(c.CasZachyt.Ctrl);
    std::array<int, 6> h = casZCfg(c.CasZachyt);
    for (int k = 0; k < 6; ++k) {
        if (!(pouzite >> k & 1))
            continue;
        const TCasovePole& p = casovaPole[std::size_t(k)];
        std::int32_t v = 0;
        // A bad edit is enabled and focused so the user can correct it even if it was disabled.
        if (!TextNaInteger(CasoveEdity[std::size_t(k)]->text(), p.Min, p.Max, v)) {
            QLineEdit* e = CasoveEdity[std::size_t(k)];
            e->setEnabled(true);
            e->setFocus();
            return ChybaParametru(QString::fromUtf8(p.Popis), QStringLiteral("%1-%2").arg(p.Min).arg(p.Max));
        }
        castCasu(h, k) = v;
    }
    // Fields the type leaves unused go back with the values they already had in `c`.
    casDoCfg(h, c.CasZachyt);
    c.CasZachyt.Uzamceni = CheckBox2->isChecked() ? 0 : 1;
    return true;
}

void TFormCitace::NastavitOdberClick(int i)
{
    Cardinal cela = 0, desetinna = 0;
    // Row i+1 of the setting grid belongs to counter i, and its whole part may reach 999999999.
    if (!TextNaDesetinne(TextBunky(StringGrid10, 0, i + 1), cela, desetinna) || cela > 999999999) {
        ChybaHodnoty(QStringLiteral("Chyba Hodnoty nastavení odběru"));
        return;
    }
    Stav->Uprav([&](TModul& m) {
        m.Aktual.Odber_W[std::size_t(i)] = cela;
        m.Aktual.OdberD_W[std::size_t(i)] = desetinna;
    });
    // The index is set after the values, so the thread, which copies the state only after claiming
    // the index, sends the values stored here.
    Stav->ZapisOdber = i;
}

void TFormCitace::Okamzite(const TModul& m)
{
    const TModul_Aktual& a = m.Aktual;
    const int n = v_.Pocet;
    for (int i = 0; i < n; ++i) {
        const bool s = a.DIN >> i & 1;
        const bool neg = m.Cfg.DIN_Negace >> i & 1;
        NastavBunku(StringGrid2, 1, i + 1, textVstupu(s, neg));
        if (v_.Odber)
            NastavBunku(StringGrid2, 2, i + 1, DobaPulsuNaText(a.DobaPulsu[std::size_t(i)]));
        // Counter overflow shows as "1" or "0" in column 2 of the shared counter value grid.
        NastavBunku(citace_->Widgety().Hodnoty, 2, i + 1, a.CNT_OVFL[std::size_t(i)] ? QStringLiteral("1") : QStringLiteral("0"));
    }
    citace_->Vypis(m);
    if (v_.Odber) {
        for (int i = 0; i < n; ++i) {
            const auto k = std::size_t(i);
            NastavBunku(StringGrid9, 1, i + 1, DesetinneNaText(a.Odber[k], a.OdberD[k]));
            NastavBunku(StringGrid9, 2, i + 1, a.Odber_OVFL[k] ? QStringLiteral("1") : QStringLiteral("0"));
            NastavBunku(StringGrid11, 1, i + 1,
                        RealNaTextPevne(double(a.Vykon[k]) + double(a.VykonD[k]) / 1000000000.0, 4));
            NastavBunku(StringGrid11, 2, i + 1, DesetinneNaText(a.M15_Odber[k], a.M15_OdberD[k]));
            NastavBunku(StringGrid12, 1, i + 1, DesetinneNaText(a.Odber_Z[k], a.OdberD_Z[k]));
            NastavBunku(StringGrid12, 2, i + 1, DesetinneNaText(a.M15_Odber_Z[k], a.M15_OdberD_Z[k]));
            NastavBunku(StringGrid12, 3, i + 1, a.Zachyt >> i & 1 ? QStringLiteral("1") : QStringLiteral("0"));
        }
        // Capture time and date are decoded from the four bytes each of registers 245 and 246.
        NastavBunku(StringGrid13, 0, 1, DatumZBajtu(a.RTC_DatumZachyt));
        NastavBunku(StringGrid13, 0, 2, CasZBajtu(a.RTC_CasZachyt));
    }
    // Clock values are refreshed through the clock helper on every live update.
    hodiny_->Vypis(m);
}

void TFormCitace::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    // The input values are saved as 0/1 per input; `NactiVlastniCfg` reads the same sections and
    // keys back.
    z.Sekce(sekceVstupu);
    for (int i = 0; i < v_.Pocet; ++i)
        z.Klic(KlicAktivaceVstupu(i), c.DIN_Negace >> i & 1);
    z.Sekce(sekceCitacu);
    for (int i = 0; i < v_.Pocet; ++i)
        for (int s = 0; s < 4; ++s)
            z.Klic(QStringLiteral("CNT%1 - ").arg(i) + klicRezimu[std::size_t(s)], c.CNT[std::size_t(i)].*poleRezimu[s]);
    if (!v_.Odber)
        return;
    z.Sekce(sekceOdberu);
    for (int i = 0; i < v_.Pocet; ++i) {
        const TModul_CfgCNT& k = c.CNT[std::size_t(i)];
        z.Klic(QStringLiteral("CNT%1 - impulsní číslo J").arg(i), k.ImpulsniCisloJ);
        z.Klic(QStringLiteral("CNT%1 - impulsní číslo D").arg(i), k.ImpulsniCisloD);
        z.Klic(QStringLiteral("CNT%1 - interval výpočtu").arg(i), k.IntervalVypoctu);
    }
    z.Klic(QStringLiteral("Uzamčení výpočtu"), c.UzamceniCNT);
    z.Sekce(sekceZachyceni);
    const TModul_CfgCasZachyt& t = c.CasZachyt;
    z.Klic(QStringLiteral("Typ zachycení"), t.Ctrl);
    // Time keys are written seconds first, the order in which `NactiVlastniCfg` reads them back.
    z.Klic(QStringLiteral("Sekunda"), t.Sek);
    z.Klic(QStringLiteral("Minuta"), t.Min);
    z.Klic(QStringLiteral("Hodina"), t.Hod);
    z.Klic(QStringLiteral("Den"), t.Den);
    z.Klic(QStringLiteral("Měsíc"), t.Mes);
    z.Klic(QStringLiteral("Rok"), t.Rok);
    z.Klic(QStringLiteral("Uzamčení zachycení"), t.Uzamceni);
}

void TFormCitace::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    TCfgKlice k = KliceCfg(ini);
    // Inputs the form does not have end up 0, as does every input whose key is missing.
    Byte negace = Byte(c.DIN_Negace & ((1u << v_.Pocet) - 1));
    k.Maska(sekceVstupu, KlicAktivaceVstupu, v_.Pocet, negace);
    c.DIN_Negace = negace;
    // The highest accepted code per mode field, one less than the size of its item list.
    const std::array<int, 4> maxRezimu{1, 1, 1, 2};
    for (int i = 0; i < v_.Pocet; ++i)
        for (int s = 0; s < 4; ++s)
            k.KodSeznamu(sekceCitacu, QStringLiteral("CNT%1 - ").arg(i) + klicRezimu[std::size_t(s)],
                         maxRezimu[std::size_t(s)], c.CNT[std::size_t(i)].*poleRezimu[s]);
    if (!v_.Odber)
        return;
    for (int i = 0; i < v_.Pocet; ++i) {
        TModul_CfgCNT& n = c.CNT[std::size_t(i)];
        k.Cele(sekceOdberu, QStringLiteral("CNT%1 - impulsní číslo J").arg(i), 0, 9999, n.ImpulsniCisloJ);
        k.Cele(sekceOdberu, QStringLiteral("CNT%1 - impulsní číslo D").arg(i), 0, 999999999, n.ImpulsniCisloD);
        k.Cele(sekceOdberu, QStringLiteral("CNT%1 - interval výpočtu").arg(i), 1, 600, n.IntervalVypoctu);
    }
    // The lock is accepted only as 0 or 1, with any other value refused.
    k.Cele(sekceOdberu, QStringLiteral("Uzamčení výpočtu"), 0, 1, c.UzamceniCNT);
    TModul_CfgCasZachyt& t = c.CasZachyt;
    k.KodSeznamu(sekceZachyceni, QStringLiteral("Typ zachycení"), 5, t.Ctrl);
    // As on the tab: the fields the capture type uses are checked against their ranges, the
    // others keep whatever the module reported.
    const int pouzite = poleZachyceni(t.Ctrl);
    std::array<int, 6> h = casZCfg(t);
    // Fields the type uses must fit their real ranges. Unused ones need only fit the stored type,
    // 0..255, or 0..65535 for the year.
    for (int f : {2, 1, 0, 3, 4, 5}) {
        const TCasovePole& p = casovaPole[std::size_t(f)];
        const QString rozsah = QStringLiteral("%1-%2").arg(p.Min).arg(p.Max);
        if (pouzite >> f & 1)
            k.Cele(sekceZachyceni, QString::fromUtf8(p.Klic), p.Min, p.Max, castCasu(h, f), rozsah);
        else
            k.Cele(sekceZachyceni, QString::fromUtf8(p.Klic), 0, f == 5 ? 65535 : 255, castCasu(h, f), rozsah);
    }
    casDoCfg(h, t);
    k.Cele(sekceZachyceni, QStringLiteral("Uzamčení zachycení"), 0, 1, t.Uzamceni);
    // Milliseconds are zeroed as in `NactiKonfiguraci`.
    t.MSek = 0;
}

TKomThreadZaklad* TFormCitace::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    // The thread receives the form's shared state, so requests set here and values read there meet
    // in the same `Stav`.
    return new TKomThreadCitace(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace citacertc
