// The simulated AC/DC measuring modules and the FL-671 temperature-sensor module answer as
// their firmware does: number forms of the value blocks, counters, outputs, memory areas
// with their checksums, and the restart that takes the new settings.
#include <QtTest>

#include "SimBus.h"
#include "models/SimACDC.h"
#include "models/SimCisloModulu.h"
#include "models/SimFL671.h"
#include "sim_helper.h"

using namespace flsim;
using simtest::ask;
using simtest::le32;

class TestSimAnalogove : public QObject {
    Q_OBJECT
private slots:
    void cisloModulu_data()
    {
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<int>("desetin");
        QTest::addColumn<uint>("ocekavane");
        QTest::newRow("12.345") << 12.345 << 3 << uint(0x83003039);
        QTest::newRow("-250") << -250.0 << 0 << uint(0x008000FA);
        QTest::newRow("-1234.5") << -1234.5 << 1 << uint(0x81803039);
        QTest::newRow("too many decimals") << 1000.0 << 6 << uint(0x830F4240);  // 1000000 at 3 decimals
        QTest::newRow("-0 has no sign") << -0.00001 << 2 << uint(0x82000000);
    }
    void cisloModulu()
    {
        QFETCH(double, hodnota);
        QFETCH(int, desetin);
        QFETCH(uint, ocekavane);
        QCOMPARE(uint(realToModuleNumber(hodnota, desetin)), ocekavane);
    }

    // A mantissa and exponent as the modules send them: sign in bit 23, exponent byte unchanged.
    void cisloZMantisy_data()
    {
        QTest::addColumn<int>("mantisa");
        QTest::addColumn<int>("exponent");
        QTest::addColumn<uint>("ocekavane");
        QTest::newRow("-5 at 3 decimals") << -5 << 0x83 << uint(0x83800005);
        QTest::newRow("largest positive") << 0x7FFFFF << 0 << uint(0x007FFFFF);
        QTest::newRow("-0x7FFFFF") << -0x7FFFFF << 0x81 << uint(0x81FFFFFF);
    }
    void cisloZMantisy()
    {
        QFETCH(int, mantisa);
        QFETCH(int, exponent);
        QFETCH(uint, ocekavane);
        QCOMPARE(uint(mantissaToModuleNumber(mantisa, std::uint8_t(exponent))), ocekavane);
    }

