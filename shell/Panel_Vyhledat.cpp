/*
 * Searches a chosen communication interface for modules by querying addresses one at a time. When
 * the form is shown by the program, it fills its fields from PDat->VyhledatINI, and the interface
 * choice decides which parameter rows are visible. Starting a search validates the fields into
 * Par, saves them back, opens and configures the interface through the Txxx090 calls and publishes
 * the open handle and settings in PDat->NalezeneFL. A 10 ms timer then runs one request per tick
 * and stores each fully read module in NalezeneFL.TabFL. The search ends at the end of the range,
 * on an interface error, through the button or through NalezeneFL.UkoncitHledani; fHledej, the
 * button text and NalezeneFL.ProbihaHledani together mark a running search.
 */
#include "Panel_Vyhledat.h"

#include "KoleckoSFokusem.h"
#include "Txxx090.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The button text doubles as the search state, because Button1Click compares it with TextUkoncit,
// so the two texts must stay different.
const QString TextSpustit = QStringLiteral("Spustit hledání");
const QString TextUkoncit = QStringLiteral("Ukončit hledání");
// Also the base text of the first parameter row, which ComboBox1Change restores on every interface
// change.
const QString TextCisloCOM = QStringLiteral("Číslo COM portu (1-255)");

// The validation messages that NactiParametry puts in the status line; only the first failing
// field is reported.
const QString M1 = QStringLiteral("Chyba parametru \"Číslo COM portu (1-255)\"");
const QString M2 = QStringLiteral("Chyba parametru \"Výrobní číslo\"");
const QString M3 = QStringLiteral("Chyba parametru \"Port (0-65535)\"");
const QString M4 = QStringLiteral("Chyba parametru \"LAN timeout\"");
const QString M5 = QStringLiteral("Chyba parametru \"LAN timeout (1-10000)\"");
const QString M6 = QStringLiteral("Chyba parametru \"BUS (0-255)\"");
const QString M7 = QStringLiteral("Chyba parametru \"SLOT (0-255)\"");
const QString M8 = QStringLiteral("Chyba parametru \"Timeout odpovědi modulu\" (1-65535)");
const QString M9 = QStringLiteral("Chyba parametru \"Adresy hledaných modulů\" (0-255)");

// The position of each entry is the interface number that ComboBox1Change, NactiParametry and
// Uloz_VyhledatIni switch on, that is stored as VyhledatINI.Rozhrani and that is passed as the
// Byte interface to every Txxx090 call, so the order must not change.
const QStringList Rozhrani_Texty{
    QStringLiteral("COMx - standardní port (protokol Linqo-2)"),
    QStringLiteral("COMx - standardní port (protokol Modbus RTU)"),
    QStringLiteral("USB-2090 - USB komunikační konvertor (protokol Linqo-2)"),
    QStringLiteral("FL-2090, FL-2090U - LAN komunikační konvertor (protokol Linqo-2)"),
    QStringLiteral("FL-2090M - LAN komunikační konvertor (protokol Modbus TCP)"),
    QStringLiteral("ModbusTCP Gateway - LAN komunikační konvertor (protokol Modbus TCP)"),
    QStringLiteral("PCI-2090 - PCI komunikační karta (protokol Linqo-2)"),
    QStringLiteral("PCI-2094U - PCI komunikační karta (protokol Linqo-2)"),
};

// Returns the first pocet speed texts, so an index means the same speed whatever the list length:
// 9 ends at 115200 Bd, 10 adds 230400 Bd, and a count above 10 returns all of them.
QStringList BaudTexty(int pocet)
{
    static const QStringList vse{
        QStringLiteral("600 Bd"),   QStringLiteral("1200 Bd"),   QStringLiteral("2400 Bd"),
        QStringLiteral("4800 Bd"),  QStringLiteral("9600 Bd"),   QStringLiteral("19200 Bd"),
        QStringLiteral("38400 Bd"), QStringLiteral("57600 Bd"),  QStringLiteral("115200 Bd"),
        QStringLiteral("230400 Bd"),
    };
    return vse.mid(0, pocet);
}

// The standard integer conversion: a 32-bit signed decimal number, nothing else.
bool CeleCislo(const QString& text, qint64& hodnota)
{
    // On failure hodnota keeps whatever it held before.
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok)
        hodnota = v;
    return ok;
}

// An integer within min..max. Negative numbers fail every range, as an unsigned check would.
bool CisloVRozsahu(const QString& text, qint64 min, qint64 max, qint64& hodnota)
{
    qint64 v = 0;
    // The separate v < 0 test rejects negatives even when min is below zero; for example, "-3"
    // fails the range -5..5. hodnota changes only on success.
    if (!CeleCislo(text, v) || v < 0 || v < min || v > max)
        return false;
    hodnota = v;
    return true;
}

void NastavPolozky(QComboBox* c, const QStringList& polozky, int index)
{
    c->clear();
    c->addItems(polozky);
    // An index outside the list gives no selection (-1) rather than a clamped one; for example, a
    // saved index 9 in a 9-item list leaves nothing selected.
    c->setCurrentIndex(index >= 0 && index < polozky.size() ? index : -1);
}

} // namespace

