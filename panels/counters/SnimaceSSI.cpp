/*
 * Implements the SSI sensor panels shared by the module variants. A parameter table maps
 * configuration fields to module memory for reading and writing. A communication thread polls live
 * values and sends flag clears, output commands and clock settings. A form builds the
 * configuration and live tabs from the variant's input count and comparator flag, validates
 * entries, shows the overview, and saves or loads the .cfg sections. The form and the thread share
 * TStav: the form sets fMazaniPriznakuSSI when its clear button is pressed, and the thread
 * consumes that request.
 */
#include "SnimaceSSI.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <climits>

#include "CfgKlice.h"
#include "DobaPlatnosti.h"
#include "Mrizka.h"
#include "SeznamKodu.h"
#include "TextyCisel.h"
#include "VystupyForm.h"
#include "PrehledPanelu.h"
#include "KliceVstupuVystupu.h"
#include "PrvkyFormulare.h"

namespace ssi {

namespace {
using C = TModul_Cfg;

const QString sekceVstupu = QStringLiteral("SSI vstupy");
const QString sekcePrepoctu = QStringLiteral("Uživatelský přepočet");
const QString sekceKomparatoru = QStringLiteral("Komparátor");
const QString sekceVystupu = QStringLiteral("Digitální výstupy");

// The comparator's upper band (limit - hysteresis / 2) lies above its lower band
// (limit + hysteresis / 2); the module cannot compare with overlapping bands.
bool MezeKomparatoruOddelene(const TModul_Cfg& c)
{
    // Example: upper limit 100 with hysteresis 10 gives 95, and lower limit 80 with hysteresis 20
    // gives 90, so 95 > 90 passes. A lower limit of 86 gives 96 and fails, and so would an exact
    // tie.
    return c.KOMP_MezH - c.KOMP_HysterezeH / 2 > c.KOMP_MezD + c.KOMP_HysterezeD / 2;
}

// Shared by the tab check and the .cfg load, so both report the same text.
QString TextPrekryvaniMezi()
{
    return QStringLiteral("překrývání komparačních mezí");
}

// The settings of input i as member pointers.
struct TPoleVstupu {
    Byte C::*PocetBitu;
    Byte C::*TypPrepoctu;
    Byte C::*PosunBitu;
    Byte C::*SmerPosunu;
    double C::*K;
    double C::*Q;
};
// i must be 0 or 1. Index 0 maps to the SSI0 and USER0 fields, index 1 to SSI1 and USER1, letting
// one loop over i serve both inputs.
const TPoleVstupu& PoleVstupu(int i)
{
    static const TPoleVstupu p[2] = {
        {&C::SSI0_PocetBitu, &C::SSI0_TypPrepoctu, &C::SSI0_PosunBitu, &C::SSI0_SmerPosunu, &C::USER0_Prepocet_K,
         &C::USER0_Prepocet_Q},
        {&C::SSI1_PocetBitu, &C::SSI1_TypPrepoctu, &C::SSI1_PosunBitu, &C::SSI1_SmerPosunu, &C::USER1_Prepocet_K,
         &C::USER1_Prepocet_Q}};
    return p[i];
}

// A Double kept by the module as an IEEE single in four parameters from `prvni`.
TVicebajtovaHodnota<C> Single(Word prvni, double C::*pole)
{
    // Occupies four consecutive addresses, for example 144 to 147. The caller chooses the
    // direction of the byte walk with Vzestupne or Sestupne.
    return {{prvni, Word(prvni + 1), Word(prvni + 2), Word(prvni + 3)},
            [pole](const C& c) { return RealNaSingle(c.*pole); },
            [pole](C& c, const std::array<Byte, 4>& b) { c.*pole = SingleNaReal(b); }};
}

// The frame settings of input i: bits, coding and the shift packed as direction * 128 + shift.
std::vector<TPolozkaParametru<C>> Ramec(int i)
{
    const TPoleVstupu& p = PoleVstupu(i);
    // Input i's frame block starts at 128 + 4i: bits at 128, coding at 129 and the shift byte at
    // 130 for input 0, then 132 to 134 for input 1.
    const Word z = Word(128 + 4 * i);
    return {polozka::Bajt<C>(z, p.PocetBitu), polozka::Bajt<C>(Word(z + 1), p.TypPrepoctu),
            {Word(z + 2), [p](const C& c) { return Byte((c.*p.SmerPosunu) * 128 + (c.*p.PosunBitu)); },
             [p](C& c, Byte v) {
                 // Decoding reverses the packing: bit 7 is the direction and bits 0 to 6 the
                 // shift. A byte of 133 gives shift 5 with direction 1, shown as "doprava".
                 c.*p.PosunBitu = Byte(v & 0x7F);
                 c.*p.SmerPosunu = Byte(v >> 7);
             }}};
}

std::vector<TPolozkaParametru<C>> Vystupy()
{
    // The mode bytes of DOUT0 and DOUT1 are at 64 and 65. The initial state, the activation bits
    // and the validity are at 32, 34 and 52.
    return {polozka::Bajt<C>(64, &C::DOUT_Rezim0), polozka::Bajt<C>(65, &C::DOUT_Rezim1),
            polozka::Bajt<C>(32, &C::DOUT_Init), polozka::Bajt<C>(34, &C::DOUT_Negace),
            polozka::Bajt<C>(52, &C::DOUT_Platnost)};
}

TTabulkaParametru<C> Parametry(const TVarianta& v, bool cteni)
{
    // The table begins with the common header parameters, and the entries below are appended in
    // the order they are added here.
    TTabulkaParametru<C> t = ParametrySHlavou<C>(true, {});
    const auto pridej = [&t](const std::vector<TPolozkaParametru<C>>& p) { t.insert(t.end(), p.begin(), p.end()); };
    // Adds the read or the write half of a single-precision value, walking its four addresses in
    // ascending order both ways.
    const auto single = [&](Word prvni, double C::*pole) {
        const TVicebajtovaHodnota<C> h = Single(prvni, pole);
        pridej(cteni ? h.Cteni(h.Vzestupne()) : h.Zapis(h.Vzestupne()));
    };
    for (int i = 0; i < v.Vstupu; ++i)
        pridej(Ramec(i));
    if (v.Komparator) {
        // The timeout: read high byte first, written low byte first.
        const TVicebajtovaHodnota<C> timeout = polozka::WordPole<C>(131, 132, &C::SSI0_TimeoutMax);
        pridej(cteni ? timeout.Cteni(timeout.Sestupne()) : timeout.Zapis(timeout.Vzestupne()));
    }
    for (int i = 0; i < v.Vstupu; ++i) {
        // The conversion constants of input i sit at K = 144 + 8i and Q = 148 + 8i, so 152 and 156
        // for input 1.
        single(Word(144 + 8 * i), PoleVstupu(i).K);
        single(Word(148 + 8 * i), PoleVstupu(i).Q);
    }
    if (v.Komparator) {
        // The singles are lower limit at 160, lower hysteresis at 164, upper limit at 168 and
        // upper hysteresis at 172. Reading visits limit D, limit H, hysteresis D, hysteresis H;
        // writing puts each upper value before its lower one.
        if (cteni) {
            single(160, &C::KOMP_MezD);
            single(168, &C::KOMP_MezH);
            single(164, &C::KOMP_HysterezeD);
            single(172, &C::KOMP_HysterezeH);
        } else {
            single(168, &C::KOMP_MezH);
            single(160, &C::KOMP_MezD);
            single(172, &C::KOMP_HysterezeH);
            single(164, &C::KOMP_HysterezeD);
        }
        // Output parameters go last, and only with a comparator.
        pridej(Vystupy());
    }
    return t;
}

// Combo texts for the DOUT modes, indexed by mode code 0 to 3. For codes 2 and 3 they lack the
// word SSI that RezimDOUTNaText uses.
const QStringList& RezimyListu()
{
    static const QStringList t{QStringLiteral("digitální výstup"),
                               QStringLiteral("timeout SSI (při vypršení timeoutu = hodnota 1)"),
                               QStringLiteral("komparátor SSI uvnitř mezí  &  bez timeoutu (= hodnota 1)"),
                               QStringLiteral("komparátor SSI vně mezí  &  bez timeoutu (= hodnota 1)")};
    return t;
}

// Code 0 shows as binary and any other value as Gray; the form stores 1 for Gray.
QString Kodovani(Byte typ)
{
    return typ == 0 ? QStringLiteral("binary code") : QStringLiteral("Gray code");
}

QString Smer(Byte smer)
{
    return smer == 0 ? QStringLiteral("doleva") : QStringLiteral("doprava");
}

// Writes Q before K, the order of the conversion formula printed on the tab.
QString Predpis(double q, double k)
{
    return QStringLiteral("Q = ") + RealNaTextPevne(DesetinneSingle(q), 6, 12) + QStringLiteral(",  K = ") +
           RealNaTextPevne(DesetinneSingle(k), 6, 12);
}
} // namespace

// Texts used in .cfg files. Saving writes them for codes 0 to 3 and loading matches against the
// same four, so they must stay as they are for saved files to load.
QString RezimDOUTNaText(int kod)
{
    switch (kod) {
    case 0: return QStringLiteral("digitální výstup");
    case 1: return QStringLiteral("timeout SSI (při vypršení timeoutu = hodnota 1)");
    case 2: return QStringLiteral("komparátor SSI uvnitř mezí  &  bez timeoutu SSI (= hodnota 1)");
    case 3: return QStringLiteral("komparátor SSI vně mezí  &  bez timeoutu SSI (= hodnota 1)");
    default: return QStringLiteral("neznámý režim");
    }
}

QStringList TextyRezimuDOUT()
{
    // Exposes the combo texts, not the .cfg texts of RezimDOUTNaText.
    return RezimyListu();
}

TTabulkaParametru<TModul_Cfg> ParametryCteni(const TVarianta& v)
{
    return Parametry(v, true);
}

TTabulkaParametru<TModul_Cfg> ParametryZapisu(const TVarianta& v)
{
    return Parametry(v, false);
}

// ---------------------------------------------------------------- thread

TKomThreadSSI::TKomThreadSSI(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                             const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni),
                         std::make_unique<TPristupParametry<TModul>>(ParametryCteni(v), ParametryZapisu(v))),
      v_(v)
{
}