    void acdcModely_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("vstupu");
        QTest::addColumn<int>("kodAIN0");
        QTest::addColumn<int>("kodAIN11");
        QTest::newRow("FL-403") << "FL-403" << 6 << 0 << 0;
        QTest::newRow("FL-5120") << "FL-5120" << 12 << 0 << 0;
        QTest::newRow("FL-5121") << "FL-5121" << 12 << 0 << 6;
        QTest::newRow("FL-5122") << "FL-5122" << 12 << 6 << 6;
    }
    void acdcModely()
    {
        QFETCH(QString, typ);
        QFETCH(int, vstupu);
        QFETCH(int, kodAIN0);
        QFETCH(int, kodAIN11);
        Bus bus;
        auto* m = dynamic_cast<AcDcInputs*>(&bus.add(3, typ.toStdString(), "3.00"));
        QVERIFY(m);
        QCOMPARE(m->inputCount(), vstupu);
        QCOMPARE(int(ask(bus, 3, 102, 0, {0, 0, 0, 0, 0}).data[2]), kodAIN0);
        if (vstupu == 12)
            QCOMPARE(int(ask(bus, 3, 102, 0, {0, 11, 11, 0, 0}).data[2]), kodAIN11);
    }

    void acdcBlokyACitace()
    {
        Bus bus;
        auto& m = dynamic_cast<AcDcInputs&>(bus.add(3, "FL-5121", "3.00"));
        m.setRawValue(1, 2, {57, 48, 0, 131});
        m.setLineToLine(11, -0.0125, 6);
        simtest::Rx r = ask(bus, 3, 202, 1);
        QVERIFY(r.valid);
        QCOMPARE(r.data.size(), std::size_t(16));
        QCOMPARE(le32(r.data, 8), 0x83003039u);
        QCOMPARE(le32(ask(bus, 3, 202, 6).data, 12), 0x868030D4u);

        // Presets, run mask, counting on each read of the counter block.
        QVERIFY(ask(bus, 3, 1, 81, {0, 44, 1, 0, 0}).valid);
        QCOMPARE(m.counter(1), 300u);
        ask(bus, 3, 1, 112, {0, 2, 0, 0, 0});
        QCOMPARE(int(ask(bus, 3, 0, 112).data[0]), 2);
        QCOMPARE(le32(ask(bus, 3, 202, 20).data, 4), 300u);
        QCOMPARE(le32(ask(bus, 3, 202, 20).data, 4), 301u);
        QCOMPARE(le32(ask(bus, 3, 202, 20).data, 0), 0u);

        // Clear: the reply names the counters cleared; a held clear names none.
        m.holdClear(true);
        QCOMPARE(int(ask(bus, 3, 1, 113, {0, 3, 0, 0, 0}).data[0]), 0);
        QVERIFY(m.counter(1) > 0);
        m.holdClear(false);
        QCOMPARE(int(ask(bus, 3, 1, 113, {0, 3, 0, 0, 0}).data[0]), 3);
        QCOMPARE(m.counter(1), 0u);

        // Outputs are recorded apart from the inputs on register 64.
        m.setInputs(2);
        ask(bus, 3, 1, 64, {0, 1, 0, 0, 0});
        ask(bus, 3, 1, 64, {0, 2, 0, 0, 0});
        QCOMPARE(m.outputWrites(), (std::vector<std::uint8_t>{1, 2}));
        QCOMPARE(int(m.outputs()), 2);
        QCOMPARE(int(ask(bus, 3, 0, 64).data[0]), 2);
    }

    void fl671Oblasti()
    {
        Bus bus;
        auto& m = dynamic_cast<FL671&>(bus.add(1, "FL-671", "1.00"));
        // Factory areas: checksum and length words before the data.
        QCOMPARE(ask(bus, 1, 102, 22, {0, 0, 0, 1, 0}).data, (Bytes{5, 0, 6, 0}));
        QCOMPARE(ask(bus, 1, 102, 22, {0, 0, 0, 3, 0}).data, (Bytes{0xD0, 0x02, 6, 0}));
        QCOMPARE(ask(bus, 1, 102, 22, {0, 0, 0, 4, 0}).data, (Bytes{0xF8, 0x05, 64, 0}));
        QCOMPARE(ask(bus, 1, 102, 22, {0, 6, 0, 3, 0}).data, (Bytes{0x9A, 0xF9, 0x79, 0xC4}));

        // A closed area whose checksum does not match its data raises ErrCFG; a good one clears it.
        ask(bus, 1, 101, 24, {0, 1, 0, 0, 0});
        ask(bus, 1, 103, 20, {0, 4, 0, 0, 9});
        ask(bus, 1, 101, 22, {0, 1, 0, 0, 0});
        QCOMPARE(int(m.statusRegister()[1] & 1), 1);
        ask(bus, 1, 101, 24, {0, 1, 0, 0, 0});
        ask(bus, 1, 103, 20, {0, 0, 0, 13, 0});
        ask(bus, 1, 101, 22, {0, 1, 0, 0, 0});
        QCOMPARE(int(m.statusRegister()[1] & 1), 0);

        // The restart takes the address from area 1.
        QVERIFY(ask(bus, 1, 1, 255, {0, 255, 1, 0, 255}).valid);
        QCOMPARE(int(m.address()), 9);
        QVERIFY(ask(bus, 9, 100, 0).valid);

        // Inputs and sensor flags.
        m.setTemperature(2, -12.5);
        m.setSensorErrors(5);
        QCOMPARE(le32(ask(bus, 9, 0, 2).data), 0x8180007Du);
        QCOMPARE(int(ask(bus, 9, 0, 78).data[0]), 5);
    }
};

QTEST_MAIN(TestSimAnalogove)
#include "tst_sim_analogove.moc"