// Parses "a" or "a-b" addresses, each in 0..255, into an ordered interval. Spaces anywhere are
// dropped and the ends may come in either order, so " 20 - 10" gives 10..20 and "7" gives 7..7.
// Empty text, a missing first number ("-5") or a bad number fails. Only the first '-' splits, so
// "1-2-3" leaves "2-3" as the second number, which fails.
bool TextNaInterval(const QString& text, int& prvni, int& posledni)
{
    // Because the defaults are set first and changed only on success, every failing return leaves
    // 0..255 in the outputs.
    prvni = 0;
    posledni = 255;
    if (text.isEmpty())
        return false;
    QString a;
    QString b;
    bool vB = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        if (!vB && c == QLatin1Char('-')) {
            vB = true;
            continue;
        }
        (vB ? b : a).append(c);
    }
    qint64 va = 0;
    if (a.isEmpty() || !CisloVRozsahu(a, 0, 255, va))
        return false;
    if (b.isEmpty()) {
        prvni = posledni = int(va);
        return true;
    }
    qint64 vb = 0;
    if (!CisloVRozsahu(b, 0, 255, vb))
        return false;
    prvni = int(std::min(va, vb));
    posledni = int(std::max(va, vb));
    return true;
}

// The reserve for one speed, which TimeoutKonvertoru adds twice. Speeds not listed, 9600 among
// them, take the default 13.
Cardinal CasovaRezerva(Cardinal baud)
{
    switch (baud) {
    case 600: return 200;
    case 1200: return 100;
    case 2400: return 50;
    case 4800: return 25;
    case 19200: return 7;
    case 38400: return 4;
    case 57600: return 2;
    case 115200:
    case 230400: return 1;
    default: return 13;
    }
}

Cardinal TimeoutKonvertoru(Cardinal baud, Cardinal timeout, Cardinal opakovani)
{
    // Example: a baud of 9600, timeout 100 and 2 repeats give (2*13 + 100) * (2 + 1) + 1000 =
    // 1378. The factor counts the first attempt plus each repeat.
    return (2 * CasovaRezerva(baud) + timeout) * (opakovani + 1) + 1000;
}

// Picks the Czech word form for the count: one for zero or less, the singular for 1, one plural
// for 2 to 4 and another for 5 and more. For example, 3 gives " - nalezeny 3 moduly". The leading
// " - " lets callers append it to a status text.
QString TextPoctuModulu(int pocet)
{
    if (pocet <= 0)
        return QStringLiteral(" - nenalezen žádný modul");
    if (pocet == 1)
        return QStringLiteral(" - nalezen 1 modul");
    if (pocet <= 4)
        return QStringLiteral(" - nalezeny %1 moduly").arg(pocet);
    return QStringLiteral(" - nalezeno %1 modulů").arg(pocet);
}