// Variants without a comparator have no flags or outputs to write. Otherwise a pending flag clear
// goes first, then the output steps, and any failing step returns false.
bool TKomThreadSSI::VlastniZapisy()
{
    if (!v_.Komparator)
        return true;
    if (Stav.fMazaniPriznakuSSI) {
        // The request is cleared before the command is sent. A failed clear is therefore not
        // retried until Button9 is pressed again.
        Stav.fMazaniPriznakuSSI = false;
        Log(2, QStringLiteral("Start mazani SSI"));
        // Writes five bytes to register 79, the same register CteniAktual reads the flags from.
        std::array<Byte, 5> d{0, 255, 0, 0, 0};
        if (!Prikaz(1, 79, d) || !UkazText(QStringLiteral("Smazáno")) || !Pauza(Pauzy().PoZapisu) ||
            !UkazText(QStringLiteral("OK")))
            return false;
        Log(2, QStringLiteral("Stop mazani SSSI"));
    }
    vystupy_.Bezici1(*this, Stav);
    return vystupy_.ZapisDOUT(*this, Stav);
}

bool TKomThreadSSI::VlastniOperace()
{
    return !v_.Komparator || THodinyVlakno<TStav>::Nastaveni(*this, Stav);
}

bool TKomThreadSSI::CteniAktual()
{
    // Prikaz with 0 reads a register into d. The value bytes start at d[1], and d[0] is not used
    // by any caller here.
    const auto cti = [this](Byte registr, std::array<Byte, 5>& d) { return Prikaz(0, registr, d); };
    for (int i = 0; i < v_.Vstupu; ++i) {
        std::array<Byte, 5> d{};
        // Input i keeps its raw value in register 80 + i and its converted value in register i, so
        // input 1 uses 81 and 1.
        if (!cti(Byte(80 + i), d))
            return false;
        // Each value enters the shared state as soon as it is read, so a later failure keeps the
        // values already read.
        Stav.Uprav([&](TModul& m) { m.Aktual.SSI_Hodnota[i] = BajtyNaCardinal(d[1], d[2], d[3], d[4]); });
        d = {};
        if (!cti(Byte(i), d))
            return false;
        Stav.Uprav([&](TModul& m) { m.Aktual.SSI_HodnotaUser[i] = BajtyNaReal(d[1], d[2], d[3], d[4]); });
    }
    if (v_.Komparator) {
        std::array<Byte, 5> d{};
        // The flags are the second byte of register 79, one bit each for P0 to P7 as Okamzite
        // lists them.
        if (!cti(79, d))
            return false;
        Stav.Uprav([&](TModul& m) { m.Aktual.SSI_Priznaky = d[1]; });
        if (!vystupy_.CtiVystupy(*this, Stav))
            return false;
    }
    if (!CtiStatusRegistr())
        return false;
    // The clock is read only on comparator variants, after the status register.
    return !v_.Komparator || THodinyVlakno<TStav>::Cteni(*this, Stav, TCteniHodin::Aktualni);
}

