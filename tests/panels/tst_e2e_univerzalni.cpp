// The universal input panels (FL-207, FL-208, FL-605, FL-606, FL-406) against simulated
// modules on a pseudo-terminal, opened from the main window's list: the configuration read
// and the verified write with its restart and read-back, the failure cases, the live values
// with counters and outputs, and the walking-one test.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Mrizka.h"
#include "Panely.h"
#include "UniverzalniVstupy.h"
#include "models/SimUniversalInputs.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

using namespace univerzalni;

namespace {
constexpr Byte Adresa = 7;
constexpr unsigned CisloCOM = 58;

struct Zadost {
    int prikaz, subkod;
    std::array<std::uint8_t, 5> data;
};

} // namespace

class TestE2eUniverzalni : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    TSimPanel sim{CisloCOM};
    flsim::UniversalInputs* modul = nullptr;

    void novyModul(const std::string& typ, const std::string& verze = "3.00")
    {
        sim.NovyModul(Adresa, typ, verze);
        modul = dynamic_cast<flsim::UniversalInputs*>(sim.Modul);
    }
    // Opens the interface as the search does, lists the module and opens its panel.
    TFormDat* otevri()
    {
        if (!sim.OtevriOkno())
            return nullptr;
        sim.OtevriPanel();
        return sim.Okno->AktualniPanel;
    }
    bool hotovo(const QString& zacatek) const
    {
        const int i = sim.Texty.lastIndexOf(zacatek);
        return i >= 0 && sim.Texty.mid(i).contains(QStringLiteral("OK"));
    }
    // Opens the panel of the module and waits for the first read and its live cycle.
    TFormUniverzalni* otevriANacti()
    {
        auto* p = dynamic_cast<TFormUniverzalni*>(otevri());
        if (!p)
            return nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT(hotovo(QStringLiteral("Načítání konfigurace ...")), 10000); }();
        if (QTest::currentTestFailed())
            return nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT(sim.Texty.count(QStringLiteral("OK")) >= 2, 5000); }();
        QTest::qWait(30);
        sim.Sbernice().clearLog();
        sim.Texty.clear();
        return p;
    }
    std::vector<Zadost> zadosti() const
    {
        std::vector<Zadost> z;
        for (const auto& [prikaz, subkod, d] : sim.Zadosti())
            z.push_back({prikaz, subkod, {d.at(0), d.at(1), d.at(2), d.at(3), d.at(4)}});
        return z;
    }
    // Requests of a configuration phase: memory-area commands only.
    std::vector<Zadost> pametove() const
    {
        std::vector<Zadost> z;
        for (const Zadost& x : zadosti())
            if ((x.prikaz == 101 && (x.subkod == 24 || x.subkod == 22)) || (x.prikaz == 103 && x.subkod == 20) ||
                (x.prikaz == 102 && x.subkod == 22))
                z.push_back(x);
        return z;
    }
    std::vector<Zadost> zapisy(int subkod) const
    {
        std::vector<Zadost> z;
        for (const Zadost& x : zadosti())
            if (x.prikaz == 1 && x.subkod == subkod)
                z.push_back(x);
        return z;
    }
    void cekejTicho()
    {
        const auto ticho = [this] {
            const std::size_t pred = sim.Sbernice().logSize();
            QTest::qWait(150);
            return sim.Sbernice().logSize() == pred;
        };
        QTRY_VERIFY_WITH_TIMEOUT(ticho(), 10000);
    }