TForm_Vyhledat::TForm_Vyhledat(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_Vyhledat"));
    setAutoFillBackground(true);
    KoleckoJenSFokusem(this);
    resize(712, 488);

    // A bold heading label; zvetseni scales the default point size, for example 1.5 for the form
    // title.
    auto nadpis = [this](const char* jmeno, const QString& text, double zvetseni = 1.0) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(jmeno));
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * zvetseni);
        l->setFont(f);
        return l;
    };
    auto popisek = [this](const char* jmeno, const QString& text = {}) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(jmeno));
        return l;
    };
    // cislice adds a digits-only validator, so such fields accept no sign, space or dot. Edit5
    // (COM number or IP address) and Edit3 (an interval with '-' and spaces) are created without
    // it.
    auto edit = [this](const char* jmeno, bool cislice) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(jmeno));
        if (cislice)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        return e;
    };
    auto seznam = [this](const char* jmeno) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(jmeno));
        return c;
    };

    auto* Label6 = nadpis("Label6", QStringLiteral("Vyhledání připojených modulů"), 1.5);
    auto* Label1 = nadpis("Label1", QStringLiteral("Výběr komunikačního rozhraní"));
    auto* Label2 = nadpis("Label2", QStringLiteral("Parametry rozhraní"));
    auto* Label5 = nadpis("Label5", QStringLiteral("Adresy hledaných modulů"));
    auto* Label7 = nadpis("Label7", QStringLiteral("Průběh hledání"));

    ComboBox1 = seznam("ComboBox1");
    ComboBox1->addItems(Rozhrani_Texty);
    // The empty labels get their text from ComboBox1Change, depending on the interface.
    Label3 = popisek("Label3");
    Edit5 = edit("Edit5", false);
    ComboBox3 = seznam("ComboBox3");
    Label9 = popisek("Label9");
    Edit6 = edit("Edit6", true);
    Label10 = popisek("Label10");
    Edit7 = edit("Edit7", true);
    Label11 = popisek("Label11");
    ComboBox4 = seznam("ComboBox4");
    Label4 = popisek("Label4", QStringLiteral("Komunikační rychlost"));
    ComboBox2 = seznam("ComboBox2");
    Label8 = popisek("Label8", QStringLiteral("Timeout odpovědi modulu [ms]"));
    Edit1 = edit("Edit1", true);

    RadioButton1 = new QRadioButton(QStringLiteral("pouze jedna adresa"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    Edit2 = edit("Edit2", true);
    RadioButton2 = new QRadioButton(QStringLiteral("interval adres"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Edit3 = edit("Edit3", false);
    RadioButton3 = new QRadioButton(QStringLiteral("všechny adresy (0-255)"), this);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));

    // The status line: one cell that cannot be selected or edited.
    StringGrid1 = new QTableWidget(1, 1, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setFocusPolicy(Qt::NoFocus);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setShowGrid(false);
    StringGrid1->setFixedHeight(30);
    // StavovyText and NastavStav use item(0,0) without a check, so this item must exist for as
    // long as the form does.
    StringGrid1->setItem(0, 0, new QTableWidgetItem);

    // The button starts in the "start" state; Spustit and the stop paths switch its text back and
    // forth.
    Button1 = new QPushButton(TextSpustit, this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumWidth(160);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1Timer stops the timer while it works and restarts it afterwards, so each 10 ms gap
    // runs from the end of one request to the next tick.
    Timer1->setInterval(10);

    // Layout: title, interface, its parameters beside the address choice, progress.
    auto* parametry = new QGridLayout;
    parametry->setHorizontalSpacing(10);
    parametry->addWidget(Label3, 0, 0);
    parametry->addWidget(Edit5, 0, 1);
    // ComboBox3 shares Edit5's cell. The base layout in ComboBox1Change shows Edit5 and hides
    // ComboBox3, and prvniSeznam does the reverse, so only one of them is visible at a time.
    parametry->addWidget(ComboBox3, 0, 1);
    parametry->addWidget(Label9, 1, 0);
    parametry->addWidget(Edit6, 1, 1);
    parametry->addWidget(Label10, 2, 0);
    parametry->addWidget(Edit7, 2, 1);
    parametry->addWidget(Label11, 3, 0);
    parametry->addWidget(ComboBox4, 3, 1);
    parametry->addWidget(Label4, 4, 0);
    parametry->addWidget(ComboBox2, 4, 1);
    parametry->addWidget(Label8, 5, 0);
    parametry->addWidget(Edit1, 5, 1);
    // The empty third column takes the spare width, which keeps the fields at the left.
    parametry->setColumnStretch(2, 1);

    // The address choice in one row under the parameters, so that the parameter lists can
    // show their longest items.
    auto* adresy = new QHBoxLayout;
    adresy->setSpacing(8);
    adresy->addWidget(RadioButton1);
    adresy->addWidget(Edit2);
    adresy->addSpacing(16);
    adresy->addWidget(RadioButton2);
    adresy->addWidget(Edit3);
    adresy->addSpacing(16);
    adresy->addWidget(RadioButton3);
    adresy->addStretch(1);
    // Fixed widths keep the address edits small beside their options.
    Edit2->setFixedWidth(60);
    Edit3->setFixedWidth(90);
    parametry->setColumnMinimumWidth(0, 200);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit5, ComboBox3, Edit6, Edit7, ComboBox4, ComboBox2, Edit1})
        w->setMaximumWidth(330);

    auto* prubeh = new QHBoxLayout;
    // The status cell takes the free width and the button keeps its own.
    prubeh->addWidget(StringGrid1, 1);
    prubeh->addWidget(Button1);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 14, 20, 14);
    l->setSpacing(6);
    l->addWidget(Label6);
    l->addSpacing(6);
    l->addWidget(Label1);
    l->addWidget(ComboBox1);
    l->addSpacing(6);
    l->addWidget(Label2);
    l->addLayout(parametry);
    l->addSpacing(6);
    l->addWidget(Label5);
    l->addLayout(adresy);
    l->addSpacing(6);
    l->addWidget(Label7);
    l->addLayout(prubeh);
    l->addStretch(1);

    // activated is emitted only for a choice by the user, not for setCurrentIndex, so showEvent
    // calls ComboBox1Change itself after setting the index.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        connect(r, &QRadioButton::toggled, this, [this] { VolbaAdresChange(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // Creation: nothing selected in the status line, no search.
    StringGrid1->setCurrentCell(-1, -1);
    // Only Spustit sets fHledej, and until then Timer1Timer and ZrusHledani return at once.
    fHledej = false;
}

QString TForm_Vyhledat::StavovyText() const
{
    return StringGrid1->item(0, 0)->text();
}

void TForm_Vyhledat::NastavStav(const QString& text)
{
    StringGrid1->item(0, 0)->setText(text);
    // repaint paints at once instead of queueing the paint, so the text is visible while
    // Timer1Timer blocks in Txxx090_Prikaz right after setting it.
    StringGrid1->repaint();
}

void TForm_Vyhledat::showEvent(QShowEvent* ev)
{
    QWidget::showEvent(ev);
    // A show caused by the window system, such as restoring a minimized window, keeps the current
    // fields; only a show caused by the program reloads the settings. Without PDat there is
    // nothing to load.
    if (ev->spontaneous() || !PDat)
        return;
    const TVyhledatIni& ini = PDat->VyhledatINI;

    // The options as the settings have them; like a radio group, a later checked option
    // clears the earlier ones, and none may be checked at all.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        r->setAutoExclusive(false);
    // Auto-exclusion is off here because Qt ignores setChecked(false) on the checked button of an
    // auto-exclusive set; a choice from an earlier show would then survive settings that check
    // none.
    RadioButton1->setChecked(ini.PouzeJednaAdresa);
    Edit2->setText(ini.JednaAdresa);
    RadioButton2->setChecked(ini.IntervalAdres);
    if (ini.IntervalAdres)
        RadioButton1->setChecked(false);
    Edit3->setText(ini.Interval);
    RadioButton3->setChecked(ini.VsechnyAdresy);
    if (ini.VsechnyAdresy) {
        RadioButton1->setChecked(false);
        RadioButton2->setChecked(false);
    }
    // Turned back on so that clicks by the user keep at most one option checked.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        r->setAutoExclusive(true);
    // Called explicitly because toggled is not emitted for a button whose state did not change.
    VolbaAdresChange();

    // A stored index out of range leaves no interface selected. ComboBox1Change then keeps its
    // base COM-style rows, and NactiParametry falls through its default case.
    ComboBox1->setCurrentIndex(ini.Rozhrani >= 0 && ini.Rozhrani < ComboBox1->count() ? ini.Rozhrani : -1);
    // Needed because setCurrentIndex does not emit activated.
    ComboBox1Change();
    NastavStav(QString());
    fHledej = false;
}

