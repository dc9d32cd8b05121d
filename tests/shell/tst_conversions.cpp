// Conversions of module number forms, user texts and codes. The whole test runs once under a
// Czech and once under an English locale.
#include <QtTest>

#include "Dekl.h"

// The expected texts take the decimal separator from `LokalniNastaveni`. That way the same checks
// hold under both locales that `main` sets.
class TstConversions : public QObject {
    Q_OBJECT

    QString Oddelovac() const { return LokalniNastaveni().decimalPoint(); }

private slots:
    // The rows show `b0`–`b2` as a little-endian mantissa with the sign in bit 7 of `b2`, and `b3`
    // as a power-of-ten count. Bit 7 of `b3` means divide and a clear bit 7 means multiply. For
    // example, 0x39,0x30,0x80 gives −12345, and exponent 0x82 divides it twice to −123.45.
    // Exponents 0x80 and 0x00 both leave it unscaled.
    void bajtyNaReal_data()
    {
        QTest::addColumn<int>("b0");
        QTest::addColumn<int>("b1");
        QTest::addColumn<int>("b2");
        QTest::addColumn<int>("b3");
        QTest::addColumn<double>("ocekavano");
        QTest::newRow("negative, divided twice") << 0x39 << 0x30 << 0x80 << 0x82 << -123.45;
        QTest::newRow("exponent 0x80 is n = 0") << 0x39 << 0x30 << 0x80 << 0x80 << -12345.0;
        QTest::newRow("exponent 0x00 is n = 0") << 0x39 << 0x30 << 0x80 << 0x00 << -12345.0;
        QTest::newRow("multiplied three times") << 1 << 0 << 0 << 0x03 << 1000.0;
        QTest::newRow("largest mantissa") << 0xFF << 0xFF << 0x7F << 0x00 << 8388607.0;
        QTest::newRow("negative zero mantissa") << 0 << 0 << 0x80 << 0x85 << 0.0;
        QTest::newRow("divided five times") << 0x39 << 0x30 << 0x00 << 0x85 << 0.12345;
    }
    void bajtyNaReal()
    {
        QFETCH(int, b0);
        QFETCH(int, b1);
        QFETCH(int, b2);
        QFETCH(int, b3);
        QFETCH(double, ocekavano);
        QCOMPARE(BajtyNaReal(Byte(b0), Byte(b1), Byte(b2), Byte(b3)), ocekavano);
    }

    void bajtyNaCardinal()
    {
        // The first argument is the lowest byte: 0x78,0x56,0x34,0x12 gives 0x12345678.
        QCOMPARE(BajtyNaCardinal(0x78, 0x56, 0x34, 0x12), Cardinal(0x12345678));
        QCOMPARE(BajtyNaCardinal(0xFF, 0xFF, 0xFF, 0xFF), Cardinal(0xFFFFFFFF));
        QCOMPARE(BajtyNaCardinal(1, 0, 0, 0), Cardinal(1));
    }

