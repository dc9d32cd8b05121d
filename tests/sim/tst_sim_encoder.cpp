// The simulated incremental-encoder modules: FPGA text, factory memory, counters that count
// while running, the clear reply, input and error registers, DEV_ERR and the clock registers.
#include <QtTest>

#include "SimBus.h"
#include "models/SimEncoder.h"
#include "sim_helper.h"

using namespace flsim;
using simtest::ask;
using simtest::le32;

class TestSimEncoder : public QObject {
    Q_OBJECT
private slots:
    void fl923()
    {
        Bus bus;
        auto& m = dynamic_cast<EncoderModule&>(bus.add(4, "FL-923", "3.00"));
        auto r = ask(bus, 4, 200, 3);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.data.data()), 4), QByteArray("0102"));
        m.setFpgaVersion("FFFF");
        r = ask(bus, 4, 200, 3);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.data.data()), 4), QByteArray("FFFF"));
        // Counter 2's range and flags at area 3, 36 and 40; CNT_Restart at 128.
        QCOMPARE(le32(ask(bus, 4, 102, 22, {0, 36, 0, 3, 0}).data), 0xFFFFFFFFu);
        QCOMPARE(int(ask(bus, 4, 102, 22, {0, 40, 0, 3, 0}).data[1]), 0x11);
        QCOMPARE(int(ask(bus, 4, 102, 22, {0, 128, 0, 3, 0}).data[0]), 1);
        QCOMPARE(le32(ask(bus, 4, 102, 22, {0, 0, 0, 1, 0}).data) & 0xFFFF, 0xFFFFu);
        // Counter 1 counts while its run bit is set; the clear reply names what was cleared.
        QVERIFY(ask(bus, 4, 1, 81, {0, 10, 0, 0, 0}).valid);
        QVERIFY(ask(bus, 4, 1, 112, {0, 2, 0, 0, 0}).valid);
        QCOMPARE(le32(ask(bus, 4, 0, 81).data), 10u);
        QCOMPARE(le32(ask(bus, 4, 0, 81).data), 11u);
        QCOMPARE(le32(ask(bus, 4, 0, 80).data), 0u);
        r = ask(bus, 4, 1, 113, {0, 0xFF, 0, 0, 0});
        QCOMPARE(int(r.data[0]), 7);
        QCOMPARE(m.counter(1), 0u);
        m.holdClear(true);
        QCOMPARE(int(ask(bus, 4, 1, 113, {0, 2, 0, 0, 0}).data[0]), 0);
        m.setInputStates(0xFFFF);
        QCOMPARE(le32(ask(bus, 4, 0, 64).data), 0x1FFu);
        m.setErrors(5);
        QCOMPARE(int(ask(bus, 4, 0, 114).data[0]), 5);
        m.setDeviceError(true);
        QVERIFY(ask(bus, 4, 100, 0).data[0] & 0x80);
    }

    void fl715()
    {
        Bus bus;
        auto& m = dynamic_cast<EncoderModule&>(bus.add(5, "FL-715", "3.10"));
        QVERIFY(dynamic_cast<EncoderModule*>(&bus.add(6, "FL-714", "3.00")));
        QCOMPARE(m.inputCount(), 1);
        const auto b = ask(bus, 5, 102, 22, {0, 4, 0, 3, 0}).data;
        QCOMPARE(int(b[0] | b[1] << 8), 0xFFFF);
        QCOMPARE(int(ask(bus, 5, 102, 22, {0, 8, 0, 3, 0}).data[3]), 2);
        // The clock as set.
        QVERIFY(ask(bus, 5, 1, 253, {0, 9, 5, 8, 0}).valid);
        QVERIFY(ask(bus, 5, 1, 254, {0, 1, 3, 233, 7}).valid);
        QCOMPARE(le32(ask(bus, 5, 0, 253).data), 0x00080509u);
        QCOMPARE(le32(ask(bus, 5, 0, 254).data), 0x07E90301u);
        m.setInputStates(0xFF);
        QCOMPARE(le32(ask(bus, 5, 0, 64).data), 0x0Fu);
    }
};

QTEST_MAIN(TestSimEncoder)
#include "tst_sim_encoder.moc"