void TForm_Vyhledat::VolbaAdresChange()
{
    // Each address edit can be used only while its own option is checked.
    Edit2->setEnabled(RadioButton1->isChecked());
    Edit3->setEnabled(RadioButton2->isChecked());
}

void TForm_Vyhledat::ComboBox1Change()
{
    // The field values come from the settings in PDat; without it the rows keep their current
    // layout.
    if (!PDat)
        return;
    const TVyhledatIni& ini = PDat->VyhledatINI;
    const int index = ComboBox1->currentIndex();

    // Start from the first row alone, then show what the interface has.
    Label3->setText(TextCisloCOM);
    Label3->show();
    Edit5->setText(QStringLiteral("1"));
    Edit5->show();
    ComboBox3->hide();
    Label9->hide();
    Edit6->hide();
    // Case 4 makes Edit6 read-only and disabled; resetting it here lets the other interfaces edit
    // it again.
    Edit6->setReadOnly(false);
    Edit6->setEnabled(true);
    Label10->hide();
    Edit7->hide();
    Label11->hide();
    ComboBox4->hide();
    Label4->show();
    ComboBox2->show();
    Label8->show();
    Edit1->show();
    // Base speed list of 9 entries with index 4 (9600 Bd) selected, and a response timeout of 100.
    NastavPolozky(ComboBox2, BaudTexty(9), 4);
    Edit1->setText(QStringLiteral("100"));

    // Each helper below fills and shows one row from the settings; each interface case combines
    // the helpers it needs.
    auto prvniEdit = [&](const QString& popis, const QString& hodnota) {
        Label3->setText(popis);
        Edit5->setText(hodnota);
    };
    auto prvniSeznam = [&](const QString& popis, const QStringList& polozky, int hodnota) {
        Label3->setText(popis);
        Edit5->hide();
        NastavPolozky(ComboBox3, polozky, hodnota);
        ComboBox3->show();
    };
    auto druhy = [&](const QString& popis, const QString& hodnota) {
        Label9->setText(popis);
        Edit6->setText(hodnota);
        Label9->show();
        Edit6->show();
    };
    // With zobrazit false the row stays hidden but still loads its value. For USB-2090 and
    // FL-2090, NactiParametry later overwrites Edit7 with the computed converter timeout.
    auto treti = [&](const QString& popis, const QString& hodnota, bool zobrazit) {
        Label10->setText(popis);
        Edit7->setText(hodnota);
        Label10->setVisible(zobrazit);
        Edit7->setVisible(zobrazit);
    };
    auto ctvrty = [&](const QString& popis, const QStringList& polozky, int hodnota) {
        Label11->setText(popis);
        NastavPolozky(ComboBox4, polozky, hodnota);
        Label11->show();
        ComboBox4->show();
    };
    auto rychlostTimeout = [&](int pocetRychlosti, int baud, const QString& timeout) {
        NastavPolozky(ComboBox2, BaudTexty(pocetRychlosti), baud);
        Edit1->setText(timeout);
    };
    // For the Modbus TCP interfaces the speed and timeout rows are hidden but keep valid values
    // (index 4 and "30"), because NactiParametry reads and checks both for every interface.
    auto bezRychlosti = [&] {
        Label4->hide();
        ComboBox2->hide();
        ComboBox2->setCurrentIndex(4);
        Label8->hide();
        Edit1->hide();
        Edit1->setText(QStringLiteral("30"));
    };

    // Values come from the saved settings, not from the current edits, so switching to another
    // interface discards unsaved edits made for the previous one.
    switch (index) {
    case 0:
        prvniEdit(TextCisloCOM, ini.COMx_Port);
        rychlostTimeout(9, ini.COMx_Baud, ini.COMx_Timeout);
        break;
    case 1:
        prvniEdit(TextCisloCOM, ini.MCOMx_Port);
        ctvrty(QStringLiteral("Parita"),
               {QStringLiteral("sudá"), QStringLiteral("lichá"), QStringLiteral("žádná")}, ini.MCOMx_Parita);
        rychlostTimeout(9, ini.MCOMx_Baud, ini.MCOMx_Timeout);
        break;
    case 2:
        prvniSeznam(QStringLiteral("Výběr modulu USB-2090"),
                    {QStringLiteral("první nalezený modul USB-2090"),
                     QStringLiteral("modul USB-2090 s daným výrobním číslem")},
                    ini.USB2090_Detekce);
        druhy(QStringLiteral("Výrobní číslo modulu USB-2090"), ini.USB2090_VyrCislo);
        treti(QStringLiteral("USB timeout [ms]"), ini.USB2090_TimeoutUSB, false);
        rychlostTimeout(9, ini.USB2090_Baud, ini.USB2090_Timeout);
        break;
    case 3:
        prvniEdit(QStringLiteral("IP adresa"), ini.FL2090_AdresaIP);
        druhy(QStringLiteral("Port"), ini.FL2090_Port);
        treti(QStringLiteral("LAN timeout [ms]"), ini.FL2090_TimeoutLAN, false);
        rychlostTimeout(10, ini.FL2090_Baud, ini.FL2090_Timeout);
        break;
    case 4:
        prvniEdit(QStringLiteral("IP adresa"), ini.FL2090M_AdresaIP);
        druhy(QStringLiteral("Port"), ini.FL2090M_Port);
        // For FL-2090M the port is shown from the settings but cannot be changed; Uloz_VyhledatIni
        // saves it back unchanged.
        Edit6->setReadOnly(true);
        Edit6->setEnabled(false);
        treti(QStringLiteral("LAN timeout [ms]"), ini.FL2090M_TimeoutLAN, true);
        bezRychlosti();
        break;
    case 5:
        prvniEdit(QStringLiteral("IP adresa"), ini.MBTCP_AdresaIP);
        druhy(QStringLiteral("Port"), ini.MBTCP_Port);
        treti(QStringLiteral("LAN timeout [ms]"), ini.MBTCP_TimeoutLAN, true);
        bezRychlosti();
        break;
    case 6:
        prvniSeznam(QStringLiteral("Výběr karty PCI-2090"),
                    {QStringLiteral("první nalezená karta PCI-2090"),
                     QStringLiteral("karta PCI-2090 na pozici BUS a SLOT")},
                    ini.PCI2090_Detekce);
        druhy(QStringLiteral("BUS"), ini.PCI2090_Bus);
        treti(QStringLiteral("SLOT"), ini.PCI2090_Slot, true);
        rychlostTimeout(9, ini.PCI2090_Baud, ini.PCI2090_Timeout);
        break;
    case 7:
        prvniSeznam(QStringLiteral("Výběr karty PCI-2094U"),
                    {QStringLiteral("první nalezená karta PCI-2094U"),
                     QStringLiteral("karta PCI-2094U na pozici BUS a SLOT")},
                    ini.PCI2094U_Detekce);
        druhy(QStringLiteral("BUS"), ini.PCI2094U_Bus);
        treti(QStringLiteral("SLOT"), ini.PCI2094U_Slot, true);
        ctvrty(QStringLiteral("Komunikační port karty"),
               {QStringLiteral("EUART1"), QStringLiteral("EUART2"), QStringLiteral("EUART3"),
                QStringLiteral("EUART4")},
               ini.PCI2094U_EUART);
        rychlostTimeout(10, ini.PCI2094U_Baud, ini.PCI2094U_Timeout);
        break;
    default:
        break;
    }
    // Applies the detection choice just loaded into ComboBox3 to the rows that depend on it.
    ComboBox3Change();
}

