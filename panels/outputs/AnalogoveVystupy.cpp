/*
 * Describes analog output panels from a variant record, which sets the number of channels, whether
 * they use current or voltage, and which controls show. Parameters, texts and value conversion are
 * free functions that both the communication thread and the form use. The form fills the
 * configuration widgets from a TModul_Cfg and reads them back. When a set value is converted, it
 * stores the bytes in the shared state and raises the channel's fZapisAOUT flag. The thread later
 * sends those bytes and clears the flag.
 */
#include "AnalogoveVystupy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "CfgKlice.h"
#include "DobaPlatnosti.h"
#include "Mrizka.h"
#include "SeznamKodu.h"
#include "SloupecTlacitek.h"
#include "PrehledPanelu.h"

namespace analogove {

namespace {
// Section name for the .cfg keys, used by both UlozVlastniCfg and NactiVlastniCfg so they match.
const QString sekce = QStringLiteral("Analogové výstupy");

// Builds a per-channel key, for example n = 1 and "init" give "AOUT1 - init".
QString klic(int n, const char* co)
{
    return QStringLiteral("AOUT%1 - ").arg(n) + QString::fromUtf8(co);
}

// Only these two exact version strings count; any other text, including an empty version, keeps
// the protocol control.
bool verzeBezProtokolu(const QString& verze)
{
    return verze == QLatin1String("1.00") || verze == QLatin1String("1.01");
}
} // namespace

// Starts from the shared header parameters, then appends each channel's entries in a fixed order.
// Reads and writes therefore follow the table's order.
TTabulkaParametru<TModul_Cfg> Parametry(int kanalu)
{
    TTabulkaParametru<TModul_Cfg> t = ParametrySHlavou<TModul_Cfg>(true, {});
    for (int n = 0; n < kanalu; ++n) {
        // Range in bits 0-1, format in bits 4-5.
        t.push_back({Word(n),
                     [n](const TModul_Cfg& c) { return Byte((c.AOUT[n].Format & 3) * 16 + (c.AOUT[n].Rozsah & 3)); },
                     [n](TModul_Cfg& c, Byte v) {
                         // Packed byte example: Format 2 and Rozsah 1 give 2*16 + 1 = 33; reading
                         // 33 back gives Rozsah 33 & 3 = 1 and Format (33 >> 4) & 3 = 2. Both
                         // fields are masked to two bits, so larger values are cut.
                         c.AOUT[n].Rozsah = v & 3;
                         c.AOUT[n].Format = (v >> 4) & 3;
                     }});
        t.push_back({Word(48 + n), [n](const TModul_Cfg& c) { return c.AOUT[n].Platnost; },
                     [n](TModul_Cfg& c, Byte v) { c.AOUT[n].Platnost = v; }});
        // The 32-bit initial value spans four consecutive parameters from 64 + 4n, split into
        // bytes in ascending order.
        const auto init = polozka::CardinalPole<TModul_Cfg>(Word(64 + 4 * n), [n](auto& c) -> auto& { return c.AOUT[n].Init; });
        const auto bajty = init.Cteni(init.Vzestupne());
        t.insert(t.end(), bajty.begin(), bajty.end());
    }
    return t;
}

QString TextRozsahu(const TVarianta& v, int rozsah)
{
    static const QStringList napeti{QStringLiteral("+/- 10V"), QStringLiteral("0 - 10V"), QStringLiteral("+/- 5V"),
                                    QStringLiteral("0 - 5V")};
    static const QStringList proud{QStringLiteral("0-20mA"), QStringLiteral("4-20mA")};
    const QStringList& t = v.Proud ? proud : napeti;
    return rozsah >= 0 && rozsah < t.size() ? t[rozsah] : QStringLiteral("???");
}

QString TextFormatu(const TVarianta& v, int format, int rozsah, bool modbus)
{
    if (format < 0 || format > 3)
        return QStringLiteral("???");
    // Under Modbus, variants whose format texts do not follow the range show only the two Real
    // texts. Odd codes map to the percentage text, even codes to the unit text.
    if (modbus && !v.FormatyPodleRozsahu) {
        if (format % 2 == 1)
            return QStringLiteral("Real (+/-100.00%)");
        return v.Proud ? QStringLiteral("Real (+/-20.000mA)") : QStringLiteral("Real (+/-10.000V)");
    }
    if (!v.Proud) {
        static const QStringList t{QStringLiteral("Bin (0-65535)"), QStringLiteral("Integer (+/-10000mV)"),
                                   QStringLiteral("Real (+/-10.000V)"), QStringLiteral("Procenta (+/-10000)")};
        return t[format];
    }
    // For current variants only range 1 (4-20mA) changes the texts of formats 1 and 2; every other
    // range uses the 0-20 texts.
    const bool ctyri = rozsah == 1;
    switch (format) {
    case 0: return QStringLiteral("Bin (0-65535)");
    case 1: return ctyri ? QStringLiteral("Integer (4000-20000uA)") : QStringLiteral("Integer (0-20000uA)");
    case 2: return ctyri ? QStringLiteral("Real (4-20.000mA)") : QStringLiteral("Real (0-20.000mA)");
    default: return QStringLiteral("Procenta (0-10000)");
    }
}

// Picks limits, decimal places and an exponent byte from the channel's format, its range (for
// current) and the protocol. The text is parsed within those limits and encoded into four bytes.
TPrevod PrevedHodnotu(const TVarianta& v, const TKanal& k, bool modbus, const QString& text)
{
    struct TMez {
        double Min, Max;
        int Desetinna;
        Byte Exponent;
        const char* Rozsah;
    };
    // An unknown format returns a default TPrevod: Ok is false and Chyba is empty, so the caller
    // shows no message.
    TMez mez{};
    if (!v.Proud) {
        switch (k.Format) {
        case 0: mez = {0, 65535, 0, 0, ""}; break;
        case 1: mez = {-10000, 10000, 0, 0, ""}; break;
        case 2: mez = {-10, 10, 3, 0x83, ""}; break;
        // Voltage percentage under Modbus takes -100 to 100 with two decimals. Otherwise it is a
        // whole number in +/-10000.
        case 3: mez = modbus ? TMez{-100, 100, 2, 0, ""} : TMez{-10000, 10000, 0, 0, ""}; break;
        default: return {};
        }
    } else {
        // Example: current, format 2, range 1 accepts "12.5" within 4-20 and encodes it with three
        // decimals; "3" is rejected with "(4-20.000)" added to the message.
        const bool ctyri = k.Rozsah == 1;
        switch (k.Format) {
        case 0: mez = {0, 65535, 0, 0, "0-65535"}; break;
        case 1: mez = ctyri ? TMez{4000, 20000, 0, 0, "4000-20000"} : TMez{0, 20000, 0, 0, "0-20000"}; break;
        case 2: mez = ctyri ? TMez{4, 20, 3, 0x80, "4-20.000"} : TMez{0, 20, 3, 0x80, "0-20.000"}; break;
        case 3: mez = {0, 10000, 0, 0, "0-10000"}; break;
        default: return {};
        }
    }
    double h = 0;
    TPrevod p;
    if (!TextNaReal(text, mez.Min, mez.Max, h)) {
        p.Chyba = QStringLiteral("Chyba zadané hodnoty");
        // Only current entries carry a range text, so voltage errors get the bare message.
        if (*mez.Rozsah)
            p.Chyba += QStringLiteral(" (") + QString::fromLatin1(mez.Rozsah) + QLatin1Char(')');
        return p;
    }
    p.Ok = true;
    // Rounds half to even at the format's number of decimals.
    p.Bajty = RealNaBajty(h, mez.Desetinna, TZaokrouhleni::NaSude, mez.Exponent, 0xFFFF);
    return p;
}

// ---------------------------------------------------------------- thread

TKomThreadAnalog::TKomThreadAnalog(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                                   const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni),
                         std::make_unique<TPristupParametry<TModul>>(Parametry(v.Kanalu), Parametry(v.Kanalu))),
      v_(v)
{
}

