// The module search through the main window against simulated modules behind a
// pseudo-terminal: what is listed, which addresses are probed, stopping, interface errors,
// a second search, opening a module during a search, and exiting during a search.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>
#include <set>

#include "Hlavni.h"
#include "Panel_Nepodporovan.h"
#include "Panel_FL615_v300.h"
#include "Panely.h"
#include "Panel_Vyhledat.h"
#include "PtyCarrier.h"
#include "RegistrPanelu.h"
#include "SimBus.h"
#include "SimModule.h"

namespace {

// Each init() points the environment variable FL_COM233 at the slave side of a fresh
// pseudo-terminal, so selecting COM 233 in the search form reaches the simulated bus.
constexpr int CisloCOM = 233;      // a COM number no real port takes in the tests
// initTestCase points FL_COM234 at a path that does not exist, so any attempt to open this port
// fails during driver initialisation.
constexpr int ChybnyCOM = 234;     // points at nothing

// Builds the module text the table shows, for example "FL-714  " and "3.15" give "FL-714
// v.3.15"; callers pass the type already padded with two spaces.
QString Nacteno(const QString& typ, const QString& verze) { return typ + QStringLiteral(" v.") + verze; }

} // namespace

// Every test gets a new bus, pseudo-terminal and main window from init(), and cleanup() tears them
// down, so no search state or open interface carries over between tests.
class TstE2eSearch : public QObject {
    Q_OBJECT

    flsim::Bus* m_bus = nullptr;
    // Owns the bus; m_bus is the raw pointer the tests use. The carrier is built over this bus, so
    // cleanup() resets the carrier before the bus.
    std::unique_ptr<flsim::Bus> m_busVlastni;
    std::unique_ptr<flsim::PtyCarrier> m_linka;
    std::unique_ptr<TForm1> m_okno;
    // initTestCase makes this temporary directory current, so the INI file at CestaINI() is
    // created and removed there; m_puvodni restores the previous directory at the end.
    QTemporaryDir m_adresar;
    QString m_puvodni;

    // The results table is the child StringGrid1 of the label Panel1 in the main window.
    QTableWidget* Seznam() const
    {
        return m_okno->findChild<QLabel*>(QStringLiteral("Panel1"))->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    }
    QPushButton* TlacitkoVyhledani() const
    {
        return m_okno->findChild<QLabel*>(QStringLiteral("Panel1"))->findChild<QPushButton*>(QStringLiteral("Button1"));
    }
    // The search state the window keeps, shared with the search form; the tests read running,
    // count, open and list from it.
    TNalezeneFL& Nf() const { return m_okno->Dat.NalezeneFL; }