void TForm_Vyhledat::ComboBox3Change()
{
    // For USB-2090, the serial number row appears only with the second choice (by serial number).
    // For the PCI cards, BUS and SLOT appear only with the second choice (at a given position).
    // Other interfaces keep the rows ComboBox1Change set. Hidden fields are still validated by
    // NactiParametry.
    const bool druhaVolba = ComboBox3->currentIndex() == 1;
    switch (ComboBox1->currentIndex()) {
    case 2:
        Label9->setVisible(druhaVolba);
        Edit6->setVisible(druhaVolba);
        break;
    case 6:
    case 7:
        Label9->setVisible(druhaVolba);
        Edit6->setVisible(druhaVolba);
        Label10->setVisible(druhaVolba);
        Edit7->setVisible(druhaVolba);
        break;
    default:
        break;
    }
}

void TForm_Vyhledat::Button1Click()
{
    // The button text is the only state consulted to choose between stopping and starting.
    if (Button1->text() == TextUkoncit)
        Ukoncit();
    else
        Spustit();
}

// Validates the fields for the interface in Rozhrani, which the caller must set first, and fills
// Par, baud, timeout and the address range. It returns false at the first bad field and shows that
// field's message. Par is zeroed first, so unused slots stay 0, but a failure can leave Par partly
// filled.
bool TForm_Vyhledat::NactiParametry(QString& textRozhrani, Cardinal& baud, Cardinal& timeout)
{
    TNalezeneFL& nf = PDat->NalezeneFL;
    Par.fill(0);
    qint64 v = 0;
    // Returns false so that each check can end with "return chyba(...)".
    auto chyba = [this](const QString& zprava) {
        NastavStav(zprava);
        return false;
    };
    // LAN interfaces: Par[0] holds the address of the UTF-16 data of nf.AdresaIP, not a copy of
    // the text, and Par[1] holds the port 0..65535. The IP text itself is not checked here.
    auto lan = [&](const QString& predpona) {
        nf.AdresaIP = Edit5->text();
        Par[0] = reinterpret_cast<std::uintptr_t>(nf.AdresaIP.utf16());
        if (!CisloVRozsahu(Edit6->text(), 0, 65535, v))
            return chyba(M3);
        Par[1] = Cardinal(v);
        textRozhrani = predpona + QStringLiteral("  (") + nf.AdresaIP + QLatin1Char(')');
        return true;
    };
    // PCI cards: Par[0] holds the detection choice, Par[1] the BUS and Par[2] the SLOT, each
    // 0..255. BUS and SLOT are checked even while hidden for the "first card found" choice.
    auto pci = [&] {
        Par[0] = Cardinal(ComboBox3->currentIndex());
        if (!CisloVRozsahu(Edit6->text(), 0, 255, v))
            return chyba(M6);
        Par[1] = Cardinal(v);
        if (!CisloVRozsahu(Edit7->text(), 0, 255, v))
            return chyba(M7);
        Par[2] = Cardinal(v);
        return true;
    };

    switch (Rozhrani) {
    case 0:
    case 1:
        // COM number 1..255; for Modbus RTU, Par[1] also carries the parity index.
        if (!CisloVRozsahu(Edit5->text(), 1, 255, v))
            return chyba(M1);
        Par[0] = Cardinal(v);
        if (Rozhrani == 1)
            Par[1] = Cardinal(ComboBox4->currentIndex());
        textRozhrani = QStringLiteral("COM") + QString::number(v)
                       + (Rozhrani == 0 ? QStringLiteral("  (protokol Linqo-2)")
                                        : QStringLiteral("  (protokol Modbus RTU)"));
        break;
    case 2:
        Par[0] = Cardinal(ComboBox3->currentIndex());
        // The serial number has no range: any 32-bit signed number passes and is stored as
        // Cardinal.
        if (!CeleCislo(Edit6->text(), v))
            return chyba(M2);
        Par[1] = Cardinal(v);
        textRozhrani = QStringLiteral("USB-2090");
        break;
    case 3:
        if (!lan(QStringLiteral("FL-2090")))
            return false;
        break;
    case 4:
    case 5:
        if (!lan(Rozhrani == 4 ? QStringLiteral("FL-2090M") : QStringLiteral("ModbusTCP")))
            return false;
        // A value that is not a number gives M4, and a number outside 1..10000 gives M5.
        if (!CeleCislo(Edit7->text(), v))
            return chyba(M4);
        if (v < 1 || v > 10000)
            return chyba(M5);
        Par[2] = Cardinal(v);
        break;
    case 6:
        if (!pci())
            return false;
        textRozhrani = QStringLiteral("PCI-2090");
        break;
    case 7:
        if (!pci())
            return false;
        Par[3] = Cardinal(ComboBox4->currentIndex());
        textRozhrani = QStringLiteral("PCI-2094U (EUART%1)").arg(ComboBox4->currentIndex() + 1);
        break;
    default:
        break;
    }

    // Speed and response timeout are read for every interface, including the Modbus TCP ones whose
    // rows are hidden.
    baud = IndexNaBaud(Cardinal(ComboBox2->currentIndex()));
    if (!CisloVRozsahu(Edit1->text(), 1, 65535, v))
        return chyba(M8);
    timeout = Cardinal(v);

    // For USB-2090 and FL-2090, Par[2] gets the converter timeout for 2 repeats, the same count
    // Spustit passes to SetConfig; for example, 1378 for a baud of 9600 and timeout 100. Edit7
    // shows this value, and Uloz_VyhledatIni then saves it as the USB or LAN timeout.
    if (Rozhrani == 2 || Rozhrani == 3) {
        const Cardinal t = TimeoutKonvertoru(baud, timeout, 2);
        Par[2] = t;
        Edit7->setText(QString::number(t));
    }

    // A single address gives a range of one address, and "all addresses" gives 0..255.
    if (RadioButton1->isChecked()) {
        if (!CisloVRozsahu(Edit2->text(), 0, 255, v))
            return chyba(M9);
        PocatecniAdresa = KoncovaAdresa = int(v);
    } else if (RadioButton2->isChecked()) {
        if (!TextNaInterval(Edit3->text(), PocatecniAdresa, KoncovaAdresa))
            return chyba(M9);
    } else if (RadioButton3->isChecked()) {
        PocatecniAdresa = 0;
        KoncovaAdresa = 255;
    } else {
        // No address choice at all: nothing to probe; the user has to pick one.
        return chyba(M9);
    }
    return true;
}

