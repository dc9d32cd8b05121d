// The Modbus TCP client, its request layer and the converter/gateway transport (interfaces 4
// and 5), against the simulated gateway and against scripted peers on 127.0.0.1.
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "M_ModbusTCP.h"
#include "SimModbusTcp.h"
#include "Txxx090.h"
#include "Ufl2090m.h"
#include "lan_helper.h"

using namespace std::chrono;
using flsim::Bytes;
using lantest::modul5;

namespace {

// Reads the big-endian 16-bit value at offsets i and i+1, the order MBAP header fields use. For
// bytes 0x02 0x0C it gives 0x020C (524). The caller must keep i+1 inside b.
std::uint16_t be16(const Bytes& b, std::size_t i) { return static_cast<std::uint16_t>((b[i] << 8) | b[i + 1]); }

// Builds the six-byte MBAP header: transaction identifier, protocol identifier and length field,
// each high byte first. For example, hlavicka(0x1234, 0, 12) gives 12 34 00 00 00 0C.
Bytes hlavicka(std::uint16_t id, std::uint16_t protokol, std::uint16_t delka)
{
    return {Byte(id >> 8), Byte(id), Byte(protokol >> 8), Byte(protokol), Byte(delka >> 8), Byte(delka)};
}

// A 0x45 reply ADU to a request carrying the given frame; m is the length field written.
Bytes odpoved45(const Bytes& pozadavek, const Bytes& ramec, int m = -1)
{
    // A negative m writes the true frame length, and any other value is written as given. This
    // lets a test make the reply claim a length that disagrees with the bytes it carries.
    const std::uint16_t delkaM = m < 0 ? static_cast<std::uint16_t>(ramec.size()) : static_cast<std::uint16_t>(m);
    // The reply echoes the request's transaction identifier. Its length field counts the unit
    // byte, the function code and the two frame-length bytes as well as the frame, so a 10-byte
    // frame gives 14.
    Bytes a = hlavicka(be16(pozadavek, 0), 0, static_cast<std::uint16_t>(ramec.size() + 4));
    // Byte 6 of the request is its unit identifier, copied so the reply names the same unit.
    a.push_back(pozadavek[6]);
    a.push_back(0x45);
    a.push_back(Byte(delkaM >> 8));
    a.push_back(Byte(delkaM));
    a.insert(a.end(), ramec.begin(), ramec.end());
    return a;
}

// The module's 10-byte reply to a request frame (status 0, data 11 22 33 44, CRC).
Bytes ramecModulu(const Bytes& pozadavek)
{
    // In the request ADU the carried frame starts at offset 10: six header bytes, then the unit,
    // the function code and two length bytes. The reply echoes the frame's first three bytes, then
    // status 0 and four data bytes, before the CRC is appended.
    const std::uint8_t r[8] = {pozadavek[10], pozadavek[11], pozadavek[12], 0, 0x11, 0x22, 0x33, 0x44};
    return flsim::withCrc(r, 8);
}

// A TCP peer on 127.0.0.1 whose answer to each complete request ADU the test chooses.
class SkriptServer {
public:
    // Describes what the server does with one request, in this order: send odpoved, send each
    // pozdeji part after its pause, then close if zavrit is set. zaplava takes effect on the
    // following rounds of the server loop.
    struct Akce {
        Akce() = default;
        // Because this constructor is implicit, Akce{bytes} is a plain reply with no pauses, no
        // flooding and no close.
        Akce(Bytes o) : odpoved(std::move(o)) {}
        Bytes odpoved;          // sent at once
        bool zaplava = false;   // then keeps sending headers that are not ours
        std::vector<std::pair<int, Bytes>> pozdeji;  // then each part after its pause in ms
        bool zavrit = false;    // then closes the connection
    };
    using Skript = std::function<Akce(const Bytes& pozadavek)>;

