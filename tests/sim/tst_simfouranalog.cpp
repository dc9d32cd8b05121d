// The four-input analog models: created by type text, their factory memory, and live values
// in the module number form.
#include <QtTest>

#include <bit>
#include <cmath>

#include "SimModule.h"
#include "models/SimFourAnalogInputs.h"

using namespace flsim;

// Checks the four-input analog models, built either by type text or directly, against their
// factory memory words and live registers. value() decodes the module number form so that a round
// trip can be compared as a double.
class TestSimFourAnalog : public QObject {
    Q_OBJECT

    // The value the module number form stands for.
    static double value(const std::array<std::uint8_t, 4>& b)
    {
        // The mantissa has 23 bits, little-endian: bytes 0 and 1 plus the low seven bits of byte
        // 2. Bit 7 of byte 2 is the sign. For {0x44, 0xD6, 0x12, 0x84} the mantissa is 0x12D644,
        // which is 1234500.
        double m = double(b[0] | b[1] << 8 | (b[2] & 0x7F) << 16);
        if (b[2] & 0x80)
            m = -m;
        // Bit 7 of byte 3 chooses division, and its low seven bits are a decimal exponent. So 0x84
        // divides 1234500 by 10^4, giving 123.45, while 0x04 would multiply by 10^4.
        return (b[3] & 0x80) ? m / std::pow(10.0, b[3] & 0x7F) : m * std::pow(10.0, b[3] & 0x7F);
    }

private slots:
    // FL-205 starts every channel at range 0; FL-210 and FL-211 start at range 4. Every model
    // starts with filter 0.
    void factoryMemory_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("range");
        QTest::newRow("FL-205") << "FL-205" << 0;
        QTest::newRow("FL-210") << "FL-210" << 4;
        QTest::newRow("FL-211") << "FL-211" << 4;
    }
    void factoryMemory()
    {
        QFETCH(QString, type);
        QFETCH(int, range);
        auto m = makeModule(3, type.toStdString(), "3.00");
        // makeModule picks the model from the type text; if that type maps to another class, the
        // cast yields null and QVERIFY fails.
        auto* a = dynamic_cast<FourAnalogInputs*>(m.get());
        QVERIFY(a);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(int(a->range(i)), range);
            QCOMPARE(int(a->filter(i)), 0);
            // Each channel owns 16 bytes of factory memory starting at 16 * i. FL-205 keeps a
            // float 1.0 at offset 0 and zero at offset 4; the other kinds keep the pairs 0/10000
            // and 10000/10000 as four 32-bit words.
            if (a->kind() == FourAnalogInputs::Kind::FL205) {
                // bit_cast compares the raw float bit pattern, not a converted number.
                QCOMPARE(a->word32(std::uint16_t(16 * i)), std::bit_cast<std::uint32_t>(1.0f));
                QCOMPARE(a->word32(std::uint16_t(16 * i + 4)), 0u);
            } else {
                QCOMPARE(a->word32(std::uint16_t(16 * i)), 0u);          // Q 0 / 10000
                QCOMPARE(a->word32(std::uint16_t(16 * i + 4)), 10000u);
                QCOMPARE(a->word32(std::uint16_t(16 * i + 8)), 10000u);  // K 10000 / 10000
                QCOMPARE(a->word32(std::uint16_t(16 * i + 12)), 10000u);
            }
        }
    }

    void numberForm_data()
    {
        QTest::addColumn<double>("v");
        QTest::newRow("0") << 0.0;
        QTest::newRow("-1.25") << -1.25;
        QTest::newRow("23.5") << 23.5;
        // 8.388607 uses the whole 23-bit mantissa, 8388607, which value() reads back with six
        // decimals.
        QTest::newRow("8.388607") << 8.388607;
        QTest::newRow("-12345.5") << -12345.5;
        QTest::newRow("1e6") << 1e6;
    }
    void numberForm()
    {
        QFETCH(double, v);
        // Only the decoded value is compared, so any byte pattern that decodes to v passes.
        QCOMPARE(value(FourAnalogInputs::numberForm(v)), v);
    }

    void liveRegisters()
    {
        // These are built directly with an explicit Kind, bypassing the lookup by type text.
        FourAnalogInputs a205(1, "FL-205", "3.00", FourAnalogInputs::Kind::FL205);
        FourAnalogInputs a210(1, "FL-210", "3.00", FourAnalogInputs::Kind::FL210);
        a205.setInput(2, -3.5);
        a210.setInput(2, 7.25);
        a210.setTemperature(-4.5);
        a210.setBreakFlags(0x09);
        // Splits a 32-bit register value little-endian into the four bytes that value() expects.
        auto bytes = [](std::uint32_t r) {
            return std::array<std::uint8_t, 4>{std::uint8_t(r), std::uint8_t(r >> 8), std::uint8_t(r >> 16),
                                               std::uint8_t(r >> 24)};
        };
        // On FL-205, input 2 answers at register 34 and register 2 stays zero. On FL-210, input 2
        // answers at register 2, the temperature at 16, and the break flags come back unchanged at
        // 78.
        QCOMPARE(value(bytes(a205.registerValue(34))), -3.5);
        QCOMPARE(a205.registerValue(2), 0u);
        QCOMPARE(value(bytes(a210.registerValue(2))), 7.25);
        QCOMPARE(value(bytes(a210.registerValue(16))), -4.5);
        QCOMPARE(a210.registerValue(78), 0x09u);
    }
};

QTEST_MAIN(TestSimFourAnalog)
#include "tst_simfouranalog.moc"
