// The COM-port transports end to end: the facade and the module request over a real
// pseudo-terminal to simulated modules, in Linqo-2 and in Modbus RTU framing.
#include <QtTest>

#include "PtyCarrier.h"
#include "SimBus.h"
#include "Txxx090.h"
#include "UcomJadro.h"
#include "pty_helper.h"

#include <termios.h>

using ptytest::TComPromenna;

namespace {

// COM number handed to Txxx090_Init in par[0]; TComPromenna ties this number to the pty's slave
// path so the interface finds the simulated line under it.
constexpr unsigned CisloPortu = 202;

// status starts at 99, so a call that never sets it cannot pass as success (0); b carries the five
// data bytes out and, since the tests read it afterwards, the reply bytes back.
struct TOdpoved {
    Cardinal status = 99;
    Byte b[5] = {};
};

// Simulated modules behind a pty carrier, FL_COM202 pointing at it, the interface open.
struct TLinka {
    Byte rozhrani;
    flsim::Bus bus;
    flsim::PtyCarrier carrier;
    ptytest::TComPromenna promenna;
    THandle handle = 0;
    Cardinal init = 99;

    // The same r is both the interface number and the framing choice: 0 means Linqo-2, anything
    // else Modbus RTU. Member order matters because carrier needs bus and promenna needs
    // carrier.slavePath(). Init's result is kept in init, and every test checks it is 0 before
    // using handle.
    explicit TLinka(int r)
        : rozhrani(static_cast<Byte>(r)),
          carrier(bus, {r == 0 ? flsim::Framing::Linqo2 : flsim::Framing::ModbusRtu}),
          promenna(CisloPortu, carrier.slavePath())
    {
        TPar par{};
        par[0] = CisloPortu;
        init = Txxx090_Init(rozhrani, &handle, &par);
    }
    // Done zeroes the handle it closes, so a test that has already called Done on handle leaves
    // nothing for this destructor to close again.
    ~TLinka()
    {
        if (handle)
            Txxx090_Done(rozhrani, &handle);
    }
    // Each request starts from the given five bytes and a status of 99. Block data goes into the
    // caller's buffer when one is given, otherwise into a local scratch buffer that is thrown
    // away.
    TOdpoved Prikaz(Byte adresa, Byte prikaz, Byte subkod, std::array<Byte, 5> data = {},
                    TBuffer* buffer = nullptr)
    {
        TOdpoved o;
        std::copy(data.begin(), data.end(), o.b);
        TBuffer vlastni{};
        Txxx090_Prikaz(rozhrani, handle, adresa, prikaz, subkod, o.b[0], o.b[1], o.b[2], o.b[3],
                       o.b[4], o.status, buffer ? *buffer : vlastni);
        return o;
    }
};

} // namespace

// Nearly every slot runs once per framing, with rozhrani as the interface number.
class TestE2eCom : public QObject {
    Q_OBJECT
private slots:
    void framings_data();
    void identification_data() { framings_data(); }
    void identification();
    void parameterReadAndVerifiedWrite_data() { framings_data(); }
    void parameterReadAndVerifiedWrite();
    void blockRead_data() { framings_data(); }
    void blockRead();
    void emptyAddressTimesOutPerAttempt_data() { framings_data(); }
    void emptyAddressTimesOutPerAttempt();
    void faultyModule_data();
    void faultyModule();
    void portAlreadyOpen_data() { framings_data(); }
    void portAlreadyOpen();
    void initErrors_data();
    void initErrors();
    void setConfig_data();
    void setConfig();
};

// The row values follow TLinka's mapping: 0 is Linqo-2, 1 is Modbus RTU.
void TestE2eCom::framings_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::newRow("Linqo-2") << 0;
    QTest::newRow("Modbus RTU") << 1;
}

// The search's three requests 200/0, 200/1, 200/2 give the 8 type and 4 version characters.
void TestE2eCom::identification()
{
    QFETCH(int, rozhrani);
    TLinka l(rozhrani);
    QCOMPARE(l.init, 0u);
    l.bus.add(17, "FL-714", "3.02");
    // Arguments are baud rate, timeout in ms and number of repeats.
    QCOMPARE(Txxx090_SetConfig(l.rozhrani, l.handle, 9600, 100, 2), 0u);

    std::string typ, verze;
    // Each reply has b[0] = 0 and four characters in b[1..4]. Sub-codes 0 and 1 give eight type
    // characters, "FL-714" padded with two spaces, and sub-code 2 gives the version.
    for (Byte sub = 0; sub <= 2; ++sub) {
        const TOdpoved o = l.Prikaz(17, 200, sub);
        QCOMPARE(o.status, 0u);
        QCOMPARE(o.b[0], Byte(0));
        for (int i = 1; i <= 4; ++i)
            (sub < 2 ? typ : verze) += static_cast<char>(o.b[i]);
    }
    QCOMPARE(QString::fromStdString(typ), QString("FL-714  "));
    QCOMPARE(QString::fromStdString(verze), QString("3.02"));
}