    // Binding loopback with port 0 (a{} zeroes sin_port) lets the kernel pick a free port, which
    // getsockname then reads back. The thread is started last, once fd_ and port_ are set, because
    // beh uses fd_.
    explicit SkriptServer(Skript s) : skript_(std::move(s))
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        vlakno_ = std::thread([this] { beh(); });
    }
    // konec_ is checked once per poll round, and poll waits at most 10 ms, so join returns soon
    // unless a script's pauses are still running. The server thread closes the client sockets
    // itself; only the listening socket is closed here.
    ~SkriptServer()
    {
        konec_ = true;
        vlakno_.join();
        ::close(fd_);
    }
    std::uint16_t port() const { return port_; }
    // Counts accepted connections and is never decreased, so a test can tell whether the client
    // reconnected. It is atomic because the server thread increments it while the test thread
    // reads it.
    int spojeni() const { return spojeni_; }
    // Returns a copy taken under the mutex, since the server thread appends while tests read.
    std::vector<Bytes> pozadavky() const
    {
        std::lock_guard<std::mutex> l(mutex_);
        return pozadavky_;
    }

private:
    // Serves the listening socket and every client from one thread. Each round polls all sockets,
    // accepts new connections, splits each client's bytes into complete ADUs, asks the script what
    // to do with each one, and closes sockets as the scripts or the peers require.
    void beh()
    {
        // vstup holds received bytes that do not yet form a whole ADU; zaplava marks a connection
        // that is being flooded.
        struct Klient {
            Bytes vstup;
            bool zaplava = false;
        };
        std::map<int, Klient> klienti;
        while (!konec_) {
            // The listening socket is always element 0 and the clients follow from index 1. The
            // list is rebuilt every round, so closed sockets drop out.
            std::vector<pollfd> fds{{fd_, POLLIN, 0}};
            for (auto& [k, _] : klienti)
                fds.push_back({k, POLLIN, 0});
            // While any connection floods, poll waits only 1 ms so the junk keeps flowing.
            // Otherwise it waits 10 ms, which also bounds how long shutdown waits.
            bool zaplava = false;
            for (auto& [k, s] : klienti)
                zaplava = zaplava || s.zaplava;
            ::poll(fds.data(), fds.size(), zaplava ? 1 : 10);
            // operator[] inserts a default Klient for the accepted socket.
            if (fds[0].revents & POLLIN) {
                klienti[::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)];
                ++spojeni_;
            }
            // Sockets to close are gathered here and closed after the loop over fds. This way
            // klienti is never erased from while fds still refers to its sockets.
            std::vector<int> zavrit;
            for (std::size_t i = 1; i < fds.size(); ++i) {
                Klient& k = klienti[fds[i].fd];
                // POLLHUP and POLLERR are also sent to recv, so a peer that has gone away shows up
                // as a result of 0 or less.
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    Byte buf[4096];
                    const ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
                    // Zero means the peer closed in order and a negative value is an error; both
                    // drop the connection.
                    if (n <= 0) {
                        zavrit.push_back(fds[i].fd);
                        continue;
                    }
                    k.vstup.insert(k.vstup.end(), buf, buf + n);
                    // A complete ADU is the six header bytes plus as many bytes as the length
                    // field counts, so a length of 12 needs 18 bytes. The loop handles several
                    // requests that arrive in one recv and leaves a partial one buffered for the
                    // next round.
                    while (k.vstup.size() >= 6 && k.vstup.size() >= be16(k.vstup, 4) + 6u) {
                        const std::size_t d = be16(k.vstup, 4) + 6u;
                        const Bytes poz(k.vstup.begin(), k.vstup.begin() + static_cast<std::ptrdiff_t>(d));
                        k.vstup.erase(k.vstup.begin(), k.vstup.begin() + static_cast<std::ptrdiff_t>(d));
                        {
                            // The request is recorded before the script runs, so it is counted
                            // even when the script sends nothing back.
                            std::lock_guard<std::mutex> l(mutex_);
                            pozadavky_.push_back(poz);
                        }
                        // The script runs on the server thread, so anything it captures by
                        // reference is shared with the test thread.
                        const Akce a = skript_(poz);
                        if (!a.odpoved.empty())
                            ::send(fds[i].fd, a.odpoved.data(), a.odpoved.size(), MSG_NOSIGNAL);
                        // The pauses sleep the server thread itself, which holds up every other
                        // connection and shutdown until they end.
                        for (const auto& [pauza, cast] : a.pozdeji) {
                            std::this_thread::sleep_for(milliseconds(pauza));
                            ::send(fds[i].fd, cast.data(), cast.size(), MSG_NOSIGNAL);
                        }
                        if (a.zavrit)
                            zavrit.push_back(fds[i].fd);
                        // Each request sets the flag afresh, so a later Akce without zaplava stops
                        // the flood.
                        k.zaplava = a.zaplava;
                    }
                }
                // Flooding runs on every round, whether or not data arrived. MSG_DONTWAIT keeps a
                // full send buffer from blocking the loop.
                if (k.zaplava) {
                    // Alternately a foreign identifier and an impossible length.
                    static const Byte spatne[12] = {0xAB, 0xCD, 0, 0, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF};
                    ::send(fds[i].fd, spatne, sizeof spatne, MSG_NOSIGNAL | MSG_DONTWAIT);
                }
            }
            for (int z : zavrit) {
                ::close(z);
                klienti.erase(z);
            }
        }
        // On shutdown the remaining client sockets are closed here; the destructor closes only
        // fd_.
        for (auto& [k, _] : klienti)
            ::close(k);
    }

    Skript skript_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::thread vlakno_;
    std::atomic<bool> konec_{false};
    std::atomic<int> spojeni_{0};
    // It is mutable so that the const accessor pozadavky can lock it; it guards pozadavky_ only.
    mutable std::mutex mutex_;
    std::vector<Bytes> pozadavky_;
};

