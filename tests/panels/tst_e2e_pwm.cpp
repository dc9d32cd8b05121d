// The FL-365 PWM panels against a simulated module, opened from the main window's list:
// periods read high byte first, initial values in the module number form read most
// significant byte first and written truncated and limited, PWM set values by the unit of the
// configuration as last checked, outputs written from the state read, the walking one, the
// counters and ".cfg" files.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Mrizka.h"
#include "Panely.h"
#include "PwmVystupy.h"
#include "models/SimPwmOutputs.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
constexpr Byte Adresa = 11;
// The configuration read (26), the initial read of the run mask and one live cycle (6).
constexpr std::size_t PoOtevreni = 33;

QByteArray bajty(const std::array<Byte, 4>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), 4);
}
} // namespace

class TestE2ePwm : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    TSimPanel sim{54};

    pwm::TFormPwm* otevri(const std::string& verze = "3.00")
    {
        sim.NovyModul(Adresa, "FL-365", verze);
        if (!sim.OtevriOkno())
            return nullptr;
        return dynamic_cast<pwm::TFormPwm*>(sim.OtevriAZtis(PoOtevreni));
    }
    QPushButton* tlacitko(QWidget* p, const QString& jmeno) { return p->findChild<QPushButton*>(jmeno); }

private slots:
    void initTestCase()
    {
        ZacatekTestuPanelu(adresar.path());
        NastavLokalniNastaveni(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }
    void cleanup()
    {
        sim.Zavri();
        OdpovediDialogu() = {};
    }
    void cleanupTestCase() { KonecTestuPanelu(); }

    void kodovani_data()
    {
        QTest::addColumn<bool>("zadana");  // a live set value, else an initial value
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("jednotka");
        QTest::addColumn<QByteArray>("ocekavane");  // empty: refused
        QTest::newRow("init 12,5 %") << false << "12,5" << 1 << QByteArray("\xD4\x30\x00\x83", 4);
        QTest::newRow("init 12.5 %") << false << "12.5" << 1 << QByteArray("\xD4\x30\x00\x83", 4);
        QTest::newRow("init 150 %") << false << "150" << 1 << QByteArray("\xA0\x86\x01\x83", 4);
        QTest::newRow("init 1000,7 ms") << false << "1000,7" << 0 << QByteArray("\xE8\x03\x00\x80", 4);
        QTest::newRow("live 50 %") << true << "50" << 1 << QByteArray("\x50\xC3\x00\x83", 4);
        QTest::newRow("live 2,5 ms") << true << "2,5" << 0 << QByteArray("\x02\x00\x00\x00", 4);
        QTest::newRow("live 150 %") << true << "150" << 1 << QByteArray("\xA0\x86\x01\x83", 4);
        QTest::newRow("live unit 2 is %") << true << "1" << 2 << QByteArray("\xE8\x03\x00\x83", 4);
        QTest::newRow("live -1") << true << "-1" << 0 << QByteArray();
        QTest::newRow("live 65536") << true << "65536" << 0 << QByteArray();
        QTest::newRow("live empty") << true << "" << 0 << QByteArray();
        QTest::newRow("live abc") << true << "abc" << 1 << QByteArray();
    }
    void kodovani()
    {
        QFETCH(bool, zadana);
        QFETCH(QString, text);
        QFETCH(int, jednotka);
        QFETCH(QByteArray, ocekavane);
        if (zadana) {
            const auto b = pwm::KodujZadanou(text, Byte(jednotka));
            QCOMPARE(b.has_value(), !ocekavane.isEmpty());
            if (b)
                QCOMPARE(bajty(*b), ocekavane);
        } else {
            double v = 0;
            QVERIFY(TextNaReal(text, 0, 65535, v));
            QCOMPARE(bajty(pwm::KodujInit(v, Byte(jednotka))), ocekavane);
        }
    }

    void cteniAZapis()
    {
        sim.NovyModul(Adresa, "FL-365", "3.00");
        flsim::Module& m = *sim.Modul;
        m.setParameter(73, 0x10);  // block 1: period 10000 ms
        m.setParameter(74, 0x27);
        m.setParameter(75, 1);     // %
        m.setParameter(76, 0xD4);  // 12.5 %
        m.setParameter(77, 0x30);
        m.setParameter(79, 0x83);
        m.setParameter(48, 255);
        QVERIFY(sim.OtevriOkno());
        auto* p = dynamic_cast<pwm::TFormPwm*>(sim.OtevriANacti());
        QVERIFY(p);
        QTRY_VERIFY(sim.Zadosti().size() >= PoOtevreni);
        QCOMPARE(sim.CteneParametry(), (std::vector<int>{63, 62, 59, 60, 32, 34, 33, 52, 64, 66, 65, 67, 71, 70, 69, 68,
                                                         48, 72, 74, 73, 75, 79, 78, 77, 76, 49}));
        QCOMPARE(p->Periody[1]->text(), QStringLiteral("10000"));
        QCOMPARE(p->Inity[1]->text(), QStringLiteral("12,500"));
        QCOMPARE(p->Jednotky[1]->currentText(), QStringLiteral("%"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 12), QStringLiteral("perioda PWM = 10000ms,  init hodnota = 12,500 %"));
        // Validity 255 is inactive everywhere.
        QCOMPARE(TextBunky(p->StringGrid1, 1, 10), QStringLiteral("platnost výstupu neaktivní"));
        QCOMPARE(p->PlatnostPWM[0]->Seznam->currentIndex(), 0);
        QCOMPARE(p->PlatnostPWM[0]->Edit->text(), QStringLiteral("120"));

        sim.Sbernice().clearLog();
        sim.Texty.clear();
        p->Inity[0]->setText(QStringLiteral("65535,5"));
        p->Button2->click();
        QCOMPARE(p->TextStavu(), QStringLiteral("Chyba parametru Počáteční hodnota (0-65535)"));
        p->Inity[0]->setText(QStringLiteral("1000,7"));
        p->Inity[1]->setText(QStringLiteral("150"));
        p->Periody[0]->setText(QStringLiteral("300"));
        p->Button2->click();
        QTRY_VERIFY_WITH_TIMEOUT(sim.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("OK"),
                                                  QStringLiteral("Restart modulu ..."), QStringLiteral("Restartováno")}),
                                 5000);
        const std::vector<std::pair<int, int>> ocekavane{
            {63, 11}, {62, 4}, {59, 0}, {60, 0}, {57, 0}, {58, 0}, {32, 0}, {34, 3}, {33, 3}, {52, 0},
            {64, 1}, {65, 0x2C}, {66, 0x01}, {67, 0}, {68, 0xE8}, {69, 0x03}, {70, 0}, {71, 0x80}, {48, 0},
            {72, 1}, {73, 0x10}, {74, 0x27}, {75, 1}, {76, 0xA0}, {77, 0x86}, {78, 0x01}, {79, 0x83}, {49, 0}};
        QVERIFY2(sim.ZapsaneParametry() == ocekavane, qPrintable(TSimPanel::Popis(sim.Zadosti())));
        // 150 % goes out as 100 % and reads back as 100.
        QTRY_VERIFY(sim.Texty.endsWith(QStringLiteral("OK")));
        p->Button1->click();
        QTRY_COMPARE(p->Stav->Kopie().Cfg.PWM_Init[1], 100.0);
    }

    void zivaKarta()
    {
        sim.NovyModul(Adresa, "FL-365", "3.00");
        sim.Modul->setParameter(67, 1);  // block 0 in %
        sim.Modul->setRegisterValue(65, 2);
        sim.Modul->setRegisterValue(112, 2);
        QVERIFY(sim.OtevriOkno());
        auto* p = dynamic_cast<pwm::TFormPwm*>(sim.OtevriAZtis(PoOtevreni));
        QVERIFY(p);
        NastavBunku(p->StringGrid4, 1, 1, QStringLiteral("50"));
        p->ZapsatPWM[0]->click();
        QTRY_COMPARE(sim.Kolikrat({1, 0, {0, 0x50, 0xC3, 0x00, 0x83}}), 1L);
        // The unit chosen but not checked does not change the conversion.
        p->Jednotky[1]->setCurrentIndex(1);
        NastavBunku(p->StringGrid4, 1, 2, QStringLiteral("2,5"));
        p->ZapsatPWM[1]->click();
        QTRY_COMPARE(sim.Kolikrat({1, 1, {0, 2, 0, 0, 0}}), 1L);
        for (const QString& spatna : {QStringLiteral("-1"), QStringLiteral("65536"), QString()}) {
            NastavBunku(p->StringGrid4, 1, 2, spatna);
            p->ZapsatPWM[1]->click();
            QCOMPARE(p->TextStavu(), QStringLiteral("Chyba Hodnoty"));
            QVERIFY(!p->Stav->fZapisPWM[1]);
        }
        // "Zapsat "1"" of output 0 starts from the outputs as read.
        p->PageControl1->setCurrentIndex(2);
        QTRY_COMPARE(p->Stav->Kopie().Aktual.DOUT_R, Byte(2));
        tlacitko(p, QStringLiteral("Button6"))->click();
        QTRY_COMPARE(sim.Kolikrat({1, 64, {0, 3, 0, 0, 0}}), 1L);
        // "Start" of counter 0 while counter 1 runs writes 3.
        QTRY_COMPARE(tlacitko(p, QStringLiteral("Button12"))->text(), QStringLiteral("Stop"));
        tlacitko(p, QStringLiteral("Button9"))->click();
        QTRY_COMPARE(sim.Kolikrat({1, 112, {0, 3, 0, 0, 0}}), 1L);
        QTRY_COMPARE(TextBunky(p->StringGrid8, 0, 1), QStringLiteral("%"));
        QCOMPARE(TextBunky(p->Vystupy().Widgety().Stavy, 1, 1), QStringLiteral("1 - výstupní tranzistor sepnut"));

        // The walking one: 1, 2, 1, 2 ... while the live-values tab is shown.
        sim.Sbernice().clearLog();
        tlacitko(p, QStringLiteral("Button21"))->click();
        QTRY_VERIFY(sim.Kolikrat({1, 64, {0, 2, 0, 0, 0}}) >= 2);
        p->PageControl1->setCurrentIndex(0);
        QTest::qWait(30);
        std::vector<int> vzory;
        for (const auto& [c, r, d] : sim.Zadosti())
            if (c == 1 && r == 64)
                vzory.push_back(d[1]);
        QVERIFY(!vzory.empty());
        for (std::size_t i = 0; i < vzory.size(); ++i)
            QCOMPARE(vzory[i], i % 2 == 0 ? 1 : 2);
        const std::size_t pred = sim.Zadosti().size();
        QTest::qWait(100);
        QCOMPARE(sim.Zadosti().size(), pred);
    }

    // Firmware 1 offers "Linqo-2" alone and keeps the module's protocol and parity.
    void firmware1()
    {
        sim.NovyModul(Adresa, "FL-365", "1.00");
        sim.Modul->setParameter(59, 1);
        sim.Modul->setParameter(60, 2);
        QVERIFY(sim.OtevriOkno());
        auto* p = dynamic_cast<pwm::TFormPwm*>(sim.OtevriAZtis(PoOtevreni));
        QVERIFY(p);
        QCOMPARE(p->ComboBox2->count(), 1);
        QVERIFY(p->ComboBox3->isHidden());
        p->Button2->click();
        QTRY_VERIFY(sim.Kolikrat({1, 255, {0, 255, 1, 0, 255}}) == 1);
        const auto z = sim.ZapsaneParametry();
        QVERIFY(std::find(z.begin(), z.end(), std::pair<int, int>{59, 1}) != z.end());
        QVERIFY(std::find(z.begin(), z.end(), std::pair<int, int>{60, 2}) != z.end());
    }

    void cfgSoubor()
    {
        TPanelFixture f;
        f.Modul(5, QStringLiteral("FL-365  "), QStringLiteral("3.00"));
        auto* p = static_cast<pwm::TFormPwm*>(f.Otevri(QStringLiteral("FL365_v300")));
        QTRY_VERIFY(f.Stav().startsWith(QStringLiteral("Chyba komunikace - ")));
        const QByteArray obsah = Cp1250(QStringLiteral(
            "[Modul]\r\nTyp = FL-365\r\nVerze = 3.00\r\n\r\n"
            "[Komunikační parametry]\r\nAdresa = 6\r\nRychlost = 230400 Bd\r\nProtokol = Modbus RTU\r\n\r\n"
            "[Digitální vstupy]\r\nDIN0 - hodnota aktivovaného vstupu = 0\r\nDIN1 - hodnota aktivovaného vstupu = 1\r\n\r\n"
            "[Režim digitálních výstupů]\r\nDOUT0 - režim = 0\r\nDOUT0 - hodnota pro aktivaci výstupu = 1\r\n"
            "DOUT1 - režim = 1\r\nDOUT1 - hodnota pro aktivaci výstupu = 0\r\n\r\n"
            "[Digitální výstupy]\r\nDOUT0 - počáteční stav = 1\r\nDOUT1 - počáteční stav = 0\r\n"
            "DOUT - doba platnosti [s] = 30\r\n\r\n"
            "[PWM výstupy]\r\nPWM0 - perioda [ms] = 65535\r\nPWM0 - počáteční hodnota = 1000,000\r\nPWM0 - jednotka = 0\r\n"
            "PWM0 - doba platnosti [s] = 0\r\nPWM1 - perioda [ms] = 20\r\nPWM1 - počáteční hodnota = 12,500\r\n"
            "PWM1 - jednotka = 1\r\nPWM1 - doba platnosti [s] = 254\r\n"));
        QCOMPARE(CfgTamAZpet(p, adresar.path(), obsah), obsah);
        QVERIFY(!f.Stav().startsWith(QStringLiteral("Chyba p")));
    }

    void cfgOdmitnuteAChybejici_data()
    {
        QTest::addColumn<QString>("radek");
        QTest::addColumn<QString>("chyba");
        QTest::newRow("perioda 70000") << "PWM0 - perioda [ms] = 70000" << "Chyba parametru PWM0 - perioda [ms] (1-65535)";
        QTest::newRow("init abc") << "PWM0 - počáteční hodnota = abc" << "Chyba parametru PWM0 - počáteční hodnota (0-65535)";
        QTest::newRow("platnost 256") << "PWM0 - doba platnosti [s] = 256" << "Chyba parametru PWM0 - doba platnosti [s] (0-255)";
    }
    void cfgOdmitnuteAChybejici()
    {
        QFETCH(QString, radek);
        QFETCH(QString, chyba);
        TPanelFixture f;
        f.Modul(5, QStringLiteral("FL-365  "), QStringLiteral("3.00"));
        auto* p = static_cast<pwm::TFormPwm*>(f.Otevri(QStringLiteral("FL365_v300")));
        QTRY_VERIFY(f.Stav().startsWith(QStringLiteral("Chyba komunikace - ")));
        NactiCfgObsah(p, adresar.path(),
                      Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-365\r\n[Komunikační parametry]\r\nAdresa = 20\r\n"
                                            "[Digitální vstupy]\r\nDIN0 - hodnota aktivovaného vstupu = 1\r\n"
                                            "[PWM výstupy]\r\nPWM1 - perioda [ms] = 500\r\nPWM1 - počáteční hodnota = 2.5\r\n") +
                             radek + QStringLiteral("\r\n")));
        QCOMPARE(f.Stav(), chyba);
        const pwm::TModul_Cfg c = p->Stav->Kopie().Cfg;
        QCOMPARE(int(c.UART_Adresa), 20);
        QCOMPARE(int(c.DIN_Negace), 0xFD);  // DIN1's key is missing
        QCOMPARE(int(c.PWM_Perioda[1]), 500);
        QCOMPARE(c.PWM_Init[1], 2.5);
        QCOMPARE(int(c.PWM_Perioda[0]), 1000);
        QCOMPARE(c.PWM_Init[0], 0.0);
        QCOMPARE(int(c.PWM_Platnost[0]), 0);
    }

    void zavreniBehemZiveKarty()
    {
        QVERIFY(otevri());
        const qint64 ms = ZavriBehemZiveKarty(sim, 10);
        QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QString::number(ms)));
    }
};

QTEST_MAIN(TestE2ePwm)
#include "tst_e2e_pwm.moc"