// For each channel with a pending request, clears the flag before sending. A click that arrives
// during the write sets it again for the next pass. Sends command 1 with a leading zero byte and
// the four converted bytes.
bool TKomThreadAnalog::VlastniZapisy()
{
    for (int n = 0; n < v_.Kanalu; ++n) {
        if (!Stav.fZapisAOUT[n])
            continue;
        Stav.fZapisAOUT[n] = false;
        // Copies the bytes from a snapshot of the state, so the form can change them while the
        // write runs.
        const std::array<Byte, 4> b = Stav.Kopie().Aktual.AOUT[n];
        // The first failed write returns false at once, and the remaining channels wait for a
        // later pass.
        if (!ObsluzZapis(QStringLiteral("AOUT%1").arg(n), [&] {
                std::array<Byte, 5> d{0, b[0], b[1], b[2], b[3]};
                return Prikaz(1, Byte(n), d);
            }))
            return false;
    }
    return true;
}

// Only variants with range-dependent formats read register 78. There bit 0 of the second byte
// flags AOUT0's error and bit 1 flags AOUT1's. The status register is read for every variant.
bool TKomThreadAnalog::CteniAktual()
{
    if (v_.FormatyPodleRozsahu) {
        std::array<Byte, 5> d{};
        if (!Prikaz(0, 78, d))
            return false;
        Stav.Uprav([&](TModul& m) {
            m.Aktual.AOUT_Err[0] = d[1] & 1;
            m.Aktual.AOUT_Err[1] = d[1] & 2;
        });
    }
    return CtiStatusRegistr();
}