    // Presses "Vyhledání modulů", fills the new search form and presses its start button.
    TForm_Vyhledat* Hledej(int com, int volba, const QString& adresy, const QString& timeout = QStringLiteral("50"))
    {
        // Each click on the main window's search button creates a new search form;
        // PosledniVyhledat returns the newest one.
        TlacitkoVyhledani()->click();
        TForm_Vyhledat* f = m_okno->PosledniVyhledat();
        Nastav(f, com, volba, adresy, timeout);
        f->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        return f;
    }
    // volba selects RadioButton1 to RadioButton3: 1 takes an address list in Edit2, 2 takes an
    // interval in Edit3, and 3 takes no addresses (the whole range, as stopMidway shows).
    static void Nastav(TForm_Vyhledat* f, int com, int volba, const QString& adresy, const QString& timeout)
    {
        f->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(0);
        f->ComboBox1Change();
        f->findChild<QLineEdit*>(QStringLiteral("Edit5"))->setText(QString::number(com));
        // The tests then expect the interface to report "9600 Bd".
        f->findChild<QComboBox*>(QStringLiteral("ComboBox2"))->setCurrentIndex(4);
        f->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(timeout);
        const char* volby[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
        f->findChild<QRadioButton*>(QLatin1String(volby[volba - 1]))->setChecked(true);
        if (volba == 1)
            f->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(adresy);
        if (volba == 2)
            f->findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(adresy);
    }
    // A set, so the three requests per probed address collapse into one entry, and rbegin() gives
    // the highest address probed.
    std::set<int> ProbiraneAdresy() const
    {
        std::set<int> a;
        for (const auto& e : m_bus->log())
            a.insert(e.request.address);
        return a;
    }

private slots:
    void initTestCase()
    {
        m_puvodni = QDir::currentPath();
        QVERIFY(m_adresar.isValid());
        QDir::setCurrent(m_adresar.path());
        QFile::remove(CestaINI());
        qputenv(qPrintable(QStringLiteral("FL_COM%1").arg(ChybnyCOM)), "/nonexistent/fl-e2e-tty");
        // Message boxes are replaced with a function that does nothing, so error paths cannot
        // block the test waiting for a click.
        NastavZobrazeniZpravy([](QWidget*, const QString&) {});
        RegistrujPanel(QStringLiteral("FL714_v300"), [](QWidget* rodic) {
            auto* f = new TFormDat(rodic);
            f->setObjectName(QStringLiteral("Fake_FL714_v300"));
            return f;
        });
    }
    void cleanupTestCase()
    {
        QFile::remove(CestaINI());
        NastavZobrazeniZpravy({});
        QDir::setCurrent(m_puvodni);
    }
    void init()
    {
        m_busVlastni = std::make_unique<flsim::Bus>();
        m_bus = m_busVlastni.get();
        m_bus->add(3, "FL-403", "1.04");  // listed in the table, but not this version
        m_bus->add(7, "FL-714", "3.15");
        m_linka = std::make_unique<flsim::PtyCarrier>(*m_bus);
        QVERIFY2(m_linka->isOpen(), m_linka->errorString().c_str());
        // The slave path changes with each new pseudo-terminal, so the variable is set again on
        // every init().
        qputenv(qPrintable(QStringLiteral("FL_COM%1").arg(CisloCOM)), QByteArray::fromStdString(m_linka->slavePath()));
        m_okno = std::make_unique<TForm1>();
        m_okno->show();
    }
    // The window goes first, so its search or panel stops before the carrier and bus it talks
    // through are destroyed.
    void cleanup()
    {
        if (m_okno && m_okno->isVisible())
            m_okno->close();
        m_okno.reset();
        m_linka.reset();
        m_busVlastni.reset();
    }

    void findsModulesInAnInterval_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QStringList>("moduly");   // "address|module text"
        QTest::addColumn<int>("prvni");
        QTest::addColumn<int>("posledni");
        QTest::newRow("0 - 10") << "0 - 10"
                                << QStringList{"3|" + Nacteno("FL-403  ", "1.04"), "7|" + Nacteno("FL-714  ", "3.15")}
                                << 0 << 10;
        // A reversed interval is still accepted: "8 - 5" probes 5 to 8 and finds only address 7.
        QTest::newRow("8 - 5") << "8 - 5" << QStringList{"7|" + Nacteno("FL-714  ", "3.15")} << 5 << 8;
        // A single address with no module: the search lists nothing and the window shows
        // "Nenalezeno".
        QTest::newRow("4") << "4" << QStringList{} << 4 << 4;
    }
    void findsModulesInAnInterval()
    {
        QFETCH(QString, interval);
        QFETCH(QStringList, moduly);
        QFETCH(int, prvni);
        QFETCH(int, posledni);
        TForm_Vyhledat* f = Hledej(CisloCOM, 2, interval);
        // The search must already be running right after the click; on failure the form's status
        // text is shown.
        QVERIFY2(Nf().ProbihaHledani, qPrintable(f->StavovyText()));
        QCOMPARE(f->findChild<QPushButton*>(QStringLiteral("Button1"))->text(), QStringLiteral("Ukončit hledání"));
        QTRY_VERIFY_WITH_TIMEOUT(!Nf().ProbihaHledani, 20000);
        QCOMPARE(f->StavovyText(), QStringLiteral("Vyhledávání dokončeno") + TextPoctuModulu(int(moduly.size())));
        QCOMPARE(f->findChild<QPushButton*>(QStringLiteral("Button1"))->text(), QStringLiteral("Spustit hledání"));
        QVERIFY(Nf().Otevreno);  // the interface stays open for the panels
        QCOMPARE(Nf().RozhraniS, QStringLiteral("COM%1  (protokol Linqo-2)").arg(CisloCOM));
        QCOMPARE(Nf().BaudS, QStringLiteral("9600 Bd"));

        // Only the addresses of the interval were probed, a module with three requests.
        std::set<int> ocekavane;
        for (int a = prvni; a <= posledni; ++a)
            ocekavane.insert(a);
        QVERIFY(ProbiraneAdresy() == ocekavane);
        for (const auto& e : m_bus->log()) {
            // Every probe is command 200 with five zero data bytes.
            QCOMPARE(int(e.request.command), 200);
            QVERIFY(e.request.data == (std::array<std::uint8_t, 5>{}));
        }

        // Called directly so the table reflects the search state now, instead of waiting for the
        // timer tick.
        m_okno->Timer1Timer();
        auto* g = Seznam();
        if (moduly.isEmpty()) {
            QVERIFY(m_okno->findChild<QWidget*>(QStringLiteral("Panel2"))->isHidden());
            QCOMPARE(m_okno->findChild<QLabel*>(QStringLiteral("Panel1"))->text(), QStringLiteral("Nenalezeno"));
            return;
        }
        QCOMPARE(g->rowCount(), moduly.size());
        for (int i = 0; i < moduly.size(); ++i) {
            // Each expected entry is "address|text", for example "7|FL-714   v.3.15", compared
            // with columns 0 and 1.
            const QStringList c = moduly[i].split(QLatin1Char('|'));
            QCOMPARE(g->item(i, 0)->text(), c[0]);
            QCOMPARE(g->item(i, 1)->text(), c[1]);
        }
    }