// A port on 127.0.0.1 where nothing listens.
std::uint16_t volnyPort()
{
    // Binds port 0 on loopback to get a port the kernel considers free, then closes the socket
    // without ever calling listen. A connection to that port therefore finds no listener.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Interface 4 opened on 127.0.0.1.
struct Otevreni {
    // par[0] carries a pointer into this string's buffer, so the string is kept as a member for as
    // long as the handle.
    std::u16string adresa = u"127.0.0.1";
    TPar par{};
    THandle h = 0;
    Cardinal init = 0;
    // Set by the constructor's initializer list: interface 4 by default, or 5 where a test opens
    // that interface.
    Byte rozhrani;

    // par holds the address pointer, the port and the LAN timeout in elements 0, 1 and 2. init
    // keeps the result of Txxx090_Init for the test to check.
    Otevreni(std::uint16_t port, Cardinal timeoutLan, Byte rozhr = 4) : rozhrani(rozhr)
    {
        par[0] = reinterpret_cast<std::uintptr_t>(adresa.c_str());
        par[1] = port;
        par[2] = timeoutLan;
        init = Txxx090_Init(rozhrani, &h, &par);
    }
    // Done is called only for a handle that Init set; a failed Init leaves h at 0, as
    // transportZaklad shows.
    ~Otevreni()
    {
        if (h)
            Txxx090_Done(rozhrani, &h);
    }
    // Sends [adresa, 102, 0, 0, 63, 63, 0, 0]; gives the status.
    Cardinal send(TBuffer& buf, Cardinal& statusR, Byte adresa = 5)
    {
        TBuffer ramec{};
        const Byte req[8] = {adresa, 102, 0, 0, 63, 63, 0, 0};
        std::copy_n(req, 8, ramec.begin());
        // Starts at 12345 so a check can tell whether Send wrote it.
        Cardinal status = 12345;
        const Cardinal r = Txxx090_Send(rozhrani, h, ramec.data(), buf.data(), &statusR, &status);
        // A nonzero return from Txxx090_Send takes precedence; otherwise the status it wrote is
        // returned. Callers therefore compare a single number.
        return r != 0 ? r : status;
    }
    // The handle is the address of the interface's Ufl2090m::TData record, which lets tests read
    // its internal state directly.
    Ufl2090m::TData& zaznam() { return *reinterpret_cast<Ufl2090m::TData*>(h); }
};

// A layer instance talking to 127.0.0.1:port.
struct Vrstva {
    TMBTCP mb;
    // timeout serves as both the connect and the read timeout. opakovani is the number of repeats;
    // opakovaniKlienta shows that the attempts equal opakovani plus one.
    explicit Vrstva(std::uint16_t port, int timeout = 300, int opakovani = 1)
    {
        TMBTCP_CFG cfg;
        MBTCP_Vychozi(cfg);
        cfg.LAN.ServerIP = "127.0.0.1";
        cfg.LAN.ServerPort = port;
        cfg.LAN.ConnectTimeout = timeout;
        cfg.LAN.ReadTimeout = timeout;
        cfg.LAN.Opakovani = opakovani;
        cfg.LOG.Filtr = 0;
        MBTCP_Init(&mb, cfg);
    }
    ~Vrstva() { MBTCP_Done(&mb); }
};

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data supplies the rows for
// the slot of the same name.
class TstModbusTcp : public QObject {
    Q_OBJECT

private slots:
    void aduPozadavku_data();
    void aduPozadavku();
    void odmitnuteDelky_data();
    void odmitnuteDelky();
    void idTransakce();
    void cizeHlavickyPreskoceny_data();
    void cizeHlavickyPreskoceny();
    void ramecOdpovedi_data();
    void ramecOdpovedi();
    void vyjimky_data();
    void vyjimky();
    void nikdoNeposloucha();
    void tichyServer();
    void zaplavaSpatnymiHlavickami();
    void spojeniZavrenoUprostred_data();
    void spojeniZavrenoUprostred();
    void timeoutKazdehoCteni();
    void opakovaniKlienta();
    void prectiModulOdmitne();
    void logKlienta();
    void transportZaklad();
    void diagnostika();
};

void TstModbusTcp::aduPozadavku_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("8-byte frame") << 8;
    QTest::newRow("520-byte frame") << 520;
}

void TstModbusTcp::aduPozadavku()
{
    QFETCH(int, n);
    // Every request gets the module's 10-byte reply, so only the request's encoding is under test.
    SkriptServer server([](const Bytes& p) { return SkriptServer::Akce{odpoved45(p, ramecModulu(p))}; });
    Vrstva v(server.port());
    // The preset identifier must appear in the request header and then be incremented by one, as
    // checked below.
    v.mb.ED.MBAP_ID = 0x1234;
    // SlaveID becomes the unit identifier, byte 6 of the ADU.
    v.mb.ED.SlaveID = 5;
    TMBTCP_Linqo2 r;
    // A varying pattern (1, 8, 15, ...) so that each frame byte is checked in its own position.
    for (int i = 0; i < n; ++i)
        r.Dotaz[i] = static_cast<Byte>(i * 7 + 1);
    r.DelkaDotazu = static_cast<Word>(n);
    QCOMPARE(MBTCP_Linqo2(&v.mb, &r), 0);
    QCOMPARE(v.mb.ED.MBAP_ID, Word(0x1235));
    const auto poz = server.pozadavky();
    QCOMPARE(poz.size(), std::size_t(1));
    // The length field is n + 4. For n = 8 that is 12; for n = 520 it is 524 (0x020C), with frame
    // length 0x0208.
    Bytes ocekavano = hlavicka(0x1234, 0, static_cast<std::uint16_t>(n + 4));
    ocekavano.push_back(5);
    ocekavano.push_back(0x45);
    ocekavano.push_back(Byte(n >> 8));
    ocekavano.push_back(Byte(n));
    ocekavano.insert(ocekavano.end(), r.Dotaz.begin(), r.Dotaz.begin() + n);
    QCOMPARE(poz[0], ocekavano);
    if (n == 8) {
        const Bytes zacatek{0x12, 0x34, 0, 0, 0, 0x0C, 5, 0x45, 0, 8};
        QCOMPARE(Bytes(poz[0].begin(), poz[0].begin() + 10), zacatek);
    } else {
        QCOMPARE(be16(poz[0], 4), std::uint16_t(0x020C));
        QCOMPARE(be16(poz[0], 8), std::uint16_t(0x0208));
    }
    // The reply frame is 10 bytes long. Odpoved[4] is the first data byte, after the three echoed
    // bytes and the status.
    QCOMPARE(r.DelkaOdpovedi, Word(10));
    QCOMPARE(r.Odpoved[4], Byte(0x11));
    // Diag.DelkaDotazu counts the whole ADU: the frame plus 10 bytes for the header, unit,
    // function code and frame length. An 8-byte frame gives 18.
    QCOMPARE(v.mb.ED.Diag.DelkaDotazu, Cardinal(n + 10));
}