// CtiBajt's frame 102/0 [0, p, p, 0, 0] and ZapisBajt's 103/0 [0, p, p, v, v] with read-back.
void TestE2eCom::parameterReadAndVerifiedWrite()
{
    QFETCH(int, rozhrani);
    TLinka l(rozhrani);
    QCOMPARE(l.init, 0u);
    flsim::Module& m = l.bus.add(5, "FL-615", "3.00");
    // The value is set on the simulated module itself, so the first read can only return it if it
    // really crossed the line.
    m.setParameter(33, 0x5C);

    TOdpoved cteni = l.Prikaz(5, 102, 0, {0, 33, 33, 0, 0});
    QCOMPARE(cteni.status, 0u);
    QCOMPARE(cteni.b[0], Byte(0));
    QCOMPARE(cteni.b[3], Byte(0x5C));

    // m.parameter(33) confirms the module stored 0xA7; a second read then shows it coming back
    // over the line.
    const TOdpoved zapis = l.Prikaz(5, 103, 0, {0, 33, 33, 0xA7, 0xA7});
    QCOMPARE(zapis.status, 0u);
    QCOMPARE(zapis.b[0], Byte(0));
    QCOMPARE(m.parameter(33), Byte(0xA7));
    cteni = l.Prikaz(5, 102, 0, {0, 33, 33, 0, 0});
    QCOMPARE(cteni.status, 0u);
    QCOMPARE(cteni.b[3], Byte(0xA7));

    // Three requests for three Prikaz calls: each reached the module exactly once, with no repeat
    // and no extra read-back request.
    const auto pozadavky = m.requests();
    QCOMPARE(pozadavky.size(), std::size_t(3));
}

// 202 answers with 22 bytes (26 in Modbus RTU); the buffer gets its 16 data bytes.
void TestE2eCom::blockRead()
{
    QFETCH(int, rozhrani);
    TLinka l(rozhrani);
    QCOMPARE(l.init, 0u);
    flsim::Module& m = l.bus.add(9, "FL-615", "3.00");
    // The words leave low byte first, so 0x04030201 gives buffer bytes 1, 2, 3, 4, and the whole
    // block reads 1..16.
    m.setBlock(1, {0x04030201, 0x08070605, 0x0C0B0A09, 0x100F0E0D});
    TBuffer buffer;
    // 0xEE marks any buffer byte the reply did not overwrite.
    buffer.fill(0xEE);
    const TOdpoved o = l.Prikaz(9, 202, 1, {}, &buffer);
    QCOMPARE(o.status, 0u);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(int(buffer[static_cast<std::size_t>(i)]), i + 1);
    // b[1..4] also carry the first four data bytes.
    QCOMPARE(QList<int>({o.b[1], o.b[2], o.b[3], o.b[4]}), QList<int>({1, 2, 3, 4}));
}

// Only address 1 is populated, so address 2 never answers. With a 100 ms timeout and 2 repeats
// there are 3 attempts, each waiting the full timeout: at least 300 ms and under 500 ms. The sent
// bytes 1..5 come back cleared to zero.
void TestE2eCom::emptyAddressTimesOutPerAttempt()
{
    QFETCH(int, rozhrani);
    TLinka l(rozhrani);
    QCOMPARE(l.init, 0u);
    l.bus.add(1, "FL-615", "3.00");
    constexpr Cardinal Timeout = 100;
    QCOMPARE(Txxx090_SetConfig(l.rozhrani, l.handle, 9600, Timeout, 2), 0u);
    QElapsedTimer t;
    t.start();
    const TOdpoved o = l.Prikaz(2, 200, 0, {1, 2, 3, 4, 5});
    const qint64 ms = t.elapsed();
    QCOMPARE(o.status, 4u);
    QCOMPARE(QList<int>(o.b, o.b + 5), QList<int>({0, 0, 0, 0, 0}));
    QVERIFY2(ms >= 3 * Timeout && ms < 3 * Timeout + 200, qPrintable(QString::number(ms)));
    // Waits up to 1000 ms for the bus log to hold the three attempts, one entry each.
    QVERIFY(l.bus.waitForLog(3, 1000));
    QCOMPARE(l.bus.logSize(), std::size_t(3));
    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(l.rozhrani, o.status)), QString("Timeout - no reply"));
}

