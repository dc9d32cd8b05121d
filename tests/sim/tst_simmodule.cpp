// The simulated module answers as module firmware does, and shows the faults it is told to.
#include <QtTest>

#include "SimBus.h"
#include "sim_helper.h"

using namespace flsim;
using simtest::ask;
using simtest::le32;

namespace {
// Copies the reply data bytes into a string, so that identification answers compare as text.
std::string text(const Bytes& data)
{
    return std::string(data.begin(), data.end());
}

// A model that counts the reads of its counter register, as a live value does.
class CountingModule : public Module {
public:
    using Module::Module;
    // Counts each call of the parameter write hook, including the refused ones.
    int writes = 0;

protected:
    // Each read of register 80 increments it before the base read returns it, so the first read
    // answers 1 and the second answers 2.
    std::uint32_t onRegisterRead(std::uint8_t reg) override
    {
        if (reg == 80)
            setRegisterValue(80, registerValue(80) + 1);
        return Module::onRegisterRead(reg);
    }
    std::uint8_t onParameterWrite(std::uint8_t number, std::uint8_t value) override
    {
        ++writes;
        // Parameter 40 is refused without calling the base, so its stored value stays unchanged;
        // every other number goes through Module's own handling.
        return number == 40 ? kStatusRefused : Module::onParameterWrite(number, value);
    }
};

// Registers both type texts at static initialisation, so bus.add and makeModule create a
// CountingModule for FL-TEST1 and FL-TEST2.
const ModelRegistration countingModel({"FL-TEST1", "FL-TEST2"}, [](std::uint8_t a, const std::string& t, const std::string& v) {
    return std::make_unique<CountingModule>(a, t, v);
});
} // namespace