    void interfaceErrorEndsTheSearch()
    {
        // All addresses with a 20 ms timeout; the carrier is destroyed only after the module at
        // address 3 has been found, so the error falls mid-search.
        TForm_Vyhledat* f = Hledej(CisloCOM, 3, QString(), QStringLiteral("20"));
        QTRY_VERIFY_WITH_TIMEOUT(Nf().Pocet >= 1, 10000);
        m_linka.reset();  // the line goes away under the search
        QTRY_VERIFY_WITH_TIMEOUT(!Nf().ProbihaHledani, 20000);
        const QString text = f->StavovyText();
        QVERIFY2(text.startsWith(QStringLiteral("Vyhledávání dokončeno - chyba rozhraní (")) && text.endsWith(')'),
                 qPrintable(text));
        QVERIFY(!f->fHledej);
        QCOMPARE(f->findChild<QPushButton*>(QStringLiteral("Button1"))->text(), QStringLiteral("Spustit hledání"));
        // No completion text replaces the error later on.
        QTest::qWait(100);
        QCOMPARE(f->StavovyText(), text);
    }

    void stopMidway()
    {
        TForm_Vyhledat* f = Hledej(CisloCOM, 3, QString());
        QTRY_VERIFY_WITH_TIMEOUT(Nf().Pocet >= 1, 10000);
        // A second click on the start button stops the search at once; the checks that follow need
        // no waiting.
        f->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QVERIFY(!Nf().ProbihaHledani);
        QVERIFY(!f->fHledej);
        QCOMPARE(f->StavovyText(), QStringLiteral("Vyhledávání ukončeno uživatelem") + TextPoctuModulu(Nf().Pocet));
        QVERIFY(Nf().Otevreno);
        const auto pocet = m_bus->logSize();
        QTest::qWait(150);
        QCOMPARE(m_bus->logSize(), pocet);  // nothing sent after the stop
        // The highest probed address stays below 255, so the scan ended before the end of the
        // range.
        QVERIFY(*ProbiraneAdresy().rbegin() < 255);
    }