// ---------------------------------------------------------------- form

TFormSSI::TFormSSI(QWidget* parent, const TVarianta& varianta) : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    Label1->setText(v_.Rodina);

    // Overview rows.
    QStringList radky;
    // Overview rows, which Prehled addresses at list index + 5. For example, the comparator at
    // index 5 is row 10 and the validity at index 12 is row 17.
    if (v_.Komparator) {
        radky << QStringLiteral("Vstup SSI0") << QString() << QString() << QStringLiteral("Uživatelský přepočet SSI0")
              << QString() << QStringLiteral("Komparátor SSI0") << QString() << QString()
              << QStringLiteral("Digitální výstup DOUT0") << QString() << QStringLiteral("Digitální výstup DOUT1")
              << QString() << QStringLiteral("Doba platnosti digitálních výstupů");
    } else {
        radky << QStringLiteral("Vstup SSI0") << QStringLiteral("Vstup SSI1") << QString()
              << QStringLiteral("Uživatelský přepočet SSI0") << QStringLiteral("Uživatelský přepočet SSI1");
    }
    NastavRadkyPrehledu(StringGrid1, radky);

    // Configuration tab.
    auto* sloupec = new QVBoxLayout;
    auto* vstupy = new QGroupBox(v_.Vstupu > 1 ? QStringLiteral("Vstupy SSI") : QStringLiteral("Vstup SSI"), TabSheet2);
    auto* gv = new QGridLayout(vstupy);
    gv->addWidget(new QLabel(QStringLiteral("Kódování"), vstupy), 0, 1);
    gv->addWidget(new QLabel(QStringLiteral("Počet bitů"), vstupy), 0, 2);
    gv->addWidget(new QLabel(QStringLiteral("Posun bitů"), vstupy), 0, 3);
    gv->addWidget(new QLabel(QStringLiteral("Směr posunu"), vstupy), 0, 4);
    auto* prepocet = new QGroupBox(v_.Komparator ? QStringLiteral("Uživatelský přepočet SSI")
                                                 : QStringLiteral("Uživatelský přepočet"),
                                   TabSheet2);
    auto* gp = new QGridLayout(prepocet);
    gp->addWidget(new QLabel(QStringLiteral("Konstanta Q"), prepocet), 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Konstanta K"), prepocet), 0, 2);
    // Widget names per input: coding ComboBox4+2i, direction ComboBox5+2i, bits Edit3+2i, shift
    // Edit4+2i, Q Edit20+2i and K Edit21+2i. Input 1 thus uses ComboBox6, ComboBox7, Edit5, Edit6,
    // Edit22 and Edit23.
    for (int i = 0; i < v_.Vstupu; ++i) {
        TVstupSSI w;
        gv->addWidget(new QLabel(QStringLiteral("Vstup SSI%1").arg(i), vstupy), i + 1, 0);
        w.Kodovani = VytvorSeznam(vstupy, QStringLiteral("ComboBox%1").arg(4 + 2 * i),
                                  {QStringLiteral("binary code"), QStringLiteral("Gray code")});
        w.PocetBitu = VytvorPole(vstupy, QStringLiteral("Edit%1").arg(3 + 2 * i), 4);
        w.PosunBitu = VytvorPole(vstupy, QStringLiteral("Edit%1").arg(4 + 2 * i), 4);
        w.Smer = VytvorSeznam(vstupy, QStringLiteral("ComboBox%1").arg(5 + 2 * i),
                              {QStringLiteral("doleva"), QStringLiteral("doprava")});
        gv->addWidget(w.Kodovani, i + 1, 1);
        gv->addWidget(w.PocetBitu, i + 1, 2);
        gv->addWidget(w.PosunBitu, i + 1, 3);
        gv->addWidget(w.Smer, i + 1, 4);
        gp->addWidget(new QLabel(QStringLiteral("SSI%1").arg(i), prepocet), i + 1, 0);
        w.Q = VytvorPole(prepocet, QStringLiteral("Edit%1").arg(20 + 2 * i), 15);
        w.K = VytvorPole(prepocet, QStringLiteral("Edit%1").arg(21 + 2 * i), 15);
        gp->addWidget(w.Q, i + 1, 1);
        gp->addWidget(w.K, i + 1, 2);
        Vstupy << w;
    }
    if (v_.Komparator) {
        // Row 2 of the input grid is free only while Vstupu is 1, with the header in row 0 and the
        // input in row 1.
        gv->addWidget(new QLabel(QStringLiteral("Timeout SSI [ms] (1-65535)"), vstupy), 2, 0, 1, 2);
        Timeout = VytvorPole(vstupy, QStringLiteral("Edit7"), 6);
        gv->addWidget(Timeout, 2, 2);
    }
    gv->setColumnStretch(5, 1);
    // The conversion notes start right below the last input row of the conversion grid.
    int r = v_.Vstupu + 1;
    for (const char* t : {"Přepočet:", "SSI = ( SSI + Q ) * K", "Q = +/- 100000.0  (max. 7 platných cifer)",
                          "K = +/- 1000.0  (max. 7 platných cifer)"})
        gp->addWidget(new QLabel(QString::fromUtf8(t), prepocet), r++, 0, 1, 3);
    gp->setColumnStretch(3, 1);
    sloupec->addWidget(vstupy);
    sloupec->addWidget(prepocet);

    if (v_.Komparator) {
        auto* komp = new QGroupBox(QStringLiteral("Komparátor SSI"), TabSheet2);
        auto* gk = new QGridLayout(komp);
        gk->addWidget(new QLabel(QStringLiteral("Hodnota meze"), komp), 0, 1);
        gk->addWidget(new QLabel(QStringLiteral("Hystereze meze"), komp), 0, 2);
        gk->addWidget(new QLabel(QStringLiteral("Horní mez komparace"), komp), 1, 0);
        gk->addWidget(new QLabel(QStringLiteral("Dolní mez komparace"), komp), 2, 0);
        MezH = VytvorPole(komp, QStringLiteral("Edit8"), 15);
        HysterezeH = VytvorPole(komp, QStringLiteral("Edit9"), 15);
        MezD = VytvorPole(komp, QStringLiteral("Edit10"), 15);
        HysterezeD = VytvorPole(komp, QStringLiteral("Edit11"), 15);
        gk->addWidget(MezH, 1, 1);
        gk->addWidget(HysterezeH, 1, 2);
        gk->addWidget(MezD, 2, 1);
        gk->addWidget(HysterezeD, 2, 2);
        auto* vysvetleni = new QLabel(QStringLiteral("Komparační mez = hodnota meze +/- hystereze meze / 2          "
                                                     "(+/- 100000.0 (max. 7 platných cifer))"),
                                      komp);
        vysvetleni->setWordWrap(true);
        gk->addWidget(vysvetleni, 3, 0, 1, 4);
        gk->setColumnStretch(3, 1);
        sloupec->addWidget(komp);

        auto* vyst = new QGroupBox(QStringLiteral("Digitální výstupy"), TabSheet2);
        auto* gd = new QGridLayout(vyst);
        gd->addWidget(new QLabel(QStringLiteral("DOUT0"), vyst), 2, 1);
        gd->addWidget(new QLabel(QStringLiteral("DOUT1"), vyst), 2, 2);
        gd->addWidget(new QLabel(QStringLiteral("Počáteční stav digitálního výstupu"), vyst), 3, 0);
        gd->addWidget(new QLabel(QStringLiteral("Hodnota pro aktivaci dig. výstupu"), vyst), 4, 0);
        // The mode lists are ComboBox8 and 9, the initial states 10 and 11, and activation 12 and
        // 13. List index n stands for bit n of DOUT_Init and DOUT_Negace.
        for (int n = 0; n < 2; ++n) {
            Rezim[n] = VytvorSeznam(vyst, QStringLiteral("ComboBox%1").arg(8 + n), RezimyListu());
            Init[n] =
                VytvorSeznam(vyst, QStringLiteral("ComboBox%1").arg(10 + n), {QStringLiteral("0"), QStringLiteral("1")});
            Aktivace[n] = VytvorSeznam(vyst, QStringLiteral("ComboBox%1").arg(12 + n),
                                       {QStringLiteral("výstup aktivován hodnotou 0"),
                                        QStringLiteral("výstup aktivován hodnotou 1")});
            gd->addWidget(new QLabel(QStringLiteral("Režim výstupu DOUT%1").arg(n), vyst), n, 0);
            gd->addWidget(Rezim[n], n, 1, 1, 2);
            gd->addWidget(Init[n], 3, n + 1);
            gd->addWidget(Aktivace[n], 4, n + 1);
            // Changing either mode recomputes which validity controls are enabled.
            connect(Rezim[n], &QComboBox::currentIndexChanged, this, [this] { PravidloPlatnosti(); });
        }
        gd->setColumnStretch(3, 1);
        // Created after the mode lists are connected, so PravidloPlatnosti can run before this
        // assignment.
        Platnost = new TDobaPlatnosti(TabSheet2, QStringLiteral("ComboBox20"), QStringLiteral("Edit12"),
                                      TDobaPlatnosti::TRucniZmena::JenPovolit);
        gd->addWidget(Platnost->Skupina, 5, 0, 1, 3);
        sloupec->addWidget(vyst);
    }
    sloupec->addStretch(1);
    OblastKonfigurace->addLayout(sloupec);
    OblastKonfigurace->addStretch(1);

    // Live tab.
    auto* hodnoty = new QGroupBox(QStringLiteral("SSI vstupy"), TabSheet3);
    auto* hv = new QVBoxLayout(hodnoty);
    StringGrid2 = VytvorMrizku(hodnoty, QStringLiteral("StringGrid2"), v_.Vstupu + 1, 3);
    QStringList ssi;
    for (int i = 0; i < v_.Vstupu; ++i)
        ssi << QStringLiteral("SSI%1").arg(i);
    NastavPopisy(StringGrid2, {QString(), QStringLiteral("Hodnota čidla"), QStringLiteral("Hodnota uživatelského přepočtu")},
                 ssi);
    // Columns as wide as their captions and the longest values in the grid's font.
    SirkaSloupce(StringGrid2, 0, ssi);
    // UINT_MAX sizes the raw column, since CteniAktual builds the raw value from four bytes.
    SirkaSloupce(StringGrid2, 1, {QStringLiteral("Hodnota čidla"), QString::number(UINT_MAX)});
    // A long negative value with a three-digit exponent sizes the user-value column.
    SirkaSloupce(StringGrid2, 2,
                 {QStringLiteral("Hodnota uživatelského přepočtu"), RealNaTextObecne(-1.23456789012345e-100)});
    hv->addWidget(StringGrid2);
    auto* radek = new QHBoxLayout;
    radek->addWidget(hodnoty);
    PridejStatusRegistr(radek);
    OblastOkamzitych->addLayout(radek);

    if (v_.Komparator) {
        // Output buttons are Button5+2n and Button6+2n for output n, plus Button21 for the whole
        // group.
        vystupy_ = std::make_unique<TVystupyForm<TStav>>(
            this, Stav,
            VytvorVystupy(
                TabSheet3, 2, QStringLiteral("StringGrid4"), [](int n) { return QStringLiteral("Button%1").arg(5 + 2 * n); },
                [](int n) { return QStringLiteral("Button%1").arg(6 + 2 * n); }, QStringLiteral("Button21")));
        OblastOkamzitych->addWidget(vystupy_->Widgety().Skupina);

        auto* priznaky = new QGroupBox(QStringLiteral("Příznaky SSI a komparátoru"), TabSheet3);
        auto* gpz = new QGridLayout(priznaky);
        gpz->addWidget(new QLabel(QStringLiteral("Aktivní příznaky"), priznaky), 0, 0);
        PriznakySSI = VytvorMrizku(priznaky, QStringLiteral("StringGrid5"), 1, 1);
        SirkaSloupce(PriznakySSI, 0, {QStringLiteral("P0, P1, P2, P3, P4, P5, P6, P7")});
        gpz->addWidget(PriznakySSI, 0, 1);
        Button9 = new QPushButton(QStringLiteral("Smazat"), priznaky);
        Button9->setObjectName(QStringLiteral("Button9"));
        gpz->addWidget(Button9, 0, 2);
        int rp = 1;
        for (const char* t : {"P0 = timeout SSI vstupu", "P1 = chyba počtu bitů SSI vstupu",
                              "P2 = hodnota SSI vstupu nad horní mezí komparátoru",
                              "P3 = hodnota SSI vstupu pod dolní mezí komparátoru",
                              "P4 = od posledního smazání nastal příznak P0",
                              "P5 = od posledního smazání nastal příznak P1",
                              "P6 = od posledního smazání nastal příznak P2",
                              "P7 = od posledního smazání nastal příznak P3"})
            gpz->addWidget(new QLabel(QString::fromUtf8(t), priznaky), rp++, 0, 1, 3);
        // The click only sets the request in the shared state. The thread sends the clear and
        // resets the request in VlastniZapisy.
        connect(Button9, &QPushButton::clicked, this, [this] { Stav->fMazaniPriznakuSSI = true; });
        OblastOkamzitych->addWidget(priznaky);

        hodiny_ = std::make_unique<THodinyForm<TStav>>(
            this, Stav, VytvorHodiny(TabSheet3, {QStringLiteral("StringGrid6")}, QStringLiteral("Button10")));
        // Kept so that PoZobrazeni can hide the clock group on modules without a clock.
        SkupinaHodin = hodiny_->Widgety().Skupina;
        OblastOkamzitych->addWidget(SkupinaHodin);
    }
    OblastOkamzitych->addStretch(1);

    // Captions wrap where the configuration tab is too narrow for them on one line.
    ZalamujPopisky(TabSheet2);
    VytvorFormu();
}

