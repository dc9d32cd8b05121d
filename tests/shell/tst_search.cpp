// The search form without a bus: the parameter checks and their messages, the address
// interval, the converter timeout, the rows each interface shows and the parameter block.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "Panel_Vyhledat.h"

namespace {

// The exact status texts of the failed parameter checks; each checks row expects exactly one of
// them.
const QString M1 = QStringLiteral("Chyba parametru \"Číslo COM portu (1-255)\"");
const QString M2 = QStringLiteral("Chyba parametru \"Výrobní číslo\"");
const QString M3 = QStringLiteral("Chyba parametru \"Port (0-65535)\"");
const QString M4 = QStringLiteral("Chyba parametru \"LAN timeout\"");
const QString M5 = QStringLiteral("Chyba parametru \"LAN timeout (1-10000)\"");
const QString M6 = QStringLiteral("Chyba parametru \"BUS (0-255)\"");
const QString M7 = QStringLiteral("Chyba parametru \"SLOT (0-255)\"");
const QString M8 = QStringLiteral("Chyba parametru \"Timeout odpovědi modulu\" (1-65535)");
const QString M9 = QStringLiteral("Chyba parametru \"Adresy hledaných modulů\" (0-255)");
// Only the start of the text is fixed, so rows that expect it compare with startsWith; reaching it
// means every check passed and only the driver open failed.
const QString ChybaInit = QStringLiteral("Chyba inicializace ovladače (");

// A search form on its own record, shown, with the chosen interface selected.
struct Formular {
    // The form gets a raw pointer to this record; f is declared after d, so f is destroyed first
    // and never outlives the record.
    TData d;
    std::unique_ptr<TForm_Vyhledat> f;

    explicit Formular(int rozhrani = 0)
    {
        InicializaceDat(d);
        d.VyhledatINI.Rozhrani = rozhrani;
        f = std::make_unique<TForm_Vyhledat>();
        f->PDat = &d;
        f->show();
    }
    template <typename T> T* w(const char* jmeno) const
    {
        T* x = f->findChild<T*>(QLatin1String(jmeno));
        if (!x)
            qFatal("missing control %s", jmeno);
        return x;
    }
    QLineEdit* edit(const char* jmeno) const { return w<QLineEdit>(jmeno); }
    QComboBox* combo(const char* jmeno) const { return w<QComboBox>(jmeno); }
    // The change handler is called directly after the index is set, so the rows update without
    // relying on a signal connection.
    void rozhrani(int index)
    {
        combo("ComboBox1")->setCurrentIndex(index);
        f->ComboBox1Change();
    }
    // The same for the choice between the first-found device and an explicit one.
    void detekce(int index)
    {
        combo("ComboBox3")->setCurrentIndex(index);
        f->ComboBox3Change();
    }
    void spustit() { w<QPushButton>("Button1")->click(); }
};

} // namespace

class TstSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void checks_data();
    void checks();
    void converterTimeout_data();
    void converterTimeout();
    void interfaceRows_data();
    void interfaceRows();
    void parameterBlockStartsFromZeros();
    void interval_data();
    void interval();
    void countText_data();
    void countText();
};

void TstSearch::initTestCase()
{
    // COM port 1 must fail to open wherever the tests run.
    qputenv("FL_COM1", "/nonexistent/fl-test-tty");
}

