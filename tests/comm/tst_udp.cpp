// The UDP LAN converter transport against the simulated converter on 127.0.0.1.
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "SimUdp.h"
#include "Txxx090.h"
#include "Ufl2090u.h"
#include "lan_helper.h"

using namespace std::chrono;
using flsim::Bytes;
using lantest::modul5;

namespace {

const std::uint8_t PozadavekPrikladu[8] = {5, 102, 0, 0, 63, 63, 0, 0};

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

Ufl2090u::TData* zaznam(THandle h) { return reinterpret_cast<Ufl2090u::TData*>(h); }

// Copies the whole fixed-size field, padding included, so comparisons see all 16 characters.
std::string typFW(THandle h)
{
    const auto& t = zaznam(h)->TypFW;
    return std::string(t.begin(), t.end());
}

// Opens interface 3 on 127.0.0.1 with the given port and LAN timeout.
struct Otevreni {
    // Owned here and passed to Init only as a pointer in par[0]; adresaJeVlastniKopie destroys it
    // after Init.
    std::u16string adresa = u"127.0.0.1";
    TPar par{};
    THandle h = 0;
    Cardinal init = 0;

    Otevreni(std::uint16_t port, Cardinal timeoutLan)
    {
        // Parameter block: address pointer, UDP port, LAN timeout.
        par[0] = reinterpret_cast<std::uintptr_t>(adresa.c_str());
        par[1] = port;
        par[2] = timeoutLan;
        // A failed Init leaves h at 0, and the destructor then skips Done.
        init = Txxx090_Init(3, &h, &par);
    }
    ~Otevreni()
    {
        if (h)
            Txxx090_Done(3, &h);
    }
    // Copies the 8 request bytes into a zeroed frame and sends it. A nonzero return from
    // Txxx090_Send wins; otherwise the per-request status is returned, preset to 12345 so a status
    // that was never written would show.
    Cardinal send(const std::uint8_t* req, TBuffer& buf, Cardinal& statusR)
    {
        TBuffer ramec{};
        std::copy_n(req, 8, ramec.begin());
        Cardinal status = 12345;
        const Cardinal r = Txxx090_Send(3, h, ramec.data(), buf.data(), &statusR, &status);
        return r != 0 ? r : status;
    }
};

// The text the converter would send for an answer, with its checksum recomputed.
std::string sChecksumem(std::string a)
{
    // Sums characters 8-65, everything after the 8-character marker and before the checksum. It
    // writes the two's complement of the low byte as two upper-case hex digits at 66-67, so the
    // sum plus the checksum is 0 mod 256. For example, a sum of 0x165 gives 0x100 - 0x65 = 0x9B.
    unsigned sum = 0;
    for (std::size_t i = 8; i < 66; ++i)
        sum += static_cast<unsigned char>(a[i]);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", (0u - sum) & 0xFF);
    a.replace(66, 2, hex);
    return a;
}

} // namespace

class TstUdp : public QObject {
    Q_OBJECT

private slots:
    void textPozadavku();
    void identifikace();
    void neodpovezenyTyp();
    void odpovedi_data();
    void odpovedi();
    void zpravaIdRosteIPriChybe();
    void setConfig_data();
    void setConfig();
    void chybyInit();
    void adresaJeVlastniKopie();
    void zaplavaCizichDatagramu();
};

void TstUdp::textPozadavku()
{
    // After the marker come message number 1 as 01000000, 04 for 9600 (see setConfig), C8 for 200,
    // 00, 02 for the repeats, then the eight request bytes in hex (05 66 00 00 3F 3F 00 00 = 5,
    // 102, 0, 0, 63, 63, 0, 0) and checksum 9B.
    const std::string t = Ufl2090u::TextPozadavku(1, 9600, 200, 2, PozadavekPrikladu);
    QCOMPARE(QString::fromStdString(t), QStringLiteral("[LINQO2]0100000004C80002056600003F3F00009B"));

    // The same request on the wire: the second request after opening carries message number 1.
    flsim::UdpConverter prevodnik(modul5);
    QVERIFY(prevodnik.start());
    Otevreni o(prevodnik.port(), 500);
    QCOMPARE(o.init, 0u);
    QCOMPARE(Txxx090_SetConfig(3, o.h, 9600, 200, 2), 0u);
    TBuffer buf{};
    Cardinal statusR = 0;
    QCOMPARE(o.send(PozadavekPrikladu, buf, statusR), 0u);
    // Cleared after the first send, so only the second send, with message number 1, is compared.
    prevodnik.clearReceived();
    QCOMPARE(o.send(PozadavekPrikladu, buf, statusR), 0u);
    const auto prijato = prevodnik.received();
    QCOMPARE(prijato.size(), std::size_t(1));
    // 45 bytes: the 42-character text plus CR, LF and a zero byte.
    QCOMPARE(prijato[0].size(), std::size_t(45));
    QCOMPARE(text(prijato[0]), t + std::string("\r\n\0", 3));
    QCOMPARE(statusR, 0u);
    QCOMPARE(buf[0], Byte(0x11));
    QCOMPARE(buf[3], Byte(0x44));
}