TFormSSI::~TFormSSI() = default;

void TFormSSI::PoZobrazeni()
{
    // The type comes from the last state copy. With the FL-718 variant, type "FL-718" has no
    // clock, so no RTC line and a hidden, disabled clock group; "FL-719" gets both.
    const QString typ = Stav->Kopie().Aktual.Typ;
    QStringList popis = v_.PopisModulu ? v_.PopisModulu(typ) : QStringList();
    const bool hodiny = v_.MaHodiny && v_.MaHodiny(typ);
    // The RTC line is added only on comparator variants, the only ones that build the clock group.
    if (v_.Komparator && hodiny)
        popis << QStringLiteral("- hodinový obvod RTC");
    Label2->setText(popis.join(QLatin1Char('\n')));
    if (SkupinaHodin) {
        SkupinaHodin->setVisible(hodiny);
        SkupinaHodin->setEnabled(hodiny);
    }
}

void TFormSSI::Prehled(const TModul& m)
{
    const C& c = m.Cfg;
    VypisKomunikaciPrehledu(StringGrid1, c);
    const auto vstup = [&](int i) {
        const TPoleVstupu& p = PoleVstupu(i);
        return QStringLiteral("kódování = ") + Kodovani(c.*p.TypPrepoctu) + QStringLiteral(",  počet bitů = ") +
               QString::number(c.*p.PocetBitu) + QStringLiteral(",  posun = ") + QString::number(c.*p.PosunBitu) +
               QLatin1Char(' ') + Smer(c.*p.SmerPosunu);
    };
    // Without a comparator, the inputs fill rows 5 and 6 and the conversions rows 8 and 9.
    if (!v_.Komparator) {
        for (int i = 0; i < 2; ++i) {
            NastavBunku(StringGrid1, 1, 5 + i, vstup(i));
            NastavBunku(StringGrid1, 1, 8 + i, Predpis(c.*PoleVstupu(i).Q, c.*PoleVstupu(i).K));
        }
        return;
    }
    NastavBunku(StringGrid1, 1, 5, vstup(0));
    NastavBunku(StringGrid1, 1, 6, QStringLiteral("timeout = ") + QString::number(c.SSI0_TimeoutMax) + QStringLiteral(" ms"));
    NastavBunku(StringGrid1, 1, 8, Predpis(c.USER0_Prepocet_Q, c.USER0_Prepocet_K));
    NastavBunku(StringGrid1, 1, 10,
                QStringLiteral("horní mez = ") + SingleNaText(c.KOMP_MezH) + QStringLiteral(",  hystereze = ") +
                    SingleNaText(c.KOMP_HysterezeH));
    NastavBunku(StringGrid1, 1, 11,
                QStringLiteral("dolní mez = ") + SingleNaText(c.KOMP_MezD) + QStringLiteral(",  hystereze = ") +
                    SingleNaText(c.KOMP_HysterezeD));
    // For output n the mode goes to row 13 + 2n and the bits to row 14 + 2n. QStringList::value
    // yields an empty text for a mode code above 3.
    const Byte rezimy[2] = {c.DOUT_Rezim0, c.DOUT_Rezim1};
    for (int n = 0; n < 2; ++n) {
        NastavBunku(StringGrid1, 1, 13 + 2 * n, QStringLiteral("režim = ") + RezimyListu().value(rezimy[n]));
        NastavBunku(StringGrid1, 1, 14 + 2 * n,
                    QStringLiteral("počáteční stav = ") + QString::number((c.DOUT_Init >> n) & 1) +
                        QStringLiteral(",  výstup aktivován hodnotou ") + QString::number((c.DOUT_Negace >> n) & 1));
    }
    NastavBunku(StringGrid1, 1, 17, TDobaPlatnosti::TextPrehledu(c.DOUT_Platnost));
}