// Expected statuses: noise before the reply is still accepted (0), a wrong CRC gives 9, and a
// wrong address or a late reply times out (4).
void TestE2eCom::faultyModule_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<uint>("chyby");
    QTest::addColumn<uint>("status");
    for (int r = 0; r <= 1; ++r) {
        const QByteArray t = r == 0 ? "Linqo-2: " : "Modbus RTU: ";
        QTest::newRow(t + "noise before the reply") << r << uint(flsim::Noise) << 0u;
        QTest::newRow(t + "wrong CRC") << r << uint(flsim::WrongCrc) << 9u;
        QTest::newRow(t + "wrong address") << r << uint(flsim::WrongAddress) << 4u;
        QTest::newRow(t + "late reply") << r << uint(flsim::LateReply) << 4u;
    }
    QTest::newRow("Linqo-2: wrong command echo") << 0 << uint(flsim::WrongCommand) << 4u;
    // Modbus RTU compares only the address and the function code.
    QTest::newRow("Modbus RTU: wrong command echo") << 1 << uint(flsim::WrongCommand) << 0u;
}

// With a 150 ms timeout and 1 repeat, a rejected reply means the module hears the request twice.
// The 600 ms late delay lands well past the timeout.
void TestE2eCom::faultyModule()
{
    QFETCH(int, rozhrani);
    QFETCH(uint, chyby);
    QFETCH(uint, status);
    TLinka l(rozhrani);
    QCOMPARE(l.init, 0u);
    flsim::Module& m = l.bus.add(4, "FL-615", "3.00");
    m.setLateDelayMs(600);
    m.setFaults(chyby);
    QCOMPARE(Txxx090_SetConfig(l.rozhrani, l.handle, 9600, 150, 1), 0u);
    const TOdpoved o = l.Prikaz(4, 102, 0, {0, 63, 63, 0, 0});
    QCOMPARE(o.status, status);
    // (A late reply keeps the simulated line busy, so its module hears the repeat later.)
    if (chyby != flsim::LateReply)
        QCOMPARE(m.requestCount(), std::size_t(status == 0 ? 1 : 2));
    if (status == 0)
        QCOMPARE(o.b[3], Byte(4));
}

// A second Init on a port that is already open fails with base + 13 (base 100 for Linqo-2, 200 for
// Modbus RTU) and overwrites the handle 5 with 0.
void TestE2eCom::portAlreadyOpen()
{
    QFETCH(int, rozhrani);
    TLinka l(rozhrani);
    QCOMPARE(l.init, 0u);
    TPar par{};
    par[0] = CisloPortu;
    THandle druhy = 5;
    const Cardinal baze = rozhrani == 0 ? 100 : 200;
    QCOMPARE(Txxx090_Init(l.rozhrani, &druhy, &par), baze + 13);
    QCOMPARE(druhy, THandle(0));
    // The port is refused to the other framing too. The error code takes the base of the interface
    // being called, not of the one holding the port.
    QCOMPARE(Txxx090_Init(static_cast<Byte>(1 - rozhrani), &druhy, &par), (rozhrani == 0 ? 200 : 100) + 13u);
    // The first user is not disturbed.
    l.bus.add(3, "FL-615", "3.00");
    QCOMPARE(l.Prikaz(3, 200, 0).status, 0u);
    // Closed, the port is free for the next user.
    QCOMPARE(Txxx090_Done(l.rozhrani, &l.handle), 0u);
    // After the first user's Done, the same port opens normally for the other interface.
    QCOMPARE(Txxx090_Init(static_cast<Byte>(1 - rozhrani), &druhy, &par), 0u);
    QCOMPARE(Txxx090_Done(static_cast<Byte>(1 - rozhrani), &druhy), 0u);
}

// Codes: +11 for a COM number out of range or a missing parameter block, +12 for no place for the
// handle, +13 for a device that is missing or unmapped, +17 for a path that is not a terminal.
void TestE2eCom::initErrors_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<QString>("pripad");
    QTest::addColumn<uint>("kod");
    for (int r = 0; r <= 1; ++r) {
        const QByteArray t = r == 0 ? "Linqo-2: " : "Modbus RTU: ";
        const uint b = r == 0 ? 100 : 200;
        QTest::newRow(t + "COM 0") << r << "com0" << b + 11;
        QTest::newRow(t + "COM 256") << r << "com256" << b + 11;
        QTest::newRow(t + "no block") << r << "no block" << b + 11;
        QTest::newRow(t + "no place for the handle") << r << "no handle" << b + 12;
        QTest::newRow(t + "no such device") << r << "missing" << b + 13;
        QTest::newRow(t + "COM 250 has no default device") << r << "unmapped" << b + 13;
        QTest::newRow(t + "not a terminal") << r << "not a tty" << b + 17;
    }
}