void TstUdp::identifikace()
{
    // The record joins type and version as "FL-2090U v. 1.02", exactly 16 characters (8 + 4 + 4).
    flsim::UdpConverter prevodnik(modul5, "FL-2090U", "1.02");
    QVERIFY(prevodnik.start());
    Otevreni o(prevodnik.port(), 500);
    QCOMPARE(o.init, 0u);
    QCOMPARE(typFW(o.h), std::string("FL-2090U v. 1.02"));
    QCOMPARE(zaznam(o.h)->Otevreno, 1u);
    const auto prijato = prevodnik.received();
    QCOMPARE(prijato.size(), std::size_t(2));
    // Opening sends exactly these two queries, each followed by CR LF and zero bytes: 9 bytes for
    // [TYP] and 13 for [VERZE].
    QCOMPARE(text(prijato[0]), std::string("[TYP]\r\n\0\0", 9));
    QCOMPARE(text(prijato[1]), std::string("[VERZE]\r\n\0\0\0\0", 13));
}

void TstUdp::neodpovezenyTyp()
{
    flsim::UdpConverter prevodnik(modul5);
    prevodnik.setIdentification(false, true);
    QVERIFY(prevodnik.start());
    const auto start = steady_clock::now();
    // An unanswered type query does not fail Init. Opening ends well inside 2 s with a LAN timeout
    // of 100, and the type falls back to question marks padded to 16.
    Otevreni o(prevodnik.port(), 100);
    QCOMPARE(o.init, 0u);
    QVERIFY(steady_clock::now() - start < milliseconds(2000));
    QCOMPARE(typFW(o.h), std::string("??? v. ???      "));
    // No version query follows an unanswered type query.
    QCOMPARE(prevodnik.received().size(), std::size_t(1));
}

// Each row rewrites the converter's answer to one request.
void TstUdp::odpovedi_data()
{
    QTest::addColumn<int>("uprava");
    QTest::addColumn<Cardinal>("status");
    QTest::newRow("answer as sent") << 0 << 0u;
    QTest::newRow("lower-case checksum digits") << 1 << 9u;
    QTest::newRow("60-character answer") << 2 << 9u;
    QTest::newRow("wrong checksum") << 3 << 9u;
    QTest::newRow("non-hex data field") << 4 << 5u;
    QTest::newRow("non-hex status field") << 5 << 5u;
    QTest::newRow("another message number first") << 6 << 0u;
    QTest::newRow("converter reports no reply") << 7 << 4u;
    QTest::newRow("no answer at all") << 8 << 413u;
    QTest::newRow("oversized datagram") << 9 << 9u;
}

void TstUdp::odpovedi()
{
    QFETCH(int, uprava);
    QFETCH(Cardinal, status);
    flsim::UdpConverter prevodnik(modul5);
    QVERIFY(prevodnik.start());
    Otevreni o(prevodnik.port(), 150);
    QCOMPARE(o.init, 0u);
    // The hook receives each request with the simulator's answer and returns the datagrams to send
    // in its place. Only 68-character answers are altered.
    prevodnik.setAnswerHook([uprava](const std::string&, const std::string& a) -> std::vector<std::string> {
        if (a.size() != 68)
            return {a};
        std::string b = a;
        switch (uprava) {
        case 1:
            // Make the checksum hold a letter, then write it in lower case.
            for (char x : std::string("0123456789ABCDEF")) {
                b[64] = x;
                b = sChecksumem(b);
                if (std::isalpha(static_cast<unsigned char>(b[66])) || std::isalpha(static_cast<unsigned char>(b[67])))
                    break;
            }
            b[66] = static_cast<char>(std::tolower(static_cast<unsigned char>(b[66])));
            b[67] = static_cast<char>(std::tolower(static_cast<unsigned char>(b[67])));
            return {b};
        case 2: return {a.substr(0, 60)};
        // Flips the last checksum digit without recomputing, so the checksum no longer matches.
        case 3: b[67] = b[67] == '0' ? '1' : '0'; return {b};
        // Rows 4 and 5 put a non-hex character in the data at 40 or the status field at 16 and
        // keep a valid checksum, so the result is 5 rather than 9.
        case 4: b[40] = 'G'; return {sChecksumem(b)};
        case 5: b[16] = 'X'; return {sChecksumem(b)};
        // First comes an answer with another message number (character 8 flipped) and changed
        // data, then the real one. Status 0 and the expected bytes show that the first answer was
        // skipped.
        case 6: {
            std::string jina = a;
            jina[8] = jina[8] == '0' ? '1' : '0';
            jina[34] = 'F';   // different data, must not be taken
            return {sChecksumem(jina), a};
        }
        // A valid answer whose status field reads 04 gives status 4.
        case 7: b.replace(16, 2, "04"); return {sChecksumem(b)};
        case 8: return {};
        // Keeps the 16-character header and adds 3000 characters.
        case 9: return {a.substr(0, 16) + std::string(3000, 'F')};
        default: return {a};
        }
    });
    TBuffer buf;
    buf.fill(0xEE);
    Cardinal statusR = 99;
    const std::uint8_t req[8] = {5, 102, 0, 0, 63, 63, 0, 0};
    QCOMPARE(o.send(req, buf, statusR), status);
    if (status == 0) {
        QCOMPARE(buf[0], Byte(0x11));
        QCOMPARE(buf[1], Byte(0x22));
        QCOMPARE(buf[3], Byte(0x44));
    } else if (status >= 400 || status == 5 || status == 9) {
        QCOMPARE(statusR, 0u);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(buf[i], Byte(0));
    }
    // In every row byte 100 keeps its fill, so nothing is written past the first 100 bytes.
    QCOMPARE(buf[100], Byte(0xEE));
    const auto& d = zaznam(o.h)->Diag;
    // Each row is one send. It is counted as an error only when the status is nonzero, and the
    // last-message record holds that status.
    QCOMPARE(d.Diag_CelkemSend, 1u);
    QCOMPARE(d.Diag_CelkemChyb, status == 0 ? 0u : 1u);
    QCOMPARE(d.Diag_PosledniZ[0].StatusP, status);
}

