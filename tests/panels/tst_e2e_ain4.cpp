// The four-input analog panels against simulated FL-205, FL-210 and FL-211 modules on a
// pseudo-terminal, opened from the main window's list as a user opens them: what the read
// keeps, the bytes written with their read-back and the restart, a write that does not
// stick and a silent module (both repeated every pass), the live cycle, and closing.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <typeinfo>

#include "CtyriAnalogoveVstupy.h"
#include "Mrizka.h"
#include "Panely.h"
#include "Txxx090.h"
#include "models/SimFourAnalogInputs.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
constexpr Byte Adresa = 6;
constexpr unsigned CisloCOM = 56;

using Zadost = TZadost;

int pocetTextu(const QStringList& texty, const QString& text)
{
    return int(std::count(texty.begin(), texty.end(), text));
}
} // namespace

class TestE2eAin4 : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    TSimPanel sim{CisloCOM};
    flsim::FourAnalogInputs* modul = nullptr;
    QStringList& texty = sim.Texty;

    flsim::FourAnalogInputs* novyModul(const QString& typ, const QString& verze)
    {
        modul = dynamic_cast<flsim::FourAnalogInputs*>(&sim.NovyModul(Adresa, typ.toStdString(), verze.toStdString()));
        return modul;
    }
    void otevriOkno() { QVERIFY(sim.OtevriOkno()); }
    ain4::TFormAIN* otevriPanel() { return dynamic_cast<ain4::TFormAIN*>(sim.OtevriPanel()); }
    // Opens the window and the panel and waits for the first configuration read and the
    // live cycle that follows it, then forgets their requests and texts.
    ain4::TFormAIN* otevriANacti()
    {
        otevriOkno();
        auto* p = otevriPanel();
        if (!p)
            return nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!p->Stav->fNacteniKonfigurace && texty.contains(QStringLiteral("OK")), 10000); }();
        if (QTest::currentTestFailed())
            return nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!p->Stav->fCteniAktual && kolikrat({100, 0, {0, 0, 0, 0, 0}}) > 0, 5000); }();
        QTest::qWait(20);
        sim.Sbernice().clearLog();
        texty.clear();
        return QTest::currentTestFailed() ? nullptr : p;
    }
    std::vector<Zadost> zadosti() const { return sim.Zadosti(); }
    long kolikrat(const Zadost& hledana) const { return sim.Kolikrat(hledana); }
    static QString popis(const std::vector<Zadost>& z) { return TSimPanel::Popis(z); }
    static Zadost cteniPameti(int oblast, int adresa)
    {
        return {102, 22, {0, std::uint8_t(adresa), 0, std::uint8_t(oblast), 0}};
    }
    static Zadost cteniRegistru(int registr) { return {0, registr, {0, 0, 0, 0, 0}}; }