// Starts a search. It reads and saves the parameters, closes any interface left open in
// NalezeneFL, opens and configures the new one, publishes it in NalezeneFL and starts the timer.
// Any failure leaves a message in the status line and no search running.
void TForm_Vyhledat::Spustit()
{
    TNalezeneFL& nf = PDat->NalezeneFL;
    const Word maska = PDat->StupenLOG;
    ZapisLog(maska, LogOperace, QStringLiteral("Vyhledat - Tl. Spustit hledani - Start"));
    // Must be set before NactiParametry, which switches on it.
    Rozhrani = Cardinal(ComboBox1->currentIndex());

    QString textRozhrani;
    Cardinal baud = 9600;
    Cardinal timeout = 100;
    if (!NactiParametry(textRozhrani, baud, timeout))
        return;
    const Cardinal opakovani = 2;

    // The settings are saved only after every field has passed.
    Uloz_VyhledatIni();
    ZapisLog(maska, LogPodrobnosti,
             QStringLiteral("Vyhledat - Tl. Spustit hledani - Prohledavane rozhrani = ") + textRozhrani);

    if (nf.Otevreno) {
        ZapisLog(maska, LogPodrobnosti, QStringLiteral("Vyhledat - Tl. Spustit hledani - Txxx090_Done"));
        // Closed through the interface number and handle stored in nf, which may differ from the
        // interface about to open.
        Txxx090_Done(nf.Rozhrani, &nf.HNDL);
        nf.Otevreno = false;
        // The modules found over the closed interface cannot be opened any more: the list
        // empties now, whether or not the new interface opens.
        nf.Pocet = 0;
        nf.Zmena = true;
    }

    const Byte rozhrani = Byte(Rozhrani);
    auto chybaRozhrani = [&](Cardinal kod) {
        NastavStav(QStringLiteral("Chyba inicializace ovladače (")
                   + QString::fromUtf8(Txxx090_ErrText(rozhrani, kod)) + QLatin1Char(')'));
    };

    ZapisLog(maska, LogPodrobnosti, QStringLiteral("Vyhledat - Tl. Spustit hledani - Txxx090_Init"));
    // If Init fails, nf.Otevreno is already false, so no interface counts as open.
    HNDL = 0;
    Cardinal kod = Txxx090_Init(rozhrani, &HNDL, &Par);
    if (kod != 0) {
        chybaRozhrani(kod);
        return;
    }
    // The Modbus TCP interfaces (4 and 5) skip SetConfig, so speed and response timeout are not
    // applied to them.
    if (Rozhrani != 4 && Rozhrani != 5) {
        ZapisLog(maska, LogPodrobnosti, QStringLiteral("Vyhledat - Tl. Spustit hledani - Txxx090_SetConfig"));
        kod = Txxx090_SetConfig(rozhrani, HNDL, baud, timeout, opakovani, 0);
        if (kod != 0) {
            chybaRozhrani(kod);
            // A configuration failure closes the fresh handle again; nf has not been updated yet.
            Txxx090_Done(rozhrani, &HNDL);
            return;
        }
    }
    ZapisLog(maska, LogPodrobnosti, QStringLiteral("Vyhledat - Tl. Spustit hledani - Txxx090_GetConfig"));
    Cardinal baudR = 0, timeoutR = 0, opakovaniR = 0;
    // The values read back, not the requested ones, are what nf publishes.
    kod = Txxx090_GetConfig(rozhrani, HNDL, &baudR, &timeoutR, &opakovaniR);
    if (kod != 0) {
        chybaRozhrani(kod);
        Txxx090_Done(rozhrani, &HNDL);
        return;
    }

    nf.Rozhrani = rozhrani;
    nf.Par = Par;
    nf.Baud = baudR;
    nf.Timeout = timeoutR;
    nf.Opakovani = opakovaniR;
    nf.Otevreno = true;
    nf.HNDL = HNDL;
    nf.RozhraniS = textRozhrani;
    // The Modbus TCP interfaces show "---" as their speed text.
    nf.BaudS = (Rozhrani == 4 || Rozhrani == 5) ? QStringLiteral("---")
                                                  : QString::number(baudR) + QStringLiteral(" Bd");
    nf.Pocet = 0;
    nf.Zmena = true;
    // UkoncitHledani is the stop request that Timer1Timer polls; ProbihaHledani marks the running
    // search in the shared nf.
    nf.UkoncitHledani = false;
    nf.ProbihaHledani = true;

    // HledanaAdresa walks the range, and CtenaPer picks which of the three reads for that address
    // comes next.
    HledanaAdresa = PocatecniAdresa;
    CtenaPer = 0;
    fHledej = true;
    Button1->setText(TextUkoncit);
    Timer1->start();
    ZapisLog(maska, LogOperace, QStringLiteral("Vyhledat - Tl. Spustit/Ukoncit hledani - Stop"));
}

