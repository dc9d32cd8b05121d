/*
 * Implements the FL-671 panel. A communication thread moves the configuration through memory
 * plans, one per area, and fetches live values with command 0. A form shows, edits, saves and
 * loads that configuration. The form's VytvorThread creates TKomThread_FL671, which hands
 * PlanCteni and PlanZapisu to TPristupPlan with the rule to repeat on failure. Read-plan lambdas
 * fill a TModul_Cfg field by field. The write plan opens each area, writes its data, checksum and
 * length, closes it, and then lists the bytes expected back. Form and thread share one TStav; the
 * thread changes it only through Stav.Uprav.
 */
#include "Panel_FL671_v100.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Mrizka.h"
#include "PrehledPanelu.h"
#include "PrvkyFormulare.h"
#include "StatusRegistr.h"
#include "TextyCisel.h"

namespace Panel_FL671_v100 {

using C = TModul_Cfg;

// Field names differ between the two structures: UART_KodBaud becomes UART_Rychlost, and
// UART_KodParita becomes UART_Parita. NastavHlavuKomunikace must stay the exact mirror of this
// function.
TCfgHlava HlavaKomunikace(const TModul_Cfg& c)
{
    TCfgHlava h;
    h.UART_Adresa = c.UART_Adresa;
    h.UART_Rychlost = c.UART_KodBaud;
    h.UART_Protokol = c.UART_Protokol;
    h.UART_Parita = c.UART_KodParita;
    h.UART_Prodleva = c.UART_Prodleva;
    return h;
}

void NastavHlavuKomunikace(TModul_Cfg& c, const TCfgHlava& h)
{
    c.UART_Adresa = h.UART_Adresa;
    c.UART_KodBaud = h.UART_Rychlost;
    c.UART_Protokol = h.UART_Protokol;
    c.UART_KodParita = h.UART_Parita;
    c.UART_Prodleva = h.UART_Prodleva;
}

// The factory settings are just the member defaults: address 1, baud code 4, error value -999.9, Q
// 0 and K 1 for every input.
TModul_Cfg TovarniNastaveni()
{
    return TModul_Cfg{};
}

// Built once. Unlike the FL211 variants, no protocol setting is made here.
const TPopisPanelu& Popis()
{
    static const TPopisPanelu p = [] {
        TPopisPanelu p;
        p.Znacka = QStringLiteral("FL671");
        p.Modely = {{QStringLiteral("FL-671  "), QStringLiteral("FL-671")}};
        p.CteniInit = false;
        return p;
    }();
    return p;
}

// ---------------------------------------------------------------- memory areas

namespace {
constexpr Word Oblast1 = 1;  // communication parameters
constexpr Word Oblast3 = 3;  // failed-sensor rule
constexpr Word Oblast4 = 4;  // user conversion
// Each area starts with a checksum word at offset 0 and a length word at 2, so data starts at
// offset 4.
constexpr Word AdresaSouctu = 0;
constexpr Word AdresaDelky = 2;

// Each input takes eight bytes of area 4: Q at 8i+4 and K at 8i+8. Input 0 uses 4-11 and input 7
// uses 60-67, which gives the 64 data bytes passed as the area's length.
Word adresaQ(int i)
{
    return Word(8 * i + 4);
}
Word adresaK(int i)
{
    return Word(8 * i + 8);
}

// The area's checksum and length words, expected back after the area was closed.
void overHlavu(TPlanPameti<C>& p, Word oblast, Word delka)
{
    // Takes whatever Soucet() returns at call time, so PlanZapisu calls this right after closing
    // each area and before opening the next. Both words go low byte first; a length of 6 gives
    // bytes 6, 0.
    const Word soucet = p.Soucet();
    p.Over(oblast, AdresaSouctu, {Byte(soucet), Byte(soucet >> 8), Byte(delka), Byte(delka >> 8)});
}

// A single occupies four bytes, written as two 16-bit writes at adresa and adresa+2 in the byte
// order RealNaSingle returns.
void zapisSingle(TPlanPameti<C>& p, Word adresa, double hodnota)
{
    const std::array<Byte, 4> b = RealNaSingle(hodnota);
    p.Zapis(adresa, b[0], b[1]);
    p.Zapis(Word(adresa + 2), b[2], b[3]);
}
} // namespace

// The current configuration is ignored; the same reads are planned every time. UART_Prodleva is
// not read back, so it keeps the value the target structure already had.
TPlanPameti<TModul_Cfg> PlanCteni(const TModul_Cfg&)
{
    TPlanPameti<C> p;
    // The order protocol, address, baud code, parity matches the write at offsets 4 and 6.
    p.Cti(Oblast1, 4, [](C& c, const std::array<Byte, 4>& b) {
        c.UART_Protokol = b[0];
        c.UART_Adresa = b[1];
        c.UART_KodBaud = b[2];
        c.UART_KodParita = b[3];
    });
    // The rule is the low byte at offset 4; the error value is the single at offsets 6-9.
    p.Cti(Oblast3, 4, [](C& c, const std::array<Byte, 4>& b) { c.AIN.ReakceErr = b[0]; });
    p.Cti(Oblast3, 6, [](C& c, const std::array<Byte, 4>& b) { c.AIN.HodnotaErr = SingleNaReal(b); });
    for (int i = 0; i < 8; ++i) {
        p.Cti(Oblast4, adresaK(i), [i](C& c, const std::array<Byte, 4>& b) { c.UKAL[std::size_t(i)].KonstantaK = SingleNaReal(b); });
        p.Cti(Oblast4, adresaQ(i), [i](C& c, const std::array<Byte, 4>& b) { c.UKAL[std::size_t(i)].KonstantaQ = SingleNaReal(b); });
    }
    return p;
}

TPlanPameti<TModul_Cfg> PlanZapisu(const TModul_Cfg& c)
{
    TPlanPameti<C> p;
    // Six data bytes: protocol and address at 4, baud code and parity at 6, and the delay at 8,
    // low byte first. This is the length 6 passed to ZapisSouctu.
    p.Otevri(Oblast1)
        .Zapis(4, c.UART_Protokol, c.UART_Adresa)
        .Zapis(6, c.UART_KodBaud, c.UART_KodParita)
        .Zapis(8, Byte(c.UART_Prodleva), Byte(c.UART_Prodleva >> 8))
        .ZapisSouctu(AdresaSouctu, AdresaDelky, 6)
        .Zavri(Oblast1);
    overHlavu(p, Oblast1, 6);
    // The read-back must give the same four head bytes and the same delay word.
    p.Over(Oblast1, 4, {c.UART_Protokol, c.UART_Adresa, c.UART_KodBaud, c.UART_KodParita});
    p.Over16(Oblast1, 8, c.UART_Prodleva);

    // Converted once, so the verification compares the exact single bytes that were written, not
    // the double.
    const std::array<Byte, 4> err = RealNaSingle(c.AIN.HodnotaErr);
    // The byte at offset 5 is written as 0, so Over16 at offset 4 can compare the whole word with
    // ReakceErr.
    p.Otevri(Oblast3).Zapis(4, c.AIN.ReakceErr, 0);
    zapisSingle(p, 6, c.AIN.HodnotaErr);
    p.ZapisSouctu(AdresaSouctu, AdresaDelky, 6).Zavri(Oblast3);
    overHlavu(p, Oblast3, 6);
    p.Over16(Oblast3, 4, c.AIN.ReakceErr);
    p.Over(Oblast3, 6, err);

    // For each input, Q is written before K; together they make the 64 bytes of this area.
    p.Otevri(Oblast4);
    for (int i = 0; i < 8; ++i) {
        zapisSingle(p, adresaQ(i), c.UKAL[std::size_t(i)].KonstantaQ);
        zapisSingle(p, adresaK(i), c.UKAL[std::size_t(i)].KonstantaK);
    }
    p.ZapisSouctu(AdresaSouctu, AdresaDelky, 64).Zavri(Oblast4);
    overHlavu(p, Oblast4, 64);
    for (int i = 0; i < 8; ++i) {
        p.Over(Oblast4, adresaQ(i), RealNaSingle(c.UKAL[std::size_t(i)].KonstantaQ));
        p.Over(Oblast4, adresaK(i), RealNaSingle(c.UKAL[std::size_t(i)].KonstantaK));
    }
    return p;
}

// ---------------------------------------------------------------- thread

TKomThread_FL671::TKomThread_FL671(TFormPanelu* form, std::shared_ptr<TStav> stav, const TPauzyPanelu& pauzy,
                                   std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), Panel_FL671_v100::Popis(), pauzy, std::move(rizeni),
                         std::make_unique<TPristupPlan<TModul>>(
                             PlanCteni, PlanZapisu,
                             TVolbyPlanu{.PravidloCteni = TPravidloChyby::Opakovat,
                                         .PravidloZapisu = TPravidloChyby::Opakovat}))
{
}