void TstSearch::checks_data()
{
    QTest::addColumn<int>("rozhrani");
    // Column meanings: Edit5 holds the port number or the IP address, Edit6 and Edit7 the
    // interface's extra fields, and timeout goes to Edit1.
    QTest::addColumn<int>("detekce");    // -1: leave as it is
    QTest::addColumn<QString>("edit5");  // empty: leave the settings' value
    QTest::addColumn<QString>("edit6");
    QTest::addColumn<QString>("edit7");
    QTest::addColumn<QString>("timeout");
    QTest::addColumn<int>("volba");      // address option 1, 2, 3
    QTest::addColumn<QString>("adresy");
    QTest::addColumn<QString>("zprava"); // expected status text; ChybaInit = checks passed
    QTest::addColumn<int>("prvni");
    QTest::addColumn<int>("posledni");

    // Addresses (interface 6: the card is never there, so a passing check ends at the open).
    QTest::newRow("interval reversed") << 6 << -1 << "" << "0" << "0" << "100" << 2 << "20 - 10" << ChybaInit << 10 << 20;
    // "20 - 10" must come out as first address 10 and last 20; a single "7" gives 7 to 7, and
    // option 3 gives 0 to 255.
    QTest::newRow("interval single") << 6 << -1 << "" << "0" << "0" << "100" << 2 << "7" << ChybaInit << 7 << 7;
    QTest::newRow("interval negative") << 6 << -1 << "" << "0" << "0" << "100" << 2 << "-7" << M9 << 0 << 0;
    QTest::newRow("interval 300") << 6 << -1 << "" << "0" << "0" << "100" << 2 << "300" << M9 << 0 << 0;
    QTest::newRow("interval empty") << 6 << -1 << "" << "0" << "0" << "100" << 2 << "" << M9 << 0 << 0;
    QTest::newRow("interval upper 256") << 6 << -1 << "" << "0" << "0" << "100" << 2 << "3-256" << M9 << 0 << 0;
    QTest::newRow("one address 255") << 6 << -1 << "" << "0" << "0" << "100" << 1 << "255" << ChybaInit << 255 << 255;
    QTest::newRow("one address 256") << 6 << -1 << "" << "0" << "0" << "100" << 1 << "256" << M9 << 0 << 0;
    QTest::newRow("one address -1") << 6 << -1 << "" << "0" << "0" << "100" << 1 << "-1" << M9 << 0 << 0;
    QTest::newRow("all addresses") << 6 << -1 << "" << "0" << "0" << "100" << 3 << "" << ChybaInit << 0 << 255;
    // COM port.
    QTest::newRow("COM 0") << 0 << -1 << "0" << "" << "" << "100" << 1 << "1" << M1 << 0 << 0;
    QTest::newRow("COM 256") << 0 << -1 << "256" << "" << "" << "100" << 1 << "1" << M1 << 0 << 0;
    QTest::newRow("COM text") << 1 << -1 << "x1" << "" << "" << "100" << 1 << "1" << M1 << 0 << 0;
    // Response timeout.
    QTest::newRow("timeout 0") << 0 << -1 << "1" << "" << "" << "0" << 1 << "1" << M8 << 0 << 0;
    QTest::newRow("timeout 65536") << 0 << -1 << "1" << "" << "" << "65536" << 1 << "1" << M8 << 0 << 0;
    QTest::newRow("timeout empty") << 0 << -1 << "1" << "" << "" << "" << 1 << "1" << M8 << 0 << 0;
    // LAN interfaces.
    QTest::newRow("LAN port 65536") << 3 << -1 << "127.0.0.1" << "65536" << "" << "100" << 1 << "1" << M3 << 0 << 0;
    // An empty LAN timeout gives M4, while one outside 1 to 10000 gives M5.
    QTest::newRow("LAN timeout 0") << 5 << -1 << "127.0.0.1" << "502" << "0" << "" << 1 << "1" << M5 << 0 << 0;
    QTest::newRow("LAN timeout 10001") << 4 << -1 << "127.0.0.1" << "502" << "10001" << "" << 1 << "1" << M5 << 0 << 0;
    QTest::newRow("LAN timeout empty") << 5 << -1 << "127.0.0.1" << "502" << "" << "" << 1 << "1" << M4 << 0 << 0;
    // USB converter: the serial number is checked even while the first-found choice hides it.
    QTest::newRow("USB hidden serial") << 2 << 0 << "" << "abc" << "" << "100" << 1 << "1" << M2 << 0 << 0;
    // PCI cards: bus and slot are checked even while hidden.
    QTest::newRow("PCI bus 256") << 6 << 0 << "" << "256" << "0" << "100" << 1 << "1" << M6 << 0 << 0;
    QTest::newRow("PCI slot text") << 7 << 1 << "" << "0" << "s" << "100" << 1 << "1" << M7 << 0 << 0;
}