// Drives single modules on a Bus through the ask helper, whose arguments are the address, command,
// sub-code and four data bytes. Each test then checks the reply frame, the module state or the bus
// log.
class TestSimModule : public QObject {
    Q_OBJECT
private slots:
    void identification_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("subCode");
        QTest::addColumn<QString>("expected");
        // Sub-codes 0 and 1 give characters 1-4 and 5-8 of the type text, padded with spaces.
        // Sub-code 2 gives the version padded to four characters, and sub-code 3 gives four
        // spaces.
        QTest::newRow("type 1-4") << "FL-615" << "3.00" << 0 << "FL-6";
        QTest::newRow("type 5-8 padded") << "FL-615" << "3.00" << 1 << "15  ";
        QTest::newRow("8 characters") << "FL-7405A" << "3.12" << 1 << "405A";
        QTest::newRow("version") << "FL-714" << "3.15" << 2 << "3.15";
        QTest::newRow("short version padded") << "FL-714" << "3" << 2 << "3   ";
        QTest::newRow("FPGA version") << "FL-714" << "3.15" << 3 << "    ";
    }
    void identification()
    {
        QFETCH(QString, type);
        QFETCH(QString, version);
        QFETCH(int, subCode);
        Bus bus;
        bus.add(3, type.toStdString(), version.toStdString());
        const auto rx = ask(bus, 3, 200, static_cast<std::uint8_t>(subCode));
        QVERIFY(rx.valid);
        QCOMPARE(rx.status, kStatusOk);
        QTEST(QString::fromStdString(text(rx.data)), "expected");
    }

    void unknownSubCodeAndCommandAreRefused()
    {
        Bus bus;
        bus.add(3, "FL-615", "3.00");
        // Sub-code 4 of command 200 and the unknown command 77 both get a valid reply carrying
        // kStatusRefused, not silence.
        QCOMPARE(ask(bus, 3, 200, 4).status, kStatusRefused);
        QCOMPARE(ask(bus, 3, 77, 0).status, kStatusRefused);
        QVERIFY(ask(bus, 3, 77, 0).valid);
    }

    void silentWithoutModuleOrWithBadRequestCrc()
    {
        Bus bus;
        bus.add(3, "FL-615", "3.00");
        // No module sits at address 4, so no bytes come back; the request is still logged as
        // unanswered.
        QVERIFY(ask(bus, 4, 200, 0).raw.empty());
        Bytes frame{3, 200, 0, 0, 0, 0, 0, 0};
        appendCrc(frame);
        // appendCrc added two bytes after the 8-byte frame; flipping byte 8, the first of them,
        // breaks the CRC.
        frame[8] ^= 0xFF;
        QVERIFY(bus.transact(frame).bytes.empty());
        // Dropping the last byte leaves a 9-byte frame, which also gets no answer.
        frame.pop_back();
        QVERIFY(bus.transact(frame).bytes.empty());
        // Only the frames with a good CRC were heard.
        QCOMPARE(bus.logSize(), std::size_t(1));
        // The single log entry is the request to address 4; the two frames with a broken CRC never
        // reach the log.
        QVERIFY(!bus.log()[0].answered);
    }

    void parameterReadAndWrite()
    {
        Bus bus;
        Module& m = bus.add(5, "FL-615", "3.00");
        // Parameter 63 holds the address: the restart test writes 9 there and the module moves to
        // 9. Command 102 answers with the value in data byte 2.
        auto rx = ask(bus, 5, 102, 0, {0, 63, 63, 0, 0});
        QVERIFY(rx.valid);
        QCOMPARE(rx.data[2], std::uint8_t(5));   // the address, in the third data byte

        // Command 103 writes the parameter; the number is repeated in data bytes 1 and 2, and the
        // value in bytes 3 and 4.
        rx = ask(bus, 5, 103, 0, {0, 33, 33, 0xA5, 0xA5});
        QVERIFY(rx.valid);
        QCOMPARE(rx.status, kStatusOk);
        QCOMPARE(m.parameter(33), std::uint8_t(0xA5));
        QCOMPARE(ask(bus, 5, 102, 0, {0, 33, 33, 0, 0}).data[2], std::uint8_t(0xA5));
        // The parameter store is memory area 1.
        QCOMPARE(m.memory(1, 33), std::uint8_t(0xA5));
    }

    void registers()
    {
        Bus bus;
        Module& m = bus.add(5, "FL-615", "3.00");
        // Command 1 writes a register. Data bytes 1 to 4 are little-endian, so 78 56 34 12 stores
        // 0x12345678.
        auto rx = ask(bus, 5, 1, 112, {0, 0x78, 0x56, 0x34, 0x12});
        QVERIFY(rx.valid);
        QCOMPARE(m.registerValue(112), std::uint32_t(0x12345678));
        m.setRegisterValue(64, 0xA1B2C3D4);
        rx = ask(bus, 5, 0, 64);
        // A register read with command 0 returns the value little-endian, least significant byte
        // first.
        QCOMPARE(rx.data, (Bytes{0xD4, 0xC3, 0xB2, 0xA1}));
    }

    void memoryAreas()
    {
        Bus bus;
        Module& m = bus.add(5, "FL-205", "3.00");
        // A write with no area open is refused and changes nothing.
        QCOMPARE(ask(bus, 5, 103, 20, {0, 62, 0, 7, 9}).status, kStatusRefused);
        // Parameter 62 keeps its FL-205 factory value, 4.
        QCOMPARE(m.parameter(62), std::uint8_t(4));

        // Command 101 with sub-code 24 opens the area given little-endian in data bytes 1 and 2,
        // and sub-code 22 closes it. While area 1 is open, command 103 with sub-code 20 writes two
        // bytes starting at the offset in bytes 1 and 2, here 62=5 and 63=9.
        QCOMPARE(ask(bus, 5, 101, 24, {0, 1, 0, 0, 0}).status, kStatusOk);
        QCOMPARE(m.openArea(), std::optional<std::uint16_t>(1));
        QCOMPARE(ask(bus, 5, 103, 20, {0, 62, 0, 5, 9}).status, kStatusOk);
        QCOMPARE(ask(bus, 5, 101, 22, {0, 1, 0, 0, 0}).status, kStatusOk);
        QVERIFY(!m.openArea());
        QCOMPARE(m.parameter(62), std::uint8_t(5));
        QCOMPARE(m.parameter(63), std::uint8_t(9));
        // Not applied before a restart.
        QCOMPARE(m.address(), std::uint8_t(5));

        ask(bus, 5, 101, 24, {0, 0x02, 0x01, 0, 0});   // area 0x0102
        ask(bus, 5, 103, 20, {0, 0x10, 0x00, 0xAA, 0xBB});
        ask(bus, 5, 103, 20, {0, 0x12, 0x00, 0xCC, 0xDD});
        ask(bus, 5, 101, 22, {0, 0x02, 0x01, 0, 0});
        // With no area open, command 102 with sub-code 22 reads four bytes. The offset comes from
        // bytes 1 and 2 and the area from bytes 3 and 4, so offsets 0x10 to 0x13 return both
        // writes back to back.
        auto rx = ask(bus, 5, 102, 22, {0, 0x10, 0x00, 0x02, 0x01});
        QCOMPARE(rx.data, (Bytes{0xAA, 0xBB, 0xCC, 0xDD}));
        // Reads offsets 61 to 64 of area 1: only 62 and 63 hold the written 5 and 9.
        rx = ask(bus, 5, 102, 22, {0, 61, 0, 1, 0});
        QCOMPARE(rx.data, (Bytes{0, 5, 9, 0}));
    }

    void blockRead()
    {
        Bus bus;
        Module& m = bus.add(5, "FL-714", "3.00");
        m.setBlock(129, {1, 0x01020304, 3, 0xFFFFFFFF});
        const auto rx = ask(bus, 5, 202, 129);
        QVERIFY(rx.valid);
        // The 22 bytes are four header bytes (address, command, sub-code, status), 16 data bytes
        // for the four words, and a 2-byte CRC.
        QCOMPARE(rx.raw.size(), std::size_t(22));
        QCOMPARE(rx.data.size(), std::size_t(16));
        QCOMPARE(le32(rx.data, 0), 1u);
        QCOMPARE(le32(rx.data, 4), 0x01020304u);
        QCOMPARE(le32(rx.data, 12), 0xFFFFFFFFu);
    }

    void statusRegister()
    {
        Bus bus;
        Module& m = bus.add(5, "FL-615", "3.00");
        auto rx = ask(bus, 5, 100, 0);
        // A fresh module reports the power flag in status byte 0.
        QCOMPARE(rx.data[0], kStatusFlagPower);
        m.setStatusRegister({0x41, 1, 2, 3});
        QCOMPARE(ask(bus, 5, 100, 0).data, (Bytes{0x41, 1, 2, 3}));
        // Command 101 with sub-code 0 clears the status register to all zeros.
        QCOMPARE(ask(bus, 5, 101, 0).status, kStatusOk);
        QCOMPARE(ask(bus, 5, 100, 0).data, (Bytes{0, 0, 0, 0}));
    }

    void restartAppliesAddressAndBaud()
    {
        Bus bus;
        Module& m = bus.add(3, "FL-615", "3.00");
        // Clears the power flag first, so that byte 0 can later be compared with the restart flag
        // alone. The writes to 63 (address) and 62 (baud code 5) are only stored for now.
        ask(bus, 3, 101, 0);
        ask(bus, 3, 103, 0, {0, 63, 63, 9, 9});
        ask(bus, 3, 103, 0, {0, 62, 62, 5, 5});
        // Baud code 5 is stored, but the rate stays 9600 until the restart, after which it reads
        // 19200.
        QCOMPARE(m.baudRate(), 9600u);
        QVERIFY(ask(bus, 3, 200, 0).valid);   // still at the old address until the restart

        // A wrong key is refused.
        QCOMPARE(ask(bus, 3, 1, 255, {0, 255, 1, 0, 0}).status, kStatusRefused);
        QCOMPARE(m.restartCount(), 0);

        // The restart is a register write to 255 with data {0, 255, 1, 0, 255}. The same frame
        // ending in 0 was refused, so the last byte belongs to the key.
        const auto rx = ask(bus, 3, 1, 255, {0, 255, 1, 0, 255});
        QVERIFY(rx.valid);   // the reply still comes from the old address
        QCOMPARE(m.restartCount(), 1);
        QCOMPARE(m.address(), std::uint8_t(9));
        QCOMPARE(m.baudRate(), 19200u);
        QVERIFY(ask(bus, 3, 200, 0).raw.empty());
        QVERIFY(ask(bus, 9, 200, 0).valid);
        // After the restart the bus finds the same module object under the new address, and
        // address 3 is silent.
        QCOMPARE(bus.module(9), &m);
        QCOMPARE(ask(bus, 9, 100, 0).data[0], kStatusFlagRestart);
    }

    void restartKeyOfTheFL361()
    {
        Bus bus;
        Module& v3 = bus.add(3, "FL-361", "3.00");
        Module& v1 = bus.add(4, "FL-361", "1.00");
        // FL-361 version 3.00 accepts a restart sent as command 101 with 101 in data byte 2.
        // Version 1.00 refuses the same frame and does not restart.
        QCOMPARE(ask(bus, 3, 101, 255, {0, 255, 101, 0, 255}).status, kStatusOk);
        QCOMPARE(v3.restartCount(), 1);
        QCOMPARE(ask(bus, 4, 101, 255, {0, 255, 101, 0, 255}).status, kStatusRefused);
        QCOMPARE(v1.restartCount(), 0);
    }

    void restartSilence()
    {
        Bus bus;
        Module& m = bus.add(3, "FL-615", "3.00");
        // For 150 ms after a restart the module stays silent; after a 200 ms wait it answers
        // again.
        m.setRestartSilenceMs(150);
        QVERIFY(ask(bus, 3, 1, 255, {0, 255, 1, 0, 255}).valid);
        QVERIFY(ask(bus, 3, 200, 0).raw.empty());
        QTest::qWait(200);
        QVERIFY(ask(bus, 3, 200, 0).valid);
    }

    void modelsByTypeText()
    {
        Bus bus;
        Module& m = bus.add(7, "FL-TEST2", "1.00");
        auto* model = dynamic_cast<CountingModule*>(&m);
        QVERIFY(model);
        // FL-615 belongs to another registration, so makeModule does not build a CountingModule
        // for it.
        QVERIFY(dynamic_cast<CountingModule*>(makeModule(1, "FL-615", "3.00").get()) == nullptr);
        // Sub-code 1 gives characters 5 to 8 of "FL-TEST2".
        QCOMPARE(text(ask(bus, 7, 200, 1).data), std::string("EST2"));
        // Hooks: a live value that moves on every read, a parameter the firmware refuses.
        QCOMPARE(le32(ask(bus, 7, 0, 80).data), 1u);
        QCOMPARE(le32(ask(bus, 7, 0, 80).data), 2u);
        // The hook refuses parameter 40: the reply is valid but refused, and the value stays 0.
        QCOMPARE(ask(bus, 7, 103, 0, {0, 40, 40, 1, 1}).status, kStatusRefused);
        QCOMPARE(m.parameter(40), std::uint8_t(0));
        // Memory area 1 and the parameter frames reach the same hook.
        ask(bus, 7, 101, 24, {0, 1, 0, 0, 0});
        ask(bus, 7, 103, 20, {0, 40, 0, 1, 1});
        QCOMPARE(model->writes, 1);
        const auto types = registeredModels();
        // registeredModels lists FL-TEST1 even though only FL-TEST2 was ever created.
        QVERIFY(std::find(types.begin(), types.end(), "FL-TEST1") != types.end());
    }

    void requestLog()
    {
        Bus bus;
        Module& m = bus.add(3, "FL-615", "3.00");
        QList<bool> observed;
        // The observer runs once per logged request, in order, with its answered flag, so an
        // unanswered request shows up as false.
        bus.setObserver([&](const Bus::LogEntry& e) { observed << e.answered; });
        ask(bus, 3, 102, 0, {0, 63, 63, 0, 0});
        ask(bus, 4, 200, 0);
        QCOMPARE(observed, (QList<bool>{true, false}));
        const auto log = bus.log();
        QCOMPARE(log.size(), std::size_t(2));
        QVERIFY(log[0].answered);
        // The logged request holds the 8-byte frame without its CRC.
        QCOMPARE(log[0].request.bytes(), (Bytes{3, 102, 0, 0, 63, 63, 0, 0}));
        QVERIFY(!log[1].answered);
        // requestCount counts only the requests addressed to this module, not the one sent to
        // address 4.
        QCOMPARE(m.requestCount(), std::size_t(1));
        // waitForLog returns true at once when the log already holds that many entries; asking for
        // 3 within 10 ms times out and returns false.
        QVERIFY(bus.waitForLog(2, 0));
        QVERIFY(!bus.waitForLog(3, 10));
        bus.clearLog();
        QCOMPARE(bus.logSize(), std::size_t(0));
    }

    // --- faults ---

    void faults_data()
    {
        // Faults are bit flags, so a data row may combine several with |.
        QTest::addColumn<unsigned>("faults");
        QTest::newRow("no reply") << unsigned(NoReply);
        QTest::newRow("late reply") << unsigned(LateReply);
        QTest::newRow("wrong CRC") << unsigned(WrongCrc);
        QTest::newRow("wrong address") << unsigned(WrongAddress);
        QTest::newRow("wrong command") << unsigned(WrongCommand);
        QTest::newRow("wrong sub-code") << unsigned(WrongSubCode);
        QTest::newRow("noise") << unsigned(Noise);
        QTest::newRow("noise and wrong CRC") << unsigned(Noise | WrongCrc);
    }
    void faults()
    {
        QFETCH(unsigned, faults);
        Bus bus;
        Module& m = bus.add(5, "FL-615", "3.00");
        // The late delay and the noise bytes take effect only when LateReply or Noise is set in
        // the fault flags.
        m.setLateDelayMs(350);
        m.setNoise({0x07, 0x05, 0x05});
        m.setFaults(faults);
        const auto rx = ask(bus, 5, 103, 0, {0, 33, 33, 0x11, 0x11});

        const Bytes noise = (faults & Noise) ? Bytes{0x07, 0x05, 0x05} : Bytes{};
        if (faults & NoReply) {
            QVERIFY(rx.raw.empty());
            QCOMPARE(m.parameter(33), std::uint8_t(0));   // never heard, nothing changed
        } else {
            QCOMPARE(m.parameter(33), std::uint8_t(0x11));
            // The raw reply is the noise bytes followed by the 10-byte frame: 4 header bytes, 4
            // data bytes and 2 CRC bytes.
            QCOMPARE(rx.raw.size(), noise.size() + 10);
            QCOMPARE(Bytes(rx.raw.begin(), rx.raw.begin() + static_cast<long>(noise.size())), noise);
            const std::uint8_t* frame = rx.raw.data() + noise.size();
            // WrongCrc spoils only the CRC. The address, command and sub-code each move by one
            // only under their own flag: 5 to 6, 103 to 104, and 0 to 1.
            QCOMPARE(crcMatches(frame, 10), !(faults & WrongCrc));
            QCOMPARE(frame[0], std::uint8_t((faults & WrongAddress) ? 6 : 5));
            QCOMPARE(frame[1], std::uint8_t((faults & WrongCommand) ? 104 : 103));
            QCOMPARE(frame[2], std::uint8_t((faults & WrongSubCode) ? 1 : 0));
        }
        // delayMs reports 350 only under LateReply, and 0 for every other fault.
        QCOMPARE(rx.delayMs, (faults & LateReply) ? 350 : 0);

        m.clearFaults();
        // clearFaults brings back normal replies on the same module.
        QVERIFY(ask(bus, 5, 200, 0).valid);
    }

    void failureOnNthRequest()
    {
        Bus bus;
        Module& m = bus.add(5, "FL-615", "3.00");
        ask(bus, 5, 200, 0);   // requests before the call do not count
        // Starting with the second request after this call, three requests get a wrong CRC, giving
        // true, false, false, false, true, true.
        m.failRequests(2, 3, WrongCrc);
        QList<bool> valid;
        for (int i = 0; i < 6; ++i)
            valid << ask(bus, 5, 200, 0).valid;
        QCOMPARE(valid, (QList<bool>{true, false, false, false, true, true}));
        m.failRequests(1);   // the next one, no reply
        QVERIFY(ask(bus, 5, 200, 0).raw.empty());
        QVERIFY(ask(bus, 5, 200, 0).valid);
    }

    void valueThatDoesNotStick()
    {
        Bus bus;
        Module& m = bus.add(5, "FL-615", "3.00");
        m.setParameter(33, 0x0F);
        // A frozen parameter acknowledges writes but keeps its old value.
        m.freezeParameter(33);
        const auto rx = ask(bus, 5, 103, 0, {0, 33, 33, 0xF0, 0xF0});
        QVERIFY(rx.valid);
        QCOMPARE(rx.status, kStatusOk);   // the write is acknowledged ...
        QCOMPARE(ask(bus, 5, 102, 0, {0, 33, 33, 0, 0}).data[2], std::uint8_t(0x0F));   // ... but reads back old
        // The same through memory area 1, and a frozen byte of another area.
        m.freezeMemory(4, 0x20);
        ask(bus, 5, 101, 24, {0, 4, 0, 0, 0});
        // A two-byte write at 0x20 of area 4: the frozen byte 0x20 stays 0, while 0x21 takes 0x66.
        ask(bus, 5, 103, 20, {0, 0x20, 0, 0x55, 0x66});
        ask(bus, 5, 101, 24, {0, 1, 0, 0, 0});
        // In area 1 the frozen parameter 33 keeps 0x0F, while the neighbouring 34 takes 0x77.
        ask(bus, 5, 103, 20, {0, 33, 0, 0xF0, 0x77});
        QCOMPARE(m.memory(4, 0x20), std::uint8_t(0));
        QCOMPARE(m.memory(4, 0x21), std::uint8_t(0x66));
        QCOMPARE(m.parameter(33), std::uint8_t(0x0F));
        QCOMPARE(m.parameter(34), std::uint8_t(0x77));
        // clearFaults also lifts the freezes, so the next write to 33 sticks.
        m.clearFaults();
        ask(bus, 5, 103, 0, {0, 33, 33, 0xF0, 0xF0});
        QCOMPARE(m.parameter(33), std::uint8_t(0xF0));
    }

    void replyDelay()
    {
        Bus bus;
        Module& m = bus.add(5, "FL-615", "3.00");
        // The reply delay is reported back in delayMs as 30.
        m.setReplyDelayMs(30);
        QCOMPARE(ask(bus, 5, 200, 0).delayMs, 30);
    }
};

QTEST_GUILESS_MAIN(TestSimModule)
#include "tst_simmodule.moc"
