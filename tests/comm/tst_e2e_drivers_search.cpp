// The module search of the main window over the USB-2090 converter and the two PCI cards:
// the search form opens the interface with its parameters, scans an address interval and
// lists the modules of the simulated bus behind the fake driver library.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Hlavni.h"
#include "Panel_Vyhledat.h"
#include "Upci2090.h"
#include "Upci2094u.h"
#include "Uusb2090.h"
#include "fake_drivers.h"

using namespace fakedrivers;

// Each row gets a fresh simulated bus and main window from init, and cleanup tears both down. The
// whole case runs in a temporary working directory, so the settings file removed at the start and
// the end lies in a throwaway place.
class TestE2eDriversSearch : public QObject {
    Q_OBJECT

    FakeDrivers fakes;
    // These references bind to members of fakes, which is declared first and so already exists
    // when they are initialised.
    const FakeLib& usb = fakes.usb;
    const FakeLib& pci = fakes.pci;
    const FakeLib& pciu = fakes.pciu;
    // The bus goes to the fakes as a raw pointer in init. It is replaced only in the next init,
    // after cleanup has closed the window and cleared the fakes.
    std::unique_ptr<flsim::Bus> bus;
    std::unique_ptr<TForm1> okno;
    QTemporaryDir adresar;
    // Holds the working directory from before initTestCase so cleanupTestCase can return to it.
    QString puvodni;

    // Only valid between init and cleanup, while okno exists.
    TNalezeneFL& Nf() const { return okno->Dat.NalezeneFL; }