void TstSearch::checks()
{
    QFETCH(int, rozhrani);
    QFETCH(int, detekce);
    QFETCH(QString, edit5);
    QFETCH(QString, edit6);
    QFETCH(QString, edit7);
    QFETCH(QString, timeout);
    QFETCH(int, volba);
    QFETCH(QString, adresy);
    QFETCH(QString, zprava);
    QFETCH(int, prvni);
    QFETCH(int, posledni);

    Formular t;
    t.rozhrani(rozhrani);
    if (detekce >= 0)
        t.detekce(detekce);
    if (!edit5.isEmpty())
        t.edit("Edit5")->setText(edit5);
    t.edit("Edit6")->setText(edit6);
    t.edit("Edit7")->setText(edit7);
    // Interfaces 4 and 5 hide Edit1, which interfaceRows shows preset to 30, so no timeout is
    // typed for them.
    if (rozhrani != 4 && rozhrani != 5)
        t.edit("Edit1")->setText(timeout);
    // volba is 1-based and picks the radio button; only options 1 and 2 have an address field.
    const char* volby[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
    t.w<QRadioButton>(volby[volba - 1])->setChecked(true);
    if (volba == 1)
        t.edit("Edit2")->setText(adresy);
    if (volba == 2)
        t.edit("Edit3")->setText(adresy);
    // A copy of the settings taken before the start, to prove that a failed check stores nothing.
    const TVyhledatIni pred = t.d.VyhledatINI;

    t.spustit();

    QVERIFY2(t.f->StavovyText().startsWith(zprava), qPrintable(t.f->StavovyText()));
    // Whatever the outcome, the button shows its start label again, no search is running and no
    // interface is open.
    QCOMPARE(t.w<QPushButton>("Button1")->text(), QStringLiteral("Spustit hledání"));
    QVERIFY(!t.f->fHledej);
    QVERIFY(!t.d.NalezeneFL.Otevreno);
    if (zprava == ChybaInit) {
        QCOMPARE(t.f->PocatecniAdresa, prvni);
        QCOMPARE(t.f->KoncovaAdresa, posledni);
        // The settings take the form's values once every check has passed.
        QCOMPARE(t.d.VyhledatINI.Rozhrani, rozhrani);
        QCOMPARE(t.d.VyhledatINI.IntervalAdres, volba == 2);
    } else {
        // A failed check stores nothing.
        QCOMPARE(t.d.VyhledatINI.Rozhrani, pred.Rozhrani);
        QCOMPARE(t.d.VyhledatINI.Interval, pred.Interval);
        QCOMPARE(t.d.VyhledatINI.PouzeJednaAdresa, pred.PouzeJednaAdresa);
    }
}

void TstSearch::converterTimeout_data()
{
    // baud is an index into ComboBox2 (4 in the 9600 Bd rows, 0 in the 600 Bd rows) and ocekavano
    // is the text expected in Edit7 afterwards.
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("timeout");
    QTest::addColumn<QString>("ocekavano");
    QTest::newRow("USB 9600 Bd") << 2 << 4 << "100" << "1378";
    // At 600 Bd a timeout of 100 gives 2500 for both USB and LAN, while at 9600 Bd it gives 1378.
    QTest::newRow("USB 600 Bd") << 2 << 0 << "100" << "2500";
    QTest::newRow("LAN 9600 Bd") << 3 << 4 << "100" << "1378";
    QTest::newRow("LAN 600 Bd") << 3 << 0 << "100" << "2500";
    QTest::newRow("LAN 230400 Bd") << 3 << 9 << "50" << "1156";
    QTest::newRow("USB 19200 Bd") << 2 << 5 << "20" << "1102";
}

void TstSearch::converterTimeout()
{
    QFETCH(int, rozhrani);
    QFETCH(int, baud);
    QFETCH(QString, timeout);
    QFETCH(QString, ocekavano);
    Formular t;
    t.rozhrani(rozhrani);
    t.combo("ComboBox2")->setCurrentIndex(baud);
    t.edit("Edit1")->setText(timeout);
    // An address that fails its check ends the start before anything is opened.
    t.w<QRadioButton>("RadioButton1")->setChecked(true);
    t.edit("Edit2")->setText(QStringLiteral("999"));
    t.spustit();
    // The start stops at the address check, yet Edit7 and Par[2] already hold the computed value,
    // so that value is worked out before the address is checked.
    QCOMPARE(t.f->StavovyText(), M9);
    QCOMPARE(t.edit("Edit7")->text(), ocekavano);
    QCOMPARE(Cardinal(t.f->Par[2]), ocekavano.toUInt());
    QVERIFY(t.edit("Edit7")->isHidden());  // computed, never edited by the user
}

void TstSearch::interfaceRows_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<int>("detekce");
    // viditelne lists the parameter controls that must be shown; rychlosti is the number of
    // entries in the speed box, 10 for interfaces 3 and 7 and 9 for the rest.
    QTest::addColumn<QString>("viditelne");  // the parameter controls shown
    QTest::addColumn<int>("rychlosti");
    QTest::addColumn<QString>("prvniPopis");

    QTest::newRow("COM Linqo") << 0 << -1 << "Edit5 ComboBox2 Edit1" << 9 << "Číslo COM portu (1-255)";
    QTest::newRow("COM Modbus") << 1 << -1 << "Edit5 ComboBox4 ComboBox2 Edit1" << 9 << "Číslo COM portu (1-255)";
    QTest::newRow("USB first") << 2 << 0 << "ComboBox3 ComboBox2 Edit1" << 9 << "Výběr modulu USB-2090";
    QTest::newRow("USB serial") << 2 << 1 << "ComboBox3 Edit6 ComboBox2 Edit1" << 9 << "Výběr modulu USB-2090";
    QTest::newRow("LAN UDP") << 3 << -1 << "Edit5 Edit6 ComboBox2 Edit1" << 10 << "IP adresa";
    QTest::newRow("LAN MTCP") << 4 << -1 << "Edit5 Edit6 Edit7" << 9 << "IP adresa";
    QTest::newRow("Gateway") << 5 << -1 << "Edit5 Edit6 Edit7" << 9 << "IP adresa";
    QTest::newRow("PCI first") << 6 << 0 << "ComboBox3 ComboBox2 Edit1" << 9 << "Výběr karty PCI-2090";
    QTest::newRow("PCI bus slot") << 6 << 1 << "ComboBox3 Edit6 Edit7 ComboBox2 Edit1" << 9 << "Výběr karty PCI-2090";
    QTest::newRow("PCI-2094U") << 7 << 1 << "ComboBox3 Edit6 Edit7 ComboBox4 ComboBox2 Edit1" << 10 << "Výběr karty PCI-2094U";
}

