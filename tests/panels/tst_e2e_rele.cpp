// The FL-736 relay and watchdog panels against a simulated module, opened from the main
// window's list: the 32-bit times read most significant byte first and written least
// significant first, their checks, the watchdog and relay writes, the walking one, and
// ".cfg" files of both firmware units.
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Mrizka.h"
#include "Panely.h"
#include "ReleWatchdog.h"
#include "models/SimRelayOutputs.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
// Drives the FL-736 relay panel end to end. Each case creates a module in the simulator with
// NovyModul, opens the panel through the main window, and waits for a count of bus requests. It
// then checks the widgets, the grids and the requests the simulator logged. The one TSimPanel is
// shared by all cases and handed to KonecPripadu after each, so every case creates its own module
// first. The ".cfg" cases open the panel without a line through TPanelFixture and only load and
// save files.
constexpr Byte Adresa = 9;
// The configuration read (25), the initial read of the relays and one live cycle (4).
constexpr std::size_t PoOtevreni = 30;
} // namespace

class TestE2eRele : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    TSimPanel sim{53};

    // Makes an FL-736 at Adresa with the given firmware and opens its panel, returning only after
    // PoOtevreni requests; callers check the pointer with QVERIFY.
    rele::TFormRele* otevri(const std::string& verze = "3.00")
    {
        sim.NovyModul(Adresa, "FL-736", verze);
        return sim.OtevriOknoAPanelAZtis<rele::TFormRele>(PoOtevreni);
    }
    QPushButton* tlacitko(QWidget* p, const QString& jmeno) { return p->findChild<QPushButton*>(jmeno); }

