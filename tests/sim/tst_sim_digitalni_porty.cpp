// The simulated digital port modules: what each type has (inputs, counters, outputs, edge
// flags, mask widths) as seen through requests, and their factory parameters.
#include <QtTest>

#include "SimBus.h"
#include "models/SimDigitalInputs.h"
#include "sim_helper.h"

using namespace flsim;
using simtest::ask;
using simtest::le32;

class TestSimDigitalniPorty : public QObject {
    Q_OBJECT
private slots:
    void typy_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<int>("vstupy");
        QTest::addColumn<int>("citace");
        QTest::addColumn<int>("vystupy");
        QTest::addColumn<bool>("hrany");
        QTest::newRow("FL-615") << "FL-615" << "3.00" << 8 << 8 << 0 << false;
        QTest::newRow("FL-280") << "FL-280" << "3.00" << 4 << 4 << 0 << false;
        QTest::newRow("FL-282") << "FL-282" << "1.01" << 2 << 2 << 2 << false;
        QTest::newRow("FL-284") << "FL-284" << "3.00" << 0 << 0 << 4 << false;
        QTest::newRow("FL-7405A 3.00") << "FL-7405A" << "3.00" << 32 << 32 << 0 << false;
        QTest::newRow("FL-7405A 1.00") << "FL-7405A" << "1.00" << 32 << 32 << 0 << false;
        QTest::newRow("FL-7406A 3.10") << "FL-7406A" << "3.10" << 32 << 32 << 0 << true;
        QTest::newRow("FL-7402B") << "FL-7402B" << "4.00" << 32 << 0 << 0 << true;
        QTest::newRow("FL-641") << "FL-641" << "3.00" << 0 << 0 << 8 << false;
        QTest::newRow("FL-437") << "FL-437" << "1.02" << 0 << 0 << 6 << false;
        QTest::newRow("FL-7433B") << "FL-7433B" << "4.00" << 0 << 0 << 32 << false;
    }
    void typy()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(int, vstupy);
        QFETCH(int, citace);
        QFETCH(int, vystupy);
        QFETCH(bool, hrany);
        Bus bus;
        auto* m = dynamic_cast<DigitalInputs*>(&bus.add(3, typ.toStdString(), verze.toStdString()));
        QVERIFY(m);
        QCOMPARE(m->ports().inputs, vstupy);
        QCOMPARE(m->ports().counters, citace);
        QCOMPARE(m->ports().outputs, vystupy);
        QCOMPARE(m->ports().edges, hrany);
        // Register 64 reads the inputs present and writes the outputs present; 65 reads them.
        m->setInputs(0xFFFFFFFFu);
        const std::uint32_t vse = [](int n) { return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1; }(vstupy);
        QCOMPARE(le32(ask(bus, 3, 0, 64).data), vse);
        if (vystupy) {
            ask(bus, 3, 1, 64, {0, 0xFF, 0xFF, 0xFF, 0xFF});
            const std::uint32_t vsechnyVystupy = vystupy >= 32 ? 0xFFFFFFFFu : (1u << vystupy) - 1;
            QCOMPARE(le32(ask(bus, 3, 0, 65).data), vsechnyVystupy);
            QCOMPARE(le32(ask(bus, 3, 0, 64).data), vse);  // writing outputs leaves the inputs
        }
        // Factory parameters: inputs active at 24 V, outputs off and switched by 1 (the 6-
        // and 8-input types start empty).
        for (int b = 0; b < 4 && m->ports().factoryParameters; ++b) {
            QCOMPARE(int(m->parameter(std::uint8_t(33 + 3 * b))), vstupy > 8 * b ? 0xFF : 0);
            QCOMPARE(int(m->parameter(std::uint8_t(34 + 3 * b))), vystupy > 8 * b ? 0xFF : 0);
        }
        // Counters run where the type counts.
        ask(bus, 3, 1, 112, {0, 0xFF, 0xFF, 0xFF, 0xFF});
        const std::uint32_t beh = le32(ask(bus, 3, 0, 112).data);
        QCOMPARE(beh, citace == 32 ? 0xFFFFFFFFu : citace ? std::uint32_t((1u << citace) - 1) : 0u);
    }

    void hranyVstupu()
    {
        Bus bus;
        auto* m = dynamic_cast<DigitalInputs*>(&bus.add(4, "FL-7405B", "4.00"));
        QVERIFY(m);
        m->setInputs(0x80000001u);
        m->setInputs(0x00000003u);
        QCOMPARE(le32(ask(bus, 4, 0, 66).data), 0x80000003u);
        QCOMPARE(le32(ask(bus, 4, 0, 67).data), 0x80000000u);
        // Ones clear, zeros keep.
        ask(bus, 4, 1, 66, {0, 0x01, 0, 0, 0});
        QCOMPARE(le32(ask(bus, 4, 0, 66).data), 0x80000002u);
        ask(bus, 4, 1, 66, {0, 0xFF, 0xFF, 0xFF, 0xFF});
        ask(bus, 4, 1, 67, {0, 0xFF, 0xFF, 0xFF, 0xFF});
        QCOMPARE(m->risingEdges(), 0u);
        QCOMPARE(m->fallingEdges(), 0u);
        // Without edge flags input changes record nothing.
        auto* bez = dynamic_cast<DigitalInputs*>(&bus.add(5, "FL-7405A", "3.00"));
        bez->setInputs(1);
        QCOMPARE(bez->risingEdges(), 0u);
    }

    void citace32()
    {
        Bus bus;
        auto* m = dynamic_cast<DigitalInputs*>(&bus.add(6, "FL-7405A", "3.10"));
        m->setCounter(31, 4294967295u);
        m->setCounter(20, 7);
        m->setCounter(2, 9);
        QCOMPARE(le32(ask(bus, 6, 0, 111).data), 4294967295u);
        // A four-byte clear mask; the reply names the counters cleared.
        const auto r = ask(bus, 6, 1, 113, {0, 0x04, 0x00, 0x10, 0x80});
        QCOMPARE(le32(r.data), 0x80100004u);
        QCOMPARE(m->counter(31), 0u);
        QCOMPARE(m->counter(20), 0u);
        QCOMPARE(m->counter(2), 0u);
        // The FL-280 family answers counter registers 80-87 although it shows four.
        auto* f = dynamic_cast<DigitalInputs*>(&bus.add(7, "FL-283", "3.00"));
        f->setCounter(7, 55);
        QCOMPARE(le32(ask(bus, 7, 0, 87).data), 55u);
        // One-byte masks stay one byte.
        ask(bus, 7, 1, 112, {0, 0xFF, 0xFF, 0, 0});
        QCOMPARE(f->runMask(), 0x1u);
    }
};

QTEST_GUILESS_MAIN(TestSimDigitalniPorty)
#include "tst_sim_digitalni_porty.moc"