void TstModbusTcp::odmitnuteDelky_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("7 bytes") << 7;
    QTest::newRow("521 bytes") << 521;
    QTest::newRow("0 bytes") << 0;
}

// 7, 521 and 0 lie outside the frame lengths 8 to 520 used in aduPozadavku. They are refused with
// 2 before the identifier is consumed and before any connection is made.
void TstModbusTcp::odmitnuteDelky()
{
    QFETCH(int, n);
    SkriptServer server([](const Bytes& p) { return SkriptServer::Akce{odpoved45(p, ramecModulu(p))}; });
    Vrstva v(server.port());
    v.mb.ED.MBAP_ID = 77;
    TMBTCP_Linqo2 r;
    r.DelkaDotazu = static_cast<Word>(n);
    QCOMPARE(MBTCP_Linqo2(&v.mb, &r), 2);
    QCOMPARE(v.mb.ED.MBAP_ID, Word(77));
    QCOMPARE(r.DelkaOdpovedi, Word(0));
    // Gives the server thread, which polls every 10 ms, time to accept a connection if one had
    // been opened.
    QTest::qWait(20);
    QCOMPARE(server.spojeni(), 0);
}

void TstModbusTcp::idTransakce()
{
    flsim::ModbusTcpGateway brana(modul5);
    QVERIFY(brana.start());
    Otevreni o(brana.port(), 500);
    QCOMPARE(o.init, 0u);
    TBuffer buf{};
    Cardinal statusR = 0;
    QCOMPARE(o.send(buf, statusR), 0u);
    // In each check here, ZpravaID equals the transaction identifier of the last request sent: 0,
    // then 1, and finally 0 after the wrap.
    QCOMPARE(o.zaznam().ZpravaID, 0u);
    QCOMPARE(o.send(buf, statusR), 0u);
    QCOMPARE(o.zaznam().ZpravaID, 1u);
    // Presetting the layer's counter to 65535 shows that the next request uses 65535 and the one
    // after wraps to 0.
    o.zaznam().MBTCP.ED.MBAP_ID = 65535;
    QCOMPARE(o.send(buf, statusR), 0u);
    QCOMPARE(o.send(buf, statusR), 0u);
    const auto poz = brana.requests();
    QCOMPARE(poz.size(), std::size_t(4));
    QCOMPARE(be16(poz[0], 0), std::uint16_t(0));
    QCOMPARE(be16(poz[1], 0), std::uint16_t(1));
    QCOMPARE(be16(poz[2], 0), std::uint16_t(65535));
    QCOMPARE(be16(poz[3], 0), std::uint16_t(0));
    // The unit identifier is the module's bus address.
    QCOMPARE(poz[0][6], Byte(5));
    QCOMPARE(o.zaznam().ZpravaID, 0u);
}

void TstModbusTcp::cizeHlavickyPreskoceny_data()
{
    QTest::addColumn<int>("id");        // offset from the request's identifier
    QTest::addColumn<int>("protokol");
    QTest::addColumn<int>("delka");
    QTest::newRow("another transaction identifier") << 1 << 0 << 4;
    QTest::newRow("protocol identifier 1") << 0 << 1 << 4;
    QTest::newRow("length 0") << 0 << 0 << 0;
    // 257 is one more than 256, the length field of a 252-byte frame, which ramecOdpovedi shows is
    // the largest one ADU holds.
    QTest::newRow("length 257") << 0 << 0 << 257;
    QTest::newRow("length 65535") << 0 << 0 << 65535;
}

// A header that is not ours is dropped and the next six bytes are read as a header.
void TstModbusTcp::cizeHlavickyPreskoceny()
{
    QFETCH(int, id);
    QFETCH(int, protokol);
    QFETCH(int, delka);
    // The bad header is sent directly in front of a correct reply, in one send. The client must
    // drop exactly six bytes and parse what follows.
    SkriptServer server([=](const Bytes& p) {
        Bytes a = hlavicka(static_cast<std::uint16_t>(be16(p, 0) + id), static_cast<std::uint16_t>(protokol),
                           static_cast<std::uint16_t>(delka));
        const Bytes dobra = odpoved45(p, ramecModulu(p));
        a.insert(a.end(), dobra.begin(), dobra.end());
        return SkriptServer::Akce{a};
    });
    Otevreni o(server.port(), 300);
    TBuffer buf{};
    Cardinal statusR = 9;
    QCOMPARE(o.send(buf, statusR), 0u);
    QCOMPARE(statusR, 0u);
    QCOMPARE(buf[0], Byte(0x11));
    QCOMPARE(buf[3], Byte(0x44));
    // A single connection shows the skip happened within the same read, without a reconnect.
    QCOMPARE(server.spojeni(), 1);
}