void TFormSSI::VypisKonfigurace(const TModul_Cfg& c)
{
    for (int i = 0; i < v_.Vstupu; ++i) {
        const TPoleVstupu& p = PoleVstupu(i);
        // Only bit 0 of the coding and direction fields selects the list item.
        Vstupy[i].Kodovani->setCurrentIndex((c.*p.TypPrepoctu) & 1);
        Vstupy[i].PocetBitu->setText(QString::number(c.*p.PocetBitu));
        Vstupy[i].PosunBitu->setText(QString::number(c.*p.PosunBitu));
        Vstupy[i].Smer->setCurrentIndex((c.*p.SmerPosunu) & 1);
        Vstupy[i].Q->setText(SingleNaText(c.*p.Q));
        Vstupy[i].K->setText(SingleNaText(c.*p.K));
    }
    if (!v_.Komparator)
        return;
    Timeout->setText(QString::number(c.SSI0_TimeoutMax));
    MezH->setText(SingleNaText(c.KOMP_MezH));
    HysterezeH->setText(SingleNaText(c.KOMP_HysterezeH));
    MezD->setText(SingleNaText(c.KOMP_MezD));
    HysterezeD->setText(SingleNaText(c.KOMP_HysterezeD));
    ZobrazKod(Rezim[0], c.DOUT_Rezim0);
    ZobrazKod(Rezim[1], c.DOUT_Rezim1);
    for (int n = 0; n < 2; ++n) {
        Init[n]->setCurrentIndex((c.DOUT_Init >> n) & 1);
        Aktivace[n]->setCurrentIndex((c.DOUT_Negace >> n) & 1);
    }
    Platnost->Vypis(c.DOUT_Platnost);
    // Run again after all lists are set, so the validity controls match the modes just shown.
    PravidloPlatnosti();
}

