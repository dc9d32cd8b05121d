// The FL-245 four-output analog panel against a simulated module, opened from the main window's
// list: parameter order of read and write, the status register read once after a read, the
// hidden controls of firmware 1.0x written back, failed transfers dropped, set values of all
// four outputs, Modbus formats the list does not offer, and ".cfg" files.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Mrizka.h"
#include "Panel_FL245_v300.h"
#include "Panely.h"
#include "models/SimAnalogOutputs.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
constexpr Byte Adresa = 4;
// Requests of the configuration read: six of the head, six per output.
constexpr std::size_t PocetCteni = 6 + 4 * 6;
const TZadost StatusRegistr{100, 0, {0, 0, 0, 0, 0}};

std::vector<int> poradiParametru()
{
    std::vector<int> p{63, 62, 59, 60, 57, 58};
    for (int n = 0; n < 4; ++n)
        p.insert(p.end(), {n, 48 + n, 64 + 4 * n, 65 + 4 * n, 66 + 4 * n, 67 + 4 * n});
    return p;
}

QByteArray bajty(const std::array<Byte, 4>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), 4);
}

const QByteArray cfgSoubor = Cp1250(QStringLiteral(
    "[Modul]\r\nTyp = FL-245\r\nVerze = 3.00\r\n\r\n"
    "[Komunikační parametry]\r\nAdresa = 12\r\nRychlost = 19200 Bd\r\n"
    "Protokol = Modbus RTU\r\nParita Modbus RTU = lichá parita\r\n\r\n"
    "[Analogové výstupy]\r\n"
    "AOUT0 - rozsah = 2\r\nAOUT0 - formát = 3\r\nAOUT0 - init = 8391108\r\nAOUT0 - platnost = 45\r\n"
    "AOUT1 - rozsah = 0\r\nAOUT1 - formát = 0\r\nAOUT1 - init = 5000\r\nAOUT1 - platnost = 0\r\n"
    "AOUT2 - rozsah = 1\r\nAOUT2 - formát = 2\r\nAOUT2 - init = 0\r\nAOUT2 - platnost = 254\r\n"
    "AOUT3 - rozsah = 3\r\nAOUT3 - formát = 1\r\nAOUT3 - init = 8398608\r\nAOUT3 - platnost = 1\r\n"));
} // namespace

class TestE2eFl245 : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    TSimPanel sim{93};

    TForm_FL245_v300* otevri(const std::string& verze, std::size_t pozadavku)
    {
        sim.NovyModul(Adresa, "FL-245", verze);
        return sim.OtevriOknoAPanelAZtis<TForm_FL245_v300>(pozadavku);
    }
    flsim::AnalogOutputs& modul() { return sim.ModulJako<flsim::AnalogOutputs>(); }
    // The panel with no interface open, after its first configuration read failed.
    static TForm_FL245_v300* bezLinky(TPanelFixture& f, const QString& verze = QStringLiteral("3.00"))
    {
        return static_cast<TForm_FL245_v300*>(f.OtevriBezLinky(QStringLiteral("FL245_v300"), QStringLiteral("FL-245  "), verze));
    }