void TstModbusTcp::ramecOdpovedi_data()
{
    QTest::addColumn<int>("delkaRamce");   // bytes of the frame carried
    QTest::addColumn<int>("m");            // the frame length the reply claims (-1: true length)
    QTest::addColumn<Cardinal>("status");
    QTest::newRow("10-byte frame") << 10 << -1 << 0u;
    QTest::newRow("7-byte frame") << 7 << -1 << 5u;
    QTest::newRow("8-byte frame") << 8 << -1 << 0u;
    QTest::newRow("22-byte frame") << 22 << -1 << 0u;
    QTest::newRow("length claims 300, 10 carried") << 10 << 300 << 5u;
    QTest::newRow("length claims 11, 10 carried") << 10 << 11 << 5u;
    QTest::newRow("length 0") << 10 << 0 << 5u;
    QTest::newRow("252-byte frame, the most one ADU holds") << 252 << -1 << 0u;
}

void TstModbusTcp::ramecOdpovedi()
{
    QFETCH(int, delkaRamce);
    QFETCH(int, m);
    QFETCH(Cardinal, status);
    SkriptServer server([=](const Bytes& p) {
        // Frame bytes run 0xA0, 0xA1, ... so each position can be traced into the outputs.
        Bytes ramec(static_cast<std::size_t>(delkaRamce));
        for (int i = 0; i < delkaRamce; ++i)
            ramec[i] = static_cast<Byte>(0xA0 + i);
        return SkriptServer::Akce{odpoved45(p, ramec, m)};
    });
    Otevreni o(server.port(), 300);
    TBuffer buf;
    buf.fill(0xEE);
    Cardinal statusR = 9;
    QCOMPARE(o.send(buf, statusR), status);
    if (status == 0) {
        // Frame byte 3 (0xA3) is reported as statusR, and frame bytes from index 4 on are copied
        // to buf. For example, a 10-byte frame gives buf[0..5] = 0xA4..0xA9 and zeros after that.
        QCOMPARE(statusR, Cardinal(0xA3));
        for (int i = 0; i < 16; ++i)
            QCOMPARE(buf[i], Byte(i + 4 < delkaRamce ? 0xA4 + i : 0));
    } else {
        // On a rejected frame the outputs are zeroed rather than left with the 0xEE fill.
        QCOMPARE(statusR, 0u);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(buf[i], Byte(0));
    }
    // The first 100 bytes are cleared, the rest is not touched.
    QCOMPARE(buf[99], Byte(0));
    QCOMPARE(buf[100], Byte(0xEE));
}

void TstModbusTcp::vyjimky_data()
{
    QTest::addColumn<int>("vyjimka");
    QTest::addColumn<int>("adresa");
    QTest::addColumn<Cardinal>("status");
    // Exception 11 and a silent module both give status 4, whose text is the timeout one.
    // Exceptions 10 and 4 give 713, the gateway access error.
    QTest::newRow("exception 11") << 11 << 5 << 4u;
    QTest::newRow("exception 10") << 10 << 5 << 713u;
    QTest::newRow("exception 4") << 4 << 5 << 713u;
    QTest::newRow("silent module behind the gateway") << 0 << 6 << 4u;
    QTest::newRow("module answers") << 0 << 5 << 0u;
}

void TstModbusTcp::vyjimky()
{
    QFETCH(int, vyjimka);
    QFETCH(int, adresa);
    QFETCH(Cardinal, status);
    flsim::ModbusTcpGateway brana(modul5);
    brana.setException(static_cast<Byte>(vyjimka));
    QVERIFY(brana.start());
    // Opened as interface 5, whose error texts are checked below.
    Otevreni o(brana.port(), 300, 5);
    QCOMPARE(o.init, 0u);
    TBuffer buf{};
    Cardinal statusR = 9;
    QCOMPARE(o.send(buf, statusR, static_cast<Byte>(adresa)), status);
    if (status != 0) {
        QCOMPARE(statusR, 0u);
        QCOMPARE(buf[0], Byte(0));
        // A failed request is tried once more by the client.
        QCOMPARE(brana.requests().size(), std::size_t(2));
        QCOMPARE(QString::fromUtf8(Txxx090_ErrText(5, status)),
                 status == 4 ? QStringLiteral("Timeout - no reply") : QStringLiteral("Gateway access error"));
    } else {
        // 0x11 is the simulated module's first data byte when no exception is set.
        QCOMPARE(buf[0], Byte(0x11));
    }
}

void TstModbusTcp::nikdoNeposloucha()
{
    // Nothing listens on the port, so the connect fails and the layer's status records the connect
    // stage.
    Otevreni o(volnyPort(), 300);
    QCOMPARE(o.init, 0u);
    TBuffer buf{};
    Cardinal statusR = 0;
    QCOMPARE(o.send(buf, statusR), 713u);
    QCOMPARE(o.zaznam().MBTCP.ED.Status, Cardinal(KMTCP_Connect));
}

void TstModbusTcp::tichyServer()
{
    // The script never answers, so every attempt ends by read timeout.
    SkriptServer server([](const Bytes&) { return SkriptServer::Akce{}; });
    const int timeout = 150;
    Otevreni o(server.port(), timeout);
    TBuffer buf{};
    Cardinal statusR = 0;
    const auto start = steady_clock::now();
    QCOMPARE(o.send(buf, statusR), 713u);
    const auto doba = duration_cast<milliseconds>(steady_clock::now() - start).count();
    // There are two connections because the attempt and its repeat each open a new one. The call
    // therefore takes at least two read timeouts; the 1500 ms margin allows for scheduling.
    QCOMPARE(server.spojeni(), 2);
    QCOMPARE(o.zaznam().MBTCP.ED.Status, Cardinal(KMTCP_Read));
    QVERIFY2(doba >= 2 * timeout && doba < 2 * timeout + 1500, qPrintable(QString::number(doba)));
}

