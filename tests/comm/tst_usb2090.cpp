// The USB-2090 converter transport against the fake D2XX library with simulated converters
// in front of a simulated bus.
#include <QtTest>

#include <chrono>
#include <thread>
#include <vector>

#include "Txxx090.h"
#include "Uusb2090.h"
#include "fake_drivers.h"

using namespace fakedrivers;
using Bytes = std::vector<std::uint8_t>;

namespace {

using IdentityFn = void (*)(int, const char*, const char*);
using PluggedFn = void (*)(int, int);
using WrittenFn = int (*)(int, unsigned char*, int);
using ClearWrittenFn = void (*)(int);

Uusb2090::TData* zaznam(THandle h)
{
    return reinterpret_cast<Uusb2090::TData*>(h);
}

const Bytes DotazIdentifikace = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x00};

} // namespace

class TestUsb2090 : public QObject {
    Q_OBJECT

    FakeLib lib{"/sim/fake_ftd2xx/libftd2xx.so", Uusb2090::PromennaFTD2XX};
    ResetFn reset = nullptr;
    AddDeviceFn add = nullptr;
    IdentityFn identity = nullptr;
    PluggedFn plugged = nullptr;
    SetBusFn setBus = nullptr;
    FaultFn fault = nullptr;
    WrittenFn written = nullptr;
    ClearWrittenFn clearWritten = nullptr;
    StatFn stat = nullptr;

    std::unique_ptr<flsim::Bus> bus;
    THandle h = 0;

    // Opens interface 2 (through the facade) with the given parameter block.
    Cardinal otevri(Cardinal detekce = 0, Cardinal serial = 0, Cardinal usbTimeout = 100)
    {
        TPar par{};
        par[0] = detekce;
        par[1] = serial;
        par[2] = usbTimeout;
        return Txxx090_Init(2, &h, &par);
    }

    Cardinal posli(const Bytes& pozadavek, TBuffer& buf, Cardinal& statusR)
    {
        return sendRequest(2, h, pozadavek, buf, statusR);
    }

    Bytes zapsano(int dev)
    {
        Bytes b(4096);
        const int n = written(dev, b.data(), static_cast<int>(b.size()));
        b.resize(static_cast<std::size_t>(std::max(n, 0)));
        return b;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(lib.loaded(), lib.error().constData());
        reset = lib.fn<ResetFn>("fake_ftd2xx_reset");
        add = lib.fn<AddDeviceFn>("fake_ftd2xx_add_device");
        identity = lib.fn<IdentityFn>("fake_ftd2xx_set_identity");
        plugged = lib.fn<PluggedFn>("fake_ftd2xx_set_plugged");
        setBus = lib.fn<SetBusFn>("fake_ftd2xx_set_bus");
        fault = lib.fn<FaultFn>("fake_ftd2xx_fault");
        written = lib.fn<WrittenFn>("fake_ftd2xx_written");
        clearWritten = lib.fn<ClearWrittenFn>("fake_ftd2xx_clear_written");
        stat = lib.fn<StatFn>("fake_ftd2xx_stat");
        QVERIFY(reset && add && identity && plugged && setBus && fault && written && clearWritten && stat);
    }

    void init()
    {
        bus = freshFake(lib, reset, setBus);
        add("USB-2090", "12345", 0);
    }

    void cleanup()
    {
        if (h)
            QCOMPARE(Txxx090_Done(2, &h), 0u);
        QCOMPARE(h, THandle(0));
        setBus(nullptr, nullptr);
    }

    // Opening identifies the converter: the query on the wire and the identification text.
    void identifikaceAOtevreni()
    {
        identity(0, "USB-2090-XY1", "2.05");
        QCOMPARE(otevri(), 0u);
        QVERIFY(h != 0);
        const Bytes w = zapsano(0);
        QCOMPARE(w, DotazIdentifikace);
        QCOMPARE(text16(zaznam(h)->TypFW), std::string("USB-2090- v.2.05"));
        QCOMPARE(zaznam(h)->Handle, h);
        QCOMPARE(zaznam(h)->Otevreno, 1u);
        QCOMPARE(stat("open", 0), 1);
    }

    // Every transaction: identification, then the bus-transaction frame whose number counts
    // up from 0; the second one carries message number 1.
    void ramecTransakce()
    {
        QCOMPARE(otevri(), 0u);
        TBuffer buf{};
        Cardinal statusR = 99;
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);
        clearWritten(0);
        QCOMPARE(posli({5, 200, 1, 0, 0, 0, 0, 0}, buf, statusR), 0u);

