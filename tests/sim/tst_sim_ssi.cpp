// The simulated SSI modules: the user value in the module number form, the flags with their
// remembered half and its clearing, and the outputs following their modes.
#include <QtTest>

#include "SimBus.h"
#include "models/SimSsi.h"
#include "sim_helper.h"

using namespace flsim;
using simtest::ask;
using simtest::le32;

class TestSimSsi : public QObject {
    Q_OBJECT
private slots:
    void models()
    {
        Bus bus;
        for (const char* typ : {"FL-718", "FL-719", "FL-342", "FL-344"}) {
            auto* m = dynamic_cast<SsiModule*>(&bus.add(std::uint8_t(bus.modules().size() + 1), typ, "3.00"));
            QVERIFY2(m, typ);
            QCOMPARE(m->inputCount(), std::string(typ).rfind("FL-71", 0) == 0 ? 1 : 2);
            QCOMPARE(m->single(144), 1.0f);
        }
    }

    void numberForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("123.45") << 123.45 << QByteArray("\x44\xD6\x12\x84", 4);
        QTest::newRow("-1") << -1.0 << QByteArray("\x40\x42\x8F\x86", 4);
        QTest::newRow("0") << 0.0 << QByteArray("\x00\x00\x00\x86", 4);
        QTest::newRow("whole") << 4000000.0 << QByteArray("\x00\x09\x3D\x00", 4);
        QTest::newRow("too large") << 1e9 << QByteArray("\xFF\xFF\x7F\x00", 4);
    }
    void numberForm()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, bytes);
        const auto b = SsiModule::numberForm(value);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b.data()), 4), bytes);
    }

    // Register 0 answers (SSI + Q) * K; the flags follow the limits and remember until 255.
    void flagsAndOutputs()
    {
        Bus bus;
        auto& m = dynamic_cast<SsiModule&>(bus.add(3, "FL-718", "3.00"));
        m.setSensor(0, 1500);
        m.setSingle(148, 500.0f);  // Q: user value 2000, above 2000 - 20/2
        auto r = ask(bus, 3, 0, 0);
        QVERIFY(r.valid);
        QCOMPARE(le32(r.data), 0x831E8480u);  // 2000 with three decimals
        r = ask(bus, 3, 0, 79);
        QCOMPARE(int(r.data[0]), 0x44);
        m.setParameter(64, 3);  // DOUT0: outside the limits, no timeout
        m.setParameter(65, 2);  // DOUT1: inside
        QCOMPARE(int(ask(bus, 3, 0, 65).data[0]), 1);
        m.setTimeout(true);
        QCOMPARE(int(ask(bus, 3, 0, 65).data[0]), 0);
        m.setTimeout(false);
        m.setSingle(148, 0.0f);  // 1500 lies between the switching points
        QCOMPARE(int(ask(bus, 3, 0, 79).data[0]), 0x40);
        QCOMPARE(int(ask(bus, 3, 0, 65).data[0]), 2);
        QVERIFY(ask(bus, 3, 1, 79, {0, 255, 0, 0, 0}).valid);
        QCOMPARE(int(ask(bus, 3, 0, 79).data[0]), 0);
        // Mode 0: the pattern written to register 64.
        m.setParameter(64, 0);
        m.setParameter(65, 0);
        QVERIFY(ask(bus, 3, 1, 64, {0, 2, 0, 0, 0}).valid);
        QCOMPARE(int(ask(bus, 3, 0, 65).data[0]), 2);
    }
};

QTEST_MAIN(TestSimSsi)
#include "tst_sim_ssi.moc"
