// The analog output panels FL-357 and FL-361 against simulated modules, opened from the main
// window's list: configuration read and write with read-back, the firmware differences
// (restart variants, hidden protocol and validity controls, output errors), set values
// converted into the module number form, and ".cfg" files.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "AnalogoveVystupy.h"
#include "Mrizka.h"
#include "Panel_FL357_v300.h"
#include "Panel_FL361_v100.h"
#include "Panel_FL361_v300.h"
#include "Panely.h"
#include "models/SimAnalogOutputs.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
constexpr Byte Adresa = 7;
// Requests of the configuration read of these panels.
constexpr std::size_t PocetCteni = 18;

QByteArray bajty(const std::array<Byte, 4>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), 4);
}
} // namespace

class TestE2eAnalogove : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    TSimPanel sim{52};

    analogove::TFormAnalog* otevri(const std::string& typ, const std::string& verze, std::size_t pozadavku)
    {
        sim.NovyModul(Adresa, typ, verze);
        return sim.OtevriOknoAPanelAZtis<analogove::TFormAnalog>(pozadavku);
    }
    flsim::AnalogOutputs& modul() { return sim.ModulJako<flsim::AnalogOutputs>(); }

private slots:
    void initTestCase() { ZacatekTestuPanelu(adresar.path(), CeskaCisla()); }
    void cleanup() { KonecPripadu(sim); }
    void cleanupTestCase() { KonecTestuPanelu(); }

    // The conversion of typed set values, per model, format, range and protocol.
    void prevod_data()
    {
        QTest::addColumn<bool>("proud");
        QTest::addColumn<bool>("v300");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rozsah");
        QTest::addColumn<bool>("modbus");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("ocekavane");  // empty: refused
        QTest::addColumn<QString>("chyba");
        const QString z = QStringLiteral("Chyba zadané hodnoty");
        QTest::newRow("357 real -2,5") << false << false << 2 << 0 << false << "-2,5" << QByteArray("\xC4\x09\x80\x83", 4) << "";
        QTest::newRow("357 real 10.0") << false << false << 2 << 0 << false << "10.0" << QByteArray("\x10\x27\x00\x83", 4) << "";
        QTest::newRow("357 real 10,001") << false << false << 2 << 0 << false << "10,001" << QByteArray() << z;
        QTest::newRow("357 bin 65535") << false << false << 0 << 0 << false << "65535" << QByteArray("\xFF\xFF\x00\x00", 4) << "";
        QTest::newRow("357 bin -1") << false << false << 0 << 0 << false << "-1" << QByteArray() << z;
        QTest::newRow("357 int -10000") << false << false << 1 << 0 << false << "-10000" << QByteArray("\x10\x27\x80\x00", 4) << "";
        QTest::newRow("357 int half even") << false << false << 1 << 0 << false << "2,5" << QByteArray("\x02\x00\x00\x00", 4) << "";
        QTest::newRow("357 % linqo") << false << false << 3 << 0 << false << "-10000" << QByteArray("\x10\x27\x80\x00", 4) << "";
        QTest::newRow("357 % modbus 50") << false << false << 3 << 0 << true << "50" << QByteArray("\x88\x13\x00\x00", 4) << "";
        QTest::newRow("357 % modbus 101") << false << false << 3 << 0 << true << "101" << QByteArray() << z;
        QTest::newRow("357 not a number") << false << false << 2 << 0 << false << "abc" << QByteArray() << z;
        QTest::newRow("361 int 4-20 3999") << true << false << 1 << 1 << false << "3999" << QByteArray() << z + " (4000-20000)";
        QTest::newRow("361 int 0-20 3999") << true << false << 1 << 0 << false << "3999" << QByteArray("\x9F\x0F\x00\x00", 4) << "";
        QTest::newRow("361 real 4-20 3,9") << true << true << 2 << 1 << false << "3,9" << QByteArray() << z + " (4-20.000)";
        QTest::newRow("361 real 12,5") << true << true << 2 << 0 << false << "12,5" << QByteArray("\xD4\x30\x00\x80", 4) << "";
        QTest::newRow("361 real 20,5") << true << true << 2 << 0 << false << "20,5" << QByteArray() << z + " (0-20.000)";
        QTest::newRow("361 bin -1") << true << false << 0 << 0 << false << "-1" << QByteArray() << z + " (0-65535)";
        QTest::newRow("361 % 10001") << true << false << 3 << 0 << false << "10001" << QByteArray() << z + " (0-10000)";
        QTest::newRow("format 4") << false << false << 4 << 0 << false << "1" << QByteArray() << "";
    }
    void prevod()
    {
        QFETCH(bool, proud);
        QFETCH(bool, v300);
        QFETCH(int, format);
        QFETCH(int, rozsah);
        QFETCH(bool, modbus);
        QFETCH(QString, text);
        QFETCH(QByteArray, ocekavane);
        QFETCH(QString, chyba);
        analogove::TVarianta v;
        v.Proud = proud;
        v.FormatyPodleRozsahu = v300;
        analogove::TKanal k;
        k.Format = Byte(format);
        k.Rozsah = Byte(rozsah);
        const analogove::TPrevod p = analogove::PrevedHodnotu(v, k, modbus, text);
        QCOMPARE(p.Ok, !ocekavane.isEmpty());
        if (p.Ok)
            QCOMPARE(bajty(p.Bajty), ocekavane);
        else
            QCOMPARE(p.Chyba, chyba);
    }

    // Reading fills the tabs; a write sends every parameter with read-back, then restarts as
    // the firmware wants.
    void cteniAZapis_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<int>("restart");  // command of the restart, 0: none
        QTest::newRow("FL-357 3.00") << "FL-357" << "3.00" << 1;
        QTest::newRow("FL-357 1.01") << "FL-357" << "1.01" << 1;
        QTest::newRow("FL-361 3.00") << "FL-361" << "3.00" << 101;
        QTest::newRow("FL-361 1.00") << "FL-361" << "1.00" << 0;
    }
    void cteniAZapis()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(int, restart);
        const bool proud = typ == QLatin1String("FL-361");
        sim.NovyModul(Adresa, typ.toStdString(), verze.toStdString());
        flsim::Module& m = *sim.Modul;
        m.setParameter(59, 1);
        m.setParameter(60, 2);
        m.setParameter(0, 0x11);  // range 1, format 1
        m.setParameter(1, 0x20);  // range 0, format 2
        m.setParameter(48, 30);
        m.setParameter(49, 255);
        m.setParameter(64, 0x10);  // AOUT0 init 10000 (FL-357: -10000)
        m.setParameter(65, 0x27);
        m.setParameter(66, proud ? 0 : 0x80);
        auto* p = sim.OtevriOknoAPanel<analogove::TFormAnalog>();
        QVERIFY(p);
        QCOMPARE(sim.CteneParametry(), (std::vector<int>{63, 62, 59, 60, 57, 58, 0, 48, 64, 65, 66, 67, 1, 49, 68, 69, 70, 71}));
        const bool bezProtokolu = verze == QLatin1String("1.01") || verze == QLatin1String("1.00");
        QCOMPARE(p->ComboBox2->isHidden(), bezProtokolu);
        QCOMPARE(p->ComboBox2->currentIndex(), 1);
        QCOMPARE(p->Rozsahy[0]->currentIndex(), 1);
        QCOMPARE(p->Inity[0]->text(), proud ? QStringLiteral("10000") : QStringLiteral("-10000"));
        QVERIFY(p->Platnosti[0]->isChecked());
        QCOMPARE(p->DobyPlatnosti[0]->text(), QStringLiteral("30"));
        QVERIFY(!p->Platnosti[1]->isChecked());
        QCOMPARE(p->DobyPlatnosti[1]->text(), QStringLiteral("60"));
        QVERIFY2(TextBunky(p->StringGrid1, 1, 5).endsWith(QStringLiteral(",  platnost 30s")),
                 qPrintable(TextBunky(p->StringGrid1, 1, 5)));
        // Under Modbus RTU the two-entry list shows format 1 by the text it shares with 3.
        const bool dve = !(proud && verze.startsWith(QLatin1Char('3')));
        QCOMPARE(p->Formaty[0]->count(), dve ? 2 : 4);
        QCOMPARE(p->Formaty[0]->currentText(), dve ? QStringLiteral("Real (+/-100.00%)")
                                                   : QStringLiteral("Integer (4000-20000uA)"));

        // Write: every parameter in the read order, each read back; formats kept as read.
        QTRY_VERIFY(sim.Sbernice().waitForLog(PocetCteni + 1, 3000));
        QTest::qWait(20);
        sim.Sbernice().clearLog();
        sim.Texty.clear();
        p->Edit1->setText(QStringLiteral("9"));
        p->Inity[1]->setText(proud ? QStringLiteral("4000") : QStringLiteral("-10000"));
        p->Button2->click();
        QTRY_VERIFY_WITH_TIMEOUT(sim.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("OK")}), 5000);
        if (restart == 0)
            QTRY_VERIFY(sim.Texty.contains(QStringLiteral("Proveďte restart modulu vypnutím a zapnutím napájení")));
        else
            QTRY_VERIFY(sim.TextyPoSobe({QStringLiteral("Restart modulu ..."), QStringLiteral("Restartováno"), QStringLiteral("OK")}));
        const std::vector<std::pair<int, int>> zapsane = sim.ZapsaneParametry();
        const std::vector<std::pair<int, int>> ocekavane{
            {63, 9}, {62, 4}, {59, 1}, {60, 2}, {57, 0}, {58, 0}, {0, 0x11}, {48, 30}, {64, 0x10}, {65, 0x27},
            {66, proud ? 0 : 0x80}, {67, 0}, {1, 0x20}, {49, 0}, {68, proud ? 0xA0 : 0x10}, {69, proud ? 0x0F : 0x27},
            {70, proud ? 0 : 0x80}, {71, 0}};
        QVERIFY2(zapsane == ocekavane, qPrintable(TSimPanel::Popis(sim.Zadosti())));
        const auto z = sim.Zadosti();
        const long restartu = sim.Kolikrat({1, 255, {0, 255, 1, 0, 255}}) + sim.Kolikrat({101, 255, {0, 255, 101, 0, 255}});
        QCOMPARE(restartu, long(restart != 0));
        if (restart == 101)
            QCOMPARE(sim.Kolikrat({101, 255, {0, 255, 101, 0, 255}}), 1L);
        QCOMPARE(m.restartCount(), restart != 0 ? 1 : 0);
    }

    void hodnotaNeprilne()
    {
        auto* p = otevri("FL-357", "3.00", PocetCteni + 1);
        QVERIFY(p);
        sim.Modul->freezeParameter(48);
        p->Platnosti[0]->setChecked(true);
        p->DobyPlatnosti[0]->setText(QStringLiteral("20"));
        p->Button2->click();
        QTRY_VERIFY(sim.Texty.contains(QStringLiteral("Chyba zápisu dat do paměti")));
        QTRY_VERIFY(!p->Stav->fZapisKonfigurace);
        QTest::qWait(50);
        QCOMPARE(sim.Modul->restartCount(), 0);
        QCOMPARE(sim.ZapsaneParametry().back(), (std::pair<int, int>{48, 20}));
    }

    // Set values: converted by the configuration as last read or validated, written to register n.
    void zadaneHodnoty()
    {
        auto* p = otevri("FL-357", "3.00", PocetCteni + 1);
        QVERIFY(p);
        p->PageControl1->setCurrentIndex(2);
        p->Formaty[1]->setCurrentIndex(2);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        NastavBunku(p->StringGrid2, 1, 2, QStringLiteral("-2,5"));
        p->Zapsat[1]->click();
        QTRY_COMPARE(sim.Kolikrat({1, 1, {0, 0xC4, 0x09, 0x80, 0x83}}), 1L);
        QCOMPARE(bajty(modul().setValue(1)), QByteArray("\xC4\x09\x80\x83", 4));
        QTRY_COMPARE(p->PopisyKanalu[1]->text(), QStringLiteral("+/- 10V / Real (+/-10.000V)"));

        // Modbus RTU: "Real (+/-100.00%)" is format 3 in hundredths.
        p->ComboBox2->setCurrentIndex(1);
        QCOMPARE(p->Formaty[0]->count(), 2);
        p->Formaty[0]->setCurrentIndex(1);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[0].Format), 3);
        NastavBunku(p->StringGrid2, 1, 1, QStringLiteral("50"));
        p->Zapsat[0]->click();
        QTRY_COMPARE(sim.Kolikrat({1, 0, {0, 0x88, 0x13, 0x00, 0x00}}), 1L);

        // A refused value shows why and sends nothing.
        const std::size_t pred = sim.Zadosti().size();
        NastavBunku(p->StringGrid2, 1, 1, QStringLiteral("150"));
        p->Zapsat[0]->click();
        QCOMPARE(p->TextStavu(), QStringLiteral("Chyba zadané hodnoty"));
        QVERIFY(!p->Stav->fZapisAOUT[0]);
        QTest::qWait(50);
        for (std::size_t i = pred; i < sim.Zadosti().size(); ++i)
            QVERIFY(std::get<0>(sim.Zadosti()[i]) != 1);
    }

    void proudovyModul()
    {
        auto* p = otevri("FL-361", "3.00", PocetCteni + 2);
        QVERIFY(p);
        // Range 4-20 mA refills the format list with its texts and keeps the format chosen.
        p->Formaty[0]->setCurrentIndex(1);
        p->Rozsahy[0]->setCurrentIndex(1);
        QCOMPARE(p->Formaty[0]->currentText(), QStringLiteral("Integer (4000-20000uA)"));
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        p->PageControl1->setCurrentIndex(2);
        NastavBunku(p->StringGrid2, 1, 1, QStringLiteral("3999"));
        p->Zapsat[0]->click();
        QCOMPARE(p->TextStavu(), QStringLiteral("Chyba zadané hodnoty (4000-20000)"));
        // The live cycle reads the output errors before the status register.
        modul().setOutputErrors(2);
        sim.Sbernice().clearLog();
        QTRY_COMPARE(TextBunky(p->StringGrid4, 0, 2), QStringLiteral("1"));
        QCOMPARE(TextBunky(p->StringGrid4, 0, 1), QStringLiteral("0"));
        const auto z = sim.Zadosti();
        const auto i78 = std::find(z.begin(), z.end(), TZadost{0, 78, {0, 0, 0, 0, 0}});
        QVERIFY(i78 != z.end() && i78 + 1 != z.end());
        QCOMPARE(*(i78 + 1), (TZadost{100, 0, {0, 0, 0, 0, 0}}));
        QVERIFY(!sim.Kolikrat({1, 0, {0, 0x9F, 0x0F, 0, 0}}));
        QVERIFY(p->Button3->isHidden());
    }

    // Under Modbus RTU a module's format 0 or 1 shows the entry that carries its text and is
    // written back as it was unless the user picks another entry; changing the protocol by
    // hand refills both lists and takes their first entry.
    void formatyModbusBezZaporneho()
    {
        sim.NovyModul(Adresa, "FL-357", "3.00");
        sim.Modul->setParameter(59, 1);
        sim.Modul->setParameter(0, 0x00);
        sim.Modul->setParameter(1, 0x10);
        auto* p = sim.OtevriOknoAPanel<analogove::TFormAnalog>();
        QVERIFY(p);
        QCOMPARE(p->Formaty[0]->currentIndex(), 0);
        QCOMPARE(p->Formaty[1]->currentIndex(), 1);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[0].Format), 0);
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[1].Format), 1);
        // Showing the configuration again keeps them.
        p->VypisZalozkaKonfiguraceModulu();
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[1].Format), 1);
        p->ComboBox2->setCurrentIndex(0);
        QCOMPARE(p->Formaty[1]->count(), 4);
        QCOMPARE(p->Formaty[1]->currentIndex(), 0);
        p->ComboBox2->setCurrentIndex(1);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[0].Format), 2);
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[1].Format), 2);
    }

    void cfgSoubor_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QByteArray>("obsah");
        QTest::newRow("FL-357") << "FL357_v300" << "FL-357  "
                                << Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-357\r\nVerze = 3.00\r\n\r\n"
                                                         "[Komunikační parametry]\r\nAdresa = 12\r\nRychlost = 19200 Bd\r\n"
                                                         "Protokol = Modbus RTU\r\nParita Modbus RTU = lichá parita\r\n\r\n"
                                                         "[Analogové výstupy]\r\nAOUT0 - rozsah = 2\r\nAOUT0 - formát = 3\r\n"
                                                         "AOUT0 - init = 8398608\r\nAOUT0 - platnost = 45\r\n"
                                                         "AOUT1 - rozsah = 0\r\nAOUT1 - formát = 0\r\nAOUT1 - init = 5000\r\n"
                                                         "AOUT1 - platnost = 0\r\n"));
        QTest::newRow("FL-361 v100") << "FL361_v100" << "FL-361  "
                                     << Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-361\r\nVerze = 1.00\r\n\r\n"
                                                              "[Komunikační parametry]\r\nAdresa = 3\r\nRychlost = 9600 Bd\r\n\r\n"
                                                              "[Analogové výstupy]\r\nAOUT0 - rozsah = 1\r\nAOUT0 - formát = 2\r\n"
                                                              "AOUT0 - init = 4000\r\nAOUT1 - rozsah = 0\r\n"
                                                              "AOUT1 - formát = 1\r\nAOUT1 - init = 20000\r\n"));
    }
    // Loading a file and saving it again gives the same bytes.
    void cfgSoubor()
    {
        QFETCH(QString, panel);
        QFETCH(QString, typ);
        QFETCH(QByteArray, obsah);
        TPanelFixture f;
        const QString verze = panel.endsWith(QLatin1String("v100")) ? QStringLiteral("1.00") : QStringLiteral("3.00");
        auto* p = static_cast<analogove::TFormAnalog*>(f.OtevriBezLinky(panel, typ, verze));
        QVERIFY(p);
        QCOMPARE(CfgTamAZpet(p, adresar.path(), obsah), obsah);
        QVERIFY(!f.Stav().startsWith(QStringLiteral("Chyba p")));
    }

    void cfgOdmitnuteHodnoty_data()
    {
        QTest::addColumn<QString>("radek");
        QTest::addColumn<QString>("chyba");
        QTest::newRow("formát 4") << "AOUT0 - formát = 4" << "Chyba parametru AOUT0 - formát (0-3)";
        QTest::newRow("rozsah 7") << "AOUT0 - rozsah = 7" << "Chyba parametru AOUT0 - rozsah (0-3)";
        QTest::newRow("platnost 300") << "AOUT1 - platnost = 300" << "Chyba parametru AOUT1 - platnost (0-255)";
        QTest::newRow("init abc") << "AOUT0 - init = abc" << "Chyba parametru AOUT0 - init (0-16777215)";
    }
    void cfgOdmitnuteHodnoty()
    {
        QFETCH(QString, radek);
        QFETCH(QString, chyba);
        TPanelFixture f;
        auto* p = static_cast<analogove::TFormAnalog*>(
            f.OtevriBezLinky(QStringLiteral("FL357_v300"), QStringLiteral("FL-357  "), QStringLiteral("3.00")));
        QVERIFY(p);
        NactiCfgObsah(p, adresar.path(), Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-357\r\n[Komunikační parametry]\r\nAdresa = 20\r\n"
                                      "[Analogové výstupy]\r\nAOUT1 - formát = 2\r\n") +
                       radek + QStringLiteral("\r\n")));
        QCOMPARE(f.Stav(), chyba);
        const analogove::TModul_Cfg c = p->Stav->Kopie().Cfg;
        QCOMPARE(int(c.UART_Adresa), 20);  // the other keys still load
        QCOMPARE(int(c.AOUT[1].Format), 2);
        QCOMPARE(int(c.AOUT[0].Format), 0);
        QCOMPARE(int(c.AOUT[0].Rozsah), 0);
        QCOMPARE(int(c.AOUT[1].Platnost), 0);
        QCOMPARE(c.AOUT[0].Init, 0u);
    }

    void zavreniBehemRestartu()
    {
        // The panel takes its pauses when it is created: a real restart pause for this one.
        VychoziPauzyPanelu().Restart = 4500;
        auto* p = otevri("FL-357", "3.00", PocetCteni + 1);
        KratkePauzy();
        QVERIFY(p);
        p->Button3->click();
        QTRY_COMPARE(sim.Modul->restartCount(), 1);
        QElapsedTimer t;
        t.start();
        sim.Okno->OknoZavrit(QStringLiteral("test"));
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!sim.Texty.contains(QStringLiteral("Restartováno")));
    }
};

QTEST_MAIN(TestE2eAnalogove)
#include "tst_e2e_analogove.moc"