    // Range-limited integer conversions; the variable keeps its value on failure.
    void textNaCislo_data()
    {
        // The rows pin the edges of the parse. Blanks on either side and letters fail, and a
        // leading '+' is accepted. Both bounds are inclusive. For `Cardinal`, "-1" becomes
        // 4294967295 when the range allows it, while "2147483648" fails.
        QTest::addColumn<QString>("druh");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("hodnota");
        QTest::newRow("byte 255") << "Byte" << "255" << 0LL << 255LL << true << 255LL;
        QTest::newRow("byte 256 out of range") << "Byte" << "256" << 0LL << 255LL << false << 0LL;
        QTest::newRow("byte trailing blank") << "Byte" << "12 " << 0LL << 255LL << false << 0LL;
        QTest::newRow("byte leading blank") << "Byte" << " 12" << 0LL << 255LL << false << 0LL;
        QTest::newRow("byte empty") << "Byte" << "" << 0LL << 255LL << false << 0LL;
        QTest::newRow("byte letters") << "Byte" << "1a" << 0LL << 255LL << false << 0LL;
        QTest::newRow("byte below min") << "Byte" << "0" << 1LL << 254LL << false << 0LL;
        QTest::newRow("byte plus sign") << "Byte" << "+7" << 0LL << 255LL << true << 7LL;
        QTest::newRow("word max") << "Word" << "65535" << 0LL << 65535LL << true << 65535LL;
        QTest::newRow("word 65536") << "Word" << "65536" << 0LL << 65535LL << false << 0LL;
        QTest::newRow("integer negative") << "Integer" << "-5" << -10LL << 10LL << true << -5LL;
        QTest::newRow("integer bounds inclusive") << "Integer" << "10" << -10LL << 10LL << true << 10LL;
        QTest::newRow("integer lowest") << "Integer" << "-2147483648" << -2147483648LL << 0LL << true
                                        << -2147483648LL;
        QTest::newRow("integer too big") << "Integer" << "2147483648" << 0LL << 2147483647LL << false << 0LL;
        QTest::newRow("cardinal -1 within 1-600") << "Cardinal" << "-1" << 1LL << 600LL << false << 0LL;
        QTest::newRow("cardinal -1 counts as 2^32-1") << "Cardinal" << "-1" << 0LL << 4294967295LL << true
                                                      << 4294967295LL;
        QTest::newRow("cardinal above 2^31-1") << "Cardinal" << "2147483648" << 0LL << 4294967295LL << false
                                               << 0LL;
        QTest::newRow("cardinal 600") << "Cardinal" << "600" << 1LL << 600LL << true << 600LL;
    }
    void textNaCislo()
    {
        QFETCH(QString, druh);
        QFETCH(QString, text);
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(bool, ok);
        QFETCH(qint64, hodnota);
        // Every variable starts at 42, so a failed conversion can be seen to leave it unchanged.
        const qint64 puvodni = 42;
        bool vysledek = false;
        qint64 ziskano = 0;
        if (druh == "Byte") {
            Byte v = puvodni;
            vysledek = TextNaByte(text, Byte(min), Byte(max), v);
            ziskano = v;
        } else if (druh == "Word") {
            Word v = puvodni;
            vysledek = TextNaWord(text, Word(min), Word(max), v);
            ziskano = v;
        } else if (druh == "Integer") {
            std::int32_t v = puvodni;
            vysledek = TextNaInteger(text, std::int32_t(min), std::int32_t(max), v);
            ziskano = v;
        } else {
            Cardinal v = puvodni;
            vysledek = TextNaCardinal(text, Cardinal(min), Cardinal(max), v);
            ziskano = v;
        }
        QCOMPARE(vysledek, ok);
        QCOMPARE(ziskano, ok ? hodnota : puvodni);
    }

    void textNaReal_data()
    {
        // Comma and point are both accepted as the decimal mark under either locale. Grouped
        // thousands ("1.000,5"), repeated separators and "nan" are rejected, the last even with a
        // range of ±1e308.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("hodnota");
        QTest::newRow("comma") << "2,5" << 0.0 << 10.0 << true << 2.5;
        QTest::newRow("point") << "2.5" << 0.0 << 10.0 << true << 2.5;
        QTest::newRow("upper bound inclusive") << "10" << 0.0 << 10.0 << true << 10.0;
        QTest::newRow("above") << "10,001" << 0.0 << 10.0 << false << 0.0;
        QTest::newRow("negative") << "-0.5" << -1.0 << 0.0 << true << -0.5;
        QTest::newRow("empty") << "" << 0.0 << 10.0 << false << 0.0;
        QTest::newRow("thousands and decimal") << "1.000,5" << 0.0 << 1e6 << false << 0.0;
        QTest::newRow("two separators") << "1,000,5" << 0.0 << 1e6 << false << 0.0;
        QTest::newRow("letters") << "abc" << 0.0 << 10.0 << false << 0.0;
        QTest::newRow("not a number") << "nan" << -1e308 << 1e308 << false << 0.0;
    }
    void textNaReal()
    {
        QFETCH(QString, text);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(bool, ok);
        QFETCH(double, hodnota);
        // Starts at 42 to show that a rejected text leaves the value as it was.
        double v = 42;
        QCOMPARE(TextNaReal(text, min, max, v), ok);
        QCOMPARE(v, ok ? hodnota : 42.0);
    }