// ---------------------------------------------------------------- form

TFormAnalog::TFormAnalog(QWidget* parent, const TVarianta& varianta)
    : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    const QString jednotka = v_.Proud ? QStringLiteral("uA") : QStringLiteral("mV");
    Label1->setText(QStringLiteral("Modul analogových výstupů"));
    const int K = v_.Kanalu;
    Label2->setText((v_.Proud ? QStringLiteral("- %1 analogové výstupy pro proudové signály")
                              : QStringLiteral("- %1 analogové výstupy pro napěťové signály"))
                        .arg(K));

    // Row 0 is the header, rows 1-3 are communication, row 4 is blank and channel n sits in row 5
    // + n, where Prehled writes it.
    NastavPocetRadku(StringGrid1, 5 + K);
    QStringList radkyPrehledu{QStringLiteral("Adresa"), QStringLiteral("Rychlost"), QStringLiteral("Komunikační protokol"),
                              QString()};
    for (int n = 0; n < K; ++n)
        radkyPrehledu << QStringLiteral("Analogový výstup AOUT%1").arg(n);
    NastavPopisy(StringGrid1, {QStringLiteral("Parametr"), QStringLiteral("Hodnota")}, radkyPrehledu);

    // Configuration: one group per channel, its fields one under another.
    auto* sloupec = new QVBoxLayout;
    QStringList rozsahy;
    // Current variants get two ranges and voltage variants four; every channel shares this list.
    for (int r = 0; r < (v_.Proud ? 2 : 4); ++r)
        rozsahy << TextRozsahu(v_, r);
    for (int n = 0; n < v_.Kanalu; ++n) {
        auto* skupina = new QGroupBox(QStringLiteral("Analogový výstup AOUT%1").arg(n), TabSheet2);
        auto* g = new QGridLayout(skupina);
        g->addWidget(new QLabel(QStringLiteral("Rozsah"), skupina), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Formát"), skupina), 1, 0);
        g->addWidget(new QLabel(QStringLiteral("Init [") + jednotka + QLatin1Char(']'), skupina), 2, 0);
        Rozsahy[n] = new QComboBox(skupina);
        // Object names follow the channel. With four channels, ranges are ComboBox4-7 and formats
        // ComboBox8-11; edits start at PrvniEditInit and validity edits follow K names later.
        Rozsahy[n]->setObjectName(QStringLiteral("ComboBox%1").arg(4 + n));
        Rozsahy[n]->addItems(rozsahy);
        g->addWidget(Rozsahy[n], 0, 1, 1, 2);
        Formaty[n] = new QComboBox(skupina);
        Formaty[n]->setObjectName(QStringLiteral("ComboBox%1").arg(4 + K + n));
        Formaty[n]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        g->addWidget(Formaty[n], 1, 1, 1, 2);
        Inity[n] = new QLineEdit(skupina);
        Inity[n]->setObjectName(QStringLiteral("Edit%1").arg(v_.PrvniEditInit + n));
        Inity[n]->setMaximumWidth(80);
        g->addWidget(Inity[n], 2, 1);
        Platnosti[n] = new QCheckBox(QStringLiteral("Platnost [s] (1-254)"), skupina);
        Platnosti[n]->setObjectName(QStringLiteral("CheckBox%1").arg(1 + n));
        g->addWidget(Platnosti[n], 3, 0);
        DobyPlatnosti[n] = new QLineEdit(skupina);
        DobyPlatnosti[n]->setObjectName(QStringLiteral("Edit%1").arg(v_.PrvniEditInit + K + n));
        DobyPlatnosti[n]->setMaximumWidth(60);
        g->addWidget(DobyPlatnosti[n], 3, 1);
        g->setColumnStretch(2, 1);
        connect(Platnosti[n], &QCheckBox::toggled, this, [this, n](bool b) { DobyPlatnosti[n]->setEnabled(b); });
        // The refill keeps the selected index. Without two-form mode the list always has four
        // entries, so the old index stays valid.
        if (v_.FormatyPodleRozsahu)
            connect(Rozsahy[n], &QComboBox::currentIndexChanged, this, [this, n](int r) {
                const int index = Formaty[n]->currentIndex();
                NaplnFormaty(n, false, r);
                Formaty[n]->setCurrentIndex(index);
            });
        // Hidden validity controls are still filled and checked by VypisKonfigurace and
        // NactiKonfiguraci.
        if (v_.PlatnostSkryta) {
            Platnosti[n]->hide();
            DobyPlatnosti[n]->hide();
        }
        sloupec->addWidget(skupina);
    }
    const auto vysvetlivka = [&](const QString& jmeno, const QString& text) {
        auto* l = new QLabel(text, TabSheet2);
        l->setObjectName(jmeno);
        l->setWordWrap(true);
        return l;
    };
    // Created empty; PoZobrazeni sets their texts only for voltage variants, so current variants
    // leave them blank.
    Label13 = vysvetlivka(QStringLiteral("Label13"), QString());
    Label14 = vysvetlivka(QStringLiteral("Label14"), QString());
    if (v_.VysvetlivkyRozsahuAPlatnosti) {
        PopisRozsahu = vysvetlivka(QStringLiteral("Label19"), QStringLiteral("Rozsah - rozsah napětí analogového výstupu"));
        PopisPlatnosti = vysvetlivka(QStringLiteral("Label20"),
                                     QStringLiteral("Platnost [s] - povolení/zakázání a doba platnosti hodnoty zapsané "
                                                    "na analogový výstup (1-254s)"));
    }
    // Null labels, where the variant has no range or validity help, are skipped, which keeps the
    // order of the others.
    for (QLabel* l : {PopisRozsahu, Label13, PopisPlatnosti, Label14})
        if (l)
            sloupec->addWidget(l);
    sloupec->addStretch(1);
    OblastKonfigurace->addLayout(sloupec, 1);

    // Live values: the set values, their "Zapsat" buttons and the channels' units level with
    // their rows, the output errors, the status register.
    auto* radek = new QHBoxLayout;
    auto* vystupy = new QGroupBox(QStringLiteral("Analogové výstupy"), TabSheet3);
    auto* gv = new QHBoxLayout(vystupy);
    StringGrid2 = VytvorMrizku(vystupy, QStringLiteral("StringGrid2"), K + 1, 2);
    QStringList vystupyRadky;
    for (int n = 0; n < K; ++n)
        vystupyRadky << QStringLiteral("AOUT%1").arg(n);
    NastavPopisy(StringGrid2, {QString(), QStringLiteral("Zadaná hodnota")}, vystupyRadky);
    for (int n = 0; n < K; ++n)
        NastavBunku(StringGrid2, 1, n + 1, QStringLiteral("0"));
    PovolEditaci(StringGrid2, 1);
    SirkaSloupce(StringGrid2, 0, vystupyRadky);
    // The second column is sized to fit the widest value that is expected, "-10000.000".
    SirkaSloupce(StringGrid2, 1, {QStringLiteral("Zadaná hodnota"), QStringLiteral("-10000.000")});
    gv->addWidget(StringGrid2, 0, Qt::AlignTop);
    QVector<QWidget*> tlacitka, popisky;
    for (int n = 0; n < v_.Kanalu; ++n) {
        PopisyKanalu[n] = new QLabel(vystupy);
        PopisyKanalu[n]->setObjectName(QStringLiteral("Label%1").arg(15 + n));
        Zapsat[n] = new QPushButton(QStringLiteral("Zapsat"), vystupy);
        Zapsat[n]->setObjectName(QStringLiteral("Button%1").arg(5 + n));
        Zapsat[n]->setCursor(Qt::PointingHandCursor);
        tlacitka << Zapsat[n];
        popisky << PopisyKanalu[n];
        connect(Zapsat[n], &QPushButton::clicked, this, [this, n] { ZapsatKanal(n); });
    }
    // Buttons and channel labels are placed in columns lined up with the grid rows, so each sits
    // beside its channel.
    gv->addLayout(SloupecURadku(vystupy, tlacitka));
    gv->addLayout(SloupecURadku(vystupy, popisky));
    if (v_.FormatyPodleRozsahu) {
        // The error flags of the first two channels, beside their rows.
        StringGrid4 = VytvorMrizku(vystupy, QStringLiteral("StringGrid4"), 3, 1);
        NastavBunku(StringGrid4, 0, 0, QStringLiteral("Chyba výstupu"));
        NastavBunku(StringGrid4, 0, 1, QStringLiteral("0"));
        NastavBunku(StringGrid4, 0, 2, QStringLiteral("0"));
        // Rows 1 and 2 hold the error flags of AOUT0 and AOUT1, which Okamzite writes at row n +
        // 1.
        for (int r = 1; r <= 2; ++r) {  // values, not captions: drawn as the other values
            QFont f = StringGrid4->item(r, 0)->font();
            f.setBold(false);
            StringGrid4->item(r, 0)->setFont(f);
        }
        SirkaSloupce(StringGrid4, 0, {QStringLiteral("Chyba výstupu")});
        gv->addWidget(StringGrid4, 0, Qt::AlignTop);
    }
    gv->addStretch(1);
    radek->addWidget(vystupy, 1);
    PridejStatusRegistr(radek);
    OblastOkamzitych->addLayout(radek);
    OblastOkamzitych->addStretch(1);

    // Runs after every widget exists, so the shared frame sees the complete layout.
    VytvorFormu();
}