// Each step stops the read at its first failure; values stored before that point stay in Stav.
// Command 0 with sub-code i (0-7) returns a five-byte reply whose bytes 1-4 form the input's
// converted value.
bool TKomThread_FL671::CteniAktual()
{
    for (int i = 0; i < 8; ++i) {
        std::array<Byte, 5> d{};
        if (!Prikaz(0, Byte(i), d))
            return false;
        // Each value is stored as soon as its reply arrives, not after the whole loop.
        Stav.Uprav([&](TModul& m) { m.Aktual.UserAIN[std::size_t(i)] = BajtyNaReal(d[1], d[2], d[3], d[4]); });
    }
    std::array<Byte, 5> d{};
    // Byte 1 of the reply to sub-code 78 becomes the failure bits shown by ChybaCidlaNaText.
    if (!Prikaz(0, 78, d))
        return false;
    Stav.Uprav([&](TModul& m) { m.Aktual.PreruseniTC = d[1]; });
    return CtiStatusRegistr();
}

// ---------------------------------------------------------------- form

QString ChybaCidlaNaText(int i, const TModul& m)
{
    // Bit i selects input i. For example, with PreruseniTC = 5 (binary 101), inputs 0 and 2 read
    // "chyba".
    return m.Aktual.PreruseniTC & (1u << i) ? QStringLiteral("chyba") : QStringLiteral("OK");
}