void TFormSSI::PravidloPlatnosti()
{
    // Platnost is assigned only in the constructor's comparator branch, after the mode lists are
    // connected to this method.
    if (!Platnost)
        return;
    // The validity list is enabled when either output is in mode 0, the plain digital output. With
    // modes 2 and 3 on both outputs it is disabled.
    const bool vystup = Rezim[0]->currentIndex() == 0 || Rezim[1]->currentIndex() == 0;
    Platnost->Seznam->setEnabled(vystup);
    // The edit follows list index 1 alone, even while the list itself is disabled.
    Platnost->Edit->setEnabled(Platnost->Seznam->currentIndex() == 1);
}

bool TFormSSI::NactiKonfiguraci(TModul_Cfg& c)
{
    // Set on every validation, before any check can fail.
    c.UART_Prodleva = 0;
    // Both helpers focus the offending field and return ChybaParametru's result, so the first bad
    // field ends validation.
    const auto cele = [this](QLineEdit* e, Byte min, Byte max, Byte& kam, const QString& pole, const QString& rozsah) {
        if (TextNaByte(e->text(), min, max, kam))
            return true;
        e->setFocus();
        return ChybaParametru(pole, rozsah);
    };
    const auto realne = [this](QLineEdit* e, double mez, double& kam, const QString& pole, const QString& rozsah) {
        if (TextNaReal(e->text(), -mez, mez, kam))
            return true;
        e->setFocus();
        return ChybaParametru(pole, rozsah);
    };
    // Checks run in this order: frames, timeout, all Q values, all K values, limits, band check,
    // outputs, validity. Fields that passed are already stored in c when a later check fails.
    for (int i = 0; i < v_.Vstupu; ++i) {
        const TPoleVstupu& p = PoleVstupu(i);
        // Coding and direction store 1 only for list index 1, otherwise 0.
        c.*p.TypPrepoctu = Byte(Vstupy[i].Kodovani->currentIndex() == 1);
        if (!cele(Vstupy[i].PocetBitu, 1, 32, c.*p.PocetBitu, QStringLiteral("Počet bitů SSI%1").arg(i),
                  QStringLiteral("1-32")) ||
            !cele(Vstupy[i].PosunBitu, 0, 32, c.*p.PosunBitu, QStringLiteral("Posun bitů SSI%1").arg(i),
                  QStringLiteral("0-32")))
            return false;
        c.*p.SmerPosunu = Byte(Vstupy[i].Smer->currentIndex() == 1);
    }
    // The timeout is a 16-bit word, 1 to 65535, present only on comparator variants.
    if (v_.Komparator && !TextNaWord(Timeout->text(), 1, 65535, c.SSI0_TimeoutMax)) {
        Timeout->setFocus();
        return ChybaParametru(QStringLiteral("Timeout měření"), QStringLiteral("1-65535"));
    }
    for (int i = 0; i < v_.Vstupu; ++i)
        if (!realne(Vstupy[i].Q, 100000.0, c.*PoleVstupu(i).Q, QStringLiteral("Konstanta Q"), QStringLiteral("+/-100000.0")))
            return false;
    for (int i = 0; i < v_.Vstupu; ++i)
        if (!realne(Vstupy[i].K, 1000.0, c.*PoleVstupu(i).K, QStringLiteral("Konstanta K"), QStringLiteral("+/-1000.0")))
            return false;
    if (!v_.Komparator)
        return true;
    const QString r = QStringLiteral("+/-100000.0");
    if (!realne(MezH, 100000.0, c.KOMP_MezH, QStringLiteral("Horní mez komparace/Hodnota meze"), r) ||
        !realne(HysterezeH, 100000.0, c.KOMP_HysterezeH, QStringLiteral("Horní mez komparace/Hystereze meze"), r) ||
        !realne(MezD, 100000.0, c.KOMP_MezD, QStringLiteral("Dolní mez komparace/Hodnota meze"), r) ||
        !realne(HysterezeD, 100000.0, c.KOMP_HysterezeD, QStringLiteral("Dolní mez komparace/Hystereze meze"), r))
        return false;
    // 100/10 against 80/20 passes and 100/10 against 86/20 fails. This error goes to the status
    // text without focusing any field.
    if (!MezeKomparatoruOddelene(c)) {
        NastavText(QStringLiteral("Chyba parametrů komparátoru (") + TextPrekryvaniMezi() + QLatin1Char(')'));
        return false;
    }
    CtiKod(Rezim[0], c.DOUT_Rezim0);
    CtiKod(Rezim[1], c.DOUT_Rezim1);
    // Bit n comes from list n, so Init0 at 1 and Init1 at 0 give 1, and both at 1 give 3.
    c.DOUT_Init = Byte((Init[0]->currentIndex() == 1 ? 1 : 0) | (Init[1]->currentIndex() == 1 ? 2 : 0));
    c.DOUT_Negace = Byte((Aktivace[0]->currentIndex() == 1 ? 1 : 0) | (Aktivace[1]->currentIndex() == 1 ? 2 : 0));
    if (!Platnost->Nacti(c.DOUT_Platnost))
        return ChybaParametru(QStringLiteral("Doba platnosti"), QStringLiteral("1-254"));
    return true;
}