// Stops a search at the user's request: it clears fHledej, waits 100 ms, stops the timer and
// reports the count found. The interface stays open in NalezeneFL.
void TForm_Vyhledat::Ukoncit()
{
    TNalezeneFL& nf = PDat->NalezeneFL;
    const Word maska = PDat->StupenLOG;
    ZapisLog(maska, LogOperace, QStringLiteral("Vyhledat - Tl. Ukoncit hledani - Start"));
    fHledej = false;
    QThread::msleep(100);
    Timer1->stop();
    nf.ProbihaHledani = false;
    NastavStav(QStringLiteral("Vyhledávání ukončeno uživatelem") + TextPoctuModulu(nf.Pocet));
    Button1->setText(TextSpustit);
    ZapisLog(maska, LogOperace, QStringLiteral("Vyhledat - Tl. Spustit/Ukoncit hledani - Stop"));
}

// A quiet stop: it does nothing unless a search is running, writes no status text and also clears
// a pending UkoncitHledani request. The interface stays open.
void TForm_Vyhledat::ZrusHledani()
{
    if (!fHledej)
        return;
    fHledej = false;
    Timer1->stop();
    Button1->setText(TextSpustit);
    if (PDat) {
        PDat->NalezeneFL.ProbihaHledani = false;
        PDat->NalezeneFL.UkoncitHledani = false;
    }
}

