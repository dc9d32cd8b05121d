// Handles that are not an open interface of the transport asked: a closed one, one of
// another transport, and a value that never was a handle. Every transport refuses them with
// its handle code, writes none of the other outputs and never follows them.
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Txxx090.h"
#include "fake_drivers.h"

using namespace fakedrivers;

namespace {

// A socket bound to 127.0.0.1 on a port chosen by the system, kept for the test's time so
// that the port stays ours; nothing answers on it.
class TichyPort {
public:
    explicit TichyPort(int typ)
    {
        fd_ = ::socket(AF_INET, typ, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~TichyPort()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TichyPort(const TichyPort&) = delete;
    TichyPort& operator=(const TichyPort&) = delete;
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

} // namespace

class TestHandles : public QObject {
    Q_OBJECT

    FakeDrivers fakes;
    std::unique_ptr<flsim::Bus> bus;
    TichyPort udp{SOCK_DGRAM};
    TichyPort tcp{SOCK_STREAM};
    std::u16string adresa = u"127.0.0.1";

    // Opens interface r on its fake or on a silent local port.
    Cardinal otevri(Byte r, THandle& h)
    {
        TPar par{};
        switch (r) {
        case 3:
        case 4:
            par[0] = reinterpret_cast<std::uintptr_t>(adresa.c_str());
            par[1] = r == 3 ? udp.port() : tcp.port();
            par[2] = 20;
            break;
        default:
            fakes.prepare(r, bus.get());
            break;
        }
        return Txxx090_Init(r, &h, &par);
    }

    // SetConfig, GetConfig, Send and Done with a handle that must be refused.
    static void odmitne(Byte r, THandle h, Cardinal kod)
    {
        QCOMPARE(Txxx090_SetConfig(r, h, 9600, 100, 2), kod);
        Cardinal baud = 1, timeout = 2, opak = 3;
        QCOMPARE(Txxx090_GetConfig(r, h, &baud, &timeout, &opak), kod);
        QCOMPARE(QList<uint>({baud, timeout, opak}), QList<uint>({1, 2, 3}));
        TBuffer ramec{}, buf;
        ramec[0] = 5;
        ramec[1] = 102;
        buf.fill(0xEE);
        Cardinal statusR = 55, status = 66;
        QCOMPARE(Txxx090_Send(r, h, ramec.data(), buf.data(), &statusR, &status), kod);
        QCOMPARE(QList<uint>({statusR, status}), QList<uint>({55, 66}));
        QCOMPARE(buf[0], Byte(0xEE));
        THandle kopie = h;
        QCOMPARE(Txxx090_Done(r, &kopie), kod);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(fakes.usb.loaded(), fakes.usb.error().constData());
        QVERIFY2(fakes.pci.loaded(), fakes.pci.error().constData());
        QVERIFY2(fakes.pciu.loaded(), fakes.pciu.error().constData());
        QVERIFY(udp.port() != 0 && tcp.port() != 0);
        bus = busWith({{5, "FL-714", "3.00"}});
    }
    void cleanup() { fakes.clear(); }

    void refusedHandles_data()
    {
        QTest::addColumn<int>("rozhrani");
        QTest::addColumn<int>("cizi");   // the interface whose handle is offered
        QTest::addColumn<uint>("kod");
        QTest::newRow("USB-2090") << 2 << 6 << 312u;
        QTest::newRow("LAN UDP") << 3 << 2 << 412u;
        QTest::newRow("LAN Modbus TCP") << 4 << 7 << 712u;
        QTest::newRow("PCI-2090") << 6 << 3 << 512u;
        QTest::newRow("PCI-2094U") << 7 << 4 << 612u;
    }
    void refusedHandles()
    {
        QFETCH(int, rozhrani);
        QFETCH(int, cizi);
        QFETCH(uint, kod);
        const Byte r = static_cast<Byte>(rozhrani);
        const Byte c = static_cast<Byte>(cizi);

        THandle h = 0, hCizi = 0;
        QCOMPARE(otevri(r, h), 0u);
        QCOMPARE(otevri(c, hCizi), 0u);

        // The other transport's open handle: refused, and that interface stays usable.
        odmitne(r, hCizi, kod);
        Cardinal baud = 0;
        QCOMPARE(Txxx090_GetConfig(c, hCizi, &baud, nullptr, nullptr), 0u);
        QCOMPARE(baud, 9600u);

        // A value that never was a handle: memory that it points at is left as it was.
        std::vector<Byte> pamet(512 * 1024, 0xA5);
        odmitne(r, reinterpret_cast<THandle>(pamet.data()), kod);
        QVERIFY(std::all_of(pamet.begin(), pamet.end(), [](Byte b) { return b == 0xA5; }));

        // The own handle works; once closed, its old value is refused.
        QCOMPARE(Txxx090_SetConfig(r, h, 9600, 100, 2), 0u);
        const THandle stary = h;
        QCOMPARE(Txxx090_Done(r, &h), 0u);
        QCOMPARE(h, THandle(0));
        odmitne(r, stary, kod);

        QCOMPARE(Txxx090_Done(c, &hCizi), 0u);
    }
};

QTEST_GUILESS_MAIN(TestHandles)
#include "tst_handles.moc"