    void secondSearchClosesTheFirstInterface()
    {
        TForm_Vyhledat* f = Hledej(CisloCOM, 1, QStringLiteral("3"));
        QTRY_VERIFY_WITH_TIMEOUT(!Nf().ProbihaHledani, 10000);
        QCOMPARE(Nf().Pocet, 1);
        // The same form again: the port is held exclusively, so this start can only open it
        // because the first interface was closed.
        f->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("7"));
        f->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QVERIFY2(Nf().ProbihaHledani, qPrintable(f->StavovyText()));
        // Checked right after the click: the previous result is already cleared although the
        // search has barely started.
        QCOMPARE(Nf().Pocet, 0);  // the list is emptied at the start
        QTRY_VERIFY_WITH_TIMEOUT(!Nf().ProbihaHledani, 10000);
        QCOMPARE(Nf().Pocet, 1);
        QCOMPARE(Nf().TabFL[0].Adresa, Byte(7));

        // A new search form while a search runs: the running search is stopped before the
        // new form can start over the interface.
        Hledej(CisloCOM, 3, QString());
        QVERIFY(Nf().ProbihaHledani);
        TForm_Vyhledat* druhy = Hledej(CisloCOM, 2, QStringLiteral("3 - 7"));
        // Children in creation order: f at index 0, the all-address form at 1, druhy at 2, so
        // index 1 is the search that was interrupted.
        TForm_Vyhledat* prvni = m_okno->findChildren<TForm_Vyhledat*>().at(1);
        QVERIFY(prvni != druhy);
        QVERIFY(!prvni->fHledej);
        QVERIFY(prvni->StavovyText().startsWith(QStringLiteral("Vyhledávání ukončeno uživatelem")));
        QVERIFY2(druhy->fHledej, qPrintable(druhy->StavovyText()));
        QTRY_VERIFY_WITH_TIMEOUT(!Nf().ProbihaHledani, 10000);
        // The interval 3 to 7 finds both modules.
        QCOMPARE(Nf().Pocet, 2);
    }

    void doubleClickDuringSearchStopsAndOpens()
    {
        TForm_Vyhledat* f = Hledej(CisloCOM, 3, QString());
        // Both modules found while the search is still running, so the double-click arrives during
        // a search.
        QTRY_VERIFY_WITH_TIMEOUT(Nf().Pocet >= 2, 10000);
        m_okno->Timer1Timer();
        QVERIFY(Nf().ProbihaHledani);
        auto* g = Seznam();
        QVERIFY(QTest::qWaitForWindowExposed(m_okno.get()));
        const QPoint bod = g->visualItemRect(g->item(1, 1)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, bod);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, bod);
        QVERIFY(!Nf().ProbihaHledani);
        QVERIFY(f->StavovyText().startsWith(QStringLiteral("Vyhledávání ukončeno uživatelem")));
        QVERIFY(m_okno->AktualniPanel);
        QCOMPARE(m_okno->AktualniPanel->objectName(), QStringLiteral("Fake_FL714_v300"));
        QCOMPARE(m_okno->AktualniPanel->TypVerze, Nacteno("FL-714  ", "3.15"));
        // The row of the opened module is shown in bold.
        QVERIFY(g->item(1, 1)->font().bold());
        // After the double-click nothing more reaches the bus, not even the rest of the search.
        const auto pocet = m_bus->logSize();
        QTest::qWait(100);
        QCOMPARE(m_bus->logSize(), pocet);

        // The other module's version has no row: the unsupported-module panel opens.
        g->setCurrentCell(0, 0);
        m_okno->OtevritModul();
        QVERIFY(qobject_cast<TForm_Nepodporovan*>(m_okno->AktualniPanel));
        QVERIFY(g->item(0, 1)->font().bold());
        QVERIFY(!g->item(1, 1)->font().bold());
    }

    void failedStartLeavesNothingToOpen()
    {
        TForm_Vyhledat* f = Hledej(CisloCOM, 1, QStringLiteral("7"));
        QTRY_VERIFY_WITH_TIMEOUT(!Nf().ProbihaHledani, 10000);
        m_okno->Timer1Timer();
        QCOMPARE(Seznam()->rowCount(), 1);
        // The next start closes the interface, then fails to open the other port.
        Nastav(f, ChybnyCOM, 1, QStringLiteral("7"), QStringLiteral("30"));
        f->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QVERIFY2(f->StavovyText().startsWith(QStringLiteral("Chyba inicializace ovladače (")), qPrintable(f->StavovyText()));
        QVERIFY(!Nf().Otevreno);
        // The list empties as at every start: no module of the closed interface is offered.
        QCOMPARE(Nf().Pocet, 0);
        m_okno->Timer1Timer();
        QCOMPARE(m_okno->findChild<QLabel*>(QStringLiteral("Panel1"))->text(), QStringLiteral("Nenalezeno"));
        QVERIFY(m_okno->findChild<QWidget*>(QStringLiteral("Panel2"))->isHidden());
        // The table keeps one row, but its module column is empty or missing.
        QCOMPARE(Seznam()->rowCount(), 1);
        QVERIFY(!Seznam()->item(0, 1) || Seznam()->item(0, 1)->text().isEmpty());
        m_bus->clearLog();
        Seznam()->setCurrentCell(0, 0);
        m_okno->OtevritModul();
        // With an empty list, opening does nothing and sends nothing.
        QVERIFY(m_okno->AktualniPanel == nullptr);
        QCOMPARE(m_bus->logSize(), std::size_t(0));
    }

    void builtPanelRunsAndStopsWithTheWindow()
    {
        // Registers the real panels, so FL-615 v3.00 at address 5 opens TForm_FL615_v300.
        RegistrujVsechnyPanely();
        m_bus->add(5, "FL-615", "3.00");
        Hledej(CisloCOM, 1, QStringLiteral("5"));
        QTRY_VERIFY_WITH_TIMEOUT(!Nf().ProbihaHledani, 10000);
        m_okno->Timer1Timer();
        Seznam()->setCurrentCell(0, 0);
        m_okno->OtevritModul();
        QPointer<TFormDat> panel = m_okno->AktualniPanel;
        QVERIFY(panel);
        QVERIFY(dynamic_cast<TForm_FL615_v300*>(panel.data()));
        // The panel talks to its module over the interface the search opened.
        m_bus->clearLog();
        // The log was cleared just before, so these requests come from the panel alone, and all go
        // to address 5.
        QTRY_VERIFY_WITH_TIMEOUT(m_bus->logSize() >= 3, 10000);
        QVERIFY(ProbiraneAdresy() == std::set<int>{5});

        // Opening it again closes the running panel first.
        m_okno->OtevritModul();
        // The QPointer becomes null once the old panel is destroyed, which happens inside
        // OtevritModul.
        QVERIFY(panel.isNull());
        panel = m_okno->AktualniPanel;
        QVERIFY(panel);
        // The log was not cleared after the first wait, so at least 6 entries means the new panel
        // has sent more requests of its own.
        QTRY_VERIFY_WITH_TIMEOUT(m_bus->logSize() >= 6, 10000);

        // Exit: the panel stops before the interface closes; nothing reaches the bus after.
        m_okno->close();
        QVERIFY(panel.isNull());
        QVERIFY(!Nf().Otevreno);
        const auto pocet = m_bus->logSize();
        QTest::qWait(200);
        QCOMPARE(m_bus->logSize(), pocet);
    }

    void exitDuringSearchSendsNothingMore()
    {
        Hledej(CisloCOM, 3, QString());
        // Waits for some traffic, so the close falls within a running search.
        QTRY_VERIFY_WITH_TIMEOUT(m_bus->logSize() >= 5, 10000);
        QVERIFY(Nf().ProbihaHledani);
        m_okno->close();
        QVERIFY(!m_okno->isVisible());
        QVERIFY(!Nf().Otevreno);
        const auto pocet = m_bus->logSize();
        QTest::qWait(200);  // timer ticks would have run by now
        QCOMPARE(m_bus->logSize(), pocet);
    }
};

QTEST_MAIN(TstE2eSearch)
#include "tst_e2e_search.moc"
