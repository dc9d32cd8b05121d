// The SSI sensor panels (FL-718/719 and FL-342/344) against simulated modules on a
// pseudo-terminal, opened from the main window's list: the singles and packed bytes of the
// configuration read and write, the dropped write, validation and the validity controls, the
// live values with flags, outputs, walking one and clock, and the ".cfg" file.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "DobaPlatnosti.h"
#include "Hlavni.h"
#include "Mrizka.h"
#include "Panely.h"
#include "PtyCarrier.h"
#include "SimBus.h"
#include "SnimaceSSI.h"
#include "Txxx090.h"
#include "VystupyForm.h"
#include "models/SimSsi.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
// Drives the SSI sensor panels end to end against flsim::SsiModule instances. Each case creates a
// module of one type at Adresa, opens ssi::TFormSSI and waits for that type's number of requests.
// It then checks widgets, grids, module parameters and the logged requests. Singles sit in four
// parameters lowest byte first, and packed bytes combine a bit shift with its direction. File
// cases preset dialog answers through OdpovediDialogu, save with Button24, reset to factory values
// with Button22 and load with Button23. Czech numbers are on for the whole run, so decimals show
// with a comma.
constexpr Byte Adresa = 12;
constexpr unsigned CisloCOM = 56;

// Splits a float's bit pattern into four bytes, least significant first, the order the module's
// single parameters hold. For example, 0.1f = 0x3DCCCCCD gives CD, CC, CC, 3D. It assumes a 4-byte
// float.
std::array<std::uint8_t, 4> bajtySingle(float f)
{
    std::uint32_t b = 0;
    std::memcpy(&b, &f, 4);
    return {std::uint8_t(b), std::uint8_t(b >> 8), std::uint8_t(b >> 16), std::uint8_t(b >> 24)};
}
} // namespace

class TestE2eSsi : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    TSimPanel e{CisloCOM};
    // Module of the current case, set by novyModul and null until then; validace reuses it across
    // rows.
    flsim::SsiModule* modul = nullptr;

    flsim::SsiModule* novyModul(const std::string& typ)
    {
        // dynamic_cast yields null when the simulator made a module of another class, which the
        // callers' QVERIFY catches.
        modul = dynamic_cast<flsim::SsiModule*>(&e.NovyModul(Adresa, typ, "3.00"));
        return modul;
    }
    // Opens the panel, waits for its read and its live cycle, forgets what they did.
    ssi::TFormSSI* otevriAZtis(int zadostiCyklu)
    {
        return e.OtevriOknoAPanelAZtis<ssi::TFormSSI>(std::size_t(zadostiCyklu));
    }
    // Reads four consecutive parameters starting at prvni, such as the bytes of the single at 144.
    std::array<std::uint8_t, 4> parametry(std::uint8_t prvni) const
    {
        return {modul->parameter(prvni), modul->parameter(std::uint8_t(prvni + 1)),
                modul->parameter(std::uint8_t(prvni + 2)), modul->parameter(std::uint8_t(prvni + 3))};
    }
    // Requests to wait for after opening: 47 for types starting with FL-71, 33 for the others;
    // rfind at position 0 is a prefix test.
    static int cyklu(const std::string& typ) { return typ.rfind("FL-71", 0) == 0 ? 47 : 33; }