// A peer that answers with an endless stream of headers that are not ours cannot hold the
// caller past the bound of each attempt (four read timeouts).
void TstModbusTcp::zaplavaSpatnymiHlavickami()
{
    SkriptServer server([](const Bytes&) {
        SkriptServer::Akce a;
        a.zaplava = true;
        return a;
    });
    const int timeout = 150;
    Otevreni o(server.port(), timeout);
    TBuffer buf{};
    Cardinal statusR = 0;
    const auto start = steady_clock::now();
    QCOMPARE(o.send(buf, statusR), 713u);
    const auto doba = duration_cast<milliseconds>(steady_clock::now() - start).count();
    // The failure is recorded at the read stage. With a timeout of 150 ms each attempt is bounded
    // by 600 ms, so two attempts take at least 1200 ms.
    QCOMPARE(o.zaznam().MBTCP.ED.Status, Cardinal(KMTCP_Read));
    QVERIFY2(doba >= 2 * 4 * timeout && doba < 2 * 4 * timeout + 1500, qPrintable(QString::number(doba)));
}

// A gateway that closes the connection part-way through its reply fails the read: the
// interface reports its own error at once, not an empty address after the timeout.
void TstModbusTcp::spojeniZavrenoUprostred_data()
{
    QTest::addColumn<int>("bajtu");
    QTest::newRow("after 3 header bytes") << 3;
    QTest::newRow("after part of the data") << 10;
    QTest::newRow("right after the request") << 0;
}

void TstModbusTcp::spojeniZavrenoUprostred()
{
    QFETCH(int, bajtu);
    SkriptServer server([=](const Bytes& p) {
        SkriptServer::Akce a;
        const Bytes cela = odpoved45(p, ramecModulu(p));
        // The first bajtu bytes of the full reply are sent before closing. With 0 nothing is sent,
        // since empty replies are skipped.
        a.odpoved.assign(cela.begin(), cela.begin() + bajtu);
        a.zavrit = true;
        return a;
    });
    // A 3000 ms timeout makes the check doba < timeout show that the close was noticed rather than
    // waited out. Two connections show that the repeat also met a closed connection.
    const int timeout = 3000;
    Otevreni o(server.port(), timeout);
    TBuffer buf{};
    Cardinal statusR = 9;
    const auto start = steady_clock::now();
    QCOMPARE(o.send(buf, statusR), 713u);
    const auto doba = duration_cast<milliseconds>(steady_clock::now() - start).count();
    QCOMPARE(o.zaznam().MBTCP.ED.Status, Cardinal(KMTCP_Read));
    QCOMPARE(statusR, 0u);
    QCOMPARE(server.spojeni(), 2);
    QVERIFY2(doba < timeout, qPrintable(QString::number(doba)));
}

// Each read has its own timeout: a header after 200 ms and the data 200 ms after it pass a
// 300 ms read timeout.
void TstModbusTcp::timeoutKazdehoCteni()
{
    SkriptServer server([](const Bytes& p) {
        SkriptServer::Akce a;
        const Bytes cela = odpoved45(p, ramecModulu(p));
        // The six header bytes arrive 200 ms after the request and the rest 200 ms later: 400 ms
        // in all, longer than the 300 ms timeout.
        a.pozdeji = {{200, Bytes(cela.begin(), cela.begin() + 6)}, {200, Bytes(cela.begin() + 6, cela.end())}};
        return a;
    });
    Otevreni o(server.port(), 300);
    TBuffer buf{};
    Cardinal statusR = 9;
    QCOMPARE(o.send(buf, statusR), 0u);
    QCOMPARE(statusR, 0u);
    QCOMPARE(buf[0], Byte(0x11));
    QCOMPARE(server.spojeni(), 1);
}

void TstModbusTcp::opakovaniKlienta()
{
    SkriptServer server([](const Bytes&) { return SkriptServer::Akce{}; });
    // Repeats of -1, 0 and 1 open 0, 1 and 2 connections. With -1 nothing is attempted and the
    // result is KMTCP_Predvolba; otherwise the silent server gives KMTCP_Read.
    for (int opakovani : {-1, 0, 1}) {
        const int pred = server.spojeni();
        Vrstva v(server.port(), 50, opakovani);
        TMBTCP_Linqo2 r;
        r.DelkaDotazu = 8;
        const int vysledek = MBTCP_Linqo2(&v.mb, &r);
        // Lets the server thread count a connection it accepted just before the call returned.
        QTest::qWait(10);
        QCOMPARE(server.spojeni() - pred, opakovani + 1);
        QCOMPARE(vysledek, opakovani < 0 ? int(KMTCP_Predvolba) : int(KMTCP_Read));
    }
    // A successful attempt is not repeated.
    SkriptServer dobry([](const Bytes& p) { return SkriptServer::Akce{odpoved45(p, ramecModulu(p))}; });
    // Three repeats are allowed, yet the first attempt succeeds and only one connection is opened.
    Vrstva v(dobry.port(), 300, 3);
    TMBTCP_Linqo2 r;
    r.DelkaDotazu = 8;
    QCOMPARE(MBTCP_Linqo2(&v.mb, &r), 0);
    QCOMPARE(dobry.spojeni(), 1);
}