namespace {
// These names are the section and key names in saved INI files; renaming them stops older files
// from loading.
const QString sekceAnalog = QStringLiteral("Analogové vstupy");
const QString sekcePrepoctu = QStringLiteral("Uživatelský přepočet");
const QString klicReakce = QStringLiteral("AIN - čtená hodnota při chybě čidla");
const QString klicHodnoty = QStringLiteral("AIN - defaultní chybová hodnota");
// The list position equals the ReakceErr code: 0 means the default value, 1 the last valid value.
const QStringList reakce{QStringLiteral("defaultní chybová hodnota"), QStringLiteral("poslední platná hodnota")};
// The range text reported when a value falls outside -1000 to 1000.
const QString rozsahKonstant = QStringLiteral("+/-1000.0");

QString klicK(int i)
{
    return QStringLiteral("AIN%1 - konstanta K").arg(i);
}
QString klicQ(int i)
{
    return QStringLiteral("AIN%1 - konstanta Q").arg(i);
}

// Names the field "Edit" followed by cislo; EditQ and EditK rely on these names.
QLineEdit* pole(QWidget* rodic, int cislo)
{
    return VytvorPole(rodic, QStringLiteral("Edit%1").arg(cislo), 15);
}
} // namespace

TForm_FL671_v100::TForm_FL671_v100(QWidget* parent) : TFormPaneluT<TStav>(parent, Panel_FL671_v100::Popis())
{
    Label1->setText(QStringLiteral("Modul analogových vstupů"));
    Label2->setText(QStringLiteral("- 8 analogových vstupů pro čidla teploty DS18B20"));

    // Prehled fills rows 5 and 6 from the first two entries, leaves row 7 empty, and puts the
    // conversions in rows 8-15. Inserting an entry here shifts those rows.
    QStringList radky{QStringLiteral("Hodnota AINx při chybě čidla"),
                      QStringLiteral("Defaultní chybová hodnota"), QString()};
    for (int i = 0; i < 8; ++i)
        radky << QStringLiteral("Uživatelský přepočet AIN%1").arg(i);
    NastavRadkyPrehledu(StringGrid1, radky);
    JenProCteni(StringGrid1);

    // Configuration: the failed-sensor rule above the user conversion.
    auto* sloupec = new QVBoxLayout;
    auto* analog = new QGroupBox(sekceAnalog, TabSheet2);
    auto* ga = new QGridLayout(analog);
    // The item index equals the ReakceErr code.
    ComboBox4 = new QComboBox(analog);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    ComboBox4->addItems(reakce);
    Edit4 = pole(analog, 4);
    ga->addWidget(new QLabel(QStringLiteral("Čtená hodnota při chybě čidla"), analog), 0, 0);
    ga->addWidget(ComboBox4, 0, 1);
    ga->addWidget(new QLabel(QStringLiteral("Defaultní chybová hodnota"), analog), 1, 0);
    ga->addWidget(Edit4, 1, 1, Qt::AlignLeft);
    sloupec->addWidget(analog);

    auto* prepocet = new QGroupBox(sekcePrepoctu, TabSheet2);
    auto* gp = new QGridLayout(prepocet);
    gp->addWidget(new QLabel(QStringLiteral("Konstanta Q"), prepocet), 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Konstanta K"), prepocet), 0, 2);
    for (int i = 0; i < 8; ++i) {
        // Q fields are named Edit5-Edit12 and K fields Edit13-Edit20.
        EditQ[std::size_t(i)] = pole(prepocet, 5 + i);
        EditK[std::size_t(i)] = pole(prepocet, 13 + i);
        gp->addWidget(new QLabel(QStringLiteral("Analogový vstup AIN%1").arg(i), prepocet), i + 1, 0);
        gp->addWidget(EditQ[std::size_t(i)], i + 1, 1);
        gp->addWidget(EditK[std::size_t(i)], i + 1, 2);
    }
    gp->addWidget(new QLabel(QStringLiteral("Přepočet:"), prepocet), 9, 0);
    gp->addWidget(new QLabel(QStringLiteral("AIN = ( AIN + Q ) * K"), prepocet), 9, 1, 1, 2);
    gp->addWidget(new QLabel(QStringLiteral("Q, K = +/- 1000.0  (max. 7 platných cifer)"), prepocet), 10, 1, 1, 2);
    sloupec->addWidget(prepocet);
    sloupec->addStretch(1);
    OblastKonfigurace->addLayout(sloupec, 1);

    // Live values: the inputs beside the status register.
    auto* radek = new QHBoxLayout;
    auto* hodnoty = new QGroupBox(sekceAnalog, TabSheet3);
    auto* gh = new QVBoxLayout(hodnoty);
    // One heading row plus eight input rows; columns for the name, the value and the sensor state.
    StringGrid2 = VytvorMrizku(hodnoty, QStringLiteral("StringGrid2"), 9, 3);
    QStringList ain;
    for (int i = 0; i < 8; ++i)
        ain << QStringLiteral("AIN%1").arg(i);
    NastavPopisy(StringGrid2, {QString(), QStringLiteral("Aktuální hodnota s uživatelským přepočtem"),
                               QStringLiteral("Chyba čidla")},
                 ain);
    SirkaSloupce(StringGrid2, 0, ain);
    // Wide enough for the value -1000000.0 shown with one decimal.
    SirkaSloupce(StringGrid2, 1, {QStringLiteral("Aktuální hodnota s uživatelským přepočtem"), RealNaTextPevne(-1000000.0, 1)});
    // Only bit 0 is set, so input 0 gives "chyba" and input 1 gives "OK"; the column fits both
    // texts.
    TModul chyba;
    chyba.Aktual.PreruseniTC = 1;
    SirkaSloupce(StringGrid2, 2, {QStringLiteral("Chyba čidla"), ChybaCidlaNaText(0, chyba), ChybaCidlaNaText(1, chyba)});
    JenProCteni(StringGrid2);
    gh->addWidget(StringGrid2);
    radek->addWidget(hodnoty, 0, Qt::AlignTop);
    auto* vpravo = new QVBoxLayout;
    PridejStatusRegistr(vpravo);
    vpravo->addStretch(1);
    radek->addLayout(vpravo, 1);
    OblastOkamzitych->addLayout(radek);
    OblastOkamzitych->addStretch(1);

    // Called last, after every widget is in place.
    VytvorFormu();
}

TModul_Cfg TForm_FL671_v100::TovarniNastaveni() const
{
    return Panel_FL671_v100::TovarniNastaveni();
}

void TForm_FL671_v100::Prehled(const TModul& m)
{
    const C& c = m.Cfg;
    NastavBunku(StringGrid1, 1, 1, QString::number(c.UART_Adresa));
    NastavBunku(StringGrid1, 1, 2, BaudNaText(c.UART_KodBaud));
    NastavBunku(StringGrid1, 1, 3, ProtokolParitaNaText(c.UART_Protokol, c.UART_KodParita));
    // A code the list has no item for shows as its number.
    NastavBunku(StringGrid1, 1, 5, c.AIN.ReakceErr < reakce.size() ? reakce[c.AIN.ReakceErr] : QString::number(c.AIN.ReakceErr));
    // The error value and the constants are shown at the single precision the module keeps.
    NastavBunku(StringGrid1, 1, 6, RealNaTextPevne(DesetinneSingle(c.AIN.HodnotaErr), 1));
    for (int i = 0; i < 8; ++i)
        NastavBunku(StringGrid1, 1, 8 + i,
                    QStringLiteral("Q = ") + RealNaTextPevne(DesetinneSingle(c.UKAL[std::size_t(i)].KonstantaQ), 6) +
                        QStringLiteral(",  K = ") + RealNaTextPevne(DesetinneSingle(c.UKAL[std::size_t(i)].KonstantaK), 6));
}

void TForm_FL671_v100::VypisKonfigurace(const TModul_Cfg& c)
{
    // Only bit 0 is used, so any code selects one of the two items; code 3 shows the last-valid
    // item. Prehled shows an unknown code as its number instead.
    ComboBox4->setCurrentIndex(c.AIN.ReakceErr & 1);
    Edit4->setText(RealNaTextPevne(DesetinneSingle(c.AIN.HodnotaErr), 1));
    for (int i = 0; i < 8; ++i) {
        EditQ[std::size_t(i)]->setText(RealNaTextPevne(DesetinneSingle(c.UKAL[std::size_t(i)].KonstantaQ), 6));
        EditK[std::size_t(i)]->setText(RealNaTextPevne(DesetinneSingle(c.UKAL[std::size_t(i)].KonstantaK), 6));
    }
}

bool TForm_FL671_v100::NactiKonfiguraci(TModul_Cfg& c)
{
    // Only item 1 gives code 1; any other index, including -1 for no selection, gives 0.
    c.AIN.ReakceErr = Byte(ComboBox4->currentIndex() == 1 ? 1 : 0);
    // Returns at the first invalid field; fields checked before it are already stored in c.
    if (!TextNaReal(Edit4->text(), -1000.0, 1000.0, c.AIN.HodnotaErr))
        return ChybaParametru(QStringLiteral("Defaultní chybová hodnota"), rozsahKonstant);
    // Q of AIN0-AIN3, K of AIN0-AIN3, then the same for AIN4-AIN7.
    for (int skupina = 0; skupina < 8; skupina += 4) {
        // The first invalid field in this order decides which parameter the error message names.
        for (int i = skupina; i < skupina + 4; ++i)
            if (!TextNaReal(EditQ[std::size_t(i)]->text(), -1000.0, 1000.0, c.UKAL[std::size_t(i)].KonstantaQ))
                return ChybaParametru(QStringLiteral("Konstanta Q"), rozsahKonstant);
        for (int i = skupina; i < skupina + 4; ++i)
            if (!TextNaReal(EditK[std::size_t(i)]->text(), -1000.0, 1000.0, c.UKAL[std::size_t(i)].KonstantaK))
                return ChybaParametru(QStringLiteral("Konstanta K"), rozsahKonstant);
    }
    return true;
}

// Values are shown with one decimal; the status register text is in cell 0,0 of StringGrid3, with
// the ErrCfg flag.
void TForm_FL671_v100::Okamzite(const TModul& m)
{
    for (int i = 0; i < 8; ++i) {
        NastavBunku(StringGrid2, 1, i + 1, RealNaTextPevne(m.Aktual.UserAIN[std::size_t(i)], 1));
        NastavBunku(StringGrid2, 2, i + 1, ChybaCidlaNaText(i, m));
    }
    NastavBunku(StringGrid3, 0, 0, StatusRegistrNaText(m.Aktual.StatusR, TPriznakyStatusu::ErrCfg));
}

// K is written before Q for each input; singles go through SingleNaText, so the file holds the
// module's precision.
void TForm_FL671_v100::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    z.Sekce(sekceAnalog);
    z.Klic(klicReakce, c.AIN.ReakceErr);
    z.Klic(klicHodnoty, SingleNaText(c.AIN.HodnotaErr));
    z.Sekce(sekcePrepoctu);
    for (int i = 0; i < 8; ++i) {
        z.Klic(klicK(i), SingleNaText(c.UKAL[std::size_t(i)].KonstantaK));
        z.Klic(klicQ(i), SingleNaText(c.UKAL[std::size_t(i)].KonstantaQ));
    }
}