void TFormAnalog::PoZobrazeni()
{
    // Uses the version from the state snapshot, so the result depends on what the module last
    // reported.
    const QString verze = Stav->Kopie().Aktual.Verze;
    const bool bezProtokolu = !v_.FormatyPodleRozsahu && verzeBezProtokolu(verze);
    if (bezProtokolu)
        NastavProtokol(TPopisPanelu::ProtokolSkryty);
    if (!v_.Proud) {
        if (bezProtokolu) {
            for (int n = 0; n < v_.Kanalu; ++n) {
                Platnosti[n]->hide();
                DobyPlatnosti[n]->hide();
            }
            if (PopisPlatnosti)
                PopisPlatnosti->hide();
            // With four channels this reads "ED0-ED3".
            Label13->setText(QStringLiteral("Formát - formát čísla a jednotka dat zapisovaných do modulu (periferie ED0-ED%1)")
                                 .arg(v_.Kanalu - 1));
            Label14->setText(QStringLiteral("Init [mV] - inicializační hodnota výstupu po zapnutí nebo restartu (+/-10000mV)"));
        } else {
            Label13->setText(QStringLiteral(
                "Formát - formát čísla a jednotka dat zapisovaných do modulu (periferie ED0-ED3 - závisí na protokolu)"));
            Label14->setText(QStringLiteral("Init [mV] - inicializační hodnota výstupu po zapnutí, restartu nebo po "
                                            "vypršení doby platnosti (+/-10000mV)"));
        }
    }
}