void TstModbusTcp::prectiModulOdmitne()
{
    TKlientMTCP klient;
    TKlientMTCP_CFG cfg;
    KlientMTCP_Vychozi(cfg);
    cfg.LAN.ServerIP = "127.0.0.1";
    // Nothing listens on this port. Each rejection below happens before any connection is tried,
    // and the status stays KMTCP_Predvolba.
    cfg.LAN.ServerPort = volnyPort();
    QCOMPARE(KlientMTCP_Init(&klient, cfg), 0);
    // Init starts the client thread; Done must stop it and clear the pointer, as checked at the
    // end.
    QVERIFY(klient.ID.ThreadKlient && klient.ID.ThreadKlient->Spusten);

    auto z = std::make_unique<TKlientMTCP_Zprava>();
    // Seven bytes: a header whose length of 1 covers only the unit byte, with no function code.
    const Bytes kratka{0, 1, 0, 0, 0, 1, 5};
    std::copy(kratka.begin(), kratka.end(), z->Dotaz.begin());
    z->DotazPocet = 7;
    QCOMPARE(PrectiModul(&klient, z.get()), 2);
    QCOMPARE(z->Status, Cardinal(KMTCP_Predvolba));
    // Protocol identifier not 0.
    const Bytes protokol{0, 1, 0, 1, 0, 2, 5, 0x45};
    std::copy(protokol.begin(), protokol.end(), z->Dotaz.begin());
    z->DotazPocet = 8;
    QCOMPARE(PrectiModul(&klient, z.get()), 2);
    // A length field that claims more than the message holds.
    const Bytes dlouha{0, 1, 0, 0, 0, 9, 5, 0x45};
    std::copy(dlouha.begin(), dlouha.end(), z->Dotaz.begin());
    // DotazPocet stays 8 from the previous case, while the length field claims 9 bytes after the
    // header.
    QCOMPARE(PrectiModul(&klient, z.get()), 2);
    QCOMPARE(z->Status, Cardinal(KMTCP_Predvolba));
    // A null client is refused with 2, here and below for Init.
    QCOMPARE(PrectiModul(nullptr, z.get()), 2);
    QCOMPARE(KlientMTCP_Done(&klient), 0);
    QVERIFY(!klient.ID.ThreadKlient);
    QCOMPARE(KlientMTCP_Init(nullptr, cfg), 2);
}

void TstModbusTcp::logKlienta()
{
    SkriptServer server([](const Bytes& p) { return SkriptServer::Akce{odpoved45(p, ramecModulu(p))}; });
    QTemporaryDir adresar;
    // Both filters run against the same server. Each run logs to its own file in a subdirectory
    // that does not exist yet; opening the file at the end shows it was created.
    for (int filtr : {0, 99}) {
        std::mutex m;
        std::vector<std::pair<int, std::string>> radky;
        TMBTCP mb;
        TMBTCP_CFG cfg;
        MBTCP_Vychozi(cfg);
        cfg.LAN.ServerIP = "127.0.0.1";
        cfg.LAN.ServerPort = volnyPort();   // the first request fails to connect
        cfg.LAN.ConnectTimeout = cfg.LAN.ReadTimeout = 300;
        cfg.LOG.Filtr = filtr;
        cfg.LOG.JmenoSouboru = adresar.filePath(QStringLiteral("podadresar/mbtcp%1.log").arg(filtr)).toStdString();
        // radky is guarded by m because both this callback and the checks below use it.
        cfg.LOG.RichEdit = [&](int uroven, const std::string& radek) {
            std::lock_guard<std::mutex> l(m);
            radky.emplace_back(uroven, radek);
        };
        QCOMPARE(MBTCP_Init(&mb, cfg), 0);
        TMBTCP_Linqo2 r;
        r.DelkaDotazu = 8;
        QCOMPARE(MBTCP_Linqo2(&mb, &r), int(KMTCP_Connect));
        // The port is changed on the live layer, and the second request succeeds, so the change
        // takes effect without reinitialising.
        mb.CFG.LAN.ServerPort = server.port();
        QCOMPARE(MBTCP_Linqo2(&mb, &r), 0);
        QCOMPARE(MBTCP_Done(&mb), 0);

        std::lock_guard<std::mutex> l(m);
        QVERIFY(!radky.empty());
        bool spojeni = false, podrobnosti = false;
        for (const auto& [uroven, radek] : radky) {
            // No line above the filter level reaches the callback.
            QVERIFY(uroven <= filtr);
            // "[yyyy-mm-dd hh:nn:ss.zzz] - level - tag : text"
            QCOMPARE(radek.size() > 28 && radek[0] == '[' && radek[24] == ']', true);
            QCOMPARE(radek.substr(25, 3 + std::to_string(uroven).size()), " - " + std::to_string(uroven));
            spojeni = spojeni || radek.find("KlientTCP : ThreadTCP - connect - EXCEPTION") != std::string::npos;
            // 18 bytes is the 8-byte frame plus the 10-byte overhead, with length field 0x0C = 12.
            // This detail line appears only with filter 99.
            podrobnosti = podrobnosti || radek.find("- write - start - dotaz 18B = 00 01 00 00 00 0C F7 45 00 08 ") != std::string::npos;
        }
        QVERIFY(spojeni);
        QCOMPARE(podrobnosti, filtr == 99);
        QFile soubor(adresar.filePath(QStringLiteral("podadresar/mbtcp%1.log").arg(filtr)));
        QVERIFY(soubor.open(QIODevice::ReadOnly));
        // Every line handed to the callback is also written to the file, one line each.
        QCOMPARE(soubor.readAll().count('\n'), qsizetype(radky.size()));
    }
}