private slots:
    void initTestCase() { ZacatekTestuPanelu(adresar.path(), CeskaCisla()); }
    // Closes the window and panel after every case; cleanupTestCase closes once more before ending
    // the panel tests.
    void cleanup() { e.Zavri(); }
    void cleanupTestCase()
    {
        e.Zavri();
        KonecTestuPanelu();
    }

    // Every row of the opening table reaches its own panel with its model and description.
    void otevreni_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("hodiny");
        QTest::addColumn<QString>("popis");
        QTest::newRow("FL-718") << "FL-718" << "FL-718" << false << "- izolace vstupních signálů SSI";
        QTest::newRow("FL-719") << "FL-719" << "FL-719" << true << "- izolace vstupních signálů SSI\n- hodinový obvod RTC";
        QTest::newRow("FL-342") << "FL-342" << "FL-342" << false << "- izolace vstupních datových signálů SSI";
        QTest::newRow("FL-344") << "FL-344" << "FL-344" << false << "- izolace všech signálů SSI";
    }
    void otevreni()
    {
        QFETCH(QString, typ);
        QFETCH(QString, model);
        QFETCH(bool, hodiny);
        QFETCH(QString, popis);
        QVERIFY(novyModul(typ.toStdString()));
        auto* p = otevriAZtis(cyklu(typ.toStdString()));
        QVERIFY(p);
        QCOMPARE(p->Stav->Kopie().Aktual.Typ, model);
        QCOMPARE(p->Label2->text(), popis);
        // FL-71x types have one SSI input and the others two; the clock group is checked only when
        // the panel has one, and the suggested name carries address 12.
        QCOMPARE(p->Vstupy.size(), typ.startsWith(QLatin1String("FL-71")) ? 1 : 2);
        if (p->SkupinaHodin)
            QCOMPARE(!p->SkupinaHodin->isHidden(), hodiny);
        QCOMPARE(p->NavrhNazvuSouboru(), QStringLiteral("Adresa12_%1.cfg").arg(model));
    }

    // The read takes singles, the packed shift and the timeout (high byte first).
    void cteni()
    {
        QVERIFY(novyModul("FL-719"));
        // Singles K at 144, Q at 148 and the upper comparison limit at 168.
        modul->setSingle(144, 0.1f);
        modul->setSingle(148, -250.5f);
        modul->setSingle(168, 1500.0f);
        // The packed byte 130 = 0x85 gives shift 5 from its low bits and direction 1 from bit 7.
        modul->setParameter(130, 0x85);
        // Timeout low byte at 131, high byte at 132: 0x03E8 = 1000 ms.
        modul->setParameter(131, 0xE8);
        modul->setParameter(132, 0x03);
        modul->setParameter(64, 2);
        modul->setParameter(65, 7);   // a mode the lists do not have
        modul->setParameter(52, 255);
        auto* p = otevriAZtis(47);
        QVERIFY(p);
        const auto c = p->Stav->Kopie().Cfg;
        QCOMPARE(c.USER0_Prepocet_K, double(0.1f));
        QCOMPARE(int(c.SSI0_PosunBitu), 5);
        QCOMPARE(int(c.SSI0_SmerPosunu), 1);
        QCOMPARE(int(c.SSI0_TimeoutMax), 1000);
        QCOMPARE(p->Vstupy[0].K->text(), QStringLiteral("0,1"));
        QCOMPARE(p->Vstupy[0].Q->text(), QStringLiteral("-250,5"));
        QCOMPARE(p->Vstupy[0].Smer->currentIndex(), 1);
        QCOMPARE(p->MezH->text(), QStringLiteral("1500"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 8), QStringLiteral("Q = -250,500000,  K = 0,100000"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 5),
                 QStringLiteral("kódování = binary code,  počet bitů = 32,  posun = 5 doprava"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 6), QStringLiteral("timeout = 1000 ms"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 15), QStringLiteral("režim = "));
        // Mode 7 shows no selection and is kept; the validity 255 shows as inactive, on the
        // overview as on the configuration tab.
        QCOMPARE(TextBunky(p->StringGrid1, 1, 17), QStringLiteral("neaktivní"));
        // Mode 7 in parameter 65 matches no list item, so the second mode combo shows no
        // selection.
        QCOMPARE(p->Rezim[1]->currentIndex(), -1);
        QCOMPARE(p->Platnost->Seznam->currentIndex(), 0);
        QVERIFY(!p->Platnost->Seznam->isEnabled());  // neither output is a digital output
    }

    // The write sends the module's bytes in its order; a value that does not stick stops it there.
    void zapis_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("zamrzly");
        QTest::newRow("FL-718") << "FL-718" << 0;
        QTest::newRow("FL-342") << "FL-342" << 0;
        QTest::newRow("FL-718 130 nedrzi") << "FL-718" << 130;
    }
    void zapis()
    {
        QFETCH(QString, typ);
        QFETCH(int, zamrzly);
        QVERIFY(novyModul(typ.toStdString()));
        // FL-718 has one input and a timeout edit; FL-342 gets its second input filled instead.
        const bool jeden = typ == QLatin1String("FL-718");
        auto* p = otevriAZtis(cyklu(typ.toStdString()));
        QVERIFY(p);
        // A frozen parameter keeps its old value, so the write's check of that parameter fails.
        if (zamrzly)
            modul->freezeParameter(std::uint8_t(zamrzly));
        p->PageControl1->setCurrentIndex(1);
        p->Vstupy[0].K->setText(QStringLiteral("0.1"));
        p->Vstupy[0].PosunBitu->setText(QStringLiteral("5"));
        p->Vstupy[0].Smer->setCurrentIndex(1);
        if (jeden) {
            p->Timeout->setText(QStringLiteral("1000"));
        } else {
            p->Vstupy[1].PocetBitu->setText(QStringLiteral("13"));
            p->Vstupy[1].Kodovani->setCurrentIndex(1);
            p->Vstupy[1].PosunBitu->setText(QStringLiteral("2"));
            p->Vstupy[1].Smer->setCurrentIndex(1);
            p->Vstupy[1].K->setText(QStringLiteral("-2,5"));
        }
        const int restartu = modul->restartCount();
        p->Button2->click();
        // With 130 frozen, the write stops there. It shows an error text, does not restart, sends
        // nothing past 130, and leaves 131 holding its earlier low byte.
        if (zamrzly) {
            QTRY_VERIFY_WITH_TIMEOUT(e.Texty.contains(QStringLiteral("Chyba zápisu dat do paměti")), 8000);
            // Gives any late request time to show before the checks.
            QTest::qWait(100);
            QVERIFY(!p->Stav->fZapisKonfigurace);
            QCOMPARE(modul->restartCount(), restartu);
            std::vector<int> cisla;
            for (auto [par, v] : e.ZapsaneParametry())
                cisla.push_back(par);
            QCOMPARE(cisla, (std::vector<int>{63, 62, 59, 60, 57, 58, 128, 129, 130}));
            QCOMPARE(int(modul->parameter(131)), 1000 & 0xFF);   // untouched factory value
            // Unfreezes 130 before leaving the case.
            modul->freezeParameter(std::uint8_t(zamrzly), false);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(e.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("OK"),
                                                        QStringLiteral("Restart modulu ..."), QStringLiteral("OK")}),
                                 8000);
        // A good write ends with exactly one restart.
        QCOMPARE(modul->restartCount(), restartu + 1);
        // Shift 5 with direction 1 packs to 0x85, as in cteni.
        QCOMPARE(int(modul->parameter(130)), 0x85);
        QCOMPARE(parametry(144), (std::array<std::uint8_t, 4>{0xCD, 0xCC, 0xCC, 0x3D}));
        // Q was never edited and goes out as four zero bytes.
        QCOMPARE(parametry(148), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
        std::vector<int> cisla;
        for (auto [par, v] : e.ZapsaneParametry())
            cisla.push_back(par);
        // Common start: the communication parameters, then the packed bytes 128 to 130. Each
        // single adds its four parameter numbers in rising order.
        std::vector<int> ocekavane{63, 62, 59, 60, 57, 58, 128, 129, 130};
        const auto single = [&](int prvni) {
            for (int i = 0; i < 4; ++i)
                ocekavane.push_back(prvni + i);
        };
        if (jeden) {
            // FL-718 sends timeout bytes 131 and 132 and six singles in this order, then the modes
            // and other one-byte parameters.
            QCOMPARE(int(modul->parameter(131)), 0xE8);
            QCOMPARE(int(modul->parameter(132)), 0x03);
            QCOMPARE(parametry(168), bajtySingle(2000.0f));
            ocekavane.insert(ocekavane.end(), {131, 132});
            for (int prvni : {144, 148, 168, 160, 172, 164})
                single(prvni);
            ocekavane.insert(ocekavane.end(), {64, 65, 32, 34, 52});
        } else {
            // FL-342 uses 132 to 134 for the second input: 13 bits, coding 1, and 0x82 for shift 2
            // with the direction bit; on FL-718, 132 is the timeout's high byte. K of -2.5 is
            // 0xC0200000, stored lowest byte first.
            QCOMPARE(int(modul->parameter(132)), 13);
            QCOMPARE(int(modul->parameter(133)), 1);
            QCOMPARE(int(modul->parameter(134)), 0x82);
            QCOMPARE(parametry(152), (std::array<std::uint8_t, 4>{0x00, 0x00, 0x20, 0xC0}));
            ocekavane.insert(ocekavane.end(), {132, 133, 134});
            for (int prvni : {144, 148, 152, 156})
                single(prvni);
        }
        QCOMPARE(cisla, ocekavane);
    }

    void validace_data()
    {
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hlaseni");
        QTest::newRow("adresa 255") << "Edit1" << "255" << "Chyba parametru Adresa (1-254)";
        QTest::newRow("bity 0") << "Edit3" << "0" << "Chyba parametru Počet bitů SSI0 (1-32)";
        QTest::newRow("bity 33") << "Edit3" << "33" << "Chyba parametru Počet bitů SSI0 (1-32)";
        QTest::newRow("posun 40") << "Edit4" << "40" << "Chyba parametru Posun bitů SSI0 (0-32)";
        QTest::newRow("timeout 0") << "Edit7" << "0" << "Chyba parametru Timeout měření (1-65535)";
        QTest::newRow("Q prazdne") << "Edit20" << "" << "Chyba parametru Konstanta Q (+/-100000.0)";
        QTest::newRow("K 1000,5") << "Edit21" << "1000,5" << "Chyba parametru Konstanta K (+/-1000.0)";
        QTest::newRow("dolni hystereze") << "Edit11" << "abc"
                                         << "Chyba parametru Dolní mez komparace/Hystereze meze (+/-100000.0)";
        // 1000 - 20/2 is not above 990 + 0/2; 989.9 is.
        QTest::newRow("prekryti") << "Edit10" << "990"
                                  << "Chyba parametrů komparátoru (překrývání komparačních mezí)";
        // An empty message means validation must pass.
        QTest::newRow("bez prekryti") << "Edit10" << "989.9" << "";
    }
    void validace()
    {
        QFETCH(QString, pole);
        QFETCH(QString, text);
        QFETCH(QString, hlaseni);
        // Rows reuse an existing FL-718 module and create one only when the current module is
        // missing or of another type.
        if (!modul || modul->type().rfind("FL-718", 0) != 0)
            QVERIFY(novyModul("FL-718"));
        auto* p = otevriAZtis(47);
        QVERIFY(p);
        // Fixed upper limit 1000 and hystereses 20 and 0, so the overlap rows compare against 1000
        // - 20/2 = 990.
        p->MezH->setText(QStringLiteral("1000"));
        p->HysterezeH->setText(QStringLiteral("20"));
        p->HysterezeD->setText(QStringLiteral("0"));
        p->findChild<QLineEdit*>(pole)->setText(text);
        const auto pred = p->Stav->Kopie().Cfg;
        // Returns true only when the whole tab is accepted; a refusal must leave the stored lower
        // limit untouched.
        QCOMPARE(p->NacteniZalozkaKonfiguraceModulu(), hlaseni.isEmpty());
        if (!hlaseni.isEmpty()) {
            QCOMPARE(p->TextStavu(), hlaseni);
            QCOMPARE(p->Stav->Kopie().Cfg.KOMP_MezD, pred.KOMP_MezD);
        } else {
            QCOMPARE(p->Stav->Kopie().Cfg.KOMP_MezD, 989.9);
        }
    }

    // The validity controls follow the output modes and the activation list.
    void platnost()
    {
        QVERIFY(novyModul("FL-718"));
        auto* p = otevriAZtis(47);
        QVERIFY(p);
        // On a fresh module the activation list is enabled, and the edit stays disabled until
        // "aktivní" is chosen.
        QVERIFY(p->Platnost->Seznam->isEnabled());
        QVERIFY(!p->Platnost->Edit->isEnabled());
        p->Rezim[0]->setCurrentIndex(1);
        QVERIFY(p->Platnost->Seznam->isEnabled());
        // Mode 1 on output 0 kept the list enabled; mode 3 on output 1 disables it.
        p->Rezim[1]->setCurrentIndex(3);
        QVERIFY(!p->Platnost->Seznam->isEnabled());
        // Still taken by the validation when "aktivní" is shown.
        p->Platnost->Seznam->setCurrentIndex(1);
        p->Platnost->Edit->setText(QStringLiteral("300"));
        // 300 exceeds 254 and is refused even though the list is disabled.
        QVERIFY(!p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(p->TextStavu(), QStringLiteral("Chyba parametru Doba platnosti (1-254)"));
        QVERIFY(p->Platnost->Edit->isEnabled());
        p->Platnost->Edit->setText(QStringLiteral("60"));
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.DOUT_Platnost), 60);
        QCOMPARE(int(p->Stav->Kopie().Cfg.DOUT_Rezim1), 3);
    }

    // Register 0 in the module number form; the flags, outputs and clock of the live tab.
    void okamzite()
    {
        QVERIFY(novyModul("FL-719"));
        // Raw sensor value 4000000000, above the upper limit, shown unchanged in column 1.
        modul->setSensor(0, 4000000000u);
        // 0x39, 0x30 form 0x3039 = 12345, shown as 123,45; changing only the third byte to 0x80
        // below turns the text into -123,45.
        modul->setUserBytes(0, std::array<std::uint8_t, 4>{0x39, 0x30, 0x00, 0x82});
        modul->setTimeout(true);
        // 253 = 0x00080509 and 254 = 0x07E90301 show as 1.3.2025 8:05:09, where 0x07E9 = 2025.
        modul->setRegisterValue(253, 0x00080509);
        modul->setRegisterValue(254, 0x07E90301);
        auto* p = otevriAZtis(47);
        QVERIFY(p);
        p->PageControl1->setCurrentIndex(2);
        QCOMPARE(TextBunky(p->StringGrid2, 1, 1), QStringLiteral("4000000000"));
        QCOMPARE(TextBunky(p->StringGrid2, 2, 1), QStringLiteral("123,45"));
        // Timeout, and the sensor's 4000000000 lies above the upper limit.
        QCOMPARE(TextBunky(p->PriznakySSI, 0, 0), QStringLiteral("P0, P2, P4, P6"));
        QCOMPARE(TextBunky(p->Hodiny()->Widgety().Aktualni, 0, 0), QStringLiteral("1.3.2025   8:05:09"));
        modul->setUserBytes(0, std::array<std::uint8_t, 4>{0x39, 0x30, 0x80, 0x82});
        modul->setTimeout(false);
        QTRY_COMPARE_WITH_TIMEOUT(TextBunky(p->StringGrid2, 2, 1), QStringLiteral("-123,45"), 5000);
        // Clearing the flags: 255 to register 79; the copy waits for the next cycle.
        e.Sbernice().clearLog();
        p->Button9->click();
        QTRY_VERIFY_WITH_TIMEOUT(e.Texty.contains(QStringLiteral("Smazáno")), 5000);
        // With the flags cleared and the timeout off, P0 and P4 go while P2 and P6 stay.
        QTRY_COMPARE_WITH_TIMEOUT(TextBunky(p->PriznakySSI, 0, 0), QStringLiteral("P2, P6"), 5000);
        const auto z = e.Zadosti();
        QVERIFY(std::count(z.begin(), z.end(), TZadost{1, 79, {0, 255, 0, 0, 0}}) == 1);
        // An output written by hand: DOUT1 to 1, read back through register 65.
        p->findChild<QPushButton*>(QStringLiteral("Button8"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(TextBunky(p->Vystupy_()->Widgety().Stavy, 1, 2),
                                  QStringLiteral("1 - výstupní tranzistor sepnut"), 5000);
        // Register 64 = 2 has only bit 1 set, for DOUT1.
        QCOMPARE(modul->registerValue(64), 2u);
    }

    // The status register's "Smazat" clears it and, on these panels, writes no log line.
    void smazaniStatusu()
    {
        QVERIFY(novyModul("FL-342"));
        // Removes the log first so the checks see only this case's lines; LogVse turns on full
        // logging for the window.
        QFile::remove(QStringLiteral("Q_fl.log"));
        QVERIFY(e.OtevriOkno(LogVse));
        auto* p = dynamic_cast<ssi::TFormSSI*>(e.OtevriAZtis(33));
        QVERIFY(p);
        p->Button4->click();
        QTRY_VERIFY_WITH_TIMEOUT(e.Texty.contains(QStringLiteral("Smazáno")), 5000);
        // Clearing sends exactly one request with first field 101 and zero data.
        QCOMPARE(e.Kolikrat(TZadost{101, 0, {0, 0, 0, 0, 0}}), 1L);
        QFile f(QStringLiteral("Q_fl.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(f.readAll());
        QVERIFY(log.contains(QLatin1String("FL342 - Thread - Start mazani Status reg")));
        QVERIFY(!log.contains(QLatin1String("Tl. Okamzite hodnoty")));
    }

    // The walking one writes 1, 2, 1 ... only while the live tab shows.
    void beziciJednicka()
    {
        QVERIFY(novyModul("FL-718"));
        auto* p = otevriAZtis(47);
        QVERIFY(p);
        p->PageControl1->setCurrentIndex(2);
        auto* b = p->findChild<QPushButton*>(QStringLiteral("Button21"));
        b->click();
        QVERIFY(!p->findChild<QPushButton*>(QStringLiteral("Button5"))->isEnabled());
        // Collects, in order, the value byte of each write to register 64.
        const auto zapisy = [this] {
            std::vector<int> v;
            for (const auto& [pr, k, d] : e.Zadosti())
                if (pr == 1 && k == 64)
                    v.push_back(d[1]);
            return v;
        };
        QTRY_VERIFY_WITH_TIMEOUT(zapisy().size() >= 3, 5000);
        const std::vector<int> prvni = zapisy();
        QCOMPARE(std::vector<int>(prvni.begin(), prvni.begin() + 3), (std::vector<int>{1, 2, 1}));
        // Leaving the live tab pauses the walking one: after 50 ms for any request in flight, no
        // further write may appear in the next 150 ms.
        p->PageControl1->setCurrentIndex(0);
        QTest::qWait(50);
        const std::size_t n = zapisy().size();
        QTest::qWait(150);
        QCOMPARE(zapisy().size(), n);
        b->click();
        QVERIFY(p->findChild<QPushButton*>(QStringLiteral("Button5"))->isEnabled());
        // A second click stops it, so Button5 comes back and fBezici1 is false.
        QVERIFY(!p->Stav->fBezici1);
    }

    // Saved and loaded again byte for byte; the modes come back from their texts; a refused
    // value names its key and keeps the current values.
    // Singles the module holds show and save as their shortest decimal text; the file loaded
    // and written back gives the module the same four bytes.
    void singleTamAZpet_data()
    {
        QTest::addColumn<float>("k");
        QTest::addColumn<float>("q");
        QTest::addColumn<QString>("textK");
        QTest::addColumn<QString>("textQ");
        QTest::addColumn<QString>("prehled");
        QTest::newRow("0.1 and 1.3") << 0.1f << 1.3f << "0,1" << "1,3" << "Q = 1,300000,  K = 0,100000";
        // 1e-6f shows in exponent form in the edit, while the overview's six fixed decimals give
        // 0,000001.
        QTest::newRow("-2.5 and 1e-6") << -2.5f << 1e-6f << "-2,5" << "1E-6" << "Q = 0,000001,  K = -2,500000";
        // 12345.678f is not exact as a float, yet it shows as 12345,678.
        QTest::newRow("12345.678") << 1.3f << 12345.678f << "1,3" << "12345,678" << "Q = 12345,678000,  K = 1,300000";
        QTest::newRow("largest") << 1000.0f << 100000.0f << "1000" << "100000" << "Q = 100000,000000,  K = 1000,000000";
        QTest::newRow("smallest") << -1000.0f << -100000.0f << "-1000" << "-100000"
                                  << "Q = -100000,000000,  K = -1000,000000";
    }
    void singleTamAZpet()
    {
        QFETCH(float, k);
        QFETCH(float, q);
        QFETCH(QString, textK);
        QFETCH(QString, textQ);
        QFETCH(QString, prehled);
        QVERIFY(novyModul("FL-342"));
        modul->setSingle(144, k);
        modul->setSingle(148, q);
        auto* p = otevriAZtis(cyklu("FL-342"));
        QVERIFY(p);
        QCOMPARE(p->Vstupy[0].K->text(), textK);
        QCOMPARE(p->Vstupy[0].Q->text(), textQ);
        QCOMPARE(TextBunky(p->StringGrid1, 1, 8), prehled);

        const QString soubor = QDir::current().filePath(QStringLiteral("single.cfg"));
        // Presets the save dialog's answer so Button24 saves to this path without asking.
        OdpovediDialogu().Ulozit = soubor;
        p->Button24->click();
        QFile f(soubor);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bajty = f.readAll();
        QVERIFY(bajty.contains(Cp1250(QStringLiteral("SSI0 - konstanta K = ") + textK + QStringLiteral("\r\n"))));
        QVERIFY(bajty.contains(Cp1250(QStringLiteral("SSI0 - konstanta Q = ") + textQ + QStringLiteral("\r\n"))));

        // The module forgets them; factory values, the file, and a write bring them back.
        modul->setSingle(144, 7.0f);
        modul->setSingle(148, 7.0f);
        // Button22 loads factory values and Button23 loads the file; the write must then give back
        // exactly the original four bytes.
        p->Button22->click();
        OdpovediDialogu().Otevrit = soubor;
        p->Button23->click();
        QCOMPARE(p->Vstupy[0].K->text(), textK);
        QCOMPARE(p->Vstupy[0].Q->text(), textQ);
        p->Button2->click();
        // The checks run once the restart text appears, so the bytes written before it are already
        // in the module.
        QTRY_VERIFY_WITH_TIMEOUT(e.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("OK"),
                                                QStringLiteral("Restart modulu ...")}),
                                 8000);
        QCOMPARE(parametry(144), bajtySingle(k));
        QCOMPARE(parametry(148), bajtySingle(q));
    }

    void cfgSoubor_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::newRow("FL-719") << "FL-719";
        QTest::newRow("FL-344") << "FL-344";
    }
    void cfgSoubor()
    {
        QFETCH(QString, typ);
        QVERIFY(novyModul(typ.toStdString()));
        const bool jeden = typ == QLatin1String("FL-719");
        if (jeden) {
            // FL-719 gets modes 1 and 3 on its two outputs, validity 30 and a lower hysteresis of
            // 2.5 at 164. FL-344 gets the second input's K of -2.5 at 152 and its packed byte
            // 0x82.
            modul->setParameter(64, 1);
            modul->setParameter(65, 3);
            modul->setParameter(32, 2);
            modul->setParameter(34, 1);
            modul->setParameter(52, 30);
            modul->setSingle(164, 2.5f);
        } else {
            modul->setSingle(152, -2.5f);
            modul->setParameter(134, 0x82);
        }
        modul->setSingle(148, 0.1f);
        auto* p = otevriAZtis(cyklu(typ.toStdString()));
        QVERIFY(p);
        const QString soubor = QDir::current().filePath(QStringLiteral("ssi.cfg"));
        OdpovediDialogu().Ulozit = soubor;
        p->Button24->click();
        // Configuration as read, kept for comparison after the reload.
        const auto puvodni = p->Stav->Kopie().Cfg;
        QFile f(soubor);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bajty = f.readAll();
        f.close();
        QVERIFY(bajty.contains("\r\n"));
        if (jeden) {
            // Modes save as their list texts, here mode 3 of DOUT1.
            QVERIFY(bajty.contains(Cp1250(QStringLiteral("DOUT1 - režim výstupu = komparátor SSI vně mezí  &  bez "
                                                          "timeoutu SSI (= hodnota 1)\r\n"))));
            QVERIFY(bajty.contains(Cp1250(QStringLiteral("KOMP - dolní hystereze = 2,5\r\n"))));
            QVERIFY(bajty.contains("Doba platnosti [s] = 30\r\n"));
            QVERIFY(bajty.contains(Cp1250(QStringLiteral("SSI0 - timeout = 1000\r\n"))));
        } else {
            // SSI1's Q is the last line of the FL-344 file.
            QVERIFY(bajty.endsWith(Cp1250(QStringLiteral("SSI1 - konstanta Q = 0\r\n"))));
            QVERIFY(bajty.contains(Cp1250(QStringLiteral("SSI1 - konstanta K = -2,5\r\n"))));
        }
        QVERIFY(bajty.contains(Cp1250(QStringLiteral("SSI0 - konstanta Q = 0,1\r\n"))));

        // Factory values, then the file: everything back, saved again byte for byte.
        p->Button22->click();
        OdpovediDialogu().Otevrit = soubor;
        p->Button23->click();
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        const auto nactene = p->Stav->Kopie().Cfg;
        QCOMPARE(nactene.USER0_Prepocet_Q, puvodni.USER0_Prepocet_Q);
        QCOMPARE(nactene.USER1_Prepocet_K, puvodni.USER1_Prepocet_K);
        QCOMPARE(int(nactene.SSI1_PosunBitu), int(puvodni.SSI1_PosunBitu));
        QCOMPARE(int(nactene.DOUT_Rezim0), int(puvodni.DOUT_Rezim0));
        QCOMPARE(int(nactene.DOUT_Rezim1), int(puvodni.DOUT_Rezim1));
        QCOMPARE(int(nactene.DOUT_Init), int(puvodni.DOUT_Init));
        QCOMPARE(int(nactene.DOUT_Platnost), int(puvodni.DOUT_Platnost));
        QCOMPARE(nactene.KOMP_HysterezeD, puvodni.KOMP_HysterezeD);
        const QString druhy = QDir::current().filePath(QStringLiteral("ssi2.cfg"));
        OdpovediDialogu().Ulozit = druhy;
        p->Button24->click();
        QFile g(druhy);
        QVERIFY(g.open(QIODevice::ReadOnly));
        // Saving the reloaded configuration must reproduce the first file byte for byte.
        QCOMPARE(g.readAll(), bajty);

        // A value out of range is refused and reported; the other keys still load.
        QByteArray zmenene = bajty;
        // Bit count 300 is outside 1-32 and refused, while Q written with a dot still loads and
        // shows as 7,5.
        zmenene.replace(Cp1250(QStringLiteral("SSI0 - počet bitů = 32")), Cp1250(QStringLiteral("SSI0 - počet bitů = 300")));
        zmenene.replace(Cp1250(QStringLiteral("SSI0 - konstanta Q = 0,1")),
                        Cp1250(QStringLiteral("SSI0 - konstanta Q = 7.5")));
        QFile h(soubor);
        QVERIFY(h.open(QIODevice::WriteOnly | QIODevice::Truncate));
        h.write(zmenene);
        h.close();
        p->Button23->click();
        QCOMPARE(p->TextStavu(), QStringLiteral("Chyba parametru SSI0 - počet bitů (1-32)"));
        QCOMPARE(p->Vstupy[0].PocetBitu->text(), QStringLiteral("32"));
        QCOMPARE(p->Vstupy[0].Q->text(), QStringLiteral("7,5"));
        if (jeden) {
            zmenene = bajty;
            // DOUT0's mode text replaced by 300 is refused (0-3) and stays 1; DOUT1 given as the
            // bare number 2 is taken as mode 2.
            zmenene.replace(Cp1250(QStringLiteral("DOUT0 - režim výstupu = timeout SSI (při vypršení timeoutu = hodnota 1)")),
                            Cp1250(QStringLiteral("DOUT0 - režim výstupu = 300")));
            zmenene.replace(Cp1250(QStringLiteral("DOUT1 - režim výstupu = komparátor SSI vně mezí  &  bez timeoutu SSI (= hodnota 1)")),
                            Cp1250(QStringLiteral("DOUT1 - režim výstupu = 2")));
            QVERIFY(h.open(QIODevice::WriteOnly | QIODevice::Truncate));
            h.write(zmenene);
            h.close();
            p->Button23->click();
            QCOMPARE(p->TextStavu(), QStringLiteral("Chyba parametru DOUT0 - režim výstupu (0-3)"));
            QCOMPARE(int(p->Stav->Kopie().Cfg.DOUT_Rezim0), 1);
            QCOMPARE(int(p->Stav->Kopie().Cfg.DOUT_Rezim1), 2);
        }
    }
};

QTEST_MAIN(TestE2eSsi)
#include "tst_e2e_ssi.moc"
