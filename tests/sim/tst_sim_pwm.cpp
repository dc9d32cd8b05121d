// The simulated PWM output modules: factory parameters of every block, outputs written on
// register 64 and read back from 65 within the module's width, PWM set values kept per block.
#include <QtTest>

#include "SimBus.h"
#include "models/SimPwmOutputs.h"
#include "sim_helper.h"

using namespace flsim;
using simtest::ask;
using simtest::le32;

class TestSimPwm : public QObject {
    Q_OBJECT
private slots:
    void modely_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("bloku");
        QTest::newRow("FL-365") << "FL-365" << 2;
        QTest::newRow("FL-252") << "FL-252" << 4;
    }
    void modely()
    {
        QFETCH(QString, typ);
        QFETCH(int, bloku);
        Bus bus;
        auto* m = dynamic_cast<PwmOutputs*>(&bus.add(7, typ.toStdString(), "3.00"));
        QVERIFY(m);
        QCOMPARE(m->blocks(), bloku);
        auto parametr = [&](int p) { return int(ask(bus, 7, 102, 0, {0, std::uint8_t(p), std::uint8_t(p), 0, 0}).data[2]); };
        QCOMPARE(parametr(32), 0);
        QCOMPARE(parametr(34), 0xFF);
        for (int n = 0; n < bloku; ++n) {
            QCOMPARE(parametr(64 + 8 * n), 1);
            QCOMPARE(parametr(65 + 8 * n) | parametr(66 + 8 * n) << 8, 1000);
            QCOMPARE(parametr(67 + 8 * n), 0);
            QCOMPARE(parametr(71 + 8 * n), 0x80);
        }

        // The outputs: only the module's own bits stick.
        QVERIFY(ask(bus, 7, 1, 64, {0, 0xFF, 0, 0, 0}).valid);
        QCOMPARE(int(ask(bus, 7, 0, 65).data[0]), (1 << bloku) - 1);
        QCOMPARE(int(m->outputs()), (1 << bloku) - 1);

        // Set values stay per block.
        for (int n = 0; n < bloku; ++n)
            QVERIFY(ask(bus, 7, 1, std::uint8_t(n), {0, 0xA0, 0x86, std::uint8_t(n), 0x83}).valid);
        for (int n = 0; n < bloku; ++n)
            QCOMPARE(m->pwm(n), 0x830086A0u | std::uint32_t(n) << 16);
        QCOMPARE(m->pwm(bloku), 0u);
    }
};

QTEST_MAIN(TestSimPwm)
#include "tst_sim_pwm.moc"
