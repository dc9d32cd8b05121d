// CRC-16 and the frame layouts of the simulator, checked against published values.
#include <QtTest>

#include "SimBus.h"

using namespace flsim;

class TestCrc : public QObject {
    Q_OBJECT
private slots:
    void crcOfCheckString()
    {
        const char* text = "123456789";
        // The expected value is the check value the test gives for the nine ASCII digits.
        QCOMPARE(crc16(reinterpret_cast<const std::uint8_t*>(text), 9), std::uint16_t(0x4B37));
    }

    void requestGoesOutWithLowByteFirst()
    {
        Bytes frame{5, 102, 0, 0, 63, 63, 0, 0};
        appendCrc(frame);
        // The CRC comes out low byte first: 0xBA, then 0x2A.
        QCOMPARE(frame, (Bytes{5, 102, 0, 0, 63, 63, 0, 0, 0xBA, 0x2A}));
        QVERIFY(crcMatches(frame.data(), frame.size()));
        // Flipping a single bit of the CRC must make the check fail.
        frame[9] ^= 1;
        QVERIFY(!crcMatches(frame.data(), frame.size()));
    }

    void modbusWrapping()
    {
        const Bytes frame = modbusWrapRequest({5, 102, 0, 0, 63, 63, 0, 0});
        Bytes head{5, 0x45, 0x00, 0x08, 5, 102, 0, 0, 63, 63, 0, 0};
        QCOMPARE(frame.size(), std::size_t(14));
        QCOMPARE(Bytes(frame.begin(), frame.begin() + 12), head);
        // The full Modbus frame must equal those twelve bytes plus a CRC over all of them, which
        // makes 14 bytes.
        appendCrc(head);
        QCOMPARE(frame, head);
    }

    void lengthsByCommand_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("reply");
        QTest::addColumn<int>("modbusRequest");
        QTest::addColumn<int>("modbusReply");
        // In each row, the Modbus request and reply lengths are four more than the plain ones.
        QTest::newRow("ordinary") << 102 << 8 << 10 << 12 << 14;
        QTest::newRow("block read 0xCA") << 0xCA << 8 << 22 << 12 << 26;
        QTest::newRow("0xCC") << 0xCC << 8 << 266 << 12 << 270;
        QTest::newRow("0xCD") << 0xCD << 264 << 10 << 268 << 14;
        QTest::newRow("0xCE") << 0xCE << 8 << 522 << 12 << 526;
        QTest::newRow("0xCF") << 0xCF << 520 << 10 << 524 << 14;
    }
    void lengthsByCommand()
    {
        QFETCH(int, command);
        const auto c = static_cast<std::uint8_t>(command);
        QTEST(int(requestLength(c)), "request");
        QTEST(int(replyLength(c)), "reply");
        QTEST(int(modbusRequestLength(c)), "modbusRequest");
        QTEST(int(modbusReplyLength(c)), "modbusReply");
    }

    // The reply of a module in both framings: the Modbus one carries the inner reply
    // without its CRC and a CRC over everything before it.
    void answerOnTheLine()
    {
        Answer a;
        a.silent = false;
        a.frame = {5, 102, 0, 0, 63, 63, 7, 7};
        // The single noise byte goes ahead of the frame, so the Linqo line has 1 + 8 + 2 = 11
        // bytes and the CRC is checked from byte 1.
        a.noise = {0x07};
        const Bytes linqo = linqoLine(a);
        QCOMPARE(linqo.size(), std::size_t(11));
        QCOMPARE(linqo[0], std::uint8_t(0x07));
        QVERIFY(crcMatches(linqo.data() + 1, 10));

        const Bytes modbus = modbusLine(a);
        // The Modbus line is the noise byte, a four-byte header, the eight-byte frame and a
        // two-byte CRC: 15 bytes in all.
        QCOMPARE(modbus.size(), std::size_t(15));
        QCOMPARE(Bytes(modbus.begin() + 1, modbus.begin() + 5), (Bytes{5, 0x45, 0x00, 0x08}));
        QCOMPARE(Bytes(modbus.begin() + 5, modbus.begin() + 13), a.frame);
        QVERIFY(crcMatches(modbus.data() + 1, 14));

        // corruptCrc must spoil the CRC of both framings, and silent must produce no bytes at all.
        a.corruptCrc = true;
        QVERIFY(!crcMatches(linqoLine(a).data() + 1, 10));
        QVERIFY(!crcMatches(modbusLine(a).data() + 1, 14));
        a.silent = true;
        QVERIFY(linqoLine(a).empty());
        QVERIFY(modbusLine(a).empty());
    }
};

QTEST_APPLESS_MAIN(TestCrc)
#include "tst_crc.moc"