bool TFormAnalog::Modbus() const
{
    // With nothing selected (index -1) the stored configuration decides, where protocol code 1 is
    // Modbus; otherwise entry 1 of the list is Modbus.
    const int i = ComboBox2->currentIndex();
    return i < 0 ? Stav->Kopie().Cfg.UART_Protokol == 1 : i == 1;
}

void TFormAnalog::NaplnFormaty(int n, bool modbus, int rozsah)
{
    // Blocks the combo's signals so clearing and refilling do not fire handlers connected to its
    // index.
    const QSignalBlocker b(Formaty[n]);
    Formaty[n]->clear();
    // Two-form Modbus lists offer only codes 2 and 3; every other case lists all four codes for
    // the given range.
    if (modbus && DveFormy())
        Formaty[n]->addItems({TextFormatu(v_, 2, rozsah, true), TextFormatu(v_, 3, rozsah, true)});
    else
        for (int f = 0; f < 4; ++f)
            Formaty[n]->addItem(TextFormatu(v_, f, rozsah, false));
}

void TFormAnalog::ZobrazFormat(int n, Byte format, bool modbus)
{
    // With two entries, formats 0 and 2 share the first one's text, 1 and 3 the second's;
    // the format stays as it is unless the user picks another entry.
    int index = format > 3 ? -1 : format;
    // Example: format 3 under two-form Modbus shows entry 1, and format 2 shows entry 0.
    if (index >= 0 && modbus && DveFormy())
        index = format % 2;
    ZobrazKod(Formaty[n], format, index);
}