    // Opens the search form, chooses the interface, its parameters (first, second, third
    // field and, for the PCI-2094U, the port), 9600 Bd, 50 ms, the interval, and starts.
    TForm_Vyhledat* Hledej(int rozhrani, int detekce, const QString& pole2, const QString& pole3, int port)
    {
        // The search button sits inside the Panel1 label; each click creates a new search form,
        // which PosledniVyhledat returns.
        okno->findChild<QLabel*>(QStringLiteral("Panel1"))->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        TForm_Vyhledat* f = okno->PosledniVyhledat();
        f->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(rozhrani);
        // Called by hand after the index change, so the form's reaction to the chosen interface
        // runs before the fields below are filled. Interface numbers 2, 6 and 7 double as combo
        // indices.
        f->ComboBox1Change();
        f->findChild<QComboBox*>(QStringLiteral("ComboBox3"))->setCurrentIndex(detekce);
        f->findChild<QLineEdit*>(QStringLiteral("Edit6"))->setText(pole2);
        // The USB-2090 row gives only a serial number, so the third field is left alone for it.
        if (rozhrani != 2)
            f->findChild<QLineEdit*>(QStringLiteral("Edit7"))->setText(pole3);
        if (rozhrani == 7)
            f->findChild<QComboBox*>(QStringLiteral("ComboBox4"))->setCurrentIndex(port);
        // Index 4 of the baud list is 9600 Bd, which najdeModuly checks in Nf().Baud.
        f->findChild<QComboBox*>(QStringLiteral("ComboBox2"))->setCurrentIndex(4);
        f->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("50"));
        f->findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->setChecked(true);
        // With RadioButton2 the search covers the interval typed here. Here that is 21 addresses,
        // 0 to 20, which take in both bus modules at 3 and 17.
        f->findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("0 - 20"));
        f->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(usb.loaded(), usb.error().constData());
        QVERIFY2(pci.loaded(), pci.error().constData());
        QVERIFY2(pciu.loaded(), pciu.error().constData());
        puvodni = QDir::currentPath();
        QVERIFY(adresar.isValid());
        QDir::setCurrent(adresar.path());
        QFile::remove(CestaINI());
        // A no-op message display, so no message waits for a user.
        NastavZobrazeniZpravy([](QWidget*, const QString&) {});
    }
    void cleanupTestCase()
    {
        QFile::remove(CestaINI());
        // An empty function gives the message display back to the program.
        NastavZobrazeniZpravy({});
        QDir::setCurrent(puvodni);
    }

    void init()
    {
        bus = busWith({{3, "FL-714", "3.00"}, {17, "FL-205", "2.10"}});
        // Points every fake driver library at this row's bus.
        fakes.prepareAll(bus.get());
        okno = std::make_unique<TForm1>();
        okno->show();
    }
    void cleanup()
    {
        if (okno && okno->isVisible())
            okno->close();   // closes the interface
        okno.reset();
        // Emptying the fakes after the window is gone keeps one row's driver state out of the
        // next.
        fakes.clear();
    }

    void najdeModuly_data()
    {
        QTest::addColumn<int>("rozhrani");
        QTest::addColumn<QString>("pole2");
        QTest::addColumn<QString>("pole3");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("textRozhrani");
        QTest::newRow("USB-2090 by serial number") << 2 << "20901" << "" << 0 << "USB-2090";
        QTest::newRow("PCI-2090 at bus 1, slot 4") << 6 << "1" << "4" << 0 << "PCI-2090";
        // Port index 2 is shown as EUART3 in the interface text.
        QTest::newRow("PCI-2094U at bus 2, slot 6, EUART3") << 7 << "2" << "6" << 2 << "PCI-2094U (EUART3)";
    }
    void najdeModuly()
    {
        QFETCH(int, rozhrani);
        QFETCH(QString, pole2);
        QFETCH(QString, pole3);
        QFETCH(int, port);
        QFETCH(QString, textRozhrani);
        TForm_Vyhledat* f = Hledej(rozhrani, 1, pole2, pole3, port);
        // Checked right after the click: the search runs on after Hledej returns. If it never
        // started, the status text explains why.
        QVERIFY2(Nf().ProbihaHledani, qPrintable(f->StavovyText()));
        QTRY_VERIFY_WITH_TIMEOUT(!Nf().ProbihaHledani, 20000);
        QCOMPARE(f->StavovyText(), QStringLiteral("Vyhledávání dokončeno") + TextPoctuModulu(2));
        QVERIFY(Nf().Otevreno);
        QCOMPARE(int(Nf().Rozhrani), rozhrani);
        QCOMPARE(Nf().RozhraniS, textRozhrani);
        QCOMPARE(Nf().Baud, 9600u);
        QCOMPARE(Nf().Timeout, 50u);
        QCOMPARE(Nf().Opakovani, 2u);

        // Called directly instead of waiting for the timer, so the grid is filled from the search
        // results before it is read.
        okno->Timer1Timer();
        auto* g = okno->findChild<QLabel*>(QStringLiteral("Panel1"))->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->item(0, 0)->text(), QStringLiteral("3"));
        QCOMPARE(g->item(0, 1)->text(), QStringLiteral("FL-714   v.3.00"));
        QCOMPARE(g->item(1, 0)->text(), QStringLiteral("17"));
        QCOMPARE(g->item(1, 1)->text(), QStringLiteral("FL-205   v.2.10"));
        if (rozhrani == 7)
            QCOMPARE(pciu.fn<int (*)(const char*, int)>("fake_kx741_stat")("transactions2", 0), 21 + 2 * 2);
    }

    // Without the driver library the search reports it and does not start.
    void bezKnihovny_data()
    {
        QTest::addColumn<int>("rozhrani");
        QTest::addColumn<QString>("text");
        QTest::newRow("USB-2090") << 2 << "FTD2XX.dll library not found";
        QTest::newRow("PCI-2090") << 6 << "NORAX_kx7710.dll library not found";
        QTest::newRow("PCI-2094U") << 7 << "NORAX_kx741.dll library not found";
    }
    void bezKnihovny()
    {
        QFETCH(int, rozhrani);
        QFETCH(QString, text);
        // The fakes are pointed at a path that does not exist before the form opens the interface,
        // so each driver load fails.
        const QByteArray nic = buildPath("/sim/no-such-driver-library.so");
        usb.pointAt(nic);
        pci.pointAt(nic);
        pciu.pointAt(nic);
        // The field values do not matter here, because initialisation fails before they are used.
        TForm_Vyhledat* f = Hledej(rozhrani, 0, QStringLiteral("0"), QStringLiteral("0"), 0);
        QVERIFY(!Nf().ProbihaHledani);
        QVERIFY(!Nf().Otevreno);
        QCOMPARE(f->StavovyText(), QStringLiteral("Chyba inicializace ovladače (") + text + QLatin1Char(')'));
    }
};

// QTEST_MAIN rather than the GUI-less variant, because the test creates and shows widgets.
QTEST_MAIN(TestE2eDriversSearch)
#include "tst_e2e_drivers_search.moc"
