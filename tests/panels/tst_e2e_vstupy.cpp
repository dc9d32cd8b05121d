// The 6- and 8-input digital panels against simulated modules on a pseudo-terminal, opened
// from the main window's list as a user opens them: configuration read and write with
// read-back and restart, the failure cases, live values and counters, and closing the panel
// while its live cycle runs.
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Mrizka.h"
#include "Txxx090.h"
#include "VstupyCitace.h"
#include "models/SimDigitalInputs.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
// Bus address of the simulated module; every test opens the panel at it, and zapisSRestartem
// checks that the panel still uses it after the address field is changed.
constexpr Byte Adresa = 5;
// Number of the simulated serial port that the TSimPanel below is created on.
constexpr unsigned CisloCOM = 41;

// Counts the process's threads as the entries under /proc/self/task, one per thread on Linux;
// zavirani100x compares the count before and after a hundred openings to see every panel thread
// end.
int pocetVlaken()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}
} // namespace

class TestE2eVstupy : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    // The simulated bus and main window shared by all tests of this class, built once on port
    // CisloCOM.
    TSimPanel sim{CisloCOM};
    // Set by novyModul; it is null when the created module is not a DigitalInputs, which init
    // rejects.
    flsim::DigitalInputs* modul = nullptr;

    // The module at Adresa, replaced for every test.
    flsim::DigitalInputs* novyModul(const std::string& typ)
    {
        // dynamic_cast gives null when the simulator builds another model for typ, so the returned
        // pointer doubles as the check that init verifies.
        modul = dynamic_cast<flsim::DigitalInputs*>(&sim.NovyModul(Adresa, typ, "3.00"));
        if (modul)
            modul->setParameter(33, 0xFF);
        return modul;
    }
    vstupy::TFormVstupy* otevriPanel() { return dynamic_cast<vstupy::TFormVstupy*>(sim.OtevriPanel()); }
    // Opens the panel and waits for its first configuration read to finish.
    vstupy::TFormVstupy* otevriANacti() { return dynamic_cast<vstupy::TFormVstupy*>(sim.OtevriANacti()); }
    // Opens the window and the panel, lets the read and its live cycle pass, and forgets what they did.
    vstupy::TFormVstupy* otevriAZtis(Word stupenLogu = 0)
    {
        // 13 is the number of requests the opening sends, the list checked in
        // otevreniCteKonfiguraci. A failed window opening gives null, which each caller's QVERIFY
        // catches.
        return sim.OtevriOkno(stupenLogu) ? dynamic_cast<vstupy::TFormVstupy*>(sim.OtevriAZtis(13)) : nullptr;
    }
    template <class T>
    static T* prvek(QWidget* w, const QString& jmeno)
    {
        return w->findChild<T*>(jmeno);
    }