void TFormSSI::Okamzite(const TModul& m)
{
    for (int i = 0; i < v_.Vstupu; ++i) {
        NastavBunku(StringGrid2, 1, i + 1, QString::number(m.Aktual.SSI_Hodnota[i]));
        NastavBunku(StringGrid2, 2, i + 1, RealNaTextObecne(m.Aktual.SSI_HodnotaUser[i]));
    }
    if (!v_.Komparator)
        return;
    QStringList p;
    // Lists each set bit as Pn, so 0x05 shows as "P0, P2". When no bit is set the cell shows
    // "žádné".
    for (int n = 0; n < 8; ++n)
        if (m.Aktual.SSI_Priznaky & (1u << n))
            p << QStringLiteral("P%1").arg(n);
    NastavBunku(PriznakySSI, 0, 0, p.isEmpty() ? QStringLiteral("žádné") : p.join(QStringLiteral(", ")));
    // The output states are shown with the configured activation bits from DOUT_Negace.
    vystupy_->Vypis(m.Aktual.DOUT_R, m.Cfg.DOUT_Negace, SlovaTranzistoru(), 3);
    hodiny_->Vypis(m);
}

void TFormSSI::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    z.Sekce(sekceVstupu);
    for (int i = 0; i < v_.Vstupu; ++i) {
        const TPoleVstupu& p = PoleVstupu(i);
        const QString s = QStringLiteral("SSI%1 - ").arg(i);
        z.Klic(s + QStringLiteral("kódování"), c.*p.TypPrepoctu);
        z.Klic(s + QStringLiteral("počet bitů"), c.*p.PocetBitu);
        z.Klic(s + QStringLiteral("posun bitů"), c.*p.PosunBitu);
        z.Klic(s + QStringLiteral("směr posunu"), c.*p.SmerPosunu);
        // The timeout key repeats under each input's prefix, but every copy holds SSI0_TimeoutMax.
        if (v_.Komparator)
            z.Klic(s + QStringLiteral("timeout"), c.SSI0_TimeoutMax);
    }
    z.Sekce(sekcePrepoctu);
    for (int i = 0; i < v_.Vstupu; ++i) {
        const QString s = QStringLiteral("SSI%1 - ").arg(i);
        // K is written before Q, the reverse of the tab's column order.
        z.Klic(s + QStringLiteral("konstanta K"), SingleNaText(c.*PoleVstupu(i).K));
        z.Klic(s + QStringLiteral("konstanta Q"), SingleNaText(c.*PoleVstupu(i).Q));
    }
    if (!v_.Komparator)
        return;
    z.Sekce(sekceKomparatoru);
    z.Klic(QStringLiteral("KOMP - horní mez"), SingleNaText(c.KOMP_MezH));
    z.Klic(QStringLiteral("KOMP - dolní mez"), SingleNaText(c.KOMP_MezD));
    z.Klic(QStringLiteral("KOMP - horní hystereze"), SingleNaText(c.KOMP_HysterezeH));
    z.Klic(QStringLiteral("KOMP - dolní hystereze"), SingleNaText(c.KOMP_HysterezeD));
    z.Sekce(sekceVystupu);
    // A code without a text (kept as the module reported it) is saved as its number.
    const auto rezim = [](Byte kod) { return kod <= 3 ? RezimDOUTNaText(kod) : QString::number(kod); };
    z.Klic(QStringLiteral("DOUT0 - režim výstupu"), rezim(c.DOUT_Rezim0));
    z.Klic(QStringLiteral("DOUT1 - režim výstupu"), rezim(c.DOUT_Rezim1));
    // Each output bit gets its own key: bit 0 for DOUT0 and bit 1 for DOUT1.
    z.Klic(KlicAktivaceVystupu(0), c.DOUT_Negace & 1);
    z.Klic(KlicAktivaceVystupu(1), (c.DOUT_Negace >> 1) & 1);
    z.Klic(KlicPocatecnihoStavu(0), c.DOUT_Init & 1);
    z.Klic(KlicPocatecnihoStavu(1), (c.DOUT_Init >> 1) & 1);
    z.Klic(TDobaPlatnosti::KlicCfg(), c.DOUT_Platnost);
}

