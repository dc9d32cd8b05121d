// The incremental-encoder panels (FL-923; FL-714/715) against simulated modules opened from
// the main window's list: every table row opening its own panel, the configuration read and
// write bytes of areas 1 and 3, the failure rules of the two units, the live cycle with all
// counters, error bits, FPGA and DEV_ERR display, the counter buttons, the clock, validation
// and the ".cfg" file.
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Mrizka.h"
#include "Panel_FL714_v300.h"
#include "Panel_FL923_v300.h"
#include "SimModule.h"
#include "TabulkaPanelu.h"
#include "models/SimEncoder.h"
#include "jednotky_panelu_helper.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
// Module address used for every simulated module; it comes back as the data byte of the area-1
// write at address 62 and as "Adresa = 14" in the saved ".cfg" files.
constexpr Byte Adresa = 14;
constexpr unsigned CisloCOM = 75;

using TZadosti = std::vector<TZadost>;

// Requests compared by value with the simulator's log: statusRegistr is the last request of the
// FL-923 live cycle and also sits in the FL-714 cycle, restart marks the end of a write phase, and
// fpga is the first request of each FL-923 read.
const TZadost statusRegistr{100, 0, {0, 0, 0, 0, 0}};
const TZadost restart{1, 255, {0, 255, 1, 0, 255}};
const TZadost fpga{200, 3, {0, 0, 0, 0, 0}};

} // namespace

// Each case builds a fresh simulated module with novy(), opens the panel through sim, and checks
// the request log, status texts and widgets; cleanup() closes everything again, so no case depends
// on another's state.
class TestE2eEnkodery : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    // Holds the simulated module, window, panel, bus log and collected status texts that all cases
    // go through.
    TSimPanel sim{CisloCOM};

    // The casts give null when the open panel is the other class; p923() ? ... : ... is how the
    // cases tell the two panels apart.
    flsim::EncoderModule& modul() { return *dynamic_cast<flsim::EncoderModule*>(sim.Modul); }
    TForm_FL923_v300* p923() { return dynamic_cast<TForm_FL923_v300*>(sim.Panel); }
    TForm_FL714_v300* p714() { return dynamic_cast<TForm_FL714_v300*>(sim.Panel); }
    // Keeps only memory requests, so the order checks below ignore register polling that runs
    // between them.
    TZadosti pametoveZadosti() const
    {
        TZadosti v;
        for (const auto& z : sim.Zadosti())
            if (JePametovaZadost(z))
                v.push_back(z);
        return v;
    }
    // Only the FL-923 gets the FPGA version "0102", which the read tests expect in overview row 5.
    void novy(const std::string& typ, const std::string& verze = "3.00")
    {
        sim.NovyModul(Adresa, typ, verze);
        if (typ == "FL-923")
            modul().setFpgaVersion("0102");
    }
    // Opened, read, and the one live cycle after the read gone by.
    bool otevriAZtis()
    {
        // OtevriANacti runs only if the window opened; either failure ends the helper with false.
        if (!sim.OtevriOkno() || !sim.OtevriANacti())
            return false;
        // The marker for the end of the first live cycle: statusRegistr for the FL-923, register
        // 254 for the FL-714, which is the last request of that unit's cycle (see zivyCyklus).
        const TZadost posledni = p923() ? statusRegistr : ZadostRegistru(254);
        if (!QTest::qWaitFor([&] { return sim.Kolikrat(posledni) >= 1; }, 8000))
            return false;
        // A short pause after the marker before the log and texts are cleared, so each case counts
        // only the requests and texts its own actions cause.
        QTest::qWait(20);
        sim.Sbernice().clearLog();
        sim.Texty.clear();
        return true;
    }
    // Column s, row r; row 0 of the value and input grids is the header, so counter or input k
    // sits lower down (counter 0 on row 1).
    static QString bunka(const QTableWidget* m, int s, int r) { return TextBunky(m, s, r); }

