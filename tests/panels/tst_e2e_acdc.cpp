// The AC/DC panels and the FL-671 panel against simulated modules, opened from the main
// window's list: which unit each row opens, the parameter order of each variant, failures of
// the transfer, the live cycle with its block reads, counters and outputs; the FL-671 memory
// areas with their checksums, singles, flags and the repeated transfer.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Mrizka.h"
#include "Panel_FL671_v100.h"
#include "Panely.h"
#include "VstupyACDC.h"
#include "models/SimACDC.h"
#include "models/SimFL671.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
std::vector<int> parametry(std::initializer_list<std::pair<int, int>> rozsahy)
{
    std::vector<int> p;
    for (auto [od, po] : rozsahy)
        for (int i = od; i <= po; ++i)
            p.push_back(i);
    return p;
}
} // namespace

class TestE2eACDC : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    TSimPanel s{57};

    acdc::TFormACDC* acdc(TFormPanelu* p) { return dynamic_cast<acdc::TFormACDC*>(p); }

private slots:
    void initTestCase() { ZacatekTestuPanelu(adresar.path(), CeskaCisla()); }
    void cleanup() { s.Zavri(); }
    void cleanupTestCase() { KonecTestuPanelu(); }

    // Each row of the opening table opens its unit; the read and write orders of the unit.
    void jednotky_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("trida");
        QTest::addColumn<std::vector<int>>("cteni");
        QTest::addColumn<std::vector<int>>("zapis");
        const auto v1 = parametry({{63, 63}, {62, 62}});
        const auto v3 = parametry({{63, 63}, {62, 62}, {59, 59}, {60, 60}});
        auto dal = [](std::vector<int> p, int n, bool platnost) {
            for (int i = 0; i < n; ++i)
                p.push_back(i);
            p.insert(p.end(), {32, 34, 33});
            if (platnost)
                p.push_back(52);
            return p;
        };
        QTest::newRow("403 1.02") << "FL-403" << "1.02" << "TForm_FL403_v100" << dal(v1, 6, false) << dal(v1, 6, false);
        QTest::newRow("403 1.05") << "FL-403" << "1.05" << "TForm_FL403_v105" << dal(v3, 6, false) << dal(v3, 6, false);
        QTest::newRow("403 3.00") << "FL-403" << "3.00" << "TForm_FL403_v300" << dal(v3, 6, true) << dal(v3, 6, true);
        QTest::newRow("5120 1.00") << "FL-5120" << "1.00" << "TForm_FL5120_v103" << dal(v1, 12, false) << dal(v1, 12, false);
        QTest::newRow("5120 3.01") << "FL-5120" << "3.01" << "TForm_FL5120_v300" << dal(v3, 12, true) << dal(v3, 12, true);
        QTest::newRow("5121 1.03") << "FL-5121" << "1.03" << "TForm_FL5121_v103" << dal(v1, 12, false) << dal(v1, 12, false);
        QTest::newRow("5121 3.00") << "FL-5121" << "3.00" << "TForm_FL5121_v300" << dal(v3, 12, true) << dal(v3, 12, true);
        QTest::newRow("5122 1.01") << "FL-5122" << "1.01" << "TForm_FL5122_v103" << dal(v1, 12, false) << dal(v1, 12, false);
        QTest::newRow("5122 3.00") << "FL-5122" << "3.00" << "TForm_FL5122_v300" << dal(v3, 12, true) << dal(v3, 12, true);
        QTest::newRow("403 1.04 unsupported") << "FL-403" << "1.04" << "" << std::vector<int>{} << std::vector<int>{};
        QTest::newRow("671 1.00") << "FL-671" << "1.00" << "TForm_FL671_v100" << std::vector<int>{} << std::vector<int>{};
    }
    void jednotky()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QString, trida);
        QFETCH(std::vector<int>, cteni);
        QFETCH(std::vector<int>, zapis);
        flsim::Module& m = s.NovyModul(5, typ.toStdString(), verze.toStdString());
        m.setParameter(59, 1);
        m.setParameter(60, 2);
        QVERIFY(s.OtevriOkno());
        TFormPanelu* p = s.OtevriPanel();
        if (trida.isEmpty()) {
            QVERIFY(!p);
            return;
        }
        QVERIFY(p);
        QVERIFY2(QString::fromLatin1(typeid(*p).name()).contains(trida), typeid(*p).name());
        if (cteni.empty())
            return;
        QTRY_VERIFY(s.TextyPoSobe({QStringLiteral("Načítání konfigurace ..."), QStringLiteral("OK")}));
        QCOMPARE(s.CteneParametry(), cteni);
        const auto c = acdc(p)->Stav->Kopie().Cfg;
        // Firmware without the protocol choice reads protocol and parity as 0.
        QCOMPARE(int(c.UART_Protokol), cteni[2] == 59 ? 1 : 0);
        QCOMPARE(int(c.UART_Parita), cteni[2] == 59 ? 2 : 0);
        QTest::qWait(50);
        s.Sbernice().clearLog();
        s.Texty.clear();
        p->Button2->click();
        QTRY_VERIFY(s.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("OK"),
                                   QStringLiteral("Restart modulu ..."), QStringLiteral("OK")}));
        std::vector<int> zapsane;
        for (auto [par, hodnota] : s.ZapsaneParametry())
            zapsane.push_back(par);
        QCOMPARE(zapsane, zapis);
        // Each write is read back; the restart follows.
        const auto z = s.Zadosti();
        QVERIFY2(z.size() >= 2 * zapis.size() + 1, qPrintable(TSimPanel::Popis(z)));
        QCOMPARE(z[2 * zapis.size()], (TZadost{1, 255, {0, 255, 1, 0, 255}}));
    }

    // A read-back difference at 62 ends the write after the address: no restart, no repeat.
    void rozdilPri62()
    {
        flsim::Module& m = s.NovyModul(5, "FL-5121", "3.00");
        TFormPanelu* p = s.OtevriOknoAPanelAZtis(31);
        QVERIFY(p);
        m.freezeParameter(62);
        p->ComboBox1->setCurrentIndex(3);
        p->Button2->click();
        QTRY_VERIFY(s.Texty.contains(QStringLiteral("Chyba zápisu dat do paměti")));
        QTest::qWait(150);
        QCOMPARE(s.ZapsaneParametry(), (std::vector<std::pair<int, int>>{{63, 5}, {62, 5}}));
        QCOMPARE(m.restartCount(), 0);
        QVERIFY(!acdc(p)->Stav->fZapisKonfigurace);
    }

    // A failed read at 32 keeps what came before it and starts nothing after it.
    void chybaCteniPri32()
    {
        flsim::Module& m = s.NovyModul(5, "FL-5122", "3.00");
        m.setParameter(62, 6);
        m.setParameter(3, 13);
        m.setParameter(32, 3);
        m.setParameter(34, 0);
        m.failRequests(4 + 12 + 1, 1000, flsim::NoReply);
        QVERIFY(s.OtevriOkno());
        auto* p = acdc(s.OtevriPanel());
        QVERIFY(p);
        QTRY_VERIFY(s.PocetTextu(QStringLiteral("Chyba komunikace - ")) > 0);
        QTest::qWait(300);
        const auto c = p->Stav->Kopie().Cfg;
        QCOMPARE(int(c.UART_Rychlost), 6);
        QCOMPARE(int(c.AIN[3]), 13);
        QCOMPARE(int(c.DOUT_Init), 0);
        QCOMPARE(int(c.DOUT_Negace), 255);
        QVERIFY(!s.Texty.contains(QStringLiteral("OK")));
        QCOMPARE(s.Zadosti().size(), std::size_t(17));
        QVERIFY(!p->Stav->fNacteniKonfigurace);
    }

    // The live cycle: values from the blocks, counters, presets, clearing, walking one.
    void okamziteHodnoty()
    {
        auto& m = dynamic_cast<flsim::AcDcInputs&>(s.NovyModul(5, "FL-5121", "3.00"));
        m.setRawValue(0, 0, {57, 48, 0, 131});
        m.setRawValue(5, 3, {25, 0, 128, 1});
        m.setInputs(1);
        m.setCounter(0, 300);
        m.setStatusRegister({0x41, 0, 0, 0});
        QVERIFY(s.OtevriOkno());
        auto* p = acdc(s.OtevriAZtis(31));
        QVERIFY(p);
        p->PageControl1->setCurrentIndex(2);
        QTRY_VERIFY(s.Zadosti().size() >= 10);
        QTRY_COMPARE(TextBunky(p->StringGrid2, 1, 1), QStringLiteral("12,3450"));
        QCOMPARE(TextBunky(p->StringGrid4, 1, 8), QStringLiteral("-250,000000"));
        QCOMPARE(p->Stav->Kopie().Aktual.AIN[0], 12.345);
        QCOMPARE(TextBunky(p->findChild<QTableWidget*>(QStringLiteral("StringGrid6")), 1, 1), QStringLiteral("300"));
        QCOMPARE(TextBunky(p->StringGrid5, 1, 1), QStringLiteral("1 - vstupní napětí 24V"));
        QCOMPARE(TextBunky(p->StringGrid3, 0, 0), QStringLiteral("SMPL, ERR24"));
        const std::vector<TZadost> cyklus{{202, 0, {0, 0, 0, 0, 0}}, {202, 1, {0, 0, 0, 0, 0}}, {202, 2, {0, 0, 0, 0, 0}},
                                          {202, 4, {0, 0, 0, 0, 0}}, {202, 5, {0, 0, 0, 0, 0}}, {202, 6, {0, 0, 0, 0, 0}},
                                          {0, 64, {0, 0, 0, 0, 0}},  {202, 20, {0, 0, 0, 0, 0}}, {0, 112, {0, 0, 0, 0, 0}},
                                          {100, 0, {0, 0, 0, 0, 0}}};
        const auto z = s.Zadosti();
        QVERIFY2(z.size() >= 10 && std::equal(cyklus.begin(), cyklus.end(), z.begin()), qPrintable(TSimPanel::Popis(z)));

        // Preset "-1" goes out as FF FF FF FF; clearing keeps what the module does not confirm.
        p->findChild<QTableWidget*>(QStringLiteral("StringGrid7"))->item(1, 0)->setText(QStringLiteral("-1"));
        p->findChild<QPushButton*>(QStringLiteral("Button26"))->click();
        QTRY_VERIFY(s.Kolikrat(TZadost{1, 80, {0, 255, 255, 255, 255}}) == 1);
        m.holdClear(true);
        p->findChild<QPushButton*>(QStringLiteral("Button34"))->click();
        QTRY_VERIFY(s.Kolikrat(TZadost{1, 113, {0, 2, 0, 0, 0}}) == 1);
        QTRY_COMPARE(p->Stav->Kopie().Aktual.CNT_Clr, 2u);
        m.holdClear(false);
        p->findChild<QPushButton*>(QStringLiteral("Button25"))->click();
        QTRY_VERIFY(s.Kolikrat(TZadost{1, 113, {0, 3, 0, 0, 0}}) == 1);
        QTRY_COMPARE(p->Stav->Kopie().Aktual.CNT_Clr, 0u);

        // Walking one: 1, 2, 1 ... while the live tab shows, nothing on another tab.
        p->Button29->click();
        QTRY_VERIFY(m.outputWrites().size() >= 3);
        p->PageControl1->setCurrentIndex(0);
        QTest::qWait(60);
        const auto zapisy = m.outputWrites();
        QCOMPARE(std::vector<std::uint8_t>(zapisy.begin(), zapisy.begin() + 3), (std::vector<std::uint8_t>{1, 2, 1}));
        QTest::qWait(100);
        QCOMPARE(m.outputWrites().size(), zapisy.size());
    }

    // A panel closed while its walking one ran: the next one starts with it off and writes nothing.
    void novyPanelBezBeziciJednicky()
    {
        auto& m = dynamic_cast<flsim::AcDcInputs&>(s.NovyModul(5, "FL-403", "3.00"));
        QVERIFY(s.OtevriOkno());
        auto* p = acdc(s.OtevriAZtis(23));
        QVERIFY(p);
        p->PageControl1->setCurrentIndex(2);
        p->Button29->click();
        QTRY_VERIFY(m.outputWrites().size() >= 2);
        s.Okno->OknoZavrit(QStringLiteral("test"));
        const std::size_t zapisu = m.outputWrites().size();
        p = acdc(s.OtevriPanel());
        QVERIFY(p);
        QCOMPARE(p->Button29->text(), TextStartBezici());
        QVERIFY(!p->Stav->fBezici1 && !p->Stav->fZapisDOUT);
        p->PageControl1->setCurrentIndex(2);
        QTRY_VERIFY(s.Kolikrat(TZadost{100, 0, {0, 0, 0, 0, 0}}) >= 2);
        QCOMPARE(m.outputWrites().size(), zapisu);
        // FL-403 reads two blocks of each kind per cycle.
        QCOMPARE(s.Kolikrat(TZadost{202, 2, {0, 0, 0, 0, 0}}), 0L);
    }

    // ---------------------------------------------------------------- FL-671

    void fl671Tovarni()
    {
        auto& m = dynamic_cast<flsim::FL671&>(s.NovyModul(1, "FL-671", "1.00"));
        m.storeArea(4, std::vector<std::uint8_t>(64, 0x11));
        m.setMemory(1, 10, 7);  // beyond the delay: B6, B7 of the address-8 read are not compared
        auto* p = s.OtevriOknoAPanelAZtis<TForm_FL671_v100>(29);
        QVERIFY(p);
        QCOMPARE(s.Zadosti().size(), std::size_t(0));
        p->Button22->click();
        p->EditK[3]->setText(QStringLiteral("0,1"));
        p->Button2->click();
        QTRY_VERIFY(s.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("OK"),
                                   QStringLiteral("Restart modulu ...")}));
        QVERIFY(!s.Texty.contains(QStringLiteral("Chyba zápisu dat do paměti")));
        const std::vector<std::uint8_t> oblast1{5, 0, 6, 0, 0, 1, 4, 0, 0, 0};
        for (int a = 0; a < 10; ++a)
            QCOMPARE(int(m.memory(1, std::uint16_t(a))), int(oblast1[std::size_t(a)]));
        QCOMPARE(int(m.memory(3, 0)), 0xD0);
        QCOMPARE(int(m.memory(3, 1)), 0x02);
        QCOMPARE(int(m.memory(4, 32)), 0xCD);
        QCOMPARE(int(m.memory(4, 35)), 0x3D);
        // 0x3F800000 seven times, 0x3DCCCCCD once: 7 x 0xBF + (0xCD + 0xCC + 0xCC + 0x3D).
        const int soucet = 7 * (0x80 + 0x3F) + 0xCD + 0xCC + 0xCC + 0x3D;
        QCOMPARE(int(m.memory(4, 0) | m.memory(4, 1) << 8), soucet);
        QCOMPARE(int(m.statusRegister()[1] & 1), 0);
        // Read back: the single widened, not the decimal typed.
        p->Button1->click();
        QTRY_COMPARE(p->Stav->Kopie().Cfg.UKAL[3].KonstantaK, 0.100000001490116119384765625);
    }

    void fl671Okamzite()
    {
        auto& m = dynamic_cast<flsim::FL671&>(s.NovyModul(1, "FL-671", "1.00"));
        m.setSensorErrors(0x05);
        m.setStatusRegister({0x40, 0x01, 0, 0});
        m.setTemperature(0, -1234.5);
        m.storeArea(3, {3, 0, 0, 0, 0x80, 0x3F});
        auto* p = s.OtevriOknoAPanelAZtis<TForm_FL671_v100>(29);
        QVERIFY(p);
        // A rule code the list has no item for shows as its number.
        QCOMPARE(TextBunky(p->StringGrid1, 1, 5), QStringLiteral("3"));
        QCOMPARE(p->ComboBox4->currentIndex(), 1);
        p->PageControl1->setCurrentIndex(2);
        QTRY_COMPARE(TextBunky(p->StringGrid2, 2, 1), QStringLiteral("chyba"));
        QCOMPARE(TextBunky(p->StringGrid2, 2, 2), QStringLiteral("OK"));
        QCOMPARE(TextBunky(p->StringGrid2, 2, 3), QStringLiteral("chyba"));
        QCOMPARE(TextBunky(p->StringGrid2, 1, 1), QStringLiteral("-1234,5"));
        QCOMPARE(TextBunky(p->StringGrid3, 0, 0), QStringLiteral("ErrCFG"));
    }

    // A transfer that keeps failing is repeated through the module request, shows its error
    // each time, and the panel still closes at once.
    void fl671Opakovani_data()
    {
        QTest::addColumn<bool>("nemy");
        QTest::newRow("silent module") << true;
        QTest::newRow("byte that never sticks") << false;
    }
    void fl671Opakovani()
    {
        QFETCH(bool, nemy);
        auto& m = s.NovyModul(1, "FL-671", "1.00");
        const QString chyba = nemy ? QStringLiteral("Chyba komunikace - ") : QStringLiteral("Chyba zápisu dat do paměti");
        TFormPanelu* p = nullptr;
        if (nemy) {
            m.setFaults(flsim::NoReply);
            QVERIFY(s.OtevriOkno());
            p = s.OtevriPanel();
        } else {
            QVERIFY(s.OtevriOkno());
            p = s.OtevriAZtis(29);
            QVERIFY(p);
            // K of AIN0 becomes 2.0 (00 00 00 40): its top byte at address 11 keeps the old 3F.
            m.freezeMemory(4, 11);
            dynamic_cast<TForm_FL671_v100*>(p)->EditK[0]->setText(QStringLiteral("2"));
            p->Button2->click();
        }
        QVERIFY(p);
        QTRY_VERIFY_WITH_TIMEOUT(s.PocetTextu(chyba) >= 3, 10000);
        QElapsedTimer t;
        t.start();
        s.Okno->OknoZavrit(QStringLiteral("test"));
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(m.restartCount(), 0);
    }
};

QTEST_MAIN(TestE2eACDC)
#include "tst_e2e_acdc.moc"