void TFormAnalog::PoZmeneProtokolu()
{
    // Variants with range-dependent formats keep their lists on a protocol change.
    if (!DveFormy())
        return;
    const bool modbus = Modbus();
    for (int n = 0; n < v_.Kanalu; ++n) {
        NaplnFormaty(n, modbus, Rozsahy[n]->currentIndex());
        // After a protocol change every channel's format is reset to the first entry: code 2 under
        // Modbus, code 0 otherwise.
        ZobrazKod(Formaty[n], modbus ? 2 : 0, 0);
    }
}

int TFormAnalog::SignedInit(Cardinal init) const
{
    // Magnitude comes from the low 15 bits, and any value above 0x7FFF counts as negative.
    // Example: 0x800064 gives 0x64 = 100, and because it is above 0x7FFF the result is -100.
    const int v = int(init & 0x7FFF);
    return init > 0x7FFF ? -v : v;
}

void TFormAnalog::Prehled(const TModul& m)
{
    const TModul_Cfg& c = m.Cfg;
    VypisKomunikaciPrehledu(StringGrid1, c);
    const QString jednotka = v_.Proud ? QStringLiteral("uA") : QStringLiteral("mV");
    for (int n = 0; n < v_.Kanalu; ++n) {
        const TKanal& k = c.AOUT[n];
        // Example line: "rozsah 0 - 10V,  formát Bin (0-65535),  init -100mV". The stored
        // protocol, not the combo, picks the format texts.
        QString t = QStringLiteral("rozsah ") + TextRozsahu(v_, k.Rozsah) + QStringLiteral(",  formát ") +
                    TextFormatu(v_, k.Format, k.Rozsah, c.UART_Protokol == 1) + QStringLiteral(",  init ") +
                    QString::number(SignedInit(k.Init)) + jednotka;
        // The validity is appended only when TDobaPlatnosti counts it as active.
        if (TDobaPlatnosti::Aktivni(k.Platnost))
            t += QStringLiteral(",  platnost ") + QString::number(k.Platnost) + QLatin1Char('s');
        NastavBunku(StringGrid1, 1, 5 + n, t);
    }
}