void TstSearch::interfaceRows()
{
    QFETCH(int, rozhrani);
    QFETCH(int, detekce);
    QFETCH(QString, viditelne);
    QFETCH(int, rychlosti);
    QFETCH(QString, prvniPopis);
    Formular t;
    t.rozhrani(rozhrani);
    if (detekce >= 0)
        t.detekce(detekce);
    // All seven parameter controls are checked both ways: those listed must be shown and every
    // other one hidden.
    const QStringList vsechny{"Edit5", "ComboBox3", "Edit6", "Edit7", "ComboBox4", "ComboBox2", "Edit1"};
    const QStringList ma = viditelne.split(QLatin1Char(' '));
    for (const QString& jmeno : vsechny) {
        auto* w = t.f->findChild<QWidget*>(jmeno);
        QVERIFY(w);
        QVERIFY2(w->isHidden() != ma.contains(jmeno), qPrintable(jmeno));
    }
    QCOMPARE(t.combo("ComboBox2")->count(), rychlosti);
    QCOMPARE(t.w<QLabel>("Label3")->text(), prvniPopis);
    // The Modbus TCP and gateway interfaces preset Edit1 to 30 and the speed to index 4, and only
    // interface 4 makes its port field read-only.
    if (rozhrani == 4 || rozhrani == 5) {
        QCOMPARE(t.edit("Edit1")->text(), QStringLiteral("30"));
        QCOMPARE(t.combo("ComboBox2")->currentIndex(), 4);
        QCOMPARE(t.edit("Edit6")->isReadOnly(), rozhrani == 4);
    }
}