private slots:
    void initTestCase() { ZacatekTestuPanelu(adresar.path()); }
    void cleanup() { sim.Zavri(); }
    void cleanupTestCase() { KonecTestuPanelu(); }

    // Every row of the opening table reaches its own unit and reads the module.
    void otevreniZeSeznamu_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("model");  // "" = the unsupported-module panel
        for (const char* v : {"1.03", "1.04", "1.05", "1.06", "1.07", "1.10", "3.00"}) {
            QTest::addRow("FL-207 %s", v) << "FL-207" << v << "FL-207";
            QTest::addRow("FL-605 %s", v) << "FL-605" << v << "FL-605";
        }
        for (const char* v : {"1.08", "3.02"}) {
            QTest::addRow("FL-208 %s", v) << "FL-208" << v << "FL-208";
            QTest::addRow("FL-606 %s", v) << "FL-606" << v << "FL-606";
        }
        QTest::newRow("FL-406 3.00") << "FL-406" << "3.00" << "FL-406";
        QTest::newRow("FL-208 1.07") << "FL-208" << "1.07" << "";
    }
    void otevreniZeSeznamu()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QString, model);
        novyModul(typ.toStdString(), verze.toStdString());
        QVERIFY(modul);
        modul->setParameter(63, Adresa);
        TFormDat* f = otevri();
        QVERIFY(f);
        auto* p = dynamic_cast<TFormUniverzalni*>(f);
        if (model.isEmpty()) {
            QVERIFY(!p);
            QVERIFY(!dynamic_cast<TFormPanelu*>(f));
            return;
        }
        QVERIFY(p);
        QCOMPARE(p->Varianta().Model, model);
        QTRY_VERIFY_WITH_TIMEOUT(hotovo(QStringLiteral("Načítání konfigurace ...")), 10000);
        QCOMPARE(p->Label6->text(), p->TypVerze);
        QVERIFY(p->TypVerze.startsWith(typ) && p->TypVerze.endsWith(QStringLiteral(" v.") + verze));
        QCOMPARE(p->Stav->Kopie().Aktual.Typ, model);
        QCOMPARE(p->Edit1->text(), QString::number(Adresa));
    }

    // The read's request count, the area frames and the decoded values; the write's request
    // count, its closing order and the module's bytes; then the restart and the read-back.
    void prenos_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("cteni");
        QTest::addColumn<int>("zapis");
        QTest::newRow("FL-208") << "FL-208" << 37 << 115;
        QTest::newRow("FL-207") << "FL-207" << 37 << 115;
        QTest::newRow("FL-605") << "FL-605" << 69 << 211;
        QTest::newRow("FL-406") << "FL-406" << 47 << 143;
    }
    void prenos()
    {
        QFETCH(QString, typ);
        QFETCH(int, cteni);
        QFETCH(int, zapis);
        novyModul(typ.toStdString());
        const Word a = modul->inputArea();
        const Word s = modul->scalingArea();
        // Worked values: K 1.0 as 1000000/1000000, Q -2.5, 12.3456 Ω, -1.5 °C; a filter byte
        // of 3 reads as 1; K 3 over 2 reads as 1.5; a denominator of 0 reads as 0.
        modul->setMemory(a, 0, 7);
        modul->setMemory(a, 1, 2);
        modul->setMemory(a, 2, 3);
        modul->setMemory(a, 3, 1);
        modul->setMemory32(a, 8, 123456);
        modul->setMemory32(s, 0, Cardinal(-2500000));
        modul->setMemory32(s, 16 + 8, 3);
        modul->setMemory32(s, 16 + 12, 2);
        modul->setMemory32(s, 32 + 0, 77);
        modul->setMemory32(s, 32 + 4, 0);
        if (!modul->resistive())
            modul->setMemory32(18, 4, Cardinal(-15));
        modul->setMemory(a, 128, 2);
        modul->setParameter(32, 0x01);
        modul->setParameter(33, 0x02);
        modul->setParameter(34, 0x03);
        modul->setParameter(52, 30);
        auto* p = dynamic_cast<TFormUniverzalni*>(otevri());
        QVERIFY(p);
        QTRY_VERIFY_WITH_TIMEOUT(hotovo(QStringLiteral("Načítání konfigurace ...")), 10000);
        const auto prvni = pametove();
        QCOMPARE(int(prvni.size()), cteni);
        QVERIFY(std::all_of(prvni.begin(), prvni.end(), [](const Zadost& z) { return z.prikaz == 102; }));
        QCOMPARE(prvni.front().data, (std::array<std::uint8_t, 5>{0, 59, 0, 1, 0}));
        const auto m = p->Stav->Kopie();
        const TVstup& e = m.Cfg.AIN[0];
        QCOMPARE(int(e.Rozsah), 7);
        QCOMPARE(int(e.Filtr), 1);
        QCOMPARE(int(e.PripojeniOdporu), p->Varianta().PripojeniOdporu ? 2 : 0);
        QCOMPARE(int(e.PripojeniNapeti), p->Varianta().PripojeniNapeti ? 1 : 0);
        QCOMPARE(e.KompenzaceVedeni, 12.3456);
        QCOMPARE(e.KonstantaQ, -2.5);
        QCOMPARE(e.KonstantaK, 1.0);
        QCOMPARE(m.Cfg.AIN[1].KonstantaK, 1.5);
        QCOMPARE(m.Cfg.AIN[2].KonstantaQ, 0.0);
        if (!modul->resistive())
            QCOMPARE(m.Cfg.IT_KompSV[1], -1.5);
        QCOMPARE(int(m.Cfg.AIN_Pocet), 2);
        QCOMPARE(int(m.Cfg.DOUT_Init), 1);
        QCOMPARE(int(m.Cfg.DIN_Negace), 2);
        QCOMPARE(int(m.Cfg.DOUT_Negace), 3);
        QCOMPARE(int(m.Cfg.DOUT_Platnost), 30);
        QVERIFY(m.Cfg == m.AktualCfg);

        // Write it back with the terminal compensation 0.25 (stored as 2) and Q -1.0.
        QTRY_VERIFY_WITH_TIMEOUT(sim.Texty.count(QStringLiteral("OK")) >= 2, 5000);
        QTest::qWait(30);
        p->Stav->Uprav([](TModul& mm) {
            mm.Cfg.IT_KompSV[0] = 0.25;
            mm.Cfg.AIN[3].KonstantaQ = -1.0;
            mm.Cfg.AIN_Pocet = 1;
        });
        const int restartu = modul->restartCount();
        sim.Sbernice().clearLog();
        sim.Texty.clear();
        p->Stav->StavZapisuKonfigurace = 0;
        p->Stav->fZapisKonfigurace = true;
        QTRY_VERIFY_WITH_TIMEOUT(hotovo(QStringLiteral("Zápis konfigurace ...")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(hotovo(QStringLiteral("Načítání konfigurace ...")), 10000);
        QVERIFY(sim.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("Restart modulu ..."),
                               QStringLiteral("Restartováno"), QStringLiteral("Načítání konfigurace ...")}));
        QCOMPARE(modul->restartCount(), restartu + 1);
        const auto z = pametove();
        QCOMPARE(int(z.size()), zapis + cteni);
        // The write never leaves an area open before the next one opens.
        int otevrene = 0;
        for (int i = 0; i < zapis; ++i) {
            if (z[std::size_t(i)].prikaz == 101 && z[std::size_t(i)].subkod == 24)
                QCOMPARE(otevrene++, 0);
            if (z[std::size_t(i)].prikaz == 101 && z[std::size_t(i)].subkod == 22)
                --otevrene;
        }
        QCOMPARE(otevrene, 0);
        QCOMPARE(modul->memory32(s, 16 * 3), Cardinal(0xFFF0BDC0));  // -1.0: C0h BDh F0h FFh
        QCOMPARE(modul->memory32(s, 16 + 8), Cardinal(1500000));
        QCOMPARE(modul->memory32(s, 16 + 12), Cardinal(1000000));
        QCOMPARE(modul->memory32(s, 32 + 4), Cardinal(1000000));
        QCOMPARE(modul->memory32(a, 12), Cardinal(10000));
        QCOMPARE(modul->memory32(a, 8), Cardinal(123456));
        QCOMPARE(int(modul->memory(a, 2)), 1);
        QCOMPARE(int(modul->memory(a, 128)), 1);
        if (!modul->resistive()) {
            QCOMPARE(modul->memory32(18, 0), Cardinal(2));
            QCOMPARE(p->Stav->Kopie().AktualCfg.IT_KompSV[0], 0.2);
        }
        if (!p->Varianta().PripojeniOdporu)
            QCOMPARE(int(modul->memory(a, 1)), 0);
        if (!p->Varianta().PripojeniNapeti)
            QCOMPARE(int(modul->memory(a, 3)), 0);
        // Every block, also those past the count of measured inputs, is written.
        const int vstupu = modul->inputCount();
        QCOMPARE(modul->memory32(a, Word(16 * (vstupu - 1) + 12)), Cardinal(10000));
    }

    // A read failing at its last request leaves both records as they were.
    void cteniSelzeNaKonci()
    {
        novyModul("FL-208");
        modul->setParameter(52, 40);
        auto* p = otevriANacti();
        QVERIFY(p);
        const TModul pred = p->Stav->Kopie();
        modul->setParameter(62, 6);
        modul->setMemory(5, 0, 15);
        // Reads 1-36 answer, the 37th (area 1, address 52) does not.
        modul->failRequests(37, 1);
        p->Button1Click();
        QTRY_VERIFY_WITH_TIMEOUT(sim.Texty.filter(QStringLiteral("Chyba komunikace - ")).size() == 1, 10000);
        QTRY_VERIFY(!p->Stav->fNacteniKonfigurace);
        const TModul po = p->Stav->Kopie();
        QVERIFY(po.Cfg == pred.Cfg);
        QVERIFY(po.AktualCfg == pred.AktualCfg);
        QCOMPARE(pametove().size(), std::size_t(37));
        QCOMPARE(pametove().back().data, (std::array<std::uint8_t, 5>{0, 52, 0, 1, 0}));
    }

    // A byte that does not stick ends the write with its text: no restart, no repeat.
    void zapisNeprilne()
    {
        novyModul("FL-208");
        auto* p = otevriANacti();
        QVERIFY(p);
        modul->freezeMemory(15, 16 + 8);
        p->Stav->Uprav([](TModul& m) { m.Cfg.AIN[1].KonstantaK = 2.0; });
        const int restartu = modul->restartCount();
        p->Stav->fZapisKonfigurace = true;
        QTRY_VERIFY_WITH_TIMEOUT(sim.Texty.contains(QStringLiteral("Chyba zápisu dat do paměti")), 10000);
        QTRY_VERIFY(!p->Stav->fZapisKonfigurace);
        cekejTicho();
        QCOMPARE(modul->restartCount(), restartu);
        const auto z = pametove();
        QCOMPARE(std::count_if(z.begin(), z.end(), [](const Zadost& x) { return x.prikaz == 101 && x.subkod == 24; }),
                 3L);
        QVERIFY(!sim.Texty.contains(QStringLiteral("Restart modulu ...")));
    }

    // A request failing while an area is open: one closing request follows, the first error
    // stays on the status bar, and the next write starts again with area 1.
    void oblastSeZavrePoChybe()
    {
        novyModul("FL-208");
        auto* p = otevriANacti();
        QVERIFY(p);
        // Area 1: 7 requests and 4 reads; area 5 opens with request 12, its first write is 13.
        modul->failRequests(13, 1);
        p->Stav->fZapisKonfigurace = true;
        QTRY_VERIFY_WITH_TIMEOUT(sim.Texty.filter(QStringLiteral("Chyba komunikace - ")).size() == 1, 10000);
        QTRY_VERIFY(!p->Stav->fZapisKonfigurace);
        cekejTicho();
        const auto z = pametove();
        QCOMPARE(int(z.size()), 14);
        QCOMPARE(z[11].prikaz, 101);
        QCOMPARE(z[11].subkod, 24);
        QCOMPARE(z[13].prikaz, 101);
        QCOMPARE(z[13].subkod, 22);
        QCOMPARE(z[13].data[1], std::uint8_t(5));
        QVERIFY(!modul->openArea());
        QVERIFY(sim.Texty.last().startsWith(QStringLiteral("Chyba komunikace - ")));
        sim.Sbernice().clearLog();
        p->Stav->fZapisKonfigurace = true;
        QTRY_VERIFY_WITH_TIMEOUT(hotovo(QStringLiteral("Restart modulu ...")), 10000);
        QCOMPARE(pametove().front().data[1], std::uint8_t(1));
    }

    // Live values: input values, thermocouple column from the configuration as read,
    // counters, outputs.
    void okamziteHodnoty()
    {
        novyModul("FL-208");
        modul->setMemory(5, 0, 15);   // AIN0: TC type K
        modul->setMemory(5, 16, 20);  // AIN1: Pt100
        modul->setMemory(5, 32, 15);  // AIN2: TC type K
        auto* p = otevriANacti();
        QVERIFY(p);
        modul->setInputBytes(0, 57, 48, 0, 131);  // 12.345
        modul->setInputBytes(1, 25, 0, 128, 1);   // -250
        modul->setThermocoupleBreaks(0x03);
        modul->setInputs(0x01);
        modul->setCounter(0, 300);
        modul->setCounter(1, 4294967295u);
        modul->setOutputs(0x05);
        // The configuration tab's range does not change the column: it follows AktualCfg.
        p->Vstupy[2].Rozsah->setCurrentIndex(6);
        p->PageControl1->setCurrentIndex(2);
        const QString dec = LokalniNastaveni().decimalPoint();
        QTRY_COMPARE_WITH_TIMEOUT(TextBunky(p->StringGrid2, 1, 1), QStringLiteral("12") + dec + QStringLiteral("345"), 5000);
        QCOMPARE(TextBunky(p->StringGrid2, 1, 2), QStringLiteral("-250"));
        QCOMPARE(TextBunky(p->StringGrid2, 2, 1), QStringLiteral("Err"));
        QCOMPARE(TextBunky(p->StringGrid2, 2, 2), QStringLiteral(" - "));
        QCOMPARE(TextBunky(p->StringGrid2, 2, 3), QStringLiteral("Ok"));
        QCOMPARE(TextBunky(p->StringGrid2, 2, 4), QStringLiteral(" - "));
        QCOMPARE(TextBunky(p->StringGrid4, 1, 1), QStringLiteral("25") + dec + QStringLiteral("3"));
        QCOMPARE(TextBunky(p->StringGrid5, 1, 1), QStringLiteral("1 - vstupní napětí 24V"));
        QCOMPARE(TextBunky(p->findChild<QTableWidget*>(QStringLiteral("StringGrid6")), 1, 1), QStringLiteral("300"));
        QCOMPARE(TextBunky(p->findChild<QTableWidget*>(QStringLiteral("StringGrid6")), 1, 2), QStringLiteral("4294967295"));
        QCOMPARE(TextBunky(p->StringGrid8, 1, 3), QStringLiteral("1 - výstupní tranzistor sepnut"));
        QCOMPARE(TextBunky(p->StringGrid8, 1, 2), QStringLiteral("0 - výstupní tranzistor rozepnut"));

        // DOUT_R 5 and "DOUT1 write 1" writes 7.
        sim.Sbernice().clearLog();
        p->findChild<QPushButton*>(QStringLiteral("Button12"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!zapisy(64).empty(), 5000);
        QCOMPARE(zapisy(64).front().data[1], std::uint8_t(7));
        QTRY_COMPARE_WITH_TIMEOUT(int(modul->outputs()), 7, 5000);
        // A preset of counter 0 to 300 sends 0, 44, 1, 0, 0.
        sim.Sbernice().clearLog();
        auto* g7 = p->findChild<QTableWidget*>(QStringLiteral("StringGrid7"));
        NastavBunku(g7, 0, 1, QStringLiteral("300"));
        p->findChild<QPushButton*>(QStringLiteral("Button26"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!zapisy(80).empty(), 5000);
        QCOMPARE(zapisy(80).front().data, (std::array<std::uint8_t, 5>{0, 44, 1, 0, 0}));
        // Clearing counter 1: the module confirms it and the mask empties.
        p->findChild<QPushButton*>(QStringLiteral("Button34"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(modul->counter(1), 0u, 5000);
        QTRY_COMPARE(p->Stav->Kopie().Aktual.CNT_Clr, 0u);
    }

    // FL-406 reads its inputs from registers and shows the decimals the exponent byte names,
    // never more than the bound however large the byte.
    void desetinyFL406()
    {
        novyModul("FL-406");
        auto* p = otevriANacti();
        QVERIFY(p);
        QCOMPARE(p->StringGrid2->columnCount(), 2);
        modul->setInputBytes(0, 57, 48, 0, 131);  // 12.345, 3 decimals
        modul->setInputBytes(1, 25, 0, 128, 1);   // -250, exponent 1: no decimals
        modul->setInputBytes(2, 57, 48, 0, 0);    // 12345
        modul->setInputBytes(3, 1, 0, 0, 255);    // 1E-127: 127 decimals asked
        p->PageControl1->setCurrentIndex(2);
        const QString dec = LokalniNastaveni().decimalPoint();
        QTRY_COMPARE_WITH_TIMEOUT(TextBunky(p->StringGrid2, 1, 1), QStringLiteral("12") + dec + QStringLiteral("345"), 5000);
        QCOMPARE(TextBunky(p->StringGrid2, 1, 2), QStringLiteral("-250") + dec + QStringLiteral("0"));
        QCOMPARE(TextBunky(p->StringGrid2, 1, 3), QStringLiteral("12345"));
        QCOMPARE(int(p->Stav->Kopie().Aktual.AIN_DM[3]), 127);
        QCOMPARE(TextBunky(p->StringGrid2, 1, 4), QStringLiteral("0") + dec + QString(NejvyseDesetin, QLatin1Char('0')));
        const auto z = zadosti();
        QVERIFY(std::none_of(z.begin(), z.end(), [](const Zadost& x) { return x.prikaz == 202 || x.subkod == 78; }));
    }

    // The walking one: 1, 2, 4, 8 on four outputs, 1, 2 on two; only while the live-values
    // tab is shown; a new panel starts with it off.
    void beziciJednicka_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QList<int>>("rada");
        QTest::newRow("FL-208") << "FL-208" << QList<int>{1, 2, 4, 8, 1, 2};
        QTest::newRow("FL-207") << "FL-207" << QList<int>{1, 2, 1, 2};
    }
    void beziciJednicka()
    {
        QFETCH(QString, typ);
        QFETCH(QList<int>, rada);
        novyModul(typ.toStdString());
        auto* p = otevriANacti();
        QVERIFY(p);
        p->PageControl1->setCurrentIndex(2);
        p->Button29->click();
        QCOMPARE(p->Button29->text(), QStringLiteral("Stop \"běžící 1\""));
        QVERIFY(!p->Zapsat1[0]->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(int(zapisy(64).size()) >= rada.size(), 10000);
        p->PageControl1->setCurrentIndex(0);
        cekejTicho();
        const auto z = zapisy(64);
        for (int i = 0; i < rada.size(); ++i)
            QCOMPARE(int(z[std::size_t(i)].data[1]), rada[i]);
        sim.Sbernice().clearLog();
        QTest::qWait(200);
        QVERIFY(zapisy(64).empty());
        // A new panel of the same unit starts with the test off and the button at Start.
        sim.Zavri();
        sim.Sbernice().clearLog();
        auto* q = otevriANacti();
        QVERIFY(q);
        QVERIFY(!q->Stav->fBezici1);
        QCOMPARE(q->Button29->text(), QStringLiteral("Start \"běžící 1\""));
        q->PageControl1->setCurrentIndex(2);
        QTest::qWait(300);
        QVERIFY(zapisy(64).empty());
    }
};

QTEST_MAIN(TestE2eUniverzalni)
#include "tst_e2e_univerzalni.moc"