void TFormAnalog::VypisKonfigurace(const TModul_Cfg& c)
{
    const bool modbus = Modbus();
    for (int n = 0; n < v_.Kanalu; ++n) {
        const TKanal& k = c.AOUT[n];
        {
            // Blocks the range combo so its change handler does not refill formats a second time;
            // NaplnFormaty then fills them for the stored range.
            const QSignalBlocker b(Rozsahy[n]);
            ZobrazKod(Rozsahy[n], k.Rozsah);
        }
        NaplnFormaty(n, modbus, k.Rozsah);
        ZobrazFormat(n, k.Format, modbus);
        Inity[n]->setText(QString::number(SignedInit(k.Init)));
        const bool aktivni = TDobaPlatnosti::Aktivni(k.Platnost);
        Platnosti[n]->setChecked(aktivni);
        // An inactive validity shows 60 in a disabled edit, so ticking the box offers a starting
        // value.
        DobyPlatnosti[n]->setText(aktivni ? QString::number(k.Platnost) : QStringLiteral("60"));
        DobyPlatnosti[n]->setEnabled(aktivni);
    }
}

bool TFormAnalog::NactiKonfiguraci(TModul_Cfg& c)
{
    const bool modbus = Modbus();
    for (int n = 0; n < v_.Kanalu; ++n) {
        CtiKod(Rozsahy[n], c.AOUT[n].Rozsah);
        // In two-form Modbus mode, list entry i maps back to format i + 2, undoing ZobrazFormat's
        // mapping.
        CtiKod(Formaty[n], c.AOUT[n].Format, [&](int i) { return modbus && DveFormy() ? i + 2 : i; });
    }
    const QString rozsahInit = v_.Proud ? QStringLiteral("0-20000") : QStringLiteral("+/-10000");
    for (int n = 0; n < v_.Kanalu; ++n) {
        std::int32_t v = 0;
        // Current variants accept 0-20000 µA and voltage variants accept +/-10000 mV; the first
        // bad channel gets focus and stops the read.
        if (!TextNaInteger(Inity[n]->text(), v_.Proud ? 0 : -10000, v_.Proud ? 20000 : 10000, v)) {
            Inity[n]->setFocus();
            return ChybaParametru(QStringLiteral("AOUT%1/Init").arg(n), rozsahInit);
        }
        c.AOUT[n].Init = CeleNaZnamenkove(v);
    }
    for (int n = 0; n < v_.Kanalu; ++n) {
        // Resets the validity to 0 first, so an unticked channel stores "off" whatever its edit
        // holds.
        c.AOUT[n].Platnost = 0;
        if (!Platnosti[n]->isChecked())
            continue;
        Byte p = 0;
        if (!TextNaByte(DobyPlatnosti[n]->text(), 1, 254, p)) {
            // A hidden edit cannot be mended by the user: show it.
            DobyPlatnosti[n]->show();
            Platnosti[n]->show();
            DobyPlatnosti[n]->setEnabled(true);
            DobyPlatnosti[n]->setFocus();
            return ChybaParametru(QStringLiteral("AOUT%1/Platnost").arg(n), QStringLiteral("1-254"));
        }
        c.AOUT[n].Platnost = p;
    }
    return true;
}

