// Number conversions between Doubles and the module's memory forms, and the number texts.
// Texts are written with "." in the tables; the test runs them under a Czech locale, so every
// "." must come out as the comma.
#include <QtTest>

#include <bit>
#include <cmath>
#include <limits>

#include "TextyCisel.h"

// Each expected text is written with "." and passed through Carka, so the Czech locale set for the
// whole run must turn every decimal point into a comma. oddelovacPodleLokalu switches locales
// itself and compares raw strings instead.
class TstTextyCisel : public QObject {
    Q_OBJECT

    static QString Carka(QString t) { return t.replace(u'.', u','); }

private slots:
    // Set once for every test function; the expected texts in pevne, obecne and textSingle rely on
    // the comma this locale gives.
    void initTestCase() { NastavLokalniNastaveni(QLocale(QLocale::Czech, QLocale::CzechRepublic)); }
    // Passing std::nullopt drops the locale chosen here, so it does not outlive this test object.
    void cleanupTestCase() { NastavLokalniNastaveni(std::nullopt); }

    // Each row gives a Double, the four bytes RealNaSingle must produce (low byte first, as in
    // textSingle's rows), and the Double SingleNaReal reads back. The read-back value differs from
    // the input where a single cannot hold it exactly.
    void single_data()
    {
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<QByteArray>("bajty");
        QTest::addColumn<double>("zpet");
        QTest::newRow("1.0") << 1.0 << QByteArray::fromHex("0000803f") << 1.0;
        QTest::newRow("-0.5") << -0.5 << QByteArray::fromHex("000000bf") << -0.5;
        // 0.1 has no exact single, so the round trip yields double(0.1f), not 0.1.
        QTest::newRow("0.1 nearest single") << 0.1 << QByteArray::fromHex("cdcccc3d") << double(0.1f);
        // 1 + 2^-24 lies halfway between 1 and the next single: the even one (1.0) wins.
        QTest::newRow("tie to even down") << 1.0 + std::ldexp(1.0, -24) << QByteArray::fromHex("0000803f") << 1.0;
        // 1 + 3*2^-24 lies halfway between two singles: the even mantissa is the upper one.
        QTest::newRow("tie to even up") << 1.0 + 3 * std::ldexp(1.0, -24) << QByteArray::fromHex("0200803f")
                                        << 1.0 + std::ldexp(1.0, -22);
        QTest::newRow("-1000") << -1000.0 << QByteArray::fromHex("00007ac4") << -1000.0;
    }
    void single()
    {
        QFETCH(double, hodnota);
        QFETCH(QByteArray, bajty);
        QFETCH(double, zpet);
        // The array overload and the four-byte overload of SingleNaReal must agree on the same
        // bytes.
        const auto b = RealNaSingle(hodnota);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b.data()), 4), bajty);
        QCOMPARE(SingleNaReal(b), zpet);
        QCOMPARE(SingleNaReal(b[0], b[1], b[2], b[3]), zpet);
    }

    // A single field's text: the shortest decimal that, read back by the panel's own text
    // conversion and rounded to a single, gives the module's four bytes again.
    void textSingle_data()
    {
        QTest::addColumn<QByteArray>("bajty");
        QTest::addColumn<QString>("text");
        // Builds the expected bytes from the float itself: bit_cast gives its bit pattern, and the
        // loop takes the low byte first, shifting eight bits each pass, so no row needs
        // hand-written hex.
        const auto radek = [](const char* jmeno, float f, const char* text) {
            std::uint32_t v = std::bit_cast<std::uint32_t>(f);
            QByteArray b;
            for (int i = 0; i < 4; ++i, v >>= 8)
                b.append(char(v & 0xFF));
            QTest::newRow(jmeno) << b << QString::fromLatin1(text);
        };
        radek("0.1", 0.1f, "0.1");
        radek("1.3", 1.3f, "1.3");
        radek("-2.5", -2.5f, "-2.5");
        // Small magnitudes go to exponent form with a capital E and no leading zeros in the
        // exponent.
        radek("1e-6", 1e-6f, "1E-6");
        radek("12345.678", 12345.678f, "12345.678");
        radek("largest Q and limit", 100000.0f, "100000");
        radek("smallest Q and limit", -100000.0f, "-100000");
        radek("largest K", 1000.0f, "1000");
        radek("smallest K", -1000.0f, "-1000");
        radek("7 significant digits", 0.1234567f, "0.1234567");
        // Above 2^24 singles step by two, so rounding to seven significant digits would give
        // 16777220, another single; the text keeps enough digits to pin the right one.
        radek("9 digits needed", 16777216.0f + 2.0f, "16777218");
        // The neighbour of 0.1f needs eight digits to differ from 0.1, since 0.1 reads back as
        // 0.1f itself.
        radek("next single above 0.1", std::nextafter(0.1f, 1.0f), "0.10000001");
        radek("zero", 0.0f, "0");
        radek("smallest normal single", std::numeric_limits<float>::min(), "1.1754944E-38");
        // 1E-45 is enough because the nearest single to that text is still the smallest subnormal.
        radek("smallest subnormal single", std::numeric_limits<float>::denorm_min(), "1E-45");
        radek("largest single", std::numeric_limits<float>::max(), "3.4028235E38");
    }
    void textSingle()
    {
        QFETCH(QByteArray, bajty);
        QFETCH(QString, text);
        // bajty holds chars; Byte turns each one into the module's byte type before SingleNaReal.
        const auto b = [&bajty](int i) { return Byte(bajty[i]); };
        const double hodnota = SingleNaReal(b(0), b(1), b(2), b(3));
        QCOMPARE(SingleNaText(hodnota), Carka(text));
        double zpet = 0;
        // The limits of ±1e39 lie beyond the largest single, about 3.4E38, so the bounds never
        // refuse a row and only the text itself is tested.
        QVERIFY(TextNaReal(SingleNaText(hodnota), -1e39, 1e39, zpet));
        const auto znovu = RealNaSingle(zpet);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(znovu.data()), 4), bajty);
        // A value typed with more digits than a single keeps shows what will be sent.
        QCOMPARE(DesetinneSingle(hodnota), DesetinneSingle(zpet));
    }
    // Fixed decimals of a single field start from the same shortest decimal.
    void pevneSingle()
    {
        // DesetinneSingle first turns the single into its shortest decimal, so the six fixed
        // decimals pad that decimal with zeros.
        QCOMPARE(RealNaTextPevne(DesetinneSingle(double(12345.678f)), 6), Carka(QStringLiteral("12345.678000")));
        QCOMPARE(RealNaTextPevne(DesetinneSingle(double(-999.123f)), 6), Carka(QStringLiteral("-999.123000")));
        // Without it, the same single shows its binary value rounded to six decimals, -999.122986,
        // not the typed -999.123.
        QCOMPARE(RealNaTextPevne(double(-999.123f), 6), Carka(QStringLiteral("-999.122986")));
    }

    void skalovane_data()
    {
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<int>("citatel");
        // NaSkalovane multiplies by the denominator and rounds halfway cases to the even integer:
        // the nominal products 1234.5, 3.5 and 2.5 give 1234, 4 and 2, and 12.5 below gives 12.
        QTest::newRow("0.12345 halfway to even") << 0.12345 << 1234;
        QTest::newRow("0.00035 halfway to even") << 0.00035 << 4;
        QTest::newRow("0.00025 halfway to even") << 0.00025 << 2;
        QTest::newRow("-1.5") << -1.5 << -15000;
        QTest::newRow("-12.3456") << -12.3456 << -123456;
        QTest::newRow("0.00125") << 0.00125 << 12;
        QTest::newRow("2.5") << 2.5 << 25000;
        QTest::newRow("1000") << 1000.0 << 10000000;
        QTest::newRow("-1000") << -1000.0 << -10000000;
        // 1e6 times 10000 is 1e10, past the int range, so the result is held at 2147483647; the
        // next row is held at the lowest int.
        QTest::newRow("beyond 32 bits is limited") << 1e6 << 2147483647;
        QTest::newRow("below 32 bits is limited") << -1e6 << int(-2147483647 - 1);
    }
    void skalovane()
    {
        QFETCH(double, hodnota);
        QFETCH(int, citatel);
        QCOMPARE(NaSkalovane(hodnota, 10000), citatel);
    }

    void zeSkalovaneho()
    {
        QCOMPARE(ZeSkalovaneho(-15000, 10000u), -1.5);
        QCOMPARE(ZeSkalovaneho(-15000, 0u), -15000.0);  // a denominator of 0 counts as 1
        // From the module's bytes: the numerator is signed, the denominator unsigned.
        using B = std::array<Byte, 4>;
        // The numerator bytes, read low byte first as a signed value, give -15000 and the
        // denominator bytes give 10000, so the result is -1.5.
        QCOMPARE(ZeSkalovaneho(B{0x68, 0xC5, 0xFF, 0xFF}, B{0x10, 0x27, 0, 0}), -1.5);
        // With 0x80 in the top byte the denominator would be negative if signed; the expected
        // value divides by 2147483648, so it is read as unsigned.
        QCOMPARE(ZeSkalovaneho(B{0x68, 0xC5, 0xFF, 0xFF}, B{0, 0, 0, 0x80}), -15000.0 / 2147483648.0);
        // A denominator of all zero bytes counts as 1 here too, leaving the numerator 7.
        QCOMPARE(ZeSkalovaneho(B{7, 0, 0, 0}, B{0, 0, 0, 0}), 7.0);
    }

    void pevne_data()
    {
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<int>("desetin");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << 6 << "0.000000";
        QTest::newRow("one") << 1.0 << 6 << "1.000000";
        QTest::newRow("negative") << -12.3456 << 6 << "-12.345600";
        QTest::newRow("rounded at the last decimal") << 1.23456 << 4 << "1.2346";
        QTest::newRow("small current") << 0.0123456 << 6 << "0.012346";
        QTest::newRow("single 0.1") << double(0.1f) << 6 << "0.100000";
        // -0.0000001 rounds to zero at six decimals, and the text drops the sign.
        QTest::newRow("no minus before zeros") << -0.0000001 << 6 << "0.000000";
        QTest::newRow("one decimal") << -999.9 << 1 << "-999.9";
        QTest::newRow("no decimals") << 2.0 << 0 << "2";
        // Only twelve significant digits are kept, 1234567.12346, and the sixth decimal is padded
        // with a zero.
        QTest::newRow("12 significant digits, zeros after") << 1234567.1234567 << 6 << "1234567.123460";
        QTest::newRow("12 integer digits stay fixed") << 999999999999.0 << 2 << "999999999999.00";
        // Thirteen integer digits switch to exponent form, which ignores the requested decimals
        // and drops trailing zeros.
        QTest::newRow("13 integer digits go to exponent form") << 1.5e12 << 6 << "1.5E12";
        QTest::newRow("negative exponent form") << -1234567890123.0 << 1 << "-1.23456789012E12";
    }
    void pevne()
    {
        QFETCH(double, hodnota);
        QFETCH(int, desetin);
        QFETCH(QString, text);
        QCOMPARE(RealNaTextPevne(hodnota, desetin), Carka(text));
    }

    void obecne_data()
    {
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("one") << 1.0 << "1";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("negative") << -999.9 << "-999.9";
        // double(0.1f) is written to fifteen significant digits, exposing the single's error,
        // while the double 0.1 stays short.
        QTest::newRow("single 0.1 to 15 digits") << double(0.1f) << "0.100000001490116";
        QTest::newRow("double 0.1 is short") << 0.1 << "0.1";
        // The fixed form reaches down to 0.00001; anything smaller uses exponent form.
        QTest::newRow("0.00001 stays fixed") << 0.00001 << "0.00001";
        QTest::newRow("below 0.00001 exponent") << 0.000001 << "1E-6";
        QTest::newRow("negative exponent mantissa") << -0.00000025 << "-2.5E-7";
        QTest::newRow("15 integer digits fixed") << 123456789012345.0 << "123456789012345";
        // Up to fifteen integer digits stay fixed; sixteen switch to exponent form.
        QTest::newRow("16 integer digits exponent") << 1e16 << "1E16";
        QTest::newRow("integer with zeros") << 1200.0 << "1200";
        QTest::newRow("-12.3456") << -12.3456 << "-12.3456";
    }
    void obecne()
    {
        QFETCH(double, hodnota);
        QFETCH(QString, text);
        QCOMPARE(RealNaTextObecne(hodnota), Carka(text));
    }

    // The texts follow the locale in force: a point under an English locale.
    void oddelovacPodleLokalu()
    {
        // Switching locale mid-test changes the separator at once, with no panel involved. The
        // Czech locale is set back at the end for the tests that follow.
        NastavLokalniNastaveni(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(RealNaTextObecne(0.5), QStringLiteral("0.5"));
        QCOMPARE(RealNaTextPevne(1000, 3), QStringLiteral("1000.000"));
        NastavLokalniNastaveni(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        QCOMPARE(RealNaTextPevne(1000, 3), QStringLiteral("1000,000"));
    }
};

QTEST_MAIN(TstTextyCisel)
#include "tst_textycisel.moc"