private slots:
    void initTestCase() { ZacatekTestuPanelu(adresar.path()); }
    void cleanup() { KonecPripadu(sim); }
    void cleanupTestCase() { KonecTestuPanelu(); }

    void cteniAZapisCasu()
    {
        sim.NovyModul(Adresa, "FL-736", "3.00");
        flsim::Module& m = *sim.Modul;
        // Bytes 16 to 19 hold output 1's initialisation time least significant first: 0x3F, 0x42,
        // 0x0F with parameter 19 reading as 0 make 0x000F423F = 999999, the top of the allowed
        // range.
        m.setParameter(16, 0x3F);  // output 1: 999999 s
        m.setParameter(17, 0x42);
        m.setParameter(18, 0x0F);
        // Mode 2 on output 1 is what row 8 reports as the pulse output and what disables its time
        // edits.
        m.setParameter(31, 2);
        // Register 65 = 2 has only bit 1 set; the panel copies it into DOUT_W.
        m.setRegisterValue(65, 2);
        auto* p = sim.OtevriOknoAPanel<rele::TFormRele>();
        QVERIFY(p);
        QTRY_VERIFY(sim.Zadosti().size() >= PoOtevreni);
        // The read takes the communication parameters 63, 62, 59, 60 first, then each 32-bit time
        // from its most significant byte down (3..0, 7..4, 19..16, 23..20). Parameters 57 and 58
        // are not read, yet the write below sends them.
        QCOMPARE(sim.CteneParametry(), (std::vector<int>{63, 62, 59, 60, 15, 3, 2, 1, 0, 7, 6, 5, 4, 31, 19, 18, 17,
                                                         16, 23, 22, 21, 20, 32, 34, 52}));
        QCOMPARE(p->DobyInit[1]->text(), QStringLiteral("999999"));
        QCOMPARE(p->DobyInit[0]->text(), QStringLiteral("60"));
        QVERIFY(!p->DobyInit[1]->isEnabled());  // pulse output
        QCOMPARE(TextBunky(p->StringGrid1, 1, 8), QStringLiteral("režim = pulsní výstup MKO"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 10), QStringLiteral("inicializační doba = 999999s,  doba aktivace = 10s"));
        QCOMPARE(p->Stav->Kopie().Aktual.DOUT_W, Byte(2));  // taken over from register 65

        // Clears the bus log and the status texts so the checks after the write see only its own
        // requests and messages.
        sim.Sbernice().clearLog();
        sim.Texty.clear();
        // 1000000 is one above the 999999 limit, so validation stops with this message and nothing
        // is sent.
        p->DobyInit[0]->setText(QStringLiteral("1000000"));
        p->Button2->click();
        QCOMPARE(p->TextStavu(), QStringLiteral("Chyba parametru Inicializační doba (1-999999)"));
        // 70000 now passes, so the refusal moves on to output 1's activation time of 0, below the
        // lower limit 1.
        p->DobyInit[0]->setText(QStringLiteral("70000"));
        p->DobyAktiv[1]->setText(QStringLiteral("0"));
        p->Button2->click();
        QCOMPARE(p->TextStavu(), QStringLiteral("Chyba parametru Doba aktivace (1-999999)"));
        // The disabled edit of the pulse output is opened for mending.
        QVERIFY(p->DobyAktiv[1]->isEnabled());
        // A refused validation must leave the write flag clear, so no configuration write is
        // running.
        QVERIFY(!p->Stav->fZapisKonfigurace);
        p->DobyAktiv[1]->setText(QStringLiteral("5"));
        p->Button2->click();
        QTRY_VERIFY_WITH_TIMEOUT(sim.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("OK"),
                                                  QStringLiteral("Restart modulu ..."), QStringLiteral("Restartováno")}),
                                 5000);
        // Times go out least significant byte first, the reverse of the read. 70000 = 0x011170
        // gives 0x70, 0x11, 0x01, 0 on parameters 0 to 3. Output 1's activation of 5 gives 5, 0,
        // 0, 0 on 20 to 23.
        const std::vector<std::pair<int, int>> ocekavane{
            {63, 9}, {62, 4}, {59, 0}, {60, 0}, {57, 0}, {58, 0}, {15, 1}, {0, 0x70}, {1, 0x11}, {2, 0x01}, {3, 0},
            {4, 10}, {5, 0}, {6, 0}, {7, 0}, {31, 2}, {16, 0x3F}, {17, 0x42}, {18, 0x0F}, {19, 0}, {20, 5}, {21, 0},
            {22, 0}, {23, 0}, {32, 0}, {34, 3}, {52, 0}};
        QVERIFY2(sim.ZapsaneParametry() == ocekavane, qPrintable(TSimPanel::Popis(sim.Zadosti())));
        // The sequence ends with exactly one request of this form; firmware1SkrytyProtokol waits
        // for the same one.
        QCOMPARE(sim.Kolikrat({1, 255, {0, 255, 1, 0, 255}}), 1L);
    }

    void zivaKarta()
    {
        sim.NovyModul(Adresa, "FL-736", "3.00");
        sim.Modul->setRegisterValue(65, 2);
        auto* p = sim.OtevriOknoAPanelAZtis<rele::TFormRele>(PoOtevreni);
        QVERIFY(p);
        // "Zapsat "1"" of relay 0 keeps relay 1 as the module reported it.
        tlacitko(p, QStringLiteral("Button6"))->click();
        // Register 65 held 2 (relay 1 on), so setting relay 0 writes 2 | 1 = 3 to register 64.
        QTRY_COMPARE(sim.Kolikrat({1, 64, {0, 3, 0, 0, 0}}), 1L);
        p->Zapsat10s[1]->click();
        // The ten-second button of relay 1 writes 10 to register 81.
        QTRY_COMPARE(sim.Kolikrat({1, 81, {0, 10, 0, 0, 0}}), 1L);
        // The module then reports 100000 in register 81, which the grid on tab 2 must show
        // decreasing.
        sim.Modul->setRegisterValue(81, 100000);
        p->PageControl1->setCurrentIndex(2);
        // The time left as the module counts it down.
        QTRY_VERIFY(TextBunky(p->StringGrid4, 1, 2).toInt() > 90000 && TextBunky(p->StringGrid4, 1, 2).toInt() < 100000);
        QTRY_COMPARE(TextBunky(p->Vystupy().Widgety().Stavy, 1, 1), QStringLiteral("1 - výstupní relé sepnuto"));

        // The walking one: 1, 2, 1, 2 ... while the live-values tab is shown, paused elsewhere.
        OverBeziciJednu(sim, p, 2);
        // OverBeziciJednu reports through QTest failures, so the case stops here rather than
        // clicking on a panel whose walking one may still run.
        if (QTest::currentTestFailed())
            return;
        // Button21 toggles the walking one; once it stops, Button5 must be usable again.
        tlacitko(p, QStringLiteral("Button21"))->click();
        QVERIFY(tlacitko(p, QStringLiteral("Button5"))->isEnabled());
    }

    void cfgSoubor_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QByteArray>("obsah");
        // Output section shared by both rows; firmware 3.00 also has the protocol and parity keys
        // in the communication section, 1.01 does not.
        const QString vlastni = QStringLiteral("[Digitální výstupy]\r\nDOUT0 - režim = 0\r\nDOUT1 - režim = 2\r\n"
                                               "DOUT0 - doba inicializace = 999999\r\nDOUT1 - doba inicializace = 1\r\n"
                                               "DOUT0 - doba aktivace = 15\r\nDOUT1 - doba aktivace = 300\r\n"
                                               "DOUT0 - hodnota pro aktivaci výstupu = 0\r\n"
                                               "DOUT1 - hodnota pro aktivaci výstupu = 1\r\n"
                                               "DOUT0 - počáteční stav = 1\r\nDOUT1 - počáteční stav = 0\r\n"
                                               "Doba platnosti [s] = 12\r\n");
        QTest::newRow("v300") << "FL736_v300"
                              << Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-736\r\nVerze = 3.00\r\n\r\n"
                                                       "[Komunikační parametry]\r\nAdresa = 4\r\nRychlost = 38400 Bd\r\n"
                                                       "Protokol = Modbus RTU\r\nParita Modbus RTU = bez parity\r\n\r\n") +
                                        vlastni);
        QTest::newRow("v101") << "FL736_v101"
                              << Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-736\r\nVerze = 1.01\r\n\r\n"
                                                       "[Komunikační parametry]\r\nAdresa = 4\r\nRychlost = 38400 Bd\r\n\r\n") +
                                        vlastni);
    }
    void cfgSoubor()
    {
        QFETCH(QString, panel);
        QFETCH(QByteArray, obsah);
        TPanelFixture f;
        // The firmware version follows the row's panel name: a name ending in v101 opens the 1.01
        // panel, anything else 3.00.
        const QString verze = panel.endsWith(QLatin1String("v101")) ? QStringLiteral("1.01") : QStringLiteral("3.00");
        auto* p = static_cast<rele::TFormRele*>(f.OtevriBezLinky(panel, QStringLiteral("FL-736  "), verze));
        QVERIFY(p);
        // CfgTamAZpet loads the bytes and saves them again; the result must match byte for byte,
        // CRLF endings and CP1250 text included.
        QCOMPARE(CfgTamAZpet(p, adresar.path(), obsah), obsah);
        // No parameter-error message may appear during the round trip.
        QVERIFY(!f.Stav().startsWith(QStringLiteral("Chyba p")));
    }

    void cfgOdmitnuteAChybejici_data()
    {
        QTest::addColumn<QString>("radky");
        QTest::addColumn<QString>("chyba");
        // Each row adds one bad line: 257 is above 0-2, "abc" is no number, 300 is above 254; the
        // message names the key and its range.
        QTest::newRow("režim 257") << "DOUT0 - režim = 257" << "Chyba parametru DOUT0 - režim (0-2)";
        QTest::newRow("doba 0") << "DOUT1 - doba aktivace = 0" << "Chyba parametru DOUT1 - doba aktivace (1-999999)";
        QTest::newRow("doba abc") << "DOUT0 - doba inicializace = abc" << "Chyba parametru DOUT0 - doba inicializace (1-999999)";
        QTest::newRow("platnost 300") << "Doba platnosti [s] = 300" << "Chyba parametru Doba platnosti [s] (0-254)";
    }
    // A refused value keeps the current one; missing bit keys clear their bits, missing
    // numbers keep theirs.
    void cfgOdmitnuteAChybejici()
    {
        QFETCH(QString, radky);
        QFETCH(QString, chyba);
        TPanelFixture f;
        auto* p = static_cast<rele::TFormRele*>(
            f.OtevriBezLinky(QStringLiteral("FL736_v300"), QStringLiteral("FL-736  "), QStringLiteral("3.00")));
        QVERIFY(p);
        // Besides the row's line, the file sets address 20, DOUT0's initial state and DOUT1's
        // activation value, and omits DOUT0's activation value and DOUT1's initial state.
        NactiCfgObsah(p, adresar.path(), Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-736\r\n[Komunikační parametry]\r\nAdresa = 20\r\n"
                                      "[Digitální výstupy]\r\nDOUT0 - počáteční stav = 1\r\n"
                                      "DOUT1 - hodnota pro aktivaci výstupu = 1\r\n") +
                       radky + QStringLiteral("\r\n")));
        QCOMPARE(f.Stav(), chyba);
        const rele::TModul_Cfg c = p->Stav->Kopie().Cfg;
        const rele::TModul_Cfg tovarni;
        QCOMPARE(int(c.UART_Adresa), 20);
        // DOUT_Init of 1 means bit 0 comes from DOUT0's initial state, and bit 1 is cleared
        // because DOUT1's key is absent.
        QCOMPARE(int(c.DOUT_Init), 1);
        QCOMPARE(int(c.DOUT_Negace), 0xFE);  // bit 0's key is missing
        // Mode and times keep the factory values the lineless panel opened with, whether the row
        // refused them or the file lacked them.
        QCOMPARE(c.DOUT_Rezim, tovarni.DOUT_Rezim);
        QCOMPARE(c.DOUT_DobaInit, tovarni.DOUT_DobaInit);
        QCOMPARE(c.DOUT_DobaAktiv, tovarni.DOUT_DobaAktiv);
        QCOMPARE(int(c.DOUT_Platnost), 0);
    }

    // Firmware 1 hides the protocol and parity, yet reads and writes them as the module has them.
    void firmware1SkrytyProtokol()
    {
        sim.NovyModul(Adresa, "FL-736", "1.01");
        // Protocol and parity are set to 1 in the module, so the write can be checked for carrying
        // them though their combos are hidden.
        sim.Modul->setParameter(59, 1);
        sim.Modul->setParameter(60, 1);
        auto* p = sim.OtevriOknoAPanelAZtis<rele::TFormRele>(PoOtevreni);
        QVERIFY(p);
        QVERIFY(p->ComboBox2->isHidden());
        QVERIFY(p->ComboBox3->isHidden());
        p->Button2->click();
        // Waits for the request that closes the write before looking at the written pairs.
        QTRY_VERIFY(sim.Kolikrat({1, 255, {0, 255, 1, 0, 255}}) == 1);
        const auto z = sim.ZapsaneParametry();
        QVERIFY(std::find(z.begin(), z.end(), std::pair<int, int>{59, 1}) != z.end());
        QVERIFY(std::find(z.begin(), z.end(), std::pair<int, int>{60, 1}) != z.end());
    }

    void zavreniBehemZiveKarty()
    {
        QVERIFY(otevri());
        // ZavriBehemZiveKarty returns the milliseconds the close took; a negative result or one of
        // a second or more fails the case.
        const qint64 ms = ZavriBehemZiveKarty(sim, 8);
        QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QString::number(ms)));
    }
};

QTEST_MAIN(TestE2eRele)
#include "tst_e2e_rele.moc"
