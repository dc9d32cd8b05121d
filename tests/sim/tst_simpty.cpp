// The pty carrier: a raw serial client on the slave side talks to simulated modules in both
// framings; the carrier copes with noise and reopening and stops promptly.
#include <QtTest>

#include "PtyCarrier.h"
#include "sim_helper.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace flsim;
using simtest::RawPort;

namespace {
// Builds a Linqo-2 frame: the given bytes followed by their CRC.
Bytes linqoRequest(std::initializer_list<std::uint8_t> bytes)
{
    Bytes f(bytes);
    appendCrc(f);
    return f;
}
} // namespace

class TestSimPty : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        // Each command runs in both framings. The long write and long read use different codes per
        // framing: 0xCD and 0xCE for Linqo-2, 0xCF and 0xCC for Modbus RTU.
        QTest::addColumn<bool>("modbus");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("subCode");
        QTest::newRow("Linqo-2 identification") << false << 200 << 0;
        QTest::newRow("Linqo-2 block read") << false << 202 << 0;
        QTest::newRow("Modbus RTU identification") << true << 200 << 0;
        QTest::newRow("Modbus RTU block read") << true << 202 << 0;
        QTest::newRow("Linqo-2 long write 0xCD") << false << 0xCD << 0;
        QTest::newRow("Modbus RTU long write 0xCF") << true << 0xCF << 0;
        QTest::newRow("Linqo-2 long read 0xCE") << false << 0xCE << 0;
        QTest::newRow("Modbus RTU long read 0xCC") << true << 0xCC << 0;
    }
    void roundTrip()
    {
        QFETCH(bool, modbus);
        QFETCH(int, command);
        QFETCH(int, subCode);
        Bus bus;
        Module& m = bus.add(3, "FL-615", "3.00");
        m.setBlock(0, {0x11223344, 2, 3, 4});
        // The carrier opens a pseudo-terminal; the client opens its slave path as if it were a
        // serial port.
        PtyCarrier carrier(bus, {modbus ? Framing::ModbusRtu : Framing::Linqo2});
        QVERIFY2(carrier.isOpen(), carrier.errorString().c_str());
        RawPort port(carrier.slavePath());
        QVERIFY2(port.isOpen(), qPrintable(port.error()));

        const auto c = static_cast<std::uint8_t>(command);
        Bytes inner{3, c, static_cast<std::uint8_t>(subCode), 0, 0, 0, 0, 0};
        // Long commands need more than 8 bytes, so the frame is filled with 0x5A up to
        // requestLength.
        inner.resize(requestLength(c), 0x5A);
        Bytes request = inner;
        // Modbus RTU wraps the inner request, while Linqo-2 only appends the CRC.
        if (modbus)
            request = modbusWrapRequest(inner);
        else
            appendCrc(request);
        QVERIFY(port.write(request));

        const std::size_t expected = modbus ? modbusReplyLength(c) : replyLength(c);
        const Bytes reply = port.read(expected, 1000);
        QCOMPARE(reply.size(), expected);
        // A 30 ms read that returns nothing shows that only the expected reply bytes were sent.
        QVERIFY(port.read(1, 30).empty());   // nothing follows the reply
        QVERIFY(crcMatches(reply.data(), reply.size()));
        // In Modbus RTU the inner reply starts after four wrapper bytes. The first wrapper byte is
        // the module address and the second is kModbusFunction.
        const std::size_t innerAt = modbus ? 4 : 0;
        if (modbus) {
            QCOMPARE(reply[0], std::uint8_t(3));
            QCOMPARE(reply[1], kModbusFunction);
        }
        QCOMPARE(Bytes(reply.begin() + static_cast<long>(innerAt), reply.begin() + static_cast<long>(innerAt) + 4),
                 (Bytes{3, c, static_cast<std::uint8_t>(subCode), 0}));
        const Bytes data(reply.begin() + static_cast<long>(innerAt) + 4, reply.end() - 2);
        QCOMPARE(data.size(), replyDataLength(c));
        if (command == 200)
            QCOMPARE(data, (Bytes{'F', 'L', '-', '6'}));
        if (command == 202)
            QCOMPARE(simtest::le32(data), 0x11223344u);
        // The logged payload is whatever follows the 8-byte head of the request.
        QCOMPARE(bus.log().at(0).request.payload.size(), requestLength(c) - 8);
        QCOMPARE(carrier.framesHeard(), 1L);
    }

    // The request of the Modbus RTU framing, byte for byte, reaches the module as the inner request.
    void modbusRequestReachesModule()
    {
        Bus bus;
        bus.add(5, "FL-615", "3.00");
        PtyCarrier carrier(bus, {Framing::ModbusRtu});
        RawPort port(carrier.slavePath());
        QVERIFY(port.write(modbusWrapRequest({5, 102, 0, 0, 63, 63, 0, 0})));
        const Bytes reply = port.read(14, 1000);
        QCOMPARE(reply.size(), std::size_t(14));
        // The 14 bytes are 4 wrapper bytes, 4 header bytes, 4 data bytes and 2 CRC bytes. Index 10
        // is the third data byte, parameter 63, which holds the address 5.
        QCOMPARE(reply[11 - 1], std::uint8_t(5));   // the third data byte: the address parameter
        QCOMPARE(bus.log().at(0).request.bytes(), (Bytes{5, 102, 0, 0, 63, 63, 0, 0}));
        // A Linqo-2 frame on a Modbus line is not understood.
        QVERIFY(port.write(linqoRequest({5, 200, 0, 0, 0, 0, 0, 0})));
        // With no reply within 80 ms, the Linqo-2 frame was not taken as a request.
        QVERIFY(port.read(1, 80).empty());
    }

    void noiseAndBadFramesBeforeARequest()
    {
        Bus bus;
        bus.add(5, "FL-615", "3.00");
        PtyCarrier carrier(bus);
        RawPort port(carrier.slavePath());
        Bytes bad = linqoRequest({5, 200, 1, 0, 0, 0, 0, 0});
        // Flipping byte 8 breaks the first CRC byte, so this frame must be skipped.
        bad[8] ^= 0xFF;
        const Bytes good = linqoRequest({5, 200, 2, 0, 0, 0, 0, 0});
        Bytes line = bad;
        // Two noise bytes go in front of the bad frame, and the good frame follows it on the same
        // write.
        line.insert(line.begin(), {0x07, 0x05});
        for (std::uint8_t b : good)
            line.push_back(b);
        QVERIFY(port.write(line));
        const Bytes reply = port.read(10, 1000);
        QCOMPARE(reply.size(), std::size_t(10));
        QVERIFY(port.read(1, 30).empty());
        // Sub-code 2 of the good frame returns the version "3.00" in reply bytes 4 to 7.
        QCOMPARE(Bytes(reply.begin() + 4, reply.begin() + 8), (Bytes{'3', '.', '0', '0'}));
        QCOMPARE(bus.logSize(), std::size_t(1));
        // The dropped count is the 2 noise bytes plus the 10 bytes of the bad frame; only the good
        // frame reaches the log.
        QCOMPARE(carrier.bytesDropped(), long(2 + bad.size()));
    }

    // A fragment followed by silence is dropped, so the next request is heard whole.
    void partialFrameIsDroppedAfterSilence()
    {
        Bus bus;
        bus.add(5, "FL-615", "3.00");
        // The 40 ms wait outlasts the 10 set in the carrier options, so the 3-byte fragment is
        // discarded before the full request arrives.
        PtyCarrier carrier(bus, {Framing::Linqo2, 10});
        RawPort port(carrier.slavePath());
        QVERIFY(port.write({5, 200, 0}));
        QTest::qWait(40);
        QVERIFY(port.write(linqoRequest({5, 200, 0, 0, 0, 0, 0, 0})));
        QCOMPARE(port.read(10, 1000).size(), std::size_t(10));
    }

    void lateReplyAndPromptStop()
    {
        Bus bus;
        Module& m = bus.add(5, "FL-615", "3.00");
        m.setFaults(LateReply);
        m.setLateDelayMs(150);
        {
            PtyCarrier carrier(bus);
            RawPort port(carrier.slavePath());
            QElapsedTimer t;
            t.start();
            QVERIFY(port.write(linqoRequest({5, 200, 0, 0, 0, 0, 0, 0})));
            QCOMPARE(port.read(10, 1000).size(), std::size_t(10));
            // At least 140 ms elapsed, close to the 150 ms late delay, so the carrier really
            // waited before replying.
            QVERIFY(t.elapsed() >= 140);

            // With a 60 s delay, stop() must interrupt the wait. waitForLog makes sure the request
            // was heard before stopping.
            m.setLateDelayMs(60000);
            QVERIFY(port.write(linqoRequest({5, 200, 0, 0, 0, 0, 0, 0})));
            QVERIFY(bus.waitForLog(2, 1000));
            t.restart();
            carrier.stop();   // inside the delay
            QVERIFY(t.elapsed() < 500);
        }
    }

    void reopenAndExclusiveUse()
    {
        Bus bus;
        bus.add(5, "FL-615", "3.00");
        PtyCarrier carrier(bus);
        for (int round = 0; round < 3; ++round) {
            RawPort port(carrier.slavePath());
            QVERIFY2(port.isOpen(), qPrintable(port.error()));
            // Each round the client can take an exclusive lock on the slave, which shows that the
            // carrier holds none.
            QCOMPARE(::flock(port.fd(), LOCK_EX | LOCK_NB), 0);   // the carrier holds no lock
            QVERIFY(port.write(linqoRequest({5, 200, 0, 0, 0, 0, 0, 0})));
            QCOMPARE(port.read(10, 1000).size(), std::size_t(10));
        }
        // Three rounds give three logged requests, so each reopening of the slave was served.
        QCOMPARE(bus.logSize(), std::size_t(3));
    }

    void strictLineFollowsTheModuleSettings()
    {
        Bus bus;
        Module& m = bus.add(5, "FL-615", "3.00");
        // The third option makes the line strict, so the module hears only at its own baud rate.
        PtyCarrier carrier(bus, {Framing::Linqo2, 20, true});
        RawPort port(carrier.slavePath());
        const Bytes ask = linqoRequest({5, 200, 0, 0, 0, 0, 0, 0});
        QVERIFY(port.write(ask));
        QCOMPARE(port.read(10, 1000).size(), std::size_t(10));

        // New baud rate applied at the restart: the module no longer hears 9600 Bd.
        m.setParameter(kParamBaud, 5);
        // The restart frame writes the key to register 255, and its reply still comes at 9600.
        QVERIFY(port.write(linqoRequest({5, 1, 255, 0, 255, 1, 0, 255})));
        QCOMPARE(port.read(10, 1000).size(), std::size_t(10));
        QVERIFY(port.write(ask));
        // The module now listens at 19200, so the 9600 request goes unanswered until the port is
        // switched to 19200.
        QVERIFY(port.read(1, 80).empty());
        QVERIFY(port.setBaud(19200));
        QVERIFY(port.write(ask));
        QCOMPARE(port.read(10, 1000).size(), std::size_t(10));
    }
};

QTEST_GUILESS_MAIN(TestSimPty)
#include "tst_simpty.moc"