void TstModbusTcp::transportZaklad()
{
    THandle h = 55;
    TPar par{};
    // An empty par carries a null address pointer. Init fails with 711 and writes 0 over the
    // handle, which was 55.
    QCOMPARE(Txxx090_Init(4, &h, &par), 711u);
    QCOMPARE(h, THandle(0));
    const char16_t prazdna[] = u"";
    par[0] = reinterpret_cast<std::uintptr_t>(prazdna);
    // An empty address string is refused the same way on interface 5.
    QCOMPARE(Txxx090_Init(5, &h, &par), 711u);
    // A null handle pointer gives 712; a null par gives 711.
    QCOMPARE(Txxx090_Init(4, nullptr, &par), 712u);
    QCOMPARE(Txxx090_Init(4, &h, nullptr), 711u);

    TBuffer ramec{}, buf;
    buf.fill(0xEE);
    Cardinal statusR = 7, status = 7;
    // Calls with handle 0 give 712 and leave every output as it was: status and statusR stay 7,
    // and buf keeps its 0xEE fill.
    QCOMPARE(Txxx090_Send(4, 0, ramec.data(), buf.data(), &statusR, &status), 712u);
    QCOMPARE(status, 7u);
    QCOMPARE(statusR, 7u);
    QCOMPARE(buf[0], Byte(0xEE));
    QCOMPARE(Txxx090_SetConfig(4, 0, 9600, 200, 2), 712u);
    QCOMPARE(Txxx090_GetConfig(4, 0, &status, nullptr, nullptr), 712u);
    QCOMPARE(Txxx090_Done(4, &h), 712u);

    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(4, 713)), QStringLiteral("Gateway access error"));
    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(4, 716)), QStringLiteral("ModbusTCP driver init error"));
    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(4, 704)), QStringLiteral("Timeout - no reply"));
    // 14 and 717 have no entry of their own and share one text.
    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(4, 14)), QStringLiteral("Unknown error code"));
    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(4, 717)), QStringLiteral("Unknown error code"));

    // Baud rate, timeout and repeats are kept and reported only.
    flsim::ModbusTcpGateway brana(modul5);
    QVERIFY(brana.start());
    Otevreni o(brana.port(), 300);
    QCOMPARE(o.init, 0u);
    // 1200 Bd is refused with 1; timeouts of 0 and 10001 and 16 repeats are refused with 2. 115200
    // Bd, 10000 ms and 15 repeats are accepted and read back.
    QCOMPARE(Txxx090_SetConfig(4, o.h, 1200, 200, 2), 1u);
    QCOMPARE(Txxx090_SetConfig(4, o.h, 9600, 0, 2), 2u);
    QCOMPARE(Txxx090_SetConfig(4, o.h, 9600, 10001, 2), 2u);
    QCOMPARE(Txxx090_SetConfig(4, o.h, 9600, 200, 16), 2u);
    QCOMPARE(Txxx090_SetConfig(4, o.h, 115200, 10000, 15), 0u);
    Cardinal b = 0, t = 0, r = 0;
    QCOMPARE(Txxx090_GetConfig(4, o.h, &b, &t, &r), 0u);
    QCOMPARE(b, 115200u);
    QCOMPARE(t, 10000u);
    QCOMPARE(r, 15u);
    // After a send the record is marked open and the client thread exists.
    QCOMPARE(o.send(buf, statusR), 0u);
    QCOMPARE(o.zaznam().Otevreno, 1u);
    QVERIFY(o.zaznam().MBTCP.ID.KMTCP.ID.ThreadKlient);
}

void TstModbusTcp::diagnostika()
{
    flsim::ModbusTcpGateway brana(modul5);
    QVERIFY(brana.start());
    Otevreni o(brana.port(), 300);
    TBuffer buf{};
    Cardinal statusR = 0;
    // Address 6 has no module behind the simulated gateway, so the first send fails with 4; the
    // second, to address 5, succeeds.
    QCOMPARE(o.send(buf, statusR, 6), 4u);
    QCOMPARE(o.send(buf, statusR, 5), 0u);
    const auto& d = o.zaznam().Diag;
    QCOMPARE(d.Diag_CelkemSend, 2u);
    QCOMPARE(d.Diag_CelkemChyb, 1u);
    // One failure out of two sends gives 50 percent.
    QCOMPARE(d.Diag_Chybovost, 50.0);
    // PosledniZ[0] is the most recent transaction (Index 1, the second send), and ChyboveZ[0] is
    // the failed one. Each keeps the first bytes sent and received.
    QCOMPARE(d.Diag_PosledniZ[0].StatusP, 0u);
    QCOMPARE(d.Diag_PosledniZ[0].Index, 1u);
    QCOMPARE(d.Diag_PosledniZ[0].Vyslano[0], Byte(5));
    QCOMPARE(d.Diag_PosledniZ[0].Prijato[0], Byte(0x11));
    QCOMPARE(d.Diag_ChyboveZ[0].StatusP, 4u);
    QCOMPARE(d.Diag_ChyboveZ[0].Vyslano[0], Byte(6));
    // This transaction records neither a repeat nor any Doba485 time.
    QCOMPARE(d.Diag_PosledniZ[0].Opak, 0u);
    QCOMPARE(d.Diag_PosledniZ[0].Doba485, 0u);
}

QTEST_GUILESS_MAIN(TstModbusTcp)
#include "tst_modbustcp.moc"