void TestE2eCom::initErrors()
{
    QFETCH(int, rozhrani);
    QFETCH(QString, pripad);
    QFETCH(uint, kod);
    const Byte r = static_cast<Byte>(rozhrani);
    flsim::Bus bus;
    flsim::PtyCarrier carrier(bus, {rozhrani == 0 ? flsim::Framing::Linqo2 : flsim::Framing::ModbusRtu});
    const std::string cesta = carrier.slavePath();
    // COM 0 and 256 would name this device if the number were not checked first.
    TComPromenna p0(0, cesta), p256(256, cesta);

    // h starts at 77, so the final check shows a failed Init writes 0 into the handle.
    THandle h = 77;
    TPar par{};
    par[0] = CisloPortu;
    // Only the missing, not-a-tty and default cases map COM 202. /dev/null exists but is not a
    // terminal, which separates +17 from +13.
    std::unique_ptr<TComPromenna> promenna;
    if (pripad == "com0")
        par[0] = 0;
    else if (pripad == "com256")
        par[0] = 256;
    else if (pripad == "missing")
        promenna = std::make_unique<TComPromenna>(CisloPortu, "/nonexistent/ttyX");
    else if (pripad == "unmapped")
        par[0] = 250;
    else if (pripad == "not a tty")
        promenna = std::make_unique<TComPromenna>(CisloPortu, "/dev/null");
    else
        promenna = std::make_unique<TComPromenna>(CisloPortu, cesta);

    Cardinal vysledek;
    if (pripad == "no block")
        vysledek = Txxx090_Init(r, &h, nullptr);
    else if (pripad == "no handle")
        vysledek = Txxx090_Init(r, nullptr, &par);
    else
        vysledek = Txxx090_Init(r, &h, &par);
    QCOMPARE(vysledek, kod);
    if (pripad != "no block" && pripad != "no handle")
        QCOMPARE(h, THandle(0));
}

// Accepted bounds as the rows show them: 600..115200 Bd, 1..10000 ms and 0..15 repeats. A bad baud
// rate gives 1; a bad timeout or repeat count gives 2.
void TestE2eCom::setConfig_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<uint>("baud");
    QTest::addColumn<uint>("timeout");
    QTest::addColumn<uint>("opakovani");
    QTest::addColumn<uint>("kod");
    for (int r = 0; r <= 1; ++r) {
        const QByteArray t = r == 0 ? "Linqo-2: " : "Modbus RTU: ";
        QTest::newRow(t + "230400 Bd") << r << 230400u << 100u << 2u << 1u;
        QTest::newRow(t + "14400 Bd") << r << 14400u << 100u << 2u << 1u;
        QTest::newRow(t + "timeout 0") << r << 9600u << 0u << 2u << 2u;
        QTest::newRow(t + "timeout 10001") << r << 9600u << 10001u << 2u << 2u;
        QTest::newRow(t + "16 repeats") << r << 9600u << 100u << 16u << 2u;
        QTest::newRow(t + "600 Bd, 1 ms, no repeats") << r << 600u << 1u << 0u << 0u;
        QTest::newRow(t + "115200 Bd, 10000 ms, 15 repeats") << r << 115200u << 10000u << 15u << 0u;
    }
}

void TestE2eCom::setConfig()
{
    QFETCH(int, rozhrani);
    QFETCH(uint, baud);
    QFETCH(uint, timeout);
    QFETCH(uint, opakovani);
    QFETCH(uint, kod);
    TLinka s(rozhrani);
    QCOMPARE(s.init, 0u);
    QCOMPARE(Txxx090_SetConfig(s.rozhrani, s.handle, baud, timeout, opakovani, 0), kod);
    // rez must stay 4321, so GetConfig does not write its sixth argument.
    Cardinal b = 1, o = 1, rez = 4321;
    Cardinal t = 4242;
    // No place for the timeout: the other two are still written.
    QCOMPARE(Txxx090_GetConfig(s.rozhrani, s.handle, &b, nullptr, &o, &rez), 0u);
    QCOMPARE(rez, 4321u);
    QCOMPARE(Txxx090_GetConfig(s.rozhrani, s.handle, nullptr, &t, nullptr), 0u);
    // A rejected SetConfig leaves the defaults 9600 Bd, 200 ms and 2 repeats in place.
    if (kod == 0)
        QCOMPARE(QList<uint>({b, t, o}), QList<uint>({baud, timeout, opakovani}));
    else
        QCOMPARE(QList<uint>({b, t, o}), QList<uint>({9600, 200, 2}));
    // The handle's Index is used as the terminal's file descriptor, to check the baud rate really
    // reached the pty. Only the 600 and 115200 rows succeed.
    if (kod == 0) {
        termios tio{};
        QCOMPARE(tcgetattr(static_cast<int>(reinterpret_cast<const TComData*>(s.handle)->Index), &tio), 0);
        const speed_t ocekavana = baud == 600 ? B600 : B115200;
        QCOMPARE(cfgetospeed(&tio), ocekavana);
    }
}

// Runs without a QApplication, since no slot needs an event loop or widgets.
QTEST_APPLESS_MAIN(TestE2eCom)
#include "tst_e2e_com.moc"