        const Bytes w = zapsano(0);
        QCOMPARE(w.size(), std::size_t(16 + 42));
        QCOMPARE(Bytes(w.begin(), w.begin() + 16), DotazIdentifikace);
        const Bytes hlavicka = {0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                                0x0A, 0x00, 0x00, 0x00, 0x08, 0x01, 0x0E, 0x0E};
        QCOMPARE(Bytes(w.begin() + 16, w.begin() + 32), hlavicka);
        // Payload: baud index 4 (9600), timeout 200, 2 repeats, then the request.
        Bytes data;
        for (std::size_t i = 32; i + 1 < 32 + 24; i += 2)
            data.push_back(static_cast<std::uint8_t>(w[i] | (w[i + 1] << 4)));
        QCOMPARE(data, (Bytes{4, 200, 0, 2, 5, 200, 1, 0, 0, 0, 0, 0}));
        QCOMPARE(zaznam(h)->ZpravaID, 2u);
    }

    // The module's answer reaches the caller: status byte, 4 data bytes, or 16 for a block
    // read; the rest of the first 100 bytes is cleared.
    void odpovedModulu()
    {
        bus->module(5)->setBlock(3, {0x04030201, 0x08070605, 0x0C0B0A09, 0x100F0E0D});
        QCOMPARE(otevri(), 0u);
        TBuffer buf;
        buf.fill(0xEE);
        Cardinal statusR = 99;
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);
        QCOMPARE(statusR, 0u);
        QCOMPARE(std::string(buf.begin(), buf.begin() + 4), std::string("FL-7"));
        QVERIFY(std::all_of(buf.begin() + 4, buf.begin() + 100, [](auto b) { return b == 0; }));

        buf.fill(0xEE);
        QCOMPARE(posli({5, 0xCA, 3, 0, 0, 0, 0, 0}, buf, statusR), 0u);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(int(buf[static_cast<std::size_t>(i)]), i + 1);

        // An absent module: the converter's own verdict (no reply) after its repeats.
        QCOMPARE(posli({9, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 4u);
        QCOMPARE(zaznam(h)->Diag.Diag_AktualniZ.Opak, 2u);
        QCOMPARE(zaznam(h)->Diag.Diag_CelkemChyb, 1u);
        QCOMPARE(zaznam(h)->Diag.Diag_CelkemSend, 3u);
    }

    // A damaged, late or lost answer fails that exchange alone, with the buffer cleared;
    // nothing is read past what arrived, and the next transaction works.
    void vadnaOdpoved_data()
    {
        QTest::addColumn<QByteArray>("porucha");
        QTest::addColumn<Cardinal>("kod");
        QTest::newRow("wrong message number") << QByteArray("wrong_msgno") << 327u;
        QTest::newRow("payload checksum") << QByteArray("corrupt") << 327u;
        QTest::newRow("payload longer than received") << QByteArray("bad_length") << 327u;
        QTest::newRow("noise before the frame") << QByteArray("noise") << 327u;
        QTest::newRow("short answer") << QByteArray("short") << 328u;
        QTest::newRow("no answer") << QByteArray("lost") << 328u;
    }
    void vadnaOdpoved()
    {
        QFETCH(QByteArray, porucha);
        QFETCH(Cardinal, kod);
        QCOMPARE(otevri(0, 0, 100), 0u);
        fault(porucha.constData(), 1);
        TBuffer buf;
        buf.fill(0xEE);
        Cardinal statusR = 99;
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), kod);
        QCOMPARE(statusR, 0u);
        QVERIFY(std::all_of(buf.begin(), buf.begin() + 100, [](auto b) { return b == 0; }));
        QCOMPARE(zaznam(h)->Diag.Diag_ChyboveZ[0].StatusP, kod);

        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);
        QCOMPARE(std::string(buf.begin(), buf.begin() + 4), std::string("FL-7"));
    }

    // Detection: first free converter, or the one with the serial number (the last match
    // wins); busy devices and other descriptions are passed over.
    void detekce_data()
    {
        QTest::addColumn<Cardinal>("detekce");
        QTest::addColumn<Cardinal>("serial");
        QTest::addColumn<Cardinal>("kod");
        QTest::addColumn<int>("zarizeni");
        QTest::addColumn<QByteArray>("vyrCislo");
        QTest::newRow("first free") << 0u << 0u << 0u << 2 << QByteArray("77123456        ");
        QTest::newRow("serial, last match") << 1u << 4004u << 0u << 4 << QByteArray("                ");
        QTest::newRow("serial of a busy device") << 1u << 1001u << 314u << -1 << QByteArray();
        QTest::newRow("serial of another device") << 1u << 3003u << 314u << -1 << QByteArray();
        QTest::newRow("serial nobody has") << 1u << 5555u << 314u << -1 << QByteArray();
    }
    void detekce()
    {
        QFETCH(Cardinal, detekce);
        QFETCH(Cardinal, serial);
        QFETCH(Cardinal, kod);
        QFETCH(int, zarizeni);
        QFETCH(QByteArray, vyrCislo);
        reset();
        add("USB-2090", "1001", 1);             // 0: busy
        add("USB-2090 B", "3003", 0);           // 1: another product
        add("USB-2090", "771234567890", 0);     // 2: first free
        add("USB-2090", "4004", 0);             // 3
        add("USB-2090", "4004", 0);             // 4: same serial, later
        setBus(busAdapter, bus.get());

        QCOMPARE(otevri(detekce, serial), kod);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(stat("open", i), i == zarizeni ? 1 : 0);
        if (kod != 0) {
            QCOMPARE(h, THandle(0));
            return;
        }
        QCOMPARE(QByteArray(text16(zaznam(h)->VyrCislo).c_str()), vyrCislo);
    }

    void zadnyPrevodnik()
    {
        reset();
        QCOMPARE(otevri(), 314u);
        QCOMPARE(h, THandle(0));
    }

    // TPar[2] = 0 waits 1500 ms for the converter; an answer after 1200 ms still counts,
    // while with 1000 ms it is too late.
    void vychoziTimeoutPrevodniku()
    {
        QCOMPARE(otevri(0, 0, 0), 0u);
        QCOMPARE(zaznam(h)->Par_USBTimeout, 1500u);
        fault("late_ms", 1200);
        TBuffer buf{};
        Cardinal statusR = 0;
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);
        QCOMPARE(Txxx090_Done(2, &h), 0u);

        fault("late_ms", 0);
        QCOMPARE(otevri(0, 0, 1000), 0u);
        QCOMPARE(zaznam(h)->Par_USBTimeout, 1000u);
        fault("late_ms", 1200);
        const auto t0 = std::chrono::steady_clock::now();
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 328u);
        QVERIFY(std::chrono::steady_clock::now() - t0 >= std::chrono::milliseconds(1000));
        fault("late_ms", 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));   // let the late answer land
    }

    // A read that reports more bytes than were asked for is refused, not parsed from bytes
    // that never came: the identification before the transaction is refused that way, the
    // converter cannot be found again, and nothing of a reply is taken.
    void cteniHlasiVic()
    {
        QCOMPARE(otevri(0, 0, 100), 0u);
        TBuffer buf{};
        Cardinal statusR = 0;
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);
        fault("read_over", -1);
        buf.fill(0xEE);
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 314u);
        QCOMPARE(statusR, 0u);
        QVERIFY(std::all_of(buf.begin(), buf.begin() + 16, [](auto b) { return b == 0; }));
        fault("read_over", 0);
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);
    }

    // A converter that does not identify itself before a transaction is closed, found and
    // opened again; unplugged, the transaction fails with 314 until it is back.
    void znovuotevreni()
    {
        QCOMPARE(otevri(0, 0, 100), 0u);
        fault("ident_silent", 1);
        TBuffer buf{};
        Cardinal statusR = 0;
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);
        QCOMPARE(stat("opens", 0), 2);
        QCOMPARE(stat("closes", 0), 1);

        plugged(0, 0);
        buf.fill(0xEE);
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 314u);
        QCOMPARE(zaznam(h)->Otevreno, 0u);
        QVERIFY(std::all_of(buf.begin(), buf.begin() + 100, [](auto b) { return b == 0; }));
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 314u);

        plugged(0, 1);
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);
        QCOMPARE(zaznam(h)->Otevreno, 1u);
        QCOMPARE(std::string(buf.begin(), buf.begin() + 4), std::string("FL-7"));
    }

    // Failures of the library calls while opening, each with its own code; nothing stays open.
    void chybyKnihovny_data()
    {
        QTest::addColumn<QByteArray>("funkce");
        QTest::addColumn<Cardinal>("kod");
        QTest::newRow("list") << QByteArray("FT_CreateDeviceInfoList") << 318u;
        QTest::newRow("details") << QByteArray("FT_GetDeviceInfoDetail") << 319u;
        QTest::newRow("open") << QByteArray("FT_Open") << 320u;
        QTest::newRow("reset") << QByteArray("FT_ResetDevice") << 321u;
        QTest::newRow("purge") << QByteArray("FT_Purge") << 322u;
        QTest::newRow("timeouts") << QByteArray("FT_SetTimeouts") << 323u;
        QTest::newRow("write (identification)") << QByteArray("FT_Write") << 314u;
    }
    void chybyKnihovny()
    {
        QFETCH(QByteArray, funkce);
        QFETCH(Cardinal, kod);
        fault(("fail:" + funkce).constData(), 1);
        QCOMPARE(otevri(), kod);
        QCOMPARE(h, THandle(0));
        QCOMPARE(stat("open", 0), 0);
        QCOMPARE(stat("opens", 0), stat("closes", 0));
    }

    // No library: 329; a library without one of the functions: 330. Neither crashes.
    void knihovna()
    {
        lib.pointAt(buildPath("/sim/fake_ftd2xx/no-such-libftd2xx.so"));
        QCOMPARE(otevri(), 329u);
        QCOMPARE(h, THandle(0));
        lib.pointAt(buildPath("/sim/fake_ftd2xx/libftd2xx_incomplete.so"));
        QCOMPARE(otevri(), 330u);
        QCOMPARE(h, THandle(0));
        lib.pointAt({});
        QCOMPARE(otevri(), 0u);
    }

    void nastaveni()
    {
        THandle nula = 0;
        TPar par{};
        QCOMPARE(Txxx090_Init(2, nullptr, &par), 312u);
        QCOMPARE(Txxx090_Init(2, &nula, nullptr), 311u);
        QCOMPARE(Txxx090_SetConfig(2, 0, 9600, 200, 2), 312u);
        QCOMPARE(Txxx090_Done(2, &nula), 312u);
        Cardinal statusR = 7, status = 7;
        TBuffer ramec{}, buf{};
        QCOMPARE(Txxx090_Send(2, 0, ramec.data(), buf.data(), &statusR, &status), 312u);
        QCOMPARE(status, 7u);

        QCOMPARE(otevri(), 0u);
        QCOMPARE(Txxx090_SetConfig(2, h, 230400, 200, 2), 1u);
        QCOMPARE(Txxx090_SetConfig(2, h, 9600, 0, 2), 2u);
        QCOMPARE(Txxx090_SetConfig(2, h, 9600, 10001, 2), 2u);
        QCOMPARE(Txxx090_SetConfig(2, h, 9600, 200, 16), 2u);
        QCOMPARE(Txxx090_SetConfig(2, h, 115200, 1000, 5), 0u);
        Cardinal baud = 0, opak = 0;
        QCOMPARE(Txxx090_GetConfig(2, h, &baud, nullptr, &opak), 0u);
        QCOMPARE(baud, 115200u);
        QCOMPARE(opak, 5u);

        // The settings travel with the next transaction: baud index 8, 1000 ms, 5 repeats.
        clearWritten(0);
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);
        const Bytes w = zapsano(0);
        QCOMPARE(w.size(), std::size_t(58));
        QCOMPARE(int(w[32] | (w[33] << 4)), 8);
        QCOMPARE(int((w[34] | (w[35] << 4)) | ((w[36] | (w[37] << 4)) << 8)), 1000);
        QCOMPARE(int(w[38] | (w[39] << 4)), 5);
    }

    void textyChyb()
    {
        QCOMPARE(QByteArray(Txxx090_ErrText(2, 4)), QByteArray("Timeout - no reply"));
        QCOMPARE(QByteArray(Txxx090_ErrText(2, 304)), QByteArray("Timeout - no reply"));
        QCOMPARE(QByteArray(Txxx090_ErrText(2, 314)), QByteArray("USB-2090 module not found"));
        QCOMPARE(QByteArray(Txxx090_ErrText(2, 327)), QByteArray("FTD2XX library error (FT_Read)"));
        QCOMPARE(QByteArray(Txxx090_ErrText(2, 329)), QByteArray("FTD2XX.dll library not found"));
        QCOMPARE(QByteArray(Txxx090_ErrText(2, 331)), QByteArray("File access error"));
        QCOMPARE(QByteArray(Txxx090_ErrText(2, 332)), QByteArray("Unknown error code"));
    }
};

QTEST_GUILESS_MAIN(TestUsb2090)
#include "tst_usb2090.moc"