void TstUdp::zpravaIdRosteIPriChybe()
{
    flsim::UdpConverter prevodnik(modul5);
    QVERIFY(prevodnik.start());
    Otevreni o(prevodnik.port(), 60);
    QCOMPARE(o.init, 0u);
    // An empty answer list means the converter never replies, so the send times out with 413.
    prevodnik.setAnswerHook([](const std::string&, const std::string&) { return std::vector<std::string>{}; });
    TBuffer buf{};
    Cardinal statusR = 0;
    QCOMPARE(o.send(PozadavekPrikladu, buf, statusR), 413u);
    // The number advances even though the send failed: the next request carries 01000000, after
    // which the number is 2.
    QCOMPARE(zaznam(o.h)->ZpravaID, 1u);
    prevodnik.setAnswerHook(nullptr);
    prevodnik.clearReceived();
    QCOMPARE(o.send(PozadavekPrikladu, buf, statusR), 0u);
    QCOMPARE(zaznam(o.h)->ZpravaID, 2u);
    QCOMPARE(text(prevodnik.received().at(0)).substr(8, 8), std::string("01000000"));
}

void TstUdp::setConfig_data()
{
    QTest::addColumn<Cardinal>("baud");
    QTest::addColumn<Cardinal>("timeout");
    QTest::addColumn<Cardinal>("opakovani");
    QTest::addColumn<Cardinal>("vysledek");
    QTest::addColumn<QString>("index");   // baud index in the request text
    // Accepted rates map to an index in the request text, for example 460800 to 0A and 600 to 00.
    // 921600 is refused with 1; timeouts of 0 or 10001 and 16 repeats are refused with 2.
    QTest::newRow("460800") << 460800u << 200u << 2u << 0u << "0A";
    QTest::newRow("600") << 600u << 200u << 2u << 0u << "00";
    QTest::newRow("230400") << 230400u << 10000u << 15u << 0u << "09";
    QTest::newRow("921600") << 921600u << 200u << 2u << 1u << "04";
    QTest::newRow("timeout 0") << 9600u << 0u << 2u << 2u << "04";
    QTest::newRow("timeout 10001") << 9600u << 10001u << 2u << 2u << "04";
    QTest::newRow("16 repeats") << 9600u << 200u << 16u << 2u << "04";
}

void TstUdp::setConfig()
{
    QFETCH(Cardinal, baud);
    QFETCH(Cardinal, timeout);
    QFETCH(Cardinal, opakovani);
    QFETCH(Cardinal, vysledek);
    QFETCH(QString, index);
    flsim::UdpConverter prevodnik(modul5);
    QVERIFY(prevodnik.start());
    Otevreni o(prevodnik.port(), 300);
    QCOMPARE(Txxx090_SetConfig(3, o.h, baud, timeout, opakovani), vysledek);
    Cardinal b = 0, t = 0, r = 0;
    QCOMPARE(Txxx090_GetConfig(3, o.h, &b, &t, &r), 0u);
    // A refused setting keeps the 9600 and 200 set at opening, so the request then carries index
    // 04.
    QCOMPARE(b, vysledek == 0 ? baud : 9600u);
    QCOMPARE(t, vysledek == 0 ? timeout : 200u);
    prevodnik.clearReceived();
    TBuffer buf{};
    Cardinal statusR = 0;
    QCOMPARE(o.send(PozadavekPrikladu, buf, statusR), 0u);
    // Characters 16-17 of the sent text hold the baud index.
    QCOMPARE(QString::fromStdString(text(prevodnik.received().at(0)).substr(16, 2)), index);
}