void TForm_Vyhledat::Timer1Timer()
{
    // Each tick sends one request: part CtenaPer (0, 1 or 2) of address HledanaAdresa.
    if (!fHledej || !PDat)
        return;
    TNalezeneFL& nf = PDat->NalezeneFL;
    const Word maska = PDat->StupenLOG;

    // A stop requested through nf is handled at the next tick, with the same effect as the button.
    if (nf.UkoncitHledani) {
        nf.UkoncitHledani = false;
        Ukoncit();
        nf.ProbihaHledani = false;
        ZapisLog(maska, LogPodrobnosti, QStringLiteral("Vyhledat - Timer1 - Ukonceno hledani"));
        return;
    }

    // Stopped while the request runs so that ticks cannot pile up; it is restarted at the end only
    // if the search continues.
    Timer1->stop();
    ZapisLog(maska, LogOperace, QStringLiteral("Vyhledat - Timer1 - Start"));
    NastavStav(QStringLiteral("Probíhá vyhledávání připojených modulů - adresa ") + QString::number(HledanaAdresa));

    Byte B3 = 0, B4 = 0, B5 = 0, B6 = 0, B7 = 0;
    Cardinal status = 12;  // stays a handle error should the request not run at all
    TBuffer buffer{};
    Txxx090_Prikaz(Byte(Rozhrani), HNDL, Byte(HledanaAdresa), 200, CtenaPer, B3, B4, B5, B6, B7, status, buffer);
    // If the search was stopped during the request, the tick ends here with the timer still
    // stopped.
    if (!fHledej)
        return;

    const QString adresa = QStringLiteral("Adresa = ") + QString::number(HledanaAdresa);
    if (status == 0) {
        QString znaky;
        // The four answer bytes B4..B7 become four characters.
        for (Byte b : {B4, B5, B6, B7})
            znaky.append(QChar(b));
        // Parts 0 and 1 give the type in two four-character pieces, and part 2 gives the version.
        // Only after part 2 is the module recorded: an address answering all three reads gives one
        // TabFL entry with an eight-character type.
        if (CtenaPer == 0) {
            Typ = znaky;
        } else if (CtenaPer == 1) {
            Typ += znaky;
        } else {
            Verze = znaky;
            // Once TabFL is full, further modules are still read but neither stored nor counted.
            if (nf.Pocet < int(nf.TabFL.size())) {
                nf.TabFL[nf.Pocet] = TFL{Byte(HledanaAdresa), Typ, Verze};
                ZapisLog(maska, LogPodrobnosti,
                         QStringLiteral("Vyhledat - Timer1 - ") + adresa + QStringLiteral(", modul = ") + Typ
                             + QStringLiteral(" v.") + Verze);
                ++nf.Pocet;
                nf.Zmena = true;
            }
        }
    } else if (status < 10) {
        ZapisLog(maska, LogPodrobnosti, QStringLiteral("Vyhledat - Timer1 - ") + adresa + QStringLiteral(", nenalezeno"));
        // Status 1 to 9 means no answer. Setting part 2 makes the increment below move straight to
        // the next address, so a silent address costs one tick instead of three.
        CtenaPer = 2;
    }

    // Status 10 and above is an interface error and ends the search; the interface stays open in
    // nf.
    if (status >= 10) {
        const QString text = QStringLiteral("Vyhledávání dokončeno - chyba rozhraní (")
                             + QString::fromUtf8(Txxx090_ErrText(Byte(Rozhrani), status)) + QLatin1Char(')');
        NastavStav(text);
        ZapisLog(maska, LogChyby, QStringLiteral("Vyhledat - Timer1 - ") + text);
        fHledej = false;
        nf.ProbihaHledani = false;
        Button1->setText(TextSpustit);
    } else {
        // After part 2 the scan moves to part 0 of the next address. For example, the range 5..6
        // takes six ticks when both addresses answer, and two when neither does.
        if (++CtenaPer > 2) {
            CtenaPer = 0;
            ++HledanaAdresa;
        }
        // Passing KoncovaAdresa ends the search normally and reports the count.
        if (HledanaAdresa > KoncovaAdresa) {
            const QString text = QStringLiteral("Vyhledávání dokončeno") + TextPoctuModulu(nf.Pocet);
            NastavStav(text);
            ZapisLog(maska, LogPodrobnosti, QStringLiteral("Vyhledat - Timer1 - ") + text);
            fHledej = false;
            nf.ProbihaHledani = false;
            Button1->setText(TextSpustit);
        }
    }

    ZapisLog(maska, LogOperace, QStringLiteral("Vyhledat - Timer1 - Stop"));
    // Restarted only while searching, so every end of the search leaves the timer stopped.
    if (fHledej)
        Timer1->start();
}

// Writes back only the fields of the selected interface, so the saved values of the other
// interfaces stay as they were. It also writes the address choice and both address texts. Combo
// boxes are saved as indices and edits as raw text. For the Modbus TCP interfaces, speed and
// timeout are not saved.
void TForm_Vyhledat::Uloz_VyhledatIni()
{
    TVyhledatIni& ini = PDat->VyhledatINI;
    const int index = ComboBox1->currentIndex();
    ini.Rozhrani = index;
    switch (index) {
    case 0:
        ini.COMx_Port = Edit5->text();
        ini.COMx_Baud = ComboBox2->currentIndex();
        ini.COMx_Timeout = Edit1->text();
        break;
    case 1:
        ini.MCOMx_Port = Edit5->text();
        ini.MCOMx_Parita = ComboBox4->currentIndex();
        ini.MCOMx_Baud = ComboBox2->currentIndex();
        ini.MCOMx_Timeout = Edit1->text();
        break;
    case 2:
        ini.USB2090_Detekce = ComboBox3->currentIndex();
        ini.USB2090_VyrCislo = Edit6->text();
        ini.USB2090_TimeoutUSB = Edit7->text();
        ini.USB2090_Baud = ComboBox2->currentIndex();
        ini.USB2090_Timeout = Edit1->text();
        break;
    case 3:
        ini.FL2090_AdresaIP = Edit5->text();
        ini.FL2090_Port = Edit6->text();
        ini.FL2090_TimeoutLAN = Edit7->text();
        ini.FL2090_Baud = ComboBox2->currentIndex();
        ini.FL2090_Timeout = Edit1->text();
        break;
    case 4:
        ini.FL2090M_AdresaIP = Edit5->text();
        ini.FL2090M_Port = Edit6->text();
        ini.FL2090M_TimeoutLAN = Edit7->text();
        break;
    case 5:
        ini.MBTCP_AdresaIP = Edit5->text();
        ini.MBTCP_Port = Edit6->text();
        ini.MBTCP_TimeoutLAN = Edit7->text();
        break;
    case 6:
        ini.PCI2090_Detekce = ComboBox3->currentIndex();
        ini.PCI2090_Bus = Edit6->text();
        ini.PCI2090_Slot = Edit7->text();
        ini.PCI2090_Baud = ComboBox2->currentIndex();
        ini.PCI2090_Timeout = Edit1->text();
        break;
    case 7:
        ini.PCI2094U_Detekce = ComboBox3->currentIndex();
        ini.PCI2094U_Bus = Edit6->text();
        ini.PCI2094U_Slot = Edit7->text();
        ini.PCI2094U_EUART = ComboBox4->currentIndex();
        ini.PCI2094U_Baud = ComboBox2->currentIndex();
        ini.PCI2094U_Timeout = Edit1->text();
        break;
    default:
        break;
    }
    ini.PouzeJednaAdresa = RadioButton1->isChecked();
    ini.IntervalAdres = RadioButton2->isChecked();
    ini.VsechnyAdresy = RadioButton3->isChecked();
    ini.JednaAdresa = Edit2->text();
    ini.Interval = Edit3->text();
}