void TForm_FL671_v100::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    TCfgKlice k = KliceCfg(ini);
    // Only 0 and 1 are accepted for the rule, matching the two list items.
    k.Cele(sekceAnalog, klicReakce, 0, 1, c.AIN.ReakceErr);
    k.Desetinne(sekceAnalog, klicHodnoty, -1000.0, 1000.0, c.AIN.HodnotaErr, rozsahKonstant);
    for (int i = 0; i < 8; ++i) {
        k.Desetinne(sekcePrepoctu, klicK(i), -1000.0, 1000.0, c.UKAL[std::size_t(i)].KonstantaK, rozsahKonstant);
        k.Desetinne(sekcePrepoctu, klicQ(i), -1000.0, 1000.0, c.UKAL[std::size_t(i)].KonstantaQ, rozsahKonstant);
    }
}

// The thread shares the form's Stav, so values it stores through Stav.Uprav reach Prehled and
// Okamzite.
TKomThreadZaklad* TForm_FL671_v100::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    return new TKomThread_FL671(this, Stav, Pauzy, std::move(rizeni));
}

// Called from RegistrujPanelyAnalogovychVstupu.
void Registruj()
{
    RegistrujFormu<TForm_FL671_v100>(QStringLiteral("FL671_v100"));
}

} // namespace Panel_FL671_v100