void TFormSSI::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    TCfgKlice k = KliceCfg(ini);
    for (int i = 0; i < v_.Vstupu; ++i) {
        const TPoleVstupu& p = PoleVstupu(i);
        const QString s = QStringLiteral("SSI%1 - ").arg(i);
        // Ranges match those checked on the tab: coding and direction 0 or 1, bits 1 to 32, shift
        // 0 to 32.
        k.Cele(sekceVstupu, s + QStringLiteral("kódování"), 0, 1, c.*p.TypPrepoctu);
        k.Cele(sekceVstupu, s + QStringLiteral("počet bitů"), 1, 32, c.*p.PocetBitu);
        k.Cele(sekceVstupu, s + QStringLiteral("posun bitů"), 0, 32, c.*p.PosunBitu);
        k.Cele(sekceVstupu, s + QStringLiteral("směr posunu"), 0, 1, c.*p.SmerPosunu);
        if (v_.Komparator)
            k.Cele(sekceVstupu, s + QStringLiteral("timeout"), 1, 65535, c.SSI0_TimeoutMax);
    }
    for (int i = 0; i < v_.Vstupu; ++i) {
        const QString s = QStringLiteral("SSI%1 - ").arg(i);
        // K is limited to ±1000 and Q to ±100000, as on the tab.
        k.Desetinne(sekcePrepoctu, s + QStringLiteral("konstanta K"), -1000.0, 1000.0, c.*PoleVstupu(i).K,
                    QStringLiteral("+/-1000.0"));
        k.Desetinne(sekcePrepoctu, s + QStringLiteral("konstanta Q"), -100000.0, 100000.0, c.*PoleVstupu(i).Q,
                    QStringLiteral("+/-100000.0"));
    }
    if (!v_.Komparator)
        return;
    // The four limits load together, and only when their bands do not overlap (as the tab
    // checks them before any write).
    k.Spolecne<TModul_Cfg>(
        c,
        [&](TModul_Cfg& n) {
            const QString r = QStringLiteral("+/-100000.0");
            k.Desetinne(sekceKomparatoru, QStringLiteral("KOMP - horní mez"), -100000.0, 100000.0, n.KOMP_MezH, r);
            k.Desetinne(sekceKomparatoru, QStringLiteral("KOMP - dolní mez"), -100000.0, 100000.0, n.KOMP_MezD, r);
            k.Desetinne(sekceKomparatoru, QStringLiteral("KOMP - horní hystereze"), -100000.0, 100000.0,
                        n.KOMP_HysterezeH, r);
            k.Desetinne(sekceKomparatoru, QStringLiteral("KOMP - dolní hystereze"), -100000.0, 100000.0,
                        n.KOMP_HysterezeD, r);
        },
        MezeKomparatoruOddelene, QStringLiteral("KOMP - horní mez"), TextPrekryvaniMezi());
    // The modes are saved as their texts; the texts and the codes load (the list keeps a code
    // it has no text for).
    QList<QPair<QString, int>> rezimy;
    for (int kod = 0; kod < 4; ++kod)
        rezimy << qMakePair(RezimDOUTNaText(kod), kod);
    for (const QString& klic : {QStringLiteral("DOUT0 - režim výstupu"), QStringLiteral("DOUT1 - režim výstupu")}) {
        // Picks the target field by the key's prefix.
        Byte& pole = klic.startsWith(QLatin1String("DOUT0")) ? c.DOUT_Rezim0 : c.DOUT_Rezim1;
        // A value that parses as an integer, such as a code saved as a number, loads through
        // KodSeznamu with highest list code 3. Any other text is matched against the four
        // RezimDOUTNaText texts, so "digitální výstup" gives 0.
        if (TCfgKlice::TextNaCele(ini.CtiText(sekceVystupu, klic)))
            k.KodSeznamu(sekceVystupu, klic, 3, pole);
        else
            k.Kod(sekceVystupu, klic, rezimy, pole, QStringLiteral("0-3"));
    }
    // Each key sets or clears one bit, 0 for DOUT0 and 1 for DOUT1.
    k.Bit(sekceVystupu, KlicAktivaceVystupu(0), 0, c.DOUT_Negace);
    k.Bit(sekceVystupu, KlicAktivaceVystupu(1), 1, c.DOUT_Negace);
    k.Bit(sekceVystupu, KlicPocatecnihoStavu(0), 0, c.DOUT_Init);
    k.Bit(sekceVystupu, KlicPocatecnihoStavu(1), 1, c.DOUT_Init);
    k.Cele(sekceVystupu, TDobaPlatnosti::KlicCfg(), 0, TDobaPlatnosti::MaxCfg, c.DOUT_Platnost);
}

TKomThreadZaklad* TFormSSI::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    // The thread shares Stav with the form; the flag-clear request and the live values both pass
    // through it.
    return new TKomThreadSSI(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace ssi