private slots:
    void initTestCase() { ZacatekTestuPanelu(adresar.path(), QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { sim.Zavri(); }
    void cleanupTestCase()
    {
        sim.Zavri();
        KonecTestuPanelu();
    }

    // Each unit opens its own panel and reads its configuration: what the read keeps of
    // the range and filter bytes and the constants in their memory form.
    void otevreniACteni_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<int>("bajtRozsahu");
        QTest::addColumn<int>("bajtFiltru");
        QTest::addColumn<QString>("rozsah");
        QTest::addColumn<int>("radkuPopisu");
        QTest::newRow("FL-205 3.00") << "FL-205" << "3.00" << 0x07 << 0x03 << "+/- 25mA" << 1;
        QTest::newRow("FL-210 1.00") << "FL-210" << "1.00" << 0x15 << 0x03 << "TC B" << 1;
        QTest::newRow("FL-210 3.05") << "FL-210" << "3.05" << 0x15 << 0x01 << "TC B" << 2;
        QTest::newRow("FL-211 1.00") << "FL-211" << "1.00" << 24 << 0x03 << "KTY84" << 1;
        QTest::newRow("FL-211 3.00") << "FL-211" << "3.00" << 10 << 0x01 << "potenciometr" << 2;
    }
    void otevreniACteni()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(int, bajtRozsahu);
        QFETCH(int, bajtFiltru);
        QFETCH(QString, rozsah);
        QFETCH(int, radkuPopisu);
        QVERIFY(novyModul(typ, verze));
        modul->setMemory(5, 16, std::uint8_t(bajtRozsahu));
        modul->setMemory(5, 17, std::uint8_t(bajtFiltru));
        modul->setParameter(62, 5);
        const bool single = typ == QLatin1String("FL-205");
        if (single) {
            modul->setWord32(16, std::bit_cast<std::uint32_t>(0.1f));          // K of AIN1
            modul->setWord32(20, std::bit_cast<std::uint32_t>(-0.5f));         // Q of AIN1
        } else {
            modul->setWord32(16, std::uint32_t(-150));   // Q of AIN1: -150 over 0 reads as -150
            modul->setWord32(20, 0);
            modul->setWord32(24, 1234);                  // K of AIN1: 1234 over 10000
        }
        otevriOkno();
        auto* p = otevriPanel();
        QVERIFY(p);
        QTRY_VERIFY_WITH_TIMEOUT(!p->Stav->fNacteniKonfigurace, 10000);
        // Its own unit's form, named for model and firmware.
        const QString trida = QStringLiteral("TForm_") + QString(typ).remove(QLatin1Char('-')) +
                              (verze == QLatin1String("1.00") ? QStringLiteral("_v100") : QStringLiteral("_v300"));
        QVERIFY2(QString::fromLatin1(typeid(*p).name()).contains(trida), typeid(*p).name());
        QCOMPARE(p->Label2->text().split(QLatin1Char('\n')).size(), radkuPopisu);
        QCOMPARE(p->Rozsahy[1]->currentText(), rozsah);
        QCOMPARE(p->Filtry[1]->currentText(), QStringLiteral("zapnut"));
        QCOMPARE(p->ComboBox1->currentText(), QStringLiteral("19200 Bd"));
        const auto c = p->Stav->Kopie().Cfg;
        if (single) {
            QCOMPARE(c.AIN[1].K, double(0.1f));
            QCOMPARE(p->EditK[1]->text(), QStringLiteral("0.100000"));
            QCOMPARE(c.AIN[1].Q, -0.5);
        } else {
            QCOMPARE(c.AIN[1].Q, -150.0);
            QCOMPARE(c.AIN[1].K, 0.1234);
        }
        QCOMPARE(c.AIN[0].K, 1.0);
        QCOMPARE(TextBunky(p->StringGrid1, 1, 10), QStringLiteral("Q = 0.000000,  K = 1.000000"));
        // An input row without the lead compensation is one line, as the other rows.
        for (int i = 0; i < 4; ++i)
            if (!TextBunky(p->StringGrid1, 1, 5 + i).contains(QStringLiteral("kompenzace")))
                QCOMPARE(p->StringGrid1->rowHeight(5 + i), p->StringGrid1->rowHeight(1));
        // The read goes area 1, then area 5 and area 15 input by input.
        QTRY_VERIFY(kolikrat({100, 0, {0, 0, 0, 0, 0}}) > 0);
        std::vector<Zadost> ocekavane{cteniPameti(1, 59), cteniPameti(1, 62)};
        for (int i = 0; i < 4; ++i) {
            ocekavane.push_back(cteniPameti(5, 16 * i));
            for (int posun : single ? std::vector<int>{0, 4} : std::vector<int>{0, 4, 8, 12})
                ocekavane.push_back(cteniPameti(15, 16 * i + posun));
        }
        const auto z = zadosti();
        QVERIFY2(z.size() > ocekavane.size() && std::equal(ocekavane.begin(), ocekavane.end(), z.begin()),
                 qPrintable(popis(z)));
    }

    // A write with negative constants: the bytes in the module, the response delay 0, the
    // read-back and the restart; a range of 24 stays 24 through the write and the next read.
    void zapis_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::newRow("FL-205") << "FL-205";
        QTest::newRow("FL-210") << "FL-210";
        QTest::newRow("FL-211") << "FL-211";
    }
    void zapis()
    {
        QFETCH(QString, typ);
        QVERIFY(novyModul(typ, QStringLiteral("3.00")));
        modul->setParameter(57, 7);
        modul->setParameter(58, 1);
        auto* p = otevriANacti();
        QVERIFY(p);
        p->PageControl1->setCurrentIndex(1);
        p->EditQ[0]->setText(QStringLiteral("-1,5"));
        p->EditK[1]->setText(QStringLiteral("-0.5"));
        p->EditK[2]->setText(QStringLiteral("0.12345"));
        p->Rozsahy[3]->setCurrentIndex(p->Rozsahy[3]->count() - 1);
        p->Filtry[3]->setCurrentIndex(1);
        p->Button2->click();
        QTRY_VERIFY_WITH_TIMEOUT(texty.contains(QStringLiteral("Restartováno")), 10000);
        QCOMPARE(modul->restartCount(), 1);
        QCOMPARE(pocetTextu(texty, QStringLiteral("Chyba zápisu dat do paměti")), 0);
        QCOMPARE(int(modul->parameter(57)), 0);
        QCOMPARE(int(modul->parameter(58)), 0);
        QCOMPARE(int(modul->range(3)), p->Rozsahy[3]->count() - 1);
        QCOMPARE(int(modul->filter(3)), 1);
        if (typ == QLatin1String("FL-205")) {
            QCOMPARE(modul->word32(4), std::bit_cast<std::uint32_t>(-1.5f));
            QCOMPARE(modul->word32(16), std::bit_cast<std::uint32_t>(-0.5f));
            QCOMPARE(modul->word32(32), std::bit_cast<std::uint32_t>(0.12345f));
        } else {
            QCOMPARE(modul->word32(0), std::uint32_t(-15000));
            QCOMPARE(modul->word32(4), 10000u);
            QCOMPARE(modul->word32(24), std::uint32_t(-5000));
            QCOMPARE(modul->word32(40), 1234u);
            QCOMPARE(modul->word32(44), 10000u);
            // Four 4-byte read-backs per input.
            for (int a = 0; a < 64; a += 4)
                QCOMPARE(kolikrat(cteniPameti(15, a)), 1L);
            QCOMPARE(kolikrat(cteniPameti(15, 2)), 0L);
        }
        // Read back from the module, the negative constants and the last range come again.
        p->Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!p->Stav->fNacteniKonfigurace && texty.count(QStringLiteral("OK")) >= 3, 10000);
        const auto c = p->Stav->Kopie().Cfg;
        QCOMPARE(c.AIN[0].Q, -1.5);
        QCOMPARE(c.AIN[1].K, -0.5);
        QCOMPARE(p->Rozsahy[3]->currentIndex(), p->Rozsahy[3]->count() - 1);
    }

    // A byte that does not stick: the error every pass, each pass from area 1 again, until
    // the byte sticks; then the restart. Closing while it repeats returns at once.
    void zapisNeprilne_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("oblast");
        QTest::addColumn<int>("adresa");
        QTest::addColumn<bool>("zavrit");
        QTest::newRow("FL-210 area 15") << "FL-210" << 15 << 0 << false;
        QTest::newRow("FL-205 area 15") << "FL-205" << 15 << 6 << false;
        QTest::newRow("FL-211 area 5, closed") << "FL-211" << 5 << 16 << true;
    }
    void zapisNeprilne()
    {
        QFETCH(QString, typ);
        QFETCH(int, oblast);
        QFETCH(int, adresa);
        QFETCH(bool, zavrit);
        QVERIFY(novyModul(typ, QStringLiteral("3.00")));
        auto* p = otevriANacti();
        QVERIFY(p);
        p->PageControl1->setCurrentIndex(1);
        p->EditQ[0]->setText(QStringLiteral("-1.5"));
        p->Rozsahy[1]->setCurrentIndex(2);
        modul->freezeMemory(std::uint16_t(oblast), std::uint16_t(adresa));
        p->Button2->click();
        const Zadost otevreni1{101, 24, {0, 1, 0, 0, 0}};
        QTRY_VERIFY_WITH_TIMEOUT(pocetTextu(texty, QStringLiteral("Chyba zápisu dat do paměti")) >= 3, 10000);
        QVERIFY(kolikrat(otevreni1) >= 3);
        QCOMPARE(modul->restartCount(), 0);
        if (zavrit) {
            QElapsedTimer t;
            t.start();
            sim.Okno->OknoZavrit(QStringLiteral("test"));
            QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
            return;
        }
        modul->freezeMemory(std::uint16_t(oblast), std::uint16_t(adresa), false);
        QTRY_VERIFY_WITH_TIMEOUT(modul->restartCount() == 1, 10000);
        QVERIFY(!p->Stav->fZapisKonfigurace);
    }

    // A silent module at opening: the error every pass; closing returns at once.
    void nemyModul()
    {
        QVERIFY(novyModul(QStringLiteral("FL-211"), QStringLiteral("1.00")));
        modul->setFaults(flsim::NoReply);
        otevriOkno();
        auto* p = otevriPanel();
        QVERIFY(p);
        const QString chyba = QStringLiteral("Chyba komunikace - ") + QString::fromUtf8(Txxx090_ErrText(0, 4));
        QTRY_VERIFY_WITH_TIMEOUT(pocetTextu(texty, chyba) >= 2, 10000);
        QVERIFY(p->Stav->fNacteniKonfigurace);
        QElapsedTimer t;
        t.start();
        sim.Okno->OknoZavrit(QStringLiteral("test"));
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    }

    // Live: two inputs per cycle in turn, a failed read first next cycle; the FL-210's break
    // column and temperature.
    void okamzite_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("prvni");
        QTest::newRow("FL-205") << "FL-205" << 32;
        QTest::newRow("FL-210") << "FL-210" << 0;
    }
    void okamzite()
    {
        QFETCH(QString, typ);
        QFETCH(int, prvni);
        QVERIFY(novyModul(typ, QStringLiteral("3.00")));
        const bool tc = typ == QLatin1String("FL-210");
        if (tc) {
            modul->setMemory(5, 0, 8);   // AIN0 on TC K, AIN1 on TC J, AIN2 and AIN3 on millivolts
            modul->setMemory(5, 16, 7);
            modul->setBreakFlags(0x05);
            modul->setTemperature(23.5);
        }
        for (int i = 0; i < 4; ++i)
            modul->setInput(i, -1.25 * (i + 1));
        modul->setStatusRegister({0x10, 0, 0, 0});
        auto* p = otevriANacti();
        QVERIFY(p);
        p->PageControl1->setCurrentIndex(2);
        QTRY_VERIFY(TextBunky(p->StringGrid2, 1, 4) == QStringLiteral("-5.000000"));
        QCOMPARE(TextBunky(p->StringGrid2, 1, 1), QStringLiteral("-1.250000"));
        QCOMPARE(TextBunky(p->StringGrid3, 0, 0), QStringLiteral("PWR"));
        if (tc) {
            QCOMPARE(TextBunky(p->StringGrid2, 2, 1), QStringLiteral("přerušeno"));
            QCOMPARE(TextBunky(p->StringGrid2, 2, 2), QStringLiteral("OK"));
            QCOMPARE(TextBunky(p->StringGrid2, 2, 3), QString());  // millivolts, bit set
            QCOMPARE(TextBunky(p->StringGrid2, 2, 4), QString());
            QCOMPARE(TextBunky(p->StringGrid4, 1, 0), QStringLiteral("23.5"));
        }
        // The order of the cycles, with a failed read of the second input of one cycle.
        p->PageControl1->setCurrentIndex(0);
        QTest::qWait(50);
        sim.Sbernice().clearLog();
        modul->failRequests(2);
        p->PageControl1->setCurrentIndex(2);
        QTRY_VERIFY(zadosti().size() >= 12);
        p->PageControl1->setCurrentIndex(0);
        const auto z = zadosti();
        std::vector<int> registry;
        for (const auto& [c, s, d] : z)
            if (c == 0 && s >= prvni && s < prvni + 4)
                registry.push_back(s - prvni);
        QVERIFY2(registry.size() >= 5, qPrintable(popis(z)));
        // Whatever input was due, the failed one (the second request) is repeated first.
        QCOMPARE(registry[2], registry[1]);
        QCOMPARE(registry[3], (registry[1] + 1) % 4);
        QCOMPARE(registry[1], (registry[0] + 1) % 4);
    }
};

QTEST_MAIN(TestE2eAin4)
#include "tst_e2e_ain4.moc"