    // The result is a whole part and a fraction in billionths: "12.5" gives 12 and 500000000.
    // Digits past the ninth are cut, so "1,0000000019" gives a fraction of 1. Separators after the
    // first are skipped, so "1.2.3" gives 1 and 230000000. The whole part may have at most nine
    // digits.
    void textNaDesetinne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<uint>("cela");
        QTest::addColumn<uint>("zlomek");
        QTest::newRow("12.5") << "12.5" << true << 12u << 500000000u;
        QTest::newRow(".25") << ".25" << true << 0u << 250000000u;
        QTest::newRow("7") << "7" << true << 7u << 0u;
        QTest::newRow("tenth digit cut") << "1,0000000019" << true << 1u << 1u;
        QTest::newRow("further separators skipped") << "1.2.3" << true << 1u << 230000000u;
        QTest::newRow("nine-digit whole part") << "123456789" << true << 123456789u << 0u;
        QTest::newRow("ten-digit whole part") << "1234567890" << false << 0u << 0u;
        QTest::newRow("minus") << "-1" << false << 0u << 0u;
        QTest::newRow("empty") << "" << false << 0u << 0u;
        QTest::newRow("letters in the fraction") << "1.x" << false << 0u << 0u;
    }
    void textNaDesetinne()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(uint, cela);
        QFETCH(uint, zlomek);
        // On failure only `c` is checked against its starting 77.
        Cardinal c = 77, z = 88;
        QCOMPARE(TextNaDesetinne(text, c, z), ok);
        if (ok) {
            QCOMPARE(c, Cardinal(cela));
            QCOMPARE(z, Cardinal(zlomek));
        } else {
            QCOMPARE(c, Cardinal(77));
        }
    }

    void desetinneNaText()
    {
        // Trailing zeros of the fraction are dropped (500000000 prints as "5"). A zero fraction
        // prints no separator, and leading zeros stay, so a fraction of 1 prints as "000000001".
        const QString s = Oddelovac();
        QCOMPARE(DesetinneNaText(12, 500000000), "12" + s + "5");
        QCOMPARE(DesetinneNaText(3, 0), QString("3"));
        QCOMPARE(DesetinneNaText(0, 1), "0" + s + "000000001");
        // A fraction of a whole unit or more carries over instead of printing ten digits.
        QCOMPARE(DesetinneNaText(1, 1500000000), "2" + s + "5");
        // Round trip through the text.
        Cardinal c = 0, z = 0;
        // 120000000 prints as "…,12" or "…12" with a point, and parsing that text gives back the
        // same two numbers.
        QVERIFY(TextNaDesetinne(DesetinneNaText(987654321, 120000000), c, z));
        QCOMPARE(c, Cardinal(987654321));
        QCOMPARE(z, Cardinal(120000000));
    }

    void casADatum()
    {
        // Minutes and seconds are padded to two digits and hours are not. The date uses dots and
        // no padding under both locales.
        QCOMPARE(CasNaText(0, 0, 0), QString("0:00:00"));
        QCOMPARE(CasNaText(7, 5, 9), QString("7:05:09"));
        QCOMPARE(CasNaText(23, 59, 10), QString("23:59:10"));
        QCOMPARE(DatumNaText(5, 3, 2024), QString("5.3.2024"));
        QCOMPARE(DatumNaText(31, 12, 1999), QString("31.12.1999"));
    }

    // Set bits are listed from bit 0 upward and joined with ", ". Bits without a name show as
    // "bitN", and 0 gives "žádné".
    void stavNaText_data()
    {
        QTest::addColumn<int>("priznaky");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << QString("žádné");
        QTest::newRow("bits 0 and 4") << 0x11 << QString("SMPL, PWR");
        QTest::newRow("all") << 0xFF << QString("SMPL, FN, PRF, bit3, PWR, RST, ERR24, bit7");
        QTest::newRow("bit 7") << 0x80 << QString("bit7");
    }
    void stavNaText()
    {
        QFETCH(int, priznaky);
        QFETCH(QString, text);
        QCOMPARE(StavNaText(Byte(priznaky)), text);
    }

    void baud_data()
    {
        // The rows show 9600 Bd (code 4) as the result for an empty, unknown or blank-led text.
        // "600" without units gives 0 and "19200Bd" without a blank gives 5.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kod");
        QTest::newRow("full text") << "9600 Bd" << 4;
        QTest::newRow("lower-case bd matches nothing") << "9600 bd" << 4;
        QTest::newRow("no blank") << "19200Bd" << 5;
        QTest::newRow("bare number") << "600" << 0;
        QTest::newRow("highest") << "230400 Bd" << 9;
        QTest::newRow("leading blank") << " 1200" << 4;
        QTest::newRow("unknown rate") << "460800" << 4;
        QTest::newRow("empty") << "" << 4;
    }
    void baud()
    {
        QFETCH(QString, text);
        QFETCH(int, kod);
        QCOMPARE(int(TextNaBaud(text)), kod);
    }

    void baudNaText()
    {
        const QStringList texty = {"600 Bd",   "1200 Bd",  "2400 Bd",  "4800 Bd",   "9600 Bd",
                                   "19200 Bd", "38400 Bd", "57600 Bd", "115200 Bd", "230400 Bd"};
        // Codes 0–9 map to the ten rates and each text converts back to its code. Codes 10 and 255
        // fall back to "9600 Bd".
        for (int kod = 0; kod < 10; ++kod) {
            QCOMPARE(BaudNaText(Byte(kod)), texty[kod]);
            QCOMPARE(int(TextNaBaud(texty[kod])), kod);
        }
        QCOMPARE(BaudNaText(10), QString("9600 Bd"));
        QCOMPARE(BaudNaText(255), QString("9600 Bd"));
    }

    void protokol()
    {
        // Only code 1 is Modbus RTU and every other code gives "Linqo-2". `JeModbusRTU` ignores
        // letter case but not a doubled blank.
        QCOMPARE(ProtokolNaText(0), QString("Linqo-2"));
        QCOMPARE(ProtokolNaText(1), QString("Modbus RTU"));
        QCOMPARE(ProtokolNaText(2), QString("Linqo-2"));
        QVERIFY(JeModbusRTU("Modbus RTU"));
        QVERIFY(JeModbusRTU("MODBUS rtu"));
        QVERIFY(!JeModbusRTU("Modbus  RTU"));
        QVERIFY(!JeModbusRTU("Linqo-2"));
        QVERIFY(!JeModbusRTU(""));
    }

    void parita_data()
    {
        // Only ASCII capitals are lowered, so "ŽÁDNÁ" is not taken as "žádná" and falls to 0, the
        // same code as even parity and any unrecognised text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kod");
        QTest::newRow("ASCII capitals lowered") << "Lichá Parita" << 1;
        QTest::newRow("odd, short") << "liché" << 1;
        QTest::newRow("odd, reversed") << "PARITA lichá" << 1;
        QTest::newRow("non-ASCII capitals stay") << "ŽÁDNÁ" << 0;
        QTest::newRow("none") << "žádná" << 2;
        QTest::newRow("none, long") << "žádná parita" << 2;
        QTest::newRow("without parity") << "Bez Parity" << 2;
        QTest::newRow("even") << "sudá parita" << 0;
        QTest::newRow("anything else") << "xyz" << 0;
    }
    void parita()
    {
        QFETCH(QString, text);
        QFETCH(int, kod);
        QCOMPARE(int(TextNaParitu(text)), kod);
    }

    void paritaNaText()
    {
        // Code 3 falls back to even parity. `ProtokolParitaNaText` adds the parity in brackets
        // only for protocol 1, and parity 9 shows as even there.
        QCOMPARE(ParitaNaText(0), QString("sudá parita"));
        QCOMPARE(ParitaNaText(1), QString("lichá parita"));
        QCOMPARE(ParitaNaText(2), QString("bez parity"));
        QCOMPARE(ParitaNaText(3), QString("sudá parita"));
        for (Byte kod = 0; kod < 3; ++kod)
            QCOMPARE(int(TextNaParitu(ParitaNaText(kod))), int(kod));
        QCOMPARE(ProtokolParitaNaText(1, 0), QString("Modbus RTU (sudá parita)"));
        QCOMPARE(ProtokolParitaNaText(1, 1), QString("Modbus RTU (lichá parita)"));
        QCOMPARE(ProtokolParitaNaText(1, 2), QString("Modbus RTU (bez parity)"));
        QCOMPARE(ProtokolParitaNaText(1, 9), QString("Modbus RTU (sudá parita)"));
        QCOMPARE(ProtokolParitaNaText(0, 2), QString("Linqo-2"));
        QCOMPARE(ProtokolParitaNaText(7, 1), QString("Linqo-2"));
    }
};

// `QCoreApplication` suffices because these conversions use no widgets.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TstConversions test;
    int vysledek = 0;
    // Runs the whole test object once per locale. The results are ORed, so a failure under either
    // locale makes the exit code non-zero.
    for (const char* jmeno : {"cs_CZ", "en_US"}) {
        NastavLokalniNastaveni(QLocale(QString::fromLatin1(jmeno)));
        qInfo("Locale %s", jmeno);
        vysledek |= QTest::qExec(&test, argc, argv);
    }
    // Clears the locale override once both runs are done.
    NastavLokalniNastaveni(std::nullopt);
    return vysledek;
}

#include "tst_conversions.moc"