private slots:
    void initTestCase() { ZacatekTestuPanelu(adresar.path()); }
    // Every test starts from a fresh FL-615 at Adresa; a test that needs another model replaces
    // it.
    void init() { QVERIFY(novyModul("FL-615")); }
    // Closes the window and the panel after each test, so the next test opens from scratch.
    void cleanup() { sim.Zavri(); }
    void cleanupTestCase() { KonecTestuPanelu(); }

    void otevreniCteKonfiguraci_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("vstupu");
        QTest::addColumn<QString>("model");
        QTest::newRow("FL-615") << "FL-615" << 8 << "FL-615";
        // The 6-input FL-413 is expected to report model FL-416, while TypVerze still starts with
        // the type it was created as.
        QTest::newRow("FL-413") << "FL-413" << 6 << "FL-416";
    }
    void otevreniCteKonfiguraci()
    {
        QFETCH(QString, typ);
        QFETCH(int, vstupu);
        QFETCH(QString, model);
        novyModul(typ.toStdString());
        // Parameter 62 set to 5 must appear as the 19200 Bd item, both in the list and in the
        // overview table.
        modul->setParameter(62, 5);
        modul->setParameter(59, 1);
        modul->setParameter(60, 2);
        modul->setParameter(33, 0xA5);
        modul->setParameter(57, 7);  // a response delay the panel reads as 0
        modul->setParameter(58, 1);
        QVERIFY(sim.OtevriOkno());
        auto* p = otevriANacti();
        QVERIFY(p);
        QCOMPARE(sim.Texty.first(), QStringLiteral("Načítání konfigurace ..."));
        QCOMPARE(p->Edit1->text(), QStringLiteral("5"));
        QCOMPARE(p->ComboBox1->currentText(), QStringLiteral("19200 Bd"));
        QCOMPARE(p->ComboBox2->currentIndex(), 1);
        QVERIFY(p->ComboBox3->isEnabled());
        QCOMPARE(p->ComboBox3->currentIndex(), 2);
        QCOMPARE(p->AktivniHodnoty.size(), vstupu);
        for (int n = 0; n < vstupu; ++n)
            QCOMPARE(p->AktivniHodnoty[n]->currentIndex(), (0xA5 >> n) & 1);
        QCOMPARE(TextBunky(p->StringGrid1, 1, 1), QStringLiteral("5"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 2), QStringLiteral("19200 Bd"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 3), QStringLiteral("Modbus RTU (bez parity)"));
        // Row 6 of the overview describes the active level in words that end differently for the
        // 8-input and the 6-input model.
        QVERIFY(TextBunky(p->StringGrid1, 1, 6).endsWith(vstupu == 8 ? QStringLiteral("0V") : QStringLiteral("úrovně L")));
        const auto cfg = p->Stav->Kopie();
        QCOMPARE(int(cfg.Cfg.UART_Prodleva), 0);
        QCOMPARE(cfg.Aktual.Typ, model);
        QCOMPARE(p->Label6->text(), p->TypVerze);
        QVERIFY(p->TypVerze.startsWith(typ));
        // The table's seven reads, then the initial read of the run mask and one live cycle.
        QTRY_VERIFY(sim.Zadosti().size() >= 13);
        const auto z = sim.Zadosti();
        // Each entry is command, sub-code and data. The seven reads of command 102 carry the
        // parameter number twice, in the table's order 63, 62, 60, 59, 57, 58, 33.
        const std::vector<TZadost> ocekavane{
            {102, 0, {0, 63, 63, 0, 0}}, {102, 0, {0, 62, 62, 0, 0}}, {102, 0, {0, 60, 60, 0, 0}},
            {102, 0, {0, 59, 59, 0, 0}}, {102, 0, {0, 57, 57, 0, 0}}, {102, 0, {0, 58, 58, 0, 0}},
            {102, 0, {0, 33, 33, 0, 0}}, {0, 112, {0, 0, 0, 0, 0}},   {0, 64, {0, 0, 0, 0, 0}},
            {0, 112, {0, 0, 0, 0, 0}},   {0, 80, {0, 0, 0, 0, 0}},    {0, 81, {0, 0, 0, 0, 0}},
            {100, 0, {0, 0, 0, 0, 0}}};
        // std::equal compares only the first 13 requests; the QTRY above guarantees that z holds
        // that many.
        QVERIFY2(std::equal(ocekavane.begin(), ocekavane.end(), z.begin()), qPrintable(TSimPanel::Popis(z)));
        // The overview tab is shown: no further live cycle.
        QTest::qWait(100);
        // After 100 ms the count must still be 13.
        QCOMPARE(sim.Zadosti().size(), std::size_t(13));
    }

    void zapisSRestartem()
    {
        // Removing the log first leaves only this test's lines to search.
        QFile::remove(QStringLiteral("Q_fl.log"));
        auto* p = otevriAZtis(LogVse);
        QVERIFY(p);
        // Switches to tab 1, where the configuration fields are edited, before changing them.
        p->PageControl1->setCurrentIndex(1);
        p->Edit1->setText(QStringLiteral("9"));
        p->AktivniHodnoty[0]->setCurrentIndex(0);
        // Clearing inputs 0 and 6 turns the 0xFF mask into 0xFF minus 0x01 minus 0x40, which is
        // 0xBE.
        p->AktivniHodnoty[6]->setCurrentIndex(0);
        p->Button2->click();
        // The texts must appear in this order; the 5000 ms timeout covers the restart and its
        // pause.
        QTRY_VERIFY_WITH_TIMEOUT(sim.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("OK"),
                                                        QStringLiteral("Restart modulu ..."),
                                                        QStringLiteral("Restartováno"), QStringLiteral("OK")}),
                                 5000);
        QCOMPARE(int(modul->parameter(63)), 9);
        QCOMPARE(int(modul->parameter(33)), 0xBE);
        QCOMPARE(modul->restartCount(), 1);
        const auto z = sim.Zadosti();
        std::vector<TZadost> ocekavane;
        // Each table entry is written with command 103, with its value in both data bytes, and
        // read back with 102 before the next entry. Entries the test did not touch go out with
        // what the panel holds, 57 as the 0 it reads.
        const std::array<std::pair<int, int>, 7> hodnoty{{{63, 9}, {62, 4}, {60, 0}, {59, 0}, {57, 0}, {58, 0}, {33, 0xBE}}};
        for (auto [par, v] : hodnoty) {
            ocekavane.push_back({103, 0, {0, std::uint8_t(par), std::uint8_t(par), std::uint8_t(v), std::uint8_t(v)}});
            ocekavane.push_back({102, 0, {0, std::uint8_t(par), std::uint8_t(par), 0, 0}});
        }
        // The restart request goes out only after all fourteen write and read-back requests, as
        // the fifteenth.
        ocekavane.push_back({1, 255, {0, 255, 1, 0, 255}});
        // z.size() is checked first because std::equal would otherwise read past the end of z.
        QVERIFY2(z.size() >= ocekavane.size() && std::equal(ocekavane.begin(), ocekavane.end(), z.begin()),
                 qPrintable(TSimPanel::Popis(z)));
        // The panel keeps talking to the address it was opened with.
        QVERIFY(p->Stav->AdresaModulu == Adresa);
        // The log: each table entry of the write once, then its end and the restart.
        QFile f(QStringLiteral("Q_fl.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList radky;
        const QStringList vse = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // Lines before the first write start are skipped; every later thread line is kept with its
        // prefix cut off.
        const int od = vse.indexOf(QRegularExpression(QStringLiteral(".*FL615 - Thread - Zápis konfigurace \\.\\.\\..*")));
        QVERIFY(od >= 0);
        for (const QString& r : vse.mid(od + 1))
            if (r.contains(QLatin1String("FL615 - Thread - ")))
                radky << r.section(QStringLiteral("FL615 - Thread - "), 1).trimmed();
        // Seven CfgParametr lines, one per entry, show that each entry is logged once, although it
        // is both written and read back.
        QCOMPARE(radky.mid(0, 10), (QStringList{"CfgParametr=0", "CfgParametr=1", "CfgParametr=2", "CfgParametr=3",
                                                "CfgParametr=4", "CfgParametr=5", "CfgParametr=6",
                                                "Stop zapisu konfigurace", "Start restart modulu",
                                                "Stop restart modulu"}));
    }

    void hodnotaNeprilne()
    {
        auto* p = otevriAZtis();
        QVERIFY(p);
        // With 59 frozen, the module keeps its old value, so the read-back after the write
        // differs.
        modul->freezeParameter(59);
        p->ComboBox2->setCurrentIndex(1);
        p->Button2->click();
        QTRY_VERIFY(sim.Texty.contains(QStringLiteral("Chyba verifikace zápisu")));
        QTest::qWait(100);
        // The 100 ms wait gives a wrongly started restart time to show before the count is
        // checked.
        QCOMPARE(modul->restartCount(), 0);
        QVERIFY(!sim.Texty.contains(QStringLiteral("Restart modulu ...")));
        QTRY_VERIFY(!p->Stav->fZapisKonfigurace);
        // Entries up to the protocol went out, none after it.
        const auto z = sim.Zadosti();
        // The eight requests are the write and read-back of 63, 62, 60 and 59. The last one is the
        // read of 59, after which the write stops.
        QCOMPARE(z.size(), std::size_t(8));
        QCOMPARE(std::get<2>(z.back()), (std::vector<std::uint8_t>{0, 59, 59, 0, 0}));
    }

    void nemyModul()
    {
        // With NoReply the module answers nothing, so the very first configuration read fails.
        modul->setFaults(flsim::NoReply);
        QVERIFY(sim.OtevriOkno());
        auto* p = otevriPanel();
        QVERIFY(p);
        QTRY_VERIFY(sim.PocetTextu(QStringLiteral("Chyba komunikace - ")) > 0);
        QTest::qWait(400);
        // After 400 ms there is still only one error text: the failed read is not retried.
        QCOMPARE(sim.PocetTextu(QStringLiteral("Chyba komunikace - ")), 1);
        QCOMPARE(sim.Texty.first(), QStringLiteral("Načítání konfigurace ..."));
        const QString chyba = sim.Texty.at(sim.Texty.indexOf(QRegularExpression(QStringLiteral("^Chyba komunikace.*"))));
        QCOMPARE(chyba, QStringLiteral("Chyba komunikace - ") + QString::fromUtf8(Txxx090_ErrText(0, 4)));
        QVERIFY(!p->Stav->fNacteniKonfigurace);
        QCOMPARE(p->Edit1->text(), QStringLiteral("1"));  // factory values stay
        // Only one request reached the bus, the first of the table's reads.
        QCOMPARE(sim.Sbernice().log().size(), std::size_t(1));
    }

    void okamziteHodnoty()
    {
        // 0x81 sets inputs 0 and 7.
        modul->setInputs(0x81);
        modul->setParameter(33, 0xFE);
        for (int n = 0; n < 8; ++n)
            modul->setCounter(n, 1000u * (n + 1));
        // 0x30 sets bits 4 and 5, shown as PWR, RST.
        modul->setStatusRegister({0x30, 0, 0, 0});
        // Counters 0 and 2 run; the initial read after the configuration read takes that over.
        modul->setRunMask(0x05);
        QVERIFY(sim.OtevriOkno());
        auto* p = otevriANacti();
        QVERIFY(p);
        // CNT_Ctrl_W takes the module's run mask only after the configuration read, so this waits
        // for it.
        QTRY_COMPARE(p->Stav->Kopie().Aktual.CNT_Ctrl_W, 0x05u);
        p->PageControl1->setCurrentIndex(2);
        auto* citace = prvek<QTableWidget>(p, QStringLiteral("StringGrid4"));
        // Four cycles refresh all eight counters.
        QTRY_VERIFY(TextBunky(citace, 1, 8) == QStringLiteral("8000") && TextBunky(citace, 1, 4) == QStringLiteral("4000"));
        // Mask 0xFE gives input 0 mask bit 0 and the others bit 1. Input 0 is high with mask 0 and
        // reads 1 with 0V; input 1 is low with mask 1 and reads 0 with 0V; input 7 is high with
        // mask 1 and reads 1 with 24V.
        QCOMPARE(TextBunky(p->StringGrid2, 1, 1), QStringLiteral("1 - vstupní napětí 0V nebo vstup nezapojen"));
        QCOMPARE(TextBunky(p->StringGrid2, 1, 2), QStringLiteral("0 - vstupní napětí 0V nebo vstup nezapojen"));
        QCOMPARE(TextBunky(p->StringGrid2, 1, 8), QStringLiteral("1 - vstupní napětí 24V"));
        QCOMPARE(TextBunky(p->StringGrid3, 0, 0), QStringLiteral("PWR, RST"));
        QCOMPARE(prvek<QPushButton>(p, QStringLiteral("Button7"))->text(), QStringLiteral("Stop"));
        // Counter 3 is not in mask 0x05, so its button offers Start.
        QCOMPARE(prvek<QPushButton>(p, QStringLiteral("Button8"))->text(), QStringLiteral("Start"));

        // Start counter 3: 0x05 becomes 0x0D; the caption follows the next cycle's read.
        sim.Sbernice().clearLog();
        prvek<QPushButton>(p, QStringLiteral("Button8"))->click();
        QTRY_COMPARE(int(modul->runMask()), 0x0D);
        // The caption follows the mask read in the next live cycle, so it is polled rather than
        // checked at once.
        QTRY_COMPARE(prvek<QPushButton>(p, QStringLiteral("Button8"))->text(), QStringLiteral("Stop"));

        // Preset "-1" goes out as FF FF FF FF.
        auto* nastaveni = prvek<QTableWidget>(p, QStringLiteral("StringGrid5"));
        nastaveni->item(2, 0)->setText(QStringLiteral("-1"));
        prvek<QPushButton>(p, QStringLiteral("Button27"))->click();
        // -1 as a 32-bit two's complement value is FFFFFFFF, sent in one request with sub-code 81.
        QTRY_VERIFY(sim.Kolikrat(TZadost{1, 81, {0, 255, 255, 255, 255}}) == 1);

        // Clear with the echo rule: a counter the module does not confirm stays in the mask.
        modul->holdClear(true);
        prvek<QPushButton>(p, QStringLiteral("Button34"))->click();  // counter 1
        // Bit 1 of the clear request stands for counter 1.
        QTRY_VERIFY(sim.Kolikrat(TZadost{1, 113, {0, 0x02, 0, 0, 0}}) == 1);
        // The module held the clear, so bit 1 stays in CNT_Clr.
        QTRY_COMPARE(p->Stav->Kopie().Aktual.CNT_Clr, 0x02u);
        modul->holdClear(false);
        prvek<QPushButton>(p, QStringLiteral("Button36"))->click();  // counter 3
        // Counter 1's pending bit 0x02 goes out again together with counter 3's 0x08, giving 0x0A.
        QTRY_VERIFY(sim.Kolikrat(TZadost{1, 113, {0, 0x0A, 0, 0, 0}}) == 1);
        // Both clears now echo back, so the mask empties and counter 1 reads 0.
        QTRY_COMPARE(p->Stav->Kopie().Aktual.CNT_Clr, 0u);
        QCOMPARE(modul->counter(1), 0u);

        // "Smazat" clears the status register.
        p->Button4->click();
        // Command 101 with zero data clears the status register; the flag cell then reads žádné.
        QTRY_VERIFY(sim.Kolikrat(TZadost{101, 0, {0, 0, 0, 0, 0}}) == 1);
        QTRY_COMPARE(TextBunky(p->StringGrid3, 0, 0), QStringLiteral("žádné"));
        QVERIFY(sim.Texty.contains(QStringLiteral("Smazáno")));
    }

    // Closing while the thread sits in the restart pause or inside a request to a silent
    // module returns at once and shows nothing more.
    void zavreniBehemPauzyAPozadavku_data()
    {
        QTest::addColumn<bool>("nemy");
        QTest::newRow("pauza restartu") << false;
        QTest::newRow("pozadavek bez odpovedi") << true;
    }
    void zavreniBehemPauzyAPozadavku()
    {
        QFETCH(bool, nemy);
        const TPauzyPanelu kratke = VychoziPauzyPanelu();
        // The 4500 ms restart pause is in force only while this panel opens; the saved copy
        // restores the defaults right after.
        VychoziPauzyPanelu().Restart = 4500;
        QVERIFY(sim.OtevriOkno());
        auto* p = otevriANacti();
        VychoziPauzyPanelu() = kratke;
        QVERIFY(p);
        if (nemy) {
            modul->setFaults(flsim::NoReply);
            // Tab 2 starts the live cycle. Waiting for one more logged request places the thread
            // inside a request that the module never answers.
            p->PageControl1->setCurrentIndex(2);
            const std::size_t pred = sim.Sbernice().log().size();
            QTRY_VERIFY(sim.Sbernice().log().size() > pred);
        } else {
            p->Button3->click();
            QTRY_VERIFY(sim.Texty.contains(QStringLiteral("Restart modulu ...")));
            // The restart has been sent, so the thread is now in the 4500 ms pause.
            QTRY_COMPARE(modul->restartCount(), 1);
        }
        QElapsedTimer t;
        t.start();
        sim.Okno->OknoZavrit(QStringLiteral("test"));
        // Closing must return within 1000 ms, well below the 4500 ms pause.
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        QTest::qWait(50);
        // The pause ending after the close must not report Restartováno.
        QVERIFY(!sim.Texty.contains(QStringLiteral("Restartováno")));
    }

    void zavirani100x()
    {
        QVERIFY(sim.OtevriOkno());
        // Baseline thread count, with the window open but no panel.
        const int vlaken = pocetVlaken();
        qint64 nejdele = 0;
        for (int i = 0; i < 100; ++i) {
            auto* p = otevriPanel();
            QVERIFY(p);
            p->PageControl1->setCurrentIndex(2);
            const std::size_t pred = sim.Sbernice().log().size();
            // Close while live cycles run (sometimes in the middle of one).
            QTRY_VERIFY(sim.Sbernice().log().size() > pred + std::size_t(8 + i % 5));
            QElapsedTimer t;
            t.start();
            sim.Okno->OknoZavrit(QStringLiteral("test"));
            nejdele = std::max(nejdele, t.elapsed());
            // After each close the window holds no panel.
            QVERIFY(!sim.Okno->AktualniPanel);
        }
        QVERIFY2(nejdele < 1000, qPrintable(QString::number(nejdele)));
        // A count back at the baseline means every panel thread has ended; QTRY gives them time to
        // exit.
        QTRY_COMPARE(pocetVlaken(), vlaken);
    }
};

QTEST_MAIN(TestE2eVstupy)
#include "tst_e2e_vstupy.moc"