void TstUdp::chybyInit()
{
    // Starts nonzero; Init with an empty block or an empty address string sets it back to 0.
    THandle h = 77;
    // A null handle pointer is checked first and gives 412; a missing or empty address gives 411.
    QCOMPARE(Txxx090_Init(3, nullptr, nullptr), 412u);
    QCOMPARE(Txxx090_Init(3, &h, nullptr), 411u);
    TPar par{};
    QCOMPARE(Txxx090_Init(3, &h, &par), 411u);
    QCOMPARE(h, THandle(0));
    const char16_t prazdna[] = u"";
    par[0] = reinterpret_cast<std::uintptr_t>(prazdna);
    QCOMPARE(Txxx090_Init(3, &h, &par), 411u);
    QCOMPARE(h, THandle(0));

    TBuffer ramec{}, buf{};
    Cardinal statusR = 7, status = 7;
    // Send on a zero handle returns 412 and leaves the status output at 7.
    QCOMPARE(Txxx090_Send(3, 0, ramec.data(), buf.data(), &statusR, &status), 412u);
    QCOMPARE(status, 7u);
    QCOMPARE(Txxx090_SetConfig(3, 0, 9600, 200, 2), 412u);
    QCOMPARE(Txxx090_Done(3, &h), 412u);
    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(3, 413)), QStringLiteral("FL-2090 access error"));
    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(3, 414)), QStringLiteral("Network access error"));
    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(3, 409)), QStringLiteral("Reply CRC error"));
    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(3, 416)), QStringLiteral("Unknown error code"));
}

void TstUdp::adresaJeVlastniKopie()
{
    flsim::UdpConverter prevodnik(modul5);
    QVERIFY(prevodnik.start());
    auto o = std::make_unique<Otevreni>(prevodnik.port(), 300);
    QCOMPARE(o->init, 0u);
    // The caller's text is gone after Init; the transport must not need it.
    std::fill(o->adresa.begin(), o->adresa.end(), u'x');
    o->adresa = u"";
    TBuffer buf{};
    Cardinal statusR = 0;
    QCOMPARE(o->send(PozadavekPrikladu, buf, statusR), 0u);
    QCOMPARE(zaznam(o->h)->Par_IP, std::string("127.0.0.1"));
}

// A peer that floods the transport with datagrams carrying our marker but another message
// number: the caller still returns at its timeout.
void TstUdp::zaplavaCizichDatagramu()
{
    // A bare UDP socket on loopback with port 0, so the system picks the port, which getsockname
    // reads back.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0);
    QVERIFY(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0);
    std::atomic<bool> konec{false};
    std::thread utocnik([&] {
        sockaddr_in kam{};
        socklen_t kamLen = sizeof kam;
        // The thread polls 10 ms at a time until a first datagram gives it the sender's address.
        // It then polls without waiting and keeps sending the marker with message number FFFFFFFF
        // and 52 zeros until konec is set.
        bool znamy = false;
        char buf[256];
        const std::string smeti = "[LINQO2]FFFFFFFF" + std::string(52, '0');
        while (!konec) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, znamy ? 0 : 10) > 0)
                znamy = ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&kam), &kamLen) > 0 || znamy;
            if (znamy)
                ::sendto(fd, smeti.data(), smeti.size(), 0, reinterpret_cast<sockaddr*>(&kam), kamLen);
        }
    });
    {
        Otevreni o(ntohs(a.sin_port), 200);
        QCOMPARE(o.init, 0u);
        TBuffer buf{};
        Cardinal statusR = 0;
        const auto start = steady_clock::now();
        // Every datagram carries the marker but another number, so none is accepted. With a LAN
        // timeout of 200 the send gives 413, and the 1.7 s bound shows the flood does not keep the
        // wait going.
        QCOMPARE(o.send(PozadavekPrikladu, buf, statusR), 413u);
        const auto doba = duration_cast<milliseconds>(steady_clock::now() - start).count();
        QVERIFY2(doba < 1700, qPrintable(QString::number(doba)));
    }
    // The sender stops only after Otevreni is destroyed, so Done also runs while the flood
    // continues.
    konec = true;
    utocnik.join();
    ::close(fd);
}

QTEST_GUILESS_MAIN(TstUdp)
#include "tst_udp.moc"