void TstSearch::parameterBlockStartsFromZeros()
{
    // A start with Modbus RTU and odd parity, then one with Linqo-2 in the same form: the
    // second block carries no parity code.
    Formular t;
    t.rozhrani(1);
    t.edit("Edit5")->setText(QStringLiteral("1"));
    // Index 1 of the parity box must leave 1 in Par[1] after the first start.
    t.combo("ComboBox4")->setCurrentIndex(1);
    t.spustit();
    QVERIFY(t.f->StavovyText().startsWith(ChybaInit));
    QCOMPARE(t.f->Par[0], std::uintptr_t(1));
    QCOMPARE(t.f->Par[1], std::uintptr_t(1));

    // After switching back to interface 0, every slot from Par[1] on must be 0, so the block is
    // rebuilt from zeros on each start and not carried over.
    t.rozhrani(0);
    t.edit("Edit5")->setText(QStringLiteral("1"));
    t.spustit();
    QVERIFY(t.f->StavovyText().startsWith(ChybaInit));
    QCOMPARE(t.f->Par[0], std::uintptr_t(1));
    for (std::size_t i = 1; i < t.f->Par.size(); ++i)
        QCOMPARE(t.f->Par[i], std::uintptr_t(0));
}

void TstSearch::interval_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("prvni");
    QTest::addColumn<int>("posledni");
    QTest::newRow("0 - 10") << "0 - 10" << true << 0 << 10;
    QTest::newRow("20 - 10") << "20 - 10" << true << 10 << 20;
    // Blanks are dropped before the numbers are read: " 1 2 -  3 4" gives 12 and 34.
    QTest::newRow("blanks inside") << " 1 2 -  3 4" << true << 12 << 34;
    QTest::newRow("single") << "7" << true << 7 << 7;
    // A trailing dash with no upper bound counts as a single address.
    QTest::newRow("trailing dash") << "7-" << true << 7 << 7;
    // Every failing text still sets the outputs, to the full range 0 to 255.
    QTest::newRow("leading dash") << "-7" << false << 0 << 255;
    QTest::newRow("second dash") << "1-2-3" << false << 0 << 255;
    QTest::newRow("300") << "300" << false << 0 << 255;
    QTest::newRow("empty") << "" << false << 0 << 255;
    QTest::newRow("letters") << "a-5" << false << 0 << 255;
}

void TstSearch::interval()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, prvni);
    QFETCH(int, posledni);
    // Both outputs start at -1, so the test proves TextNaInterval writes both even when it fails.
    int a = -1, b = -1;
    QCOMPARE(TextNaInterval(text, a, b), ok);
    QCOMPARE(a, prvni);
    QCOMPARE(b, posledni);
}

void TstSearch::countText_data()
{
    QTest::addColumn<int>("pocet");
    QTest::addColumn<QString>("text");
    // The wording follows Czech plural forms: 1 takes "nalezen ... modul", 2 to 4 take "nalezeny
    // ... moduly", and 0, 5 and above take other forms, with 0 saying no module was found.
    QTest::newRow("0") << 0 << " - nenalezen žádný modul";
    QTest::newRow("1") << 1 << " - nalezen 1 modul";
    QTest::newRow("2") << 2 << " - nalezeny 2 moduly";
    QTest::newRow("4") << 4 << " - nalezeny 4 moduly";
    QTest::newRow("5") << 5 << " - nalezeno 5 modulů";
    QTest::newRow("12") << 12 << " - nalezeno 12 modulů";
}

void TstSearch::countText()
{
    QFETCH(int, pocet);
    QFETCH(QString, text);
    QCOMPARE(TextPoctuModulu(pocet), text);
}

QTEST_MAIN(TstSearch)
#include "tst_search.moc"