private slots:
    // Sets up the panel test environment with the temporary directory that the ".cfg" cases also
    // write into.
    void initTestCase() { ZacatekTestuPanelu(adresar.path()); }
    // The clock source is reset because hodiny() fixes it to one moment; without this, later cases
    // would see frozen time.
    void cleanup()
    {
        KonecPripadu(sim);
        ZdrojCasu() = [] { return QDateTime::currentDateTime(); };
    }
    void cleanupTestCase() { KonecTestuPanelu(); }

    // Every row of the two units' table opens its own panel with its model name; only the
    // FL-715 (and a type the panel does not know) shows the clock.
    void tabulka_data()
    {
        // typ keeps the table's padding (types may carry trailing spaces, as "FL-716  " does
        // below) while jmeno is the trimmed model name the panel is expected to show.
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("jmeno");
        for (const TRadekTabulkyPanelu& r : TabulkaPanelu()) {
            const QString panel = QString::fromLatin1(r.Panel);
            // Only rows served by the two encoder panels become test rows.
            if (panel != QLatin1String("FL923_v300") && panel != QLatin1String("FL714_v300"))
                continue;
            const QString typ = QString::fromLatin1(r.Typ);
            const QString verze = VerzeRadku(r);
            QTest::newRow(qPrintable(typ.trimmed() + QLatin1Char(' ') + verze)) << typ << verze << typ.trimmed();
        }
    }
    void tabulka()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QString, jmeno);
        // The module is created with the trimmed type, so the panel must map it back to its table
        // row.
        novy(typ.trimmed().toStdString(), verze.toStdString());
        QVERIFY(sim.OtevriOkno());
        QVERIFY(sim.OtevriPanel());
        QVERIFY(p923() || p714());
        // FL-923 rows must open the FL923 panel class, and only those.
        QCOMPARE(bool(p923()), jmeno == QLatin1String("FL-923"));
        // Kopie() is a snapshot of the panel's state, read the same way for both classes.
        const enkodery::TModul_Aktual a = p923() ? p923()->Stav->Kopie().Aktual : p714()->Stav->Kopie().Aktual;
        QCOMPARE(a.Typ, jmeno);
        QCOMPARE(a.Verze, verze);
        if (p714()) {
            // Among the rows of the FL714 panel, only FL-715 shows the clock group and names it in
            // Label2.
            const bool hodiny = jmeno == QLatin1String("FL-715");
            QCOMPARE(p714()->HodinyZobrazeny(), hodiny);
            QCOMPARE(p714()->Label2->text().contains(QStringLiteral("- hodinový obvod RTC")), hodiny);
        }
    }

    // A type not in the table, opened straight through the fixture at address 5: the model name
    // falls back to "FL-71x" and the clock is shown.
    void jinyTyp()
    {
        TPanelFixture f;
        f.Modul(5, QStringLiteral("FL-716  "), QStringLiteral("3.00"));
        auto* p = dynamic_cast<TForm_FL714_v300*>(f.Otevri(QStringLiteral("FL714_v300")));
        QVERIFY(p);
        QCOMPARE(p->Stav->Kopie().Aktual.Typ, QStringLiteral("FL-71x"));
        QVERIFY(p->HodinyZobrazeny());
        QVERIFY(!p->Hodiny()->Widgety().Skupina->isHidden());
    }

    // The read: the FPGA query first, then area 1 and area 3 in the order of the phase; mode
    // codes from the module: 3 is X4, 7 names no mode (no selection, "???"), and the write
    // after it gives the module back the code it had.
    void cteni923_data()
    {
        // bajt is the upper nibble written to counter 1's control byte (the mode code of the row
        // name), rezim the expected Cfg value, index the combo index (-1 when no entry matches),
        // text overview row 13, zapsany the byte the write leaves in the module.
        QTest::addColumn<int>("bajt");
        QTest::addColumn<int>("rezim");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("zapsany");
        // Read as 0x33, the byte comes back from the write as 0x23; in the other two rows 0x43 and
        // 0x73 come back unchanged.
        QTest::newRow("kod 3 -> X4") << 0x30 << 2 << 2 << QStringLiteral("režim:  kvadraturní režim X4") << 0x23;
        QTest::newRow("kod 4 -> up/down") << 0x40 << 3 << 3 << QStringLiteral("režim:  čítač \"up/down\"") << 0x43;
        QTest::newRow("kod 7 -> zadny") << 0x70 << 6 << -1 << QStringLiteral("režim:  ???") << 0x73;
    }
    void cteni923()
    {
        QFETCH(int, bajt);
        QFETCH(int, rezim);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(int, zapsany);
        novy("FL-923");
        auto& m = modul();
        // Counter i's block starts at 16*i in area 3 (see the read order below), so 16+8 is
        // counter 1's control byte; the expected Filtr, PolaritaR, PovoleniR and CitaniPoZapnuti
        // come from this byte and the 0x01 after it.
        m.setMemory(3, 16 + 8, std::uint8_t(bajt | 0x03));
        m.setMemory(3, 16 + 9, 0x01);
        // Parameter 39 lands in bits 16-23 of DIN_Negace; with the other bytes at 0xFF this gives
        // 0xFF7FFFFF.
        m.setParameter(39, 0x7F);
        QVERIFY(otevriAZtis());
        auto* p = p923();
        const auto c = p->Stav->Kopie().Cfg;
        QCOMPARE(c.CNT[1].Rezim, rezim);
        QCOMPARE(c.CNT[1].Filtr, 1);
        QCOMPARE(c.CNT[1].PolaritaR, 1);
        QCOMPARE(c.CNT[1].PovoleniR, 0);
        QCOMPARE(c.CNT[1].CitaniPoZapnuti, 1);
        QCOMPARE(c.DIN_Negace, 0xFF7FFFFFu);
        // Counter 0 is left untouched, so its range is the simulator's full 32-bit value.
        QCOMPARE(c.CNT[0].Rozsah, 4294967295u);
        QCOMPARE(p->OvladaceCNT[1].Rezim->currentIndex(), index);
        QCOMPARE(bunka(p->StringGrid1, 1, 13), text);
        QCOMPARE(bunka(p->StringGrid1, 1, 15), QStringLiteral("zpracování signálu R:  trvale nezpracováván"));
        // Overview row 5 shows the FPGA version as read by the fpga request.
        QCOMPARE(bunka(p->StringGrid1, 1, 5), QStringLiteral("0102"));

        // Read again: the order of the phase.
        p->Button1->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.TextyPoSobe({QStringLiteral("Načítání konfigurace ..."), QStringLiteral("OK")}); },
                                8000));
        auto z = sim.Zadosti();
        QVERIFY(!z.empty());
        QCOMPARE(z.front(), fpga);
        // Area-1 parameters go out 59 and 62 first, then 42, 39, 36, 33 in descending order.
        TZadosti ocekavane{ZadostCteniPameti(1, 59), ZadostCteniPameti(1, 62), ZadostCteniPameti(1, 42), ZadostCteniPameti(1, 39),
                           ZadostCteniPameti(1, 36), ZadostCteniPameti(1, 33)};
        // For each counter the words at offsets 0, 4 and 8 of its 16-byte block, then address 128
        // for the restart behaviour.
        for (int i = 0; i < 3; ++i)
            for (int a : {0, 4, 8})
                ocekavane.push_back(ZadostCteniPameti(3, 16 * i + a));
        ocekavane.push_back(ZadostCteniPameti(3, 128));
        QVERIFY2(pametoveZadosti() == ocekavane, qPrintable(TSimPanel::Popis(pametoveZadosti())));

        // The write gives the mode back as its code; a code the list does not name stays as it was.
        sim.Sbernice().clearLog();
        p->Button2->click();
        // The restart request is the sign that the whole write phase, read-back included, has
        // ended.
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat(restart) == 1; }, 15000));
        QCOMPARE(int(m.memory(3, 16 + 8)), zapsany);
    }

    // The write phase's requests in order, with the bytes of the edge values.
    void zapis923()
    {
        novy("FL-923");
        QVERIFY(otevriAZtis());
        auto* p = p923();
        auto& o1 = p->OvladaceCNT[1];
        // Edge values: 4294967295 is the largest 32-bit range, 258 = 0x0102 goes out low byte
        // first as 0x02, 0x01 at address 16.
        o1.Rozsah->setText(QStringLiteral("4294967295"));
        o1.HodnotaPoZapnuti->setText(QStringLiteral("258"));
        auto& o2 = p->OvladaceCNT[2];
        o2.Rezim->setCurrentIndex(5);
        o2.Filtr->setCurrentIndex(1);
        o2.PovoleniR->setCurrentIndex(1);
        o2.PolaritaR->setCurrentIndex(1);
        o2.CitaniPoZapnuti->setCurrentIndex(1);
        // 1000 = 0x03E8, written as 0xE8, 0x03 at address 4.
        p->OvladaceCNT[0].Rozsah->setText(QStringLiteral("1000"));
        p->OvladaceCNT[0].CitaniPoZapnuti->setCurrentIndex(0);
        p->OvladaceCNT[0].PovoleniR->setCurrentIndex(0);
        // Index 0 gives the zero pair written at address 128.
        p->ComboBox4->setCurrentIndex(0);
        p->Button2->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat(restart) == 1; }, 15000));
        // Each area is framed by ZadostOblasti(24, n) before its writes and ZadostOblasti(22, n)
        // before the read-back of the same addresses; area-3 writes step by two bytes, low byte
        // first, so 4294967295 is the two pairs 0xFF, 0xFF at 20 and 22.
        TZadosti ocekavane{ZadostOblasti(24, 1),          ZadostZapisuPameti(57, 0, 0),  ZadostZapisuPameti(59, 0, 0),  ZadostZapisuPameti(62, 4, Adresa),
                           ZadostZapisuPameti(33, 255, 0), ZadostZapisuPameti(36, 255, 0), ZadostZapisuPameti(39, 255, 0), ZadostZapisuPameti(42, 255, 0),
                           ZadostZapisuPameti(0, 255, 255), ZadostOblasti(22, 1),        ZadostCteniPameti(1, 59),     ZadostCteniPameti(1, 62),
                           ZadostCteniPameti(1, 42),     ZadostCteniPameti(1, 39),     ZadostCteniPameti(1, 36),     ZadostCteniPameti(1, 33),
                           ZadostCteniPameti(1, 0),      ZadostOblasti(24, 3),
                           // counter 0: value 0, range 1000, X1, R not processed, stopped
                           ZadostZapisuPameti(0, 0, 0), ZadostZapisuPameti(2, 0, 0), ZadostZapisuPameti(4, 0xE8, 0x03), ZadostZapisuPameti(6, 0, 0),
                           ZadostZapisuPameti(8, 0x00, 0x00),
                           // counter 1: value 258, range 4294967295
                           ZadostZapisuPameti(16, 0x02, 0x01), ZadostZapisuPameti(18, 0, 0), ZadostZapisuPameti(20, 0xFF, 0xFF),
                           ZadostZapisuPameti(22, 0xFF, 0xFF), ZadostZapisuPameti(24, 0x00, 0x11),
                           // counter 2: count/gate, filter, R on H, counting after power-on
                           ZadostZapisuPameti(32, 0, 0), ZadostZapisuPameti(34, 0, 0), ZadostZapisuPameti(36, 0xFF, 0xFF), ZadostZapisuPameti(38, 0xFF, 0xFF),
                           ZadostZapisuPameti(40, 0x63, 0x11), ZadostZapisuPameti(128, 0, 0), ZadostOblasti(22, 3)};
        for (int i = 0; i < 3; ++i)
            for (int a : {0, 4, 8})
                ocekavane.push_back(ZadostCteniPameti(3, 16 * i + a));
        ocekavane.push_back(ZadostCteniPameti(3, 128));
        QVERIFY2(pametoveZadosti() == ocekavane, qPrintable(TSimPanel::Popis(pametoveZadosti())));
        // The module's memory is checked as well, so the control bytes did land and were not only
        // requested.
        QCOMPARE(int(modul().memory(3, 40)), 0x63);
        QCOMPARE(int(modul().memory(3, 41)), 0x11);
    }

    // A read-back difference ends the FL-923 write once: no repeat, no restart. The FL-714
    // write repeats until the byte sticks and then restarts the module.
    void rozdilPriZapisu_data()
    {
        // Each row names an address that is frozen so its read-back differs from what the panel
        // writes.
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("oblastDat");
        QTest::addColumn<int>("adresa");
        QTest::newRow("FL-923, oblast 1 adresa 0") << QStringLiteral("FL-923") << 1 << 0;
        QTest::newRow("FL-714, oblast 3 adresa 8") << QStringLiteral("FL-714") << 3 << 8;
    }
    void rozdilPriZapisu()
    {
        QFETCH(QString, typ);
        QFETCH(int, oblastDat);
        QFETCH(int, adresa);
        novy(typ.toStdString());
        auto& m = modul();
        QVERIFY(otevriAZtis());
        // 0x05 is set first, then frozen, so the panel's write cannot change it and the read-back
        // mismatches.
        m.setMemory(std::uint16_t(oblastDat), std::uint16_t(adresa), 0x05);
        m.freezeMemory(std::uint16_t(oblastDat), std::uint16_t(adresa));
        sim.Panel->Button2->click();
        if (typ == QLatin1String("FL-923")) {
            QVERIFY(QTest::qWaitFor([&] { return sim.PocetTextu(QStringLiteral("Chyba zápisu dat do paměti")) == 1; }, 8000));
            // The FL-923 write must drop its write flag after the single error.
            QTRY_VERIFY(!p923()->Stav->fZapisKonfigurace);
            // Waiting gives a late repeat time to show up before the counts below are taken.
            QTest::qWait(300);
            QCOMPARE(sim.Kolikrat(ZadostOblasti(24, 1)), 1L);
            QCOMPARE(sim.Kolikrat(restart), 0L);
            QCOMPARE(sim.PocetTextu(QStringLiteral("Chyba zápisu dat do paměti")), 1);
            return;
        }
        // The FL-714 keeps repeating: at least two error texts, the write flag still set and no
        // restart yet.
        QVERIFY(QTest::qWaitFor([&] { return sim.PocetTextu(QStringLiteral("Chyba zápisu dat do paměti")) >= 2; }, 8000));
        QVERIFY(p714()->Stav->fZapisKonfigurace);
        QCOMPARE(sim.Kolikrat(restart), 0L);
        // Once unfrozen the next pass succeeds; two failing passes plus the successful one account
        // for at least three openings of area 1, and address 8 ends with the written 0x00.
        m.freezeMemory(std::uint16_t(oblastDat), std::uint16_t(adresa), false);
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat(restart) == 1; }, 15000));
        QVERIFY(sim.Kolikrat(ZadostOblasti(24, 1)) >= 3);
        QCOMPARE(int(m.memory(3, 8)), 0x00);
    }

    // A silent module: the FL-923 read fails at its FPGA query every pass and nothing else
    // goes out; once the module answers the read completes.
    void tichyModul()
    {
        novy("FL-923");
        // With no replies the panel reopens and its read keeps failing.
        modul().setFaults(flsim::NoReply);
        QVERIFY(sim.OtevriOkno());
        QVERIFY(sim.OtevriPanel());
        // At least three communication-error texts show the read retried on its own.
        QVERIFY(QTest::qWaitFor([&] { return sim.PocetTextu(QStringLiteral("Chyba komunikace - ")) >= 3; }, 10000));
        // Each logged request is the FPGA query, so a read stops at its first failed request.
        for (const auto& z : sim.Zadosti())
            QCOMPARE(z, fpga);
        // Once the module answers, a later pass completes and the FPGA version is read.
        modul().clearFaults();
        QVERIFY(QTest::qWaitFor([&] { return sim.TextyPoSobe({QStringLiteral("OK")}); }, 10000));
        QCOMPARE(p923()->Stav->Kopie().Aktual.FPGA, QStringLiteral("0102"));
    }

    // Closing while the FL-714 write repeats returns within a second.
    void zavreniBehemOpakovani()
    {
        novy("FL-714");
        QVERIFY(otevriAZtis());
        // Address 10 of area 3 is frozen at 1, so the FL-714 write keeps repeating.
        modul().freezeMemory(3, 10);
        modul().setMemory(3, 10, 1);
        sim.Panel->Button2->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.PocetTextu(QStringLiteral("Chyba zápisu dat do paměti")) >= 2; }, 8000));
        // Closing the window must stop the repeating write; the elapsed time is in the failure
        // message.
        QElapsedTimer t;
        t.start();
        sim.Okno->OknoZavrit(QStringLiteral("test"));
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    }

    // FL-714 range word read: above 32767 full range with 32767; anything else an interval.
    void rozsah714_data()
    {
        // slovo is the word at area-3 addresses 4-5, low byte at 4: 0x8001 = 32769 is above 32767
        // and so reads as full range with interval 32767, while 1234 and 0 become intervals.
        QTest::addColumn<int>("slovo");
        QTest::addColumn<int>("rozsah");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("text");
        QTest::newRow("FFFF") << 0xFFFF << 0 << 32767 << QStringLiteral("rozsah čítání:  0-4294967295,  filtr vypnut");
        QTest::newRow("8001") << 0x8001 << 0 << 32767 << QStringLiteral("rozsah čítání:  0-4294967295,  filtr vypnut");
        QTest::newRow("1234") << 1234 << 1 << 1234 << QStringLiteral("rozsah čítání:  0-1234,  filtr vypnut");
        QTest::newRow("0") << 0 << 1 << 0 << QStringLiteral("rozsah čítání:  0-0,  filtr vypnut");
    }
    void rozsah714()
    {
        QFETCH(int, slovo);
        QFETCH(int, rozsah);
        QFETCH(int, interval);
        QFETCH(QString, text);
        novy("FL-714");
        modul().setMemory(3, 4, std::uint8_t(slovo));
        modul().setMemory(3, 5, std::uint8_t(slovo >> 8));
        QVERIFY(otevriAZtis());
        auto* p = p714();
        const auto c = p->Stav->Kopie().Cfg;
        QCOMPARE(c.CNT_Rozsah, rozsah);
        QCOMPARE(c.CNT_Interval, interval);
        QCOMPARE(p->Edit3->text(), QString::number(interval));
        // The interval edit is enabled only in interval mode.
        QCOMPARE(p->Edit3->isEnabled(), rozsah == 1);
        QCOMPARE(bunka(p->StringGrid1, 1, 6), text);
        // Validating the tab accepts any interval read above 0; an interval of 0 fails and names
        // the field and its range.
        QCOMPARE(p->NacteniZalozkaKonfiguraceModulu(), interval > 0);
        if (interval == 0)
            QCOMPARE(p->TextStavu(), QStringLiteral("Chyba parametru Zkrácený interval (1-32767)"));
    }

    // FL-714 write bytes: up/down, filter off, polarity L gives $40; R processed $10; the
    // range word as chosen whatever the interval edit holds.
    void zapis714_data()
    {
        // Full range writes 0xFF, 0xFF even with "1000" in the edit; interval mode writes 1000 as
        // 0xE8, 0x03.
        QTest::addColumn<int>("rozsah");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::newRow("plny rozsah") << 0 << QStringLiteral("1000") << 0xFF << 0xFF;
        QTest::newRow("interval 1000") << 1 << QStringLiteral("1000") << 0xE8 << 0x03;
    }
    void zapis714()
    {
        QFETCH(int, rozsah);
        QFETCH(QString, interval);
        QFETCH(int, lo);
        QFETCH(int, hi);
        novy("FL-714");
        QVERIFY(otevriAZtis());
        auto* p = p714();
        // These selections make the bytes 0x40, 0x10 at address 8 and 1, 0 at address 10 in the
        // expected list.
        p->ComboBox8->setCurrentIndex(3);
        p->ComboBox9->setCurrentIndex(0);
        p->ComboBox11->setCurrentIndex(0);
        p->ComboBox10->setCurrentIndex(1);
        p->ComboBox12->setCurrentIndex(1);
        p->ComboBox13->setCurrentIndex(0);
        p->ComboBox14->setCurrentIndex(rozsah);
        p->Edit3->setText(interval);
        p->Button2->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat(restart) == 1; }, 15000));
        // The FL-714 writes only 59, 62 and 33 in area 1 and only 4, 8 and 10 in area 3, each area
        // read back after its writes.
        const TZadosti ocekavane{ZadostOblasti(24, 1),      ZadostZapisuPameti(59, 0, 0), ZadostZapisuPameti(62, 4, Adresa), ZadostZapisuPameti(33, 255, 0),
                                 ZadostOblasti(22, 1),      ZadostCteniPameti(1, 59),    ZadostCteniPameti(1, 62),         ZadostCteniPameti(1, 33),
                                 ZadostOblasti(24, 3),      ZadostZapisuPameti(4, lo, hi), ZadostZapisuPameti(8, 0x40, 0x10), ZadostZapisuPameti(10, 1, 0),
                                 ZadostOblasti(22, 3),      ZadostCteniPameti(3, 4),     ZadostCteniPameti(3, 8),          ZadostCteniPameti(3, 10)};
        QVERIFY2(pametoveZadosti() == ocekavane, qPrintable(TSimPanel::Popis(pametoveZadosti())));
    }

    // The live cycle on the live tab: all counters in order with their error bits every cycle.
    void zivyCyklus_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::newRow("FL-923") << QStringLiteral("FL-923");
        QTest::newRow("FL-715") << QStringLiteral("FL-715");
    }
    void zivyCyklus()
    {
        QFETCH(QString, typ);
        novy(typ.toStdString());
        // Error bits 0x05 flag counters 0 and 2; input states 0x10A set bits 1, 3 and 8.
        modul().setErrors(0x05);
        modul().setInputStates(0x10A);
        QVERIFY(otevriAZtis());
        // Index 2 is the live tab, where the cycle below runs.
        sim.Panel->PageControl1->setCurrentIndex(2);
        const bool tri = typ == QLatin1String("FL-923");
        // Both units start with registers 64, 112, 114 and 80; the FL-923 adds 81, 82 and the
        // status request, the FL-715 the status request and then 249 to 254.
        TZadosti cyklus{ZadostRegistru(64), ZadostRegistru(112), ZadostRegistru(114), ZadostRegistru(80)};
        if (tri)
            cyklus.insert(cyklus.end(), {ZadostRegistru(81), ZadostRegistru(82), statusRegistr});
        else
            cyklus.insert(cyklus.end(), {statusRegistr, ZadostRegistru(249), ZadostRegistru(250), ZadostRegistru(251), ZadostRegistru(252), ZadostRegistru(253),
                                         ZadostRegistru(254)});
        // Three passes of the last request guarantee at least two whole cycles in the log.
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat(cyklus.back()) >= 3; }, 8000));
        const auto z = sim.Zadosti();
        // From the first occurrence of the first request, the next 2*n requests must be two
        // back-to-back copies of the cycle, so nothing is skipped or slipped in between.
        const auto prvni = std::find(z.begin(), z.end(), cyklus.front());
        QVERIFY(prvni != z.end() && std::size_t(z.end() - prvni) >= 2 * cyklus.size());
        QVERIFY2(TZadosti(prvni, prvni + std::ptrdiff_t(2 * cyklus.size())) ==
                     [&] {
                         TZadosti d = cyklus;
                         d.insert(d.end(), cyklus.begin(), cyklus.end());
                         return d;
                     }(),
                 qPrintable(TSimPanel::Popis(z)));
        // Gives the display time to take in the last cycle's answers.
        QTest::qWait(50);
        const QTableWidget* hodnoty = tri ? p923()->Citace().Widgety().Hodnoty : p714()->Citace().Widgety().Hodnoty;
        const QVector<QTableWidget*> vstupy = tri ? p923()->ZivaKarta().MrizkyVstupu : p714()->ZivaKarta().MrizkyVstupu;
        // The header row holds nothing in column 0 and "Chyba" in column 2.
        QCOMPARE(bunka(hodnoty, 0, 0) + "|" + bunka(hodnoty, 2, 0), QStringLiteral("|Chyba"));
        if (tri) {
            // With errors 0x05, rows 1 and 3 (counters 0 and 2) show "1" and row 2 shows "0".
            QCOMPARE(bunka(hodnoty, 2, 1), QStringLiteral("1"));
            QCOMPARE(bunka(hodnoty, 2, 2), QStringLiteral("0"));
            QCOMPARE(bunka(hodnoty, 2, 3), QStringLiteral("1"));
            // inputs 1, 3 and 8: B0, A1, R2
            QCOMPARE(bunka(vstupy[0], 1, 2), QStringLiteral("1"));
            QCOMPARE(bunka(vstupy[1], 1, 1), QStringLiteral("1"));
            QCOMPARE(bunka(vstupy[2], 1, 3), QStringLiteral("1"));
            // B2 is DIN7, and bit 7 of 0x10A is clear, so it shows "0".
            QCOMPARE(bunka(vstupy[2], 1, 2), QStringLiteral("0"));
            QCOMPARE(bunka(vstupy[2], 0, 3), QStringLiteral("R2  (DIN8)"));
        } else {
            // The FL-715's single counter shows the error value itself, 5.
            QCOMPARE(bunka(hodnoty, 2, 1), QStringLiteral("5"));
            // In the FL-715 grid row k+1 is DIN k: bits 1 and 3 light rows 2 and 4.
            QCOMPARE(bunka(vstupy[0], 1, 2), QStringLiteral("1"));
            QCOMPARE(bunka(vstupy[0], 1, 4), QStringLiteral("1"));
            QCOMPARE(bunka(vstupy[0], 0, 4), QStringLiteral("EXTIO  (DIN3)"));
        }
    }

    // "FFFF" or DEV_ERR: the counter block gives way to the not-functional text; the overview
    // names the uninitialised FPGA; the configuration is read in full all the same.
    void nefunkcniBlok_data()
    {
        QTest::addColumn<QString>("verzeFpga");
        QTest::addColumn<bool>("devErr");
        QTest::addColumn<QString>("prehled");
        QTest::newRow("FFFF") << QStringLiteral("FFFF") << false << QStringLiteral("FFFF  (FPGA neinicializováno)");
        QTest::newRow("DEV_ERR") << QStringLiteral("0102") << true << QStringLiteral("0102");
        QTest::newRow("funkcni") << QStringLiteral("0102") << false << QStringLiteral("0102");
    }
    void nefunkcniBlok()
    {
        QFETCH(QString, verzeFpga);
        QFETCH(bool, devErr);
        QFETCH(QString, prehled);
        novy("FL-923");
        modul().setFpgaVersion(verzeFpga.toStdString());
        modul().setDeviceError(devErr);
        // A zero at 128 that must arrive in CNT_Restart, showing the full configuration was still
        // read.
        modul().setMemory(3, 128, 0);
        QVERIFY(otevriAZtis());
        auto* p = p923();
        QCOMPARE(p->Stav->Kopie().Cfg.CNT_Restart, 0);
        QCOMPARE(bunka(p->StringGrid1, 1, 5), prehled);
        // The counter block counts as working only when the FPGA version is not "FFFF" and DEV_ERR
        // is not set.
        const bool funkcni = verzeFpga != QLatin1String("FFFF") && !devErr;
        // Label18 with the not-functional text replaces the counter group and the inputs, and vice
        // versa.
        QCOMPARE(p->ZivaKarta().Label18->isHidden(), funkcni);
        QCOMPARE(p->Citace().Widgety().Skupina->isHidden(), !funkcni);
        QCOMPARE(p->ZivaKarta().Vstupy->isHidden(), !funkcni);
        if (!funkcni) {
            QVERIFY(p->ZivaKarta().Label18->text().startsWith(QStringLiteral("NEFUNKČNÍ BLOK ČÍTAČŮ\n\n(")));
            // Only the DEV_ERR case names DEV_ERR in StringGrid3.
            QCOMPARE(bunka(p->StringGrid3, 0, 0).contains(QStringLiteral("DEV_ERR")), devErr);
        }
    }

    // Counter buttons: Start/Stop from the run mask, the preset "-1" once to 1/81, the clear
    // mask kept until the module names the counters cleared, the preset error naming its row.
    void tlacitkaCitacu()
    {
        novy("FL-923");
        auto& m = modul();
        // Run mask 0x01: counter 0 runs, so its button reads "Stop" and counter 2's reads "Start".
        m.setRunMask(0x01);
        QVERIFY(otevriAZtis());
        auto* p = p923();
        const auto& w = p->Citace().Widgety();
        QTRY_COMPARE(w.Start[0]->text(), QStringLiteral("Stop"));
        QCOMPARE(w.Start[2]->text(), QStringLiteral("Start"));
        // Stopping counter 0 sends register 112 with mask 0x00; starting counter 2 afterwards
        // sends 0x04, with bit 0 already cleared.
        w.Start[0]->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({1, 112, {0, 0x00, 0, 0, 0}}) == 1; }, 8000));
        w.Start[2]->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({1, 112, {0, 0x04, 0, 0, 0}}) == 1; }, 8000));

        // Row 2 of the preset grid belongs to counter 1; "-1" is sent as 0xFFFFFFFF, the four 255
        // bytes of register 81.
        NastavBunku(w.Nastaveni, 0, 2, QStringLiteral("-1"));
        w.Nastavit[1]->click();
        // ZapisCNT holds the counter to preset (1) until the request has gone out, then 99.
        QCOMPARE(p->Stav->ZapisCNT.load(), 1);
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({1, 81, {0, 255, 255, 255, 255}}) == 1; }, 8000));
        QTest::qWait(200);
        // After a further 200 ms the preset has still gone out only once.
        QCOMPARE(sim.Kolikrat({1, 81, {0, 255, 255, 255, 255}}), 1L);
        QCOMPARE(p->Stav->ZapisCNT.load(), 99);
        QCOMPARE(m.counter(1), 0xFFFFFFFFu);

        // An invalid preset for counter 2 names CNT2 in the status text and queues nothing, so
        // ZapisCNT stays 99.
        NastavBunku(w.Nastaveni, 0, 3, QStringLiteral("x1"));
        w.Nastavit[2]->click();
        QCOMPARE(p->TextStavu(), QStringLiteral("Chyba Hodnoty nastavení čítače CNT2"));
        QCOMPARE(p->Stav->ZapisCNT.load(), 99);

        // While the module holds the clear, the panel keeps bit 0 in CNT_Clr.
        m.holdClear(true);
        w.Vynulovat[0]->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({1, 113, {0, 0x01, 0, 0, 0}}) == 1; }, 8000));
        QTest::qWait(100);
        QCOMPARE(p->Stav->Kopie().Aktual.CNT_Clr, 0x01u);
        // After release, clearing counter 1 sends 0x03 (its bit 1 plus the still-kept bit 0), and
        // the mask empties once the module names the counters cleared.
        m.holdClear(false);
        w.Vynulovat[1]->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({1, 113, {0, 0x03, 0, 0, 0}}) == 1; }, 8000));
        QTRY_COMPARE(p->Stav->Kopie().Aktual.CNT_Clr, 0u);
    }

    // The FL-715 clock: shown from the module's bytes; "Nastavit" sends the time, then the date.
    void hodiny()
    {
        novy("FL-715");
        auto& m = modul();
        // Register 253 carries seconds 9, minutes 5, hours 8; register 254 day 1, month 3 and the
        // year as 233 and 7, since 7*256+233 = 2025.
        m.setRegisterValue(253, 9 | 5 << 8 | 8 << 16);
        m.setRegisterValue(254, 1 | 3 << 8 | 233 << 16 | 7u << 24);
        QVERIFY(otevriAZtis());
        auto* p = p714();
        p->PageControl1->setCurrentIndex(2);
        QTRY_COMPARE(bunka(p->Hodiny()->Widgety().Aktualni, 0, 0), QStringLiteral("1.3.2025   8:05:09"));
        // The clock source is fixed to the displayed moment, so the sent bytes equal the module's;
        // the 500 ms are not in the bytes.
        ZdrojCasu() = [] { return QDateTime(QDate(2025, 3, 1), QTime(8, 5, 9, 500)); };
        p->Hodiny()->Widgety().Nastavit->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({1, 254, {0, 1, 3, 233, 7}}) == 1; }, 8000));
        const auto z = sim.Zadosti();
        // The time request must come immediately before the date request.
        const auto cas = std::find(z.begin(), z.end(), TZadost{1, 253, {0, 9, 5, 8, 0}});
        QVERIFY(cas != z.end() && std::next(cas) != z.end() && *std::next(cas) == TZadost({1, 254, {0, 1, 3, 233, 7}}));
    }

    // Validation messages name the field and its range; the boundary values pass.
    void validace_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("citac");
        QTest::addColumn<bool>("rozsah");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chyba");
        // r1 and h0 are the messages for counter 1's range and counter 0's power-on value;
        // 4294967296 is 2^32, one past the largest value.
        const QString r1 = QStringLiteral("Chyba parametru CNT1/Rozsah čítání (1-4294967295)");
        const QString h0 = QStringLiteral("Chyba parametru CNT0/Hodnota čítače po zapnutí (0-4294967295)");
        QTest::newRow("rozsah 0") << "FL923_v300" << 1 << true << "0" << r1;
        QTest::newRow("rozsah 4294967296") << "FL923_v300" << 1 << true << "4294967296" << r1;
        QTest::newRow("rozsah 4294967295") << "FL923_v300" << 1 << true << "4294967295" << QString();
        QTest::newRow("hodnota -1") << "FL923_v300" << 0 << false << "-1" << h0;
        QTest::newRow("hodnota 4294967295") << "FL923_v300" << 2 << false << "4294967295" << QString();
        QTest::newRow("hodnota text") << "FL923_v300" << 0 << false << "12a" << h0;
        QTest::newRow("interval 0") << "FL714_v300" << 0 << true << "0"
                                    << QStringLiteral("Chyba parametru Zkrácený interval (1-32767)");
        QTest::newRow("interval 32768") << "FL714_v300" << 0 << true << "32768"
                                        << QStringLiteral("Chyba parametru Zkrácený interval (1-32767)");
        QTest::newRow("interval 32767") << "FL714_v300" << 0 << true << "32767" << QString();
    }
    void validace()
    {
        QFETCH(QString, panel);
        QFETCH(int, citac);
        QFETCH(bool, rozsah);
        QFETCH(QString, text);
        QFETCH(QString, chyba);
        TPanelFixture f;
        f.Modul(5, panel == QLatin1String("FL923_v300") ? QStringLiteral("FL-923  ") : QStringLiteral("FL-714  "),
                QStringLiteral("3.00"));
        // The configuration tab is filled before one field is edited, so only that field can fail
        // validation.
        TFormPanelu* p = f.Otevri(panel, false);
        p->VypisZalozkaKonfiguraceModulu();
        if (auto* p9 = dynamic_cast<TForm_FL923_v300*>(p)) {
            auto& o = p9->OvladaceCNT[std::size_t(citac)];
            (rozsah ? o.Rozsah : o.HodnotaPoZapnuti)->setText(text);
        } else {
            dynamic_cast<TForm_FL714_v300*>(p)->Edit3->setText(text);
        }
        // Validation passes exactly in the rows with no expected message.
        QCOMPARE(p->NacteniZalozkaKonfiguraceModulu(), chyba.isEmpty());
        if (!chyba.isEmpty())
            QCOMPARE(p->TextStavu(), chyba);
        else if (auto* p9 = dynamic_cast<TForm_FL923_v300*>(p))
            QCOMPARE(rozsah ? p9->Stav->Kopie().Cfg.CNT[std::size_t(citac)].Rozsah
                            : p9->Stav->Kopie().Cfg.CNT[std::size_t(citac)].HodnotaPoZapnuti,
                     Cardinal(text.toLongLong()));
    }

    // ".cfg": a file loaded and saved again gives the same bytes (Windows-1250, CR LF); a value
    // out of range or not a number is refused with its key and range, and the field keeps its value.
    void cfg_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<QString>("spatny");
        QTest::addColumn<QString>("dobry");
        QTest::addColumn<QString>("chyba");
        // Counters 0-2 get modes 3, 4, 5 and power-on values 0, 258 and 4294967295, so counter 1's
        // line "režim = 4" is the one the "režim 256" row replaces.
        QString c923 = QStringLiteral("[Modul]\r\nTyp = FL-923\r\nVerze = 3.00\r\nFPGA = 0102\r\n\r\n"
                                      "[Komunikační parametry]\r\nAdresa = 14\r\nRychlost = 19200 Bd\r\n"
                                      "Protokol = Modbus RTU\r\nParita Modbus RTU = lichá parita\r\n\r\n[Čítače]\r\n");
        for (int i = 0; i < 3; ++i)
            c923 += QStringLiteral("CNT%1 - režim = %2\r\nCNT%1 - filtr = 1\r\nCNT%1 - rozsah čítání = 4294967295\r\n"
                                   "CNT%1 - zpracování signálu R = 0\r\nCNT%1 - polarita R = 1\r\n"
                                   "CNT%1 - povolení čítání po zapnutí = 0\r\nCNT%1 - hodnota čítače po zapnutí = %3\r\n\r\n")
                        .arg(i)
                        .arg(i + 3)
                        .arg(i == 2 ? QStringLiteral("4294967295") : QString::number(258 * i));
        c923 += QStringLiteral("CNT  - činnost čítačů po restartu = 0\r\n");
        // Version 3.10 matches the version cfg() gives the FL-715 module.
        const QString c714 = QStringLiteral(
            "[Modul]\r\nTyp = FL-715\r\nVerze = 3.10\r\n\r\n"
            "[Komunikační parametry]\r\nAdresa = 14\r\nRychlost = 19200 Bd\r\n"
            "Protokol = Modbus RTU\r\nParita Modbus RTU = lichá parita\r\n\r\n[Čítače]\r\n"
            "CNT0 - režim = 5\r\nCNT0 - filtr = 1\r\nCNT0 - rozsah čítání = 1\r\nCNT0 - interval = 32767\r\n"
            "CNT0 - zpracování signálu R = 0\r\nCNT0 - polarita R = 1\r\nCNT0 - čítač po zapnutí = 1\r\n"
            "CNT0 - čítání po zapnutí = 0\r\n");
        QTest::newRow("FL-923 rozsah 0") << "FL-923" << c923 << "CNT1 - rozsah čítání = 0"
                                         << "CNT1 - rozsah čítání = 4294967295"
                                         << QStringLiteral("Chyba parametru CNT1 - rozsah čítání (1-4294967295)");
        QTest::newRow("FL-923 režim 256") << "FL-923" << c923 << "CNT1 - režim = 256"
                                        << "CNT1 - režim = 4" << QStringLiteral("Chyba parametru CNT1 - režim (0-5)");
        QTest::newRow("FL-923 restart text") << "FL-923" << c923 << "CNT  - činnost čítačů po restartu = x"
                                             << "CNT  - činnost čítačů po restartu = 0"
                                             << QStringLiteral("Chyba parametru CNT  - činnost čítačů po restartu (0-1)");
        QTest::newRow("FL-923 hodnota 2^32") << "FL-923" << c923 << "CNT2 - hodnota čítače po zapnutí = 4294967296"
                                             << "CNT2 - hodnota čítače po zapnutí = 4294967295"
                                             << QStringLiteral("Chyba parametru CNT2 - hodnota čítače po zapnutí (0-4294967295)");
        QTest::newRow("FL-715 interval") << "FL-715" << c714 << "CNT0 - interval = 40000"
                                         << "CNT0 - interval = 32767"
                                         << QStringLiteral("Chyba parametru CNT0 - interval (1-32767)");
        QTest::newRow("FL-715 čítání 300") << "FL-715" << c714 << "CNT0 - čítání po zapnutí = 300"
                                         << "CNT0 - čítání po zapnutí = 0"
                                         << QStringLiteral("Chyba parametru CNT0 - čítání po zapnutí (0-2)");
    }
    void cfg()
    {
        QFETCH(QString, typ);
        QFETCH(QString, soubor);
        QFETCH(QString, spatny);
        QFETCH(QString, dobry);
        QFETCH(QString, chyba);
        novy(typ.toStdString(), typ == QLatin1String("FL-715") ? "3.10" : "3.00");
        QVERIFY(otevriAZtis());
        TFormPanelu* p = sim.Panel;
        // The file's bytes in Windows-1250, the encoding the panel reads and writes.
        const QByteArray obsah = Cp1250(soubor);
        // Loading and saving again must reproduce the bytes exactly, both straight away and after
        // a validation.
        QCOMPARE(CfgTamAZpet(p, adresar.path(), obsah), obsah);
        // Loaded values shown in the tab and kept through a validation.
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(CfgTamAZpet(p, adresar.path(), obsah), obsah);

        // A bad value: refused with its key and range, the current value stays.
        p->Button22->click();  // factory values differ from the file's
        // The factory state is saved to pred.cfg through the prepared dialog answer, to compare
        // against after the bad load.
        const QByteArray pred = [&] {
            OdpovediDialogu().Ulozit = adresar.path() + QStringLiteral("/pred.cfg");
            p->Button24->click();
            QFile f(OdpovediDialogu().Ulozit);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!pred.isEmpty());
        QByteArray spatne = obsah;
        // The good line must exist, or the replace would change nothing and the case would test
        // nothing.
        QVERIFY(spatne.contains(Cp1250(dobry + QStringLiteral("\r\n"))));
        spatne.replace(Cp1250(dobry + QStringLiteral("\r\n")), Cp1250(spatny + QStringLiteral("\r\n")));
        const QByteArray po = CfgTamAZpet(p, adresar.path(), spatne);
        QVERIFY(sim.Texty.contains(chyba));
        // The refused key keeps the factory value, the others load.
        const QString klic = dobry.section(QStringLiteral(" = "), 0, 0) + QStringLiteral(" = ");
        // Lines are split on '\n' only, so each found line keeps its '\r'.
        const auto radek = [&](const QByteArray& b) {
            for (const QByteArray& r : b.split('\n'))
                if (r.startsWith(Cp1250(klic)))
                    return r;
            return QByteArray();
        };
        // The refused key's line equals its factory-value line, while other keys such as the
        // address still load.
        QCOMPARE(radek(po), radek(pred));
        QVERIFY(po.contains("Adresa = 14\r\n"));
    }
};

// Creates the application object and runs every private slot of the class.
QTEST_MAIN(TestE2eEnkodery)
#include "tst_e2e_enkodery.moc"