private slots:
    void initTestCase() { ZacatekTestuPanelu(adresar.path(), CeskaCisla()); }
    void cleanup() { KonecPripadu(sim); }
    void cleanupTestCase() { KonecTestuPanelu(); }

    // Typed set values in the module number form, by format and protocol.
    void prevod_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("modbus");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("ocekavane");  // empty: refused
        QTest::newRow("real -2,5") << 2 << false << "-2,5" << QByteArray("\xC4\x09\x80\x83", 4);
        QTest::newRow("real 10") << 2 << false << "10" << QByteArray("\x10\x27\x00\x83", 4);
        QTest::newRow("real 10.0001") << 2 << false << "10.0001" << QByteArray();
        QTest::newRow("int -10000") << 1 << false << "-10000" << QByteArray("\x10\x27\x80\x00", 4);
        QTest::newRow("int 10001") << 1 << false << "10001" << QByteArray();
        QTest::newRow("int 3.5 to even") << 1 << false << "3.5" << QByteArray("\x04\x00\x00\x00", 4);
        QTest::newRow("int -0") << 1 << false << "-0" << QByteArray("\x00\x00\x00\x00", 4);
        QTest::newRow("bin 65535") << 0 << false << "65535" << QByteArray("\xFF\xFF\x00\x00", 4);
        QTest::newRow("bin empty") << 0 << false << "" << QByteArray();
        QTest::newRow("% modbus -12.34") << 3 << true << "-12.34" << QByteArray("\xD2\x04\x80\x00", 4);
        QTest::newRow("% linqo -12.34") << 3 << false << "-12.34" << QByteArray("\x0C\x00\x80\x00", 4);
        QTest::newRow("% linqo 5000") << 3 << false << "5000" << QByteArray("\x88\x13\x00\x00", 4);
        QTest::newRow("% modbus 5000") << 3 << true << "5000" << QByteArray();
        // Under Modbus a module's format 0 is still converted as binary.
        QTest::newRow("bin modbus -5") << 0 << true << "-5" << QByteArray();
        QTest::newRow("bin modbus 2.5") << 0 << true << "2.5" << QByteArray("\x02\x00\x00\x00", 4);
    }
    void prevod()
    {
        QFETCH(int, format);
        QFETCH(bool, modbus);
        QFETCH(QString, text);
        QFETCH(QByteArray, ocekavane);
        analogove::TKanal k;
        k.Format = Byte(format);
        const analogove::TPrevod p = analogove::PrevedHodnotu(Panel_FL245_v300::Varianta(), k, modbus, text);
        QCOMPARE(p.Ok, !ocekavane.isEmpty());
        if (p.Ok)
            QCOMPARE(bajty(p.Bajty), ocekavane);
        else
            QCOMPARE(p.Chyba, QStringLiteral("Chyba zadané hodnoty"));
    }

    // Format names follow the conversion the panel applies, whatever the protocol.
    void nazvyFormatu_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("modbus");
        QTest::addColumn<QString>("nazev");
        QTest::newRow("0 linqo") << 0 << false << "Bin (0-65535)";
        QTest::newRow("0 modbus") << 0 << true << "Bin (0-65535)";
        QTest::newRow("1 modbus") << 1 << true << "Integer (+/-10000mV)";
        QTest::newRow("2 modbus") << 2 << true << "Real (+/-10.000V)";
        QTest::newRow("3 modbus") << 3 << true << "Real (+/-100.00%)";
        QTest::newRow("3 linqo") << 3 << false << "Procenta (+/-10000)";
        QTest::newRow("4") << 4 << false << "???";
    }
    void nazvyFormatu()
    {
        QFETCH(int, format);
        QFETCH(bool, modbus);
        QFETCH(QString, nazev);
        QCOMPARE(analogove::TextFormatu(Panel_FL245_v300::Varianta(), format, 0, modbus), nazev);
    }

    // Opening reads every parameter in order, then the status register once even on the
    // overview; a write sends them back with read-back and restarts the module. Firmware 1.01
    // hides protocol, parity and validity yet writes back what it read.
    void cteniAZapis_data()
    {
        QTest::addColumn<QString>("verze");
        QTest::newRow("3.00") << "3.00";
        QTest::newRow("1.01") << "1.01";
        QTest::newRow("1.00") << "1.00";
    }
    void cteniAZapis()
    {
        QFETCH(QString, verze);
        sim.NovyModul(Adresa, "FL-245", verze.toStdString());
        flsim::Module& m = *sim.Modul;
        m.setParameter(59, 1);
        m.setParameter(60, 1);
        m.setParameter(2, 0x37);   // AOUT2: range 3, format 3
        m.setParameter(3, 0x21);   // AOUT3: range 1, format 2
        m.setParameter(51, 17);    // AOUT3 validity
        m.setParameter(76, 0xC4);  // AOUT3 init -2500
        m.setParameter(77, 0x09);
        m.setParameter(78, 0x80);
        auto* p = sim.OtevriOknoAPanel<TForm_FL245_v300>();
        QVERIFY(p);
        QVERIFY(sim.Sbernice().waitForLog(PocetCteni + 1, 5000));
        QCOMPARE(sim.CteneParametry(), poradiParametru());
        QTest::qWait(100);
        QCOMPARE(sim.Kolikrat(StatusRegistr), 1L);
        QCOMPARE(p->PageControl1->currentIndex(), 0);

        const bool bezProtokolu = verze != QLatin1String("3.00");
        QCOMPARE(p->ComboBox2->isHidden(), bezProtokolu);
        QCOMPARE(p->Platnosti[3]->isHidden(), bezProtokolu);
        QCOMPARE(p->Rozsahy[2]->currentIndex(), 3);
        QCOMPARE(p->Formaty[2]->currentText(), QStringLiteral("Real (+/-100.00%)"));
        QCOMPARE(p->Inity[3]->text(), QStringLiteral("-2500"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 8),
                 QStringLiteral("rozsah 0 - 10V,  formát Real (+/-10.000V),  init -2500mV,  platnost 17s"));
        QCOMPARE(p->PopisyKanalu[2]->text(), QStringLiteral("0 - 5V / Real (+/-100.00%)"));
        QCOMPARE(p->Label2->text(), QStringLiteral("- 4 analogové výstupy pro napěťové signály"));

        sim.Sbernice().clearLog();
        sim.Texty.clear();
        p->Inity[0]->setText(QStringLiteral("-10000"));
        p->Button2->click();
        QTRY_VERIFY_WITH_TIMEOUT(sim.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("OK"),
                                                  QStringLiteral("Restart modulu ..."), QStringLiteral("Restartováno"),
                                                  QStringLiteral("OK")}),
                                 10000);
        std::vector<std::pair<int, int>> ocekavane{{63, Adresa}, {62, 4}, {59, 1}, {60, 1}, {57, 0}, {58, 0}};
        const std::array<int, 4> parametr{0, 0, 0x33, 0x21};  // bits 2-3 and 6-7 read are not kept
        const std::array<int, 4> platnost{0, 0, 0, 17};
        const std::array<std::array<int, 4>, 4> init{{{0x10, 0x27, 0x80, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0xC4, 0x09, 0x80, 0}}};
        for (int n = 0; n < 4; ++n) {
            ocekavane.push_back({n, parametr[n]});
            ocekavane.push_back({48 + n, platnost[n]});
            for (int b = 0; b < 4; ++b)
                ocekavane.push_back({64 + 4 * n + b, init[n][b]});
        }
        QVERIFY2(sim.ZapsaneParametry() == ocekavane, qPrintable(TSimPanel::Popis(sim.Zadosti())));
        QCOMPARE(sim.Kolikrat({1, 255, {0, 255, 1, 0, 255}}), 1L);
        QCOMPARE(m.restartCount(), 1);
    }

    // A value that does not stick ends the write at once, without restart or second attempt.
    void hodnotaNeprilne()
    {
        auto* p = otevri("3.00", PocetCteni + 1);
        QVERIFY(p);
        sim.Modul->freezeParameter(50);
        p->Platnosti[2]->setChecked(true);
        p->DobyPlatnosti[2]->setText(QStringLiteral("20"));
        p->Button2->click();
        QTRY_VERIFY(sim.Texty.contains(QStringLiteral("Chyba zápisu dat do paměti")));
        QTRY_VERIFY(!p->Stav->fZapisKonfigurace);
        QTest::qWait(100);
        QCOMPARE(sim.Modul->restartCount(), 0);
        const auto zapsane = sim.ZapsaneParametry();
        QCOMPARE(zapsane.back(), (std::pair<int, int>{50, 20}));
        QCOMPARE(std::count_if(zapsane.begin(), zapsane.end(), [](const auto& z) { return z.first == 63; }), 1L);
    }

    // A silent module: one communication error, and no new read until the user asks.
    void tichyModul()
    {
        sim.NovyModul(Adresa, "FL-245", "3.00");
        sim.Modul->setFaults(flsim::NoReply);
        QVERIFY(sim.OtevriOkno());
        auto* p = dynamic_cast<TForm_FL245_v300*>(sim.OtevriPanel());
        QVERIFY(p);
        QTRY_VERIFY_WITH_TIMEOUT(sim.PocetTextu(QStringLiteral("Chyba komunikace - ")) == 1, 10000);
        QTRY_VERIFY(!p->Stav->fNacteniKonfigurace);
        const std::size_t pozadavku = sim.Zadosti().size();
        QTest::qWait(300);
        QCOMPARE(sim.Zadosti().size(), pozadavku);
        QCOMPARE(sim.PocetTextu(QStringLiteral("Chyba komunikace - ")), 1);
        sim.Modul->clearFaults();
        p->Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(sim.TextyPoSobe({QStringLiteral("Načítání konfigurace ..."), QStringLiteral("OK")}), 10000);
    }

    // "Zapsat" of two outputs pressed while the thread is busy: both go out in its next pass,
    // output 0 first, each into its own register.
    void zadaneHodnoty()
    {
        auto* p = otevri("3.00", PocetCteni + 1);
        QVERIFY(p);
        p->Formaty[3]->setCurrentIndex(2);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        NastavBunku(p->StringGrid2, 1, 4, QStringLiteral("-2,5"));
        NastavBunku(p->StringGrid2, 1, 1, QStringLiteral("1234"));
        p->Button1->click();  // a configuration read keeps the thread busy
        p->Zapsat[3]->click();
        p->Zapsat[0]->click();
        QTRY_COMPARE(sim.Kolikrat({1, 3, {0, 0xC4, 0x09, 0x80, 0x83}}), 1L);
        QTRY_COMPARE(sim.Kolikrat({1, 0, {0, 0xD2, 0x04, 0x00, 0x00}}), 1L);
        std::vector<int> zapisy;
        for (const auto& z : sim.Zadosti())
            if (std::get<0>(z) == 1)
                zapisy.push_back(std::get<1>(z));
        QCOMPARE(zapisy, (std::vector<int>{0, 3}));
        QCOMPARE(bajty(modul().setValue(3)), QByteArray("\xC4\x09\x80\x83", 4));
        // The status texts come through the event queue after the requests went out.
        QTRY_VERIFY(sim.TextyPoSobe({QStringLiteral("Zapsáno"), QStringLiteral("OK"), QStringLiteral("Zapsáno"), QStringLiteral("OK")}));

        // A refused value shows why and raises nothing.
        NastavBunku(p->StringGrid2, 1, 4, QStringLiteral("abc"));
        p->Zapsat[3]->click();
        QCOMPARE(p->TextStavu(), QStringLiteral("Chyba zadané hodnoty"));
        QVERIFY(!p->Stav->fZapisAOUT[3]);
    }

    // Under Modbus RTU a module's format 0 or 1 has no entry in the two-item list: it shows no
    // selection, is written back unchanged and named by its conversion.
    void formatBezPolozky()
    {
        sim.NovyModul(Adresa, "FL-245", "3.00");
        sim.Modul->setParameter(59, 1);
        sim.Modul->setParameter(1, 0x10);  // AOUT1 format 1
        auto* p = sim.OtevriOknoAPanel<TForm_FL245_v300>();
        QVERIFY(p);
        QCOMPARE(p->Formaty[1]->count(), 2);
        QCOMPARE(p->Formaty[1]->currentIndex(), -1);
        QCOMPARE(p->Formaty[0]->currentIndex(), -1);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[1].Format), 1);
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[0].Format), 0);
        QVERIFY(TextBunky(p->StringGrid1, 1, 6).contains(QStringLiteral("formát Integer (+/-10000mV)")));
        // Picking an entry gives its code.
        p->Formaty[1]->setCurrentIndex(1);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[1].Format), 3);
    }

    // Loading a file and saving it again gives the same bytes, negative initial values included.
    void cfgTamAZpet()
    {
        TPanelFixture f;
        auto* p = bezLinky(f);
        QVERIFY(p);
        QCOMPARE(CfgTamAZpet(p, adresar.path(), cfgSoubor), cfgSoubor);
        QCOMPARE(p->Inity[0]->text(), QStringLiteral("-2500"));
        QCOMPARE(p->Inity[3]->text(), QStringLiteral("-10000"));
        QVERIFY(!f.Stav().startsWith(QStringLiteral("Chyba p")));
    }

    // Firmware 1.0x files still carry protocol and parity.
    void cfgBezProtokolu()
    {
        TPanelFixture f;
        auto* p = bezLinky(f, QStringLiteral("1.01"));
        QVERIFY(p);
        const QByteArray ulozeno = CfgTamAZpet(p, adresar.path(), cfgSoubor);
        QVERIFY(ulozeno.contains("Protokol = Modbus RTU\r\n"));
        QVERIFY(ulozeno.contains(Cp1250(QStringLiteral("Parita Modbus RTU = lichá parita\r\n"))));
        QVERIFY(ulozeno.contains("AOUT3 - platnost = 1\r\n"));
    }

    // Missing keys keep their values; a refused value is named and keeps the current one.
    void cfgKlice_data()
    {
        QTest::addColumn<QString>("radky");
        QTest::addColumn<QString>("chyba");
        QTest::newRow("missing keys") << "" << "";
        QTest::newRow("rozsah 7") << "[Analogové výstupy]\r\nAOUT0 - rozsah = 7\r\n" << "Chyba parametru AOUT0 - rozsah (0-3)";
        QTest::newRow("init abc") << "[Analogové výstupy]\r\nAOUT0 - init = abc\r\n" << "Chyba parametru AOUT0 - init (0-16777215)";
        QTest::newRow("adresa 300") << "[Komunikační parametry]\r\nAdresa = 300\r\n" << "Chyba parametru Adresa (1-254)";
    }
    void cfgKlice()
    {
        QFETCH(QString, radky);
        QFETCH(QString, chyba);
        TPanelFixture f;
        auto* p = bezLinky(f);
        QVERIFY(p);
        NactiCfgObsah(p, adresar.path(), cfgSoubor);
        const analogove::TModul_Cfg pred = p->Stav->Kopie().Cfg;
        NactiCfgObsah(p, adresar.path(), Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-245\r\n") + radky));
        if (!chyba.isEmpty())
            QCOMPARE(f.Stav(), chyba);
        const analogove::TModul_Cfg po = p->Stav->Kopie().Cfg;
        QCOMPARE(int(po.UART_Adresa), int(pred.UART_Adresa));
        for (int n = 0; n < 4; ++n) {
            QCOMPARE(int(po.AOUT[n].Rozsah), int(pred.AOUT[n].Rozsah));
            QCOMPARE(int(po.AOUT[n].Format), int(pred.AOUT[n].Format));
            QCOMPARE(po.AOUT[n].Init, pred.AOUT[n].Init);
            QCOMPARE(int(po.AOUT[n].Platnost), int(pred.AOUT[n].Platnost));
        }
    }
};

QTEST_MAIN(TestE2eFl245)
#include "tst_e2e_fl245.moc"