void TFormAnalog::Okamzite(const TModul& m)
{
    for (int n = 0; n < v_.Kanalu; ++n) {
        const TKanal& k = m.Cfg.AOUT[n];
        PopisyKanalu[n]->setText(TextRozsahu(v_, k.Rozsah) + QStringLiteral(" / ") +
                                 TextFormatu(v_, k.Format, k.Rozsah, m.Cfg.UART_Protokol == 1));
        if (StringGrid4)
            NastavBunku(StringGrid4, 0, n + 1, m.Aktual.AOUT_Err[n] ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

bool TFormAnalog::PrevodZadaneHodnoty(int kanal, const QString& hodnota)
{
    if (kanal < 0 || kanal >= v_.Kanalu)
        return false;
    // Converts against the stored configuration snapshot, not the unsaved values on the
    // configuration tab.
    const TModul_Cfg c = Stav->Kopie().Cfg;
    const TPrevod p = PrevedHodnotu(v_, c.AOUT[kanal], c.UART_Protokol == 1, hodnota);
    if (!p.Ok) {
        if (!p.Chyba.isEmpty())
            NastavText(p.Chyba);
        // Pauses the calling thread for Pauzy.ChybaHodnoty ms so the message stays visible; a
        // negative pause counts as 0.
        QThread::msleep(ulong(std::max(0, Pauzy.ChybaHodnoty)));
        return false;
    }
    // The bytes go into the shared state, where VlastniZapisy copies them when it sends the
    // channel.
    Stav->Uprav([&](TModul& m) { m.Aktual.AOUT[kanal] = p.Bajty; });
    return true;
}

void TFormAnalog::ZapsatKanal(int kanal)
{
    // Reads the channel's cell in column 1, row kanal + 1 of StringGrid2.
    if (!PrevodZadaneHodnoty(kanal, TextBunky(StringGrid2, 1, kanal + 1)))
        return;
    LogFormy(QStringLiteral("Tl. Okamzite hodnoty/AOUT%1/Zapsat").arg(kanal));
    // The request is raised only after a successful conversion, so the thread never sends stale
    // bytes for a failed entry.
    Stav->fZapisAOUT[kanal] = true;
}

void TFormAnalog::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    z.Sekce(sekce);
    for (int n = 0; n < v_.Kanalu; ++n) {
        const TKanal& k = c.AOUT[n];
        z.Klic(klic(n, "rozsah"), k.Rozsah);
        z.Klic(klic(n, "formát"), k.Format);
        // Init is written as a 64-bit whole number, so its full unsigned value is kept.
        z.Klic(klic(n, "init"), qint64(k.Init));
        // Validity keys are written only for variants whose .cfg carries them.
        if (v_.CfgPlatnost)
            z.Klic(klic(n, "platnost"), k.Platnost);
    }
}

void TFormAnalog::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    // Values are checked, never cut to the field's width. The range and format lists keep a
    // code they have no item for; the initial value and the validity load as the tab takes
    // them: an initial value whose signed form the tab would refuse or write otherwise, or a
    // validity of 255 (which the tab writes as 0), keeps the current value.
    TCfgKlice k = KliceCfg(ini);
    const QString rozsahInit = v_.Proud ? QStringLiteral("0-20000") : QStringLiteral("+/-10000");
    for (int n = 0; n < v_.Kanalu; ++n) {
        TKanal& a = c.AOUT[n];
        // Both range and format accept codes 0-3, whatever the variant's list length.
        k.KodSeznamu(sekce, klic(n, "rozsah"), 3, a.Rozsah);
        k.KodSeznamu(sekce, klic(n, "formát"), 3, a.Format);
        Cardinal init = a.Init;
        if (k.Cele(sekce, klic(n, "init"), 0, 0xFFFFFF, init, rozsahInit)) {
            const int v = SignedInit(init);
            // The value must lie in the variant's range and convert back to exactly the stored
            // number. Otherwise the key is rejected and the current Init stays.
            if (v >= (v_.Proud ? 0 : -10000) && v <= (v_.Proud ? 20000 : 10000) && CeleNaZnamenkove(v) == init)
                a.Init = init;
            else
                k.Odmitni(klic(n, "init"), rozsahInit);
        }
        // Takes 0-254, so a stored 255 is refused and the current validity stays.
        k.Cele(sekce, klic(n, "platnost"), 0, 254, a.Platnost);
    }
}

TKomThreadZaklad* TFormAnalog::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    // The thread shares Stav with the form; that shared state is how the form's fZapisAOUT
    // requests reach VlastniZapisy.
    return new TKomThreadAnalog(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace analogove
