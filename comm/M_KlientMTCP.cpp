/*
 * Sends a message of one or more requests, each behind a six-byte header, over a fresh TCP
 * connection per attempt and reads back one reply whose header matches. PrectiModul does this on
 * the caller's thread and repeats up to Opakovani extra times. The worker started by
 * KlientMTCP_Init instead takes messages from the KZZ ring under FrontaMutex and passes each
 * finished one to OdpovedCallback. Both run each attempt on a short-lived thread that connects,
 * purges, writes, reads a header and its data, closes, and then writes the status, reply and
 * timing into the message. Log lines go to a callback and/or an appended file when their level
 * passes the filter.
 */
#include "M_KlientMTCP.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

using Hodiny = std::chrono::steady_clock;

// Gives the time left in the form poll() takes: 0 once the deadline has passed, so poll only
// checks readiness, and INT_MAX for deadlines too far off to fit an int.
int zbyvaMs(Hodiny::time_point konec)
{
    const auto d = std::chrono::duration_cast<std::chrono::milliseconds>(konec - Hodiny::now()).count();
    if (d <= 0)
        return 0;
    return d > INT_MAX ? INT_MAX : static_cast<int>(d);
}

// A negative timeout counts as 0, so the first wait already finds the deadline expired.
Hodiny::time_point poMs(int ms)
{
    return Hodiny::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
}

// Opens a TCP connection within the timeout; -1 when it cannot be made.
int pripoj(const std::string& host, int port, bool ipv6, int timeoutMs)
{
    addrinfo hints{};
    // The flag fixes the address family, so a name with only IPv4 addresses resolves to nothing
    // when IPv6 is asked for, and the connect fails.
    hints.ai_family = ipv6 ? AF_INET6 : AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* adresy = nullptr;
    // Only the low 16 bits of the port are used, e.g. 70000 becomes 4464. AI_NUMERICSERV keeps
    // getaddrinfo from looking the number up as a service name.
    const std::string sluzba = std::to_string(port & 0xFFFF);
    if (host.empty() || getaddrinfo(host.c_str(), sluzba.c_str(), &hints, &adresy) != 0 || !adresy)
        return -1;
    // One deadline covers all resolved addresses, so trying several of them cannot take longer
    // than the connect timeout in total.
    const auto konec = poMs(timeoutMs);
    int fd = -1;
    for (addrinfo* a = adresy; a && fd < 0; a = a->ai_next) {
        // The socket is non-blocking, so connect returns at once and poll bounds the wait. It
        // stays non-blocking afterwards, which the EAGAIN handling in the send and receive loops
        // relies on.
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        bool ok = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!ok && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int r;
            do {
                r = ::poll(&p, 1, zbyvaMs(konec));
            } while (r < 0 && errno == EINTR);
            int chyba = 0;
            socklen_t delka = sizeof chyba;
            // Writability alone does not mean the connect succeeded; SO_ERROR holds the result of
            // the asynchronous connect. A poll timeout (r == 0) also fails this address.
            ok = r > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &chyba, &delka) == 0 && chyba == 0;
        }
        if (!ok) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(adresy);
    if (fd >= 0) {
        // Disables Nagle's delay, so the small request leaves as soon as it is sent.
        int jedna = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &jedna, sizeof jedna);
    }
    return fd;
}

// Writes all bytes before the deadline.
bool zapisVse(int fd, const Byte* data, std::size_t n, Hodiny::time_point konec)
{
    std::size_t hotovo = 0;
    while (hotovo < n) {
        // With MSG_NOSIGNAL, a write to a connection the peer has closed returns an error instead
        // of raising SIGPIPE.
        const ssize_t w = ::send(fd, data + hotovo, n - hotovo, MSG_NOSIGNAL);
        if (w > 0) {
            hotovo += static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        // A full send buffer waits for room until the deadline. A timeout, an error state on the
        // socket, or a send that returns 0 ends the write as failed.
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            const int r = ::poll(&p, 1, zbyvaMs(konec));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
                return false;
            continue;
        }
        return false;
    }
    return true;
}

// Drops whatever has arrived on the connection so far (bounded, never waits).
void zahodPrijate(int fd)
{
    Byte smeti[512];
    // The loop is bounded at 128 reads of 512 bytes, 64 KiB in all, so a peer that keeps sending
    // cannot hold it. Any return of 0 or less, EAGAIN included, stops it at once.
    for (int i = 0; i < 128; ++i) {
        const ssize_t r = ::recv(fd, smeti, sizeof smeti, MSG_DONTWAIT);
        if (r <= 0)
            break;
    }
}

enum class Cteni { OK, Timeout, Zavreno, Chyba };

// Reads exactly n bytes before the deadline; precteno tells how many arrived.
Cteni ctiPresne(int fd, Byte* kam, std::size_t n, Hodiny::time_point konec, std::size_t& precteno)
{
    precteno = 0;
    while (precteno < n) {
        pollfd p{fd, POLLIN, 0};
        // The time left is recomputed on every pass, so the deadline bounds all n bytes together
        // rather than each recv.
        const int r = ::poll(&p, 1, zbyvaMs(konec));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return Cteni::Chyba;
        }
        if (r == 0)
            return Cteni::Timeout;
        const ssize_t c = ::recv(fd, kam + precteno, n - precteno, 0);
        if (c > 0) {
            precteno += static_cast<std::size_t>(c);
            continue;
        }
        if (c == 0)
            return Cteni::Zavreno;
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
            continue;
        return Cteni::Chyba;
    }
    return Cteni::OK;
}

// How many read timeouts one attempt's reads may take together: each read has its own
// timeout, and this bounds a peer that keeps sending headers that are not ours.
constexpr int CteniNaPokus = 4;

// Reads a big-endian 16-bit value, the order of the header fields: bytes 0x01 0x02 give 258.
Word be16(const Byte* b) { return static_cast<Word>((b[0] << 8) | b[1]); }

std::string cislo(long long v) { return std::to_string(v); }

// One connection cycle for message M; runs on its own thread.
class TKlientMTCP_ThreadTCP {
public:
    // The cycle works on the caller's message in place and keeps its own copy of the
    // configuration.
    TKlientMTCP_ThreadTCP(const TKlientMTCP_CFG& cfg, TKlientMTCP_Zprava* zprava) : CFG(cfg), PZprava(zprava) {}
    void Execute();

    std::atomic<bool> Spusten{false};
    TKlientMTCP_CFG CFG;
    TKlientMTCP_Zprava* PZprava = nullptr;

private:
    void log(int uroven, const std::string& text) { KlientMTCP_ZapisLog(CFG, uroven, text); }
    bool loguje(int uroven) const { return KlientMTCP_LogPovolen(CFG.LOG, uroven); }
};

void TKlientMTCP_ThreadTCP::Execute()
{
    Spusten = true;
    TKlientMTCP_Zprava& M = *PZprava;
    const Cardinal n = M.DotazPocet;
    Cardinal s = KMTCP_Preruseno;
    // The log prefix carries the first 16-bit field of the message, which is the value a reply
    // header must repeat.
    const std::string P = "ThreadTCP " + cislo(be16(M.Dotaz.data()));
    // The reply as it is assembled: one header and at most 256 data bytes.
    TKlientMTCP_BufByte odpoved{};
    std::size_t odpovedPocet = 0;
    double dobaMs = 0.0;
    int fd = -1;

    // The steps run as a lambda, so any failure can return early and still reach the disconnect
    // and the handover below.
    [&] {
        // Check the message: every ADU at least 8 bytes, together exactly n.
        if (n < 8 || n > KlientMTCP_VelikostBufferu) {
            log(0, "ThreadTCP - CHYBA ZPRAVY - délka = " + cislo(n) + " B");
            s = KMTCP_Odmitnuto;
            return;
        }
        Cardinal suma = 0;
        // Bytes 4-5 of each header give the length of what follows, so each part takes that length
        // plus 6 bytes. E.g. n = 24 with two length fields of 6 sums to 12 + 12 = 24 and passes. A
        // trailing stub shorter than a header stops the walk and fails the sum check.
        while (suma < n) {
            if (suma + 6 > n)
                break;
            const Cardinal velikost = be16(&M.Dotaz[suma + 4]) + 6u;
            if (velikost < 8) {
                log(0, "ThreadTCP - CHYBA ZPRAVY - délka dotazu = " + cislo(velikost) + "B");
                s = KMTCP_Odmitnuto;
                return;
            }
            suma += velikost;
        }
        if (suma != n) {
            log(0, "ThreadTCP - CHYBA ZPRAVY - délka/součet dotazů = " + cislo(n) + " / " + cislo(suma) + " B");
            s = KMTCP_Odmitnuto;
            return;
        }

        log(2, "ThreadTCP - start");
        log(3, std::string("ThreadTCP - connect (IPv") + (CFG.LAN.VerzeIP == 1 ? "6" : "4") + ") - start");
        fd = pripoj(CFG.LAN.ServerIP, CFG.LAN.ServerPort, CFG.LAN.VerzeIP == 1, CFG.LAN.ConnectTimeout);
        if (fd < 0) {
            log(0, "ThreadTCP - connect - EXCEPTION");
            s = KMTCP_Connect;
            return;
        }
        log(3, "ThreadTCP - connect - konec");

        if (loguje(3))
            log(3, P + " - write - start - dotaz " + cislo(n) + "B = " + KlientMTCP_HexVypis(M.Dotaz.data(), n));
        // Bytes already waiting on the new connection are dropped, so they cannot be taken for the
        // reply.
        zahodPrijate(fd);
        if (!zapisVse(fd, M.Dotaz.data(), n, poMs(CFG.LAN.ReadTimeout))) {
            log(0, P + " - write - EXCEPTION");
            s = KMTCP_Write;
            return;
        }
        log(3, P + " - write - konec");

        // Each read has the read timeout of its own; all reads of the attempt together end
        // within CteniNaPokus read timeouts, so a peer that keeps sending headers that are
        // not ours cannot hold the caller for ever. A read that times out, fails or meets a
        // connection closed by the peer (also part-way through) is a failed read.
        const auto konecPokusu = poMs(CteniNaPokus * std::max(CFG.LAN.ReadTimeout, 0));
        // Each read's deadline is its own read timeout, capped at the attempt's end. With
        // ReadTimeout 1000, all reads of the attempt end at most 4000 ms after the write.
        const auto konecCteni = [&] { return std::min(poMs(CFG.LAN.ReadTimeout), konecPokusu); };
        const Word T = be16(M.Dotaz.data());
        for (;;) {
            // The timer restarts for each header read. DobaOdpovedi therefore runs from the start
            // of the last header read to the failure of that read or the end of its data read.
            const auto stopky = Hodiny::now();
            auto doba = [&] {
                dobaMs = std::chrono::duration<double, std::milli>(Hodiny::now() - stopky).count();
            };
            log(3, P + " - read H - start");
            Byte hlavicka[6];
            std::size_t precteno = 0;
            Cteni c = ctiPresne(fd, hlavicka, 6, konecCteni(), precteno);
            if (c != Cteni::OK) {
                doba();
                s = KMTCP_Read;
                log(0, P + " - read H - EXCEPTION");
                return;
            }
            if (loguje(3))
                log(3, P + " - read H - konec - hlavicka 6B = " + KlientMTCP_HexVypis(hlavicka, 6));
            const Word L = be16(hlavicka + 4);
            // A header is accepted only when its first field repeats the request's, the second
            // field is 0 and the length is 1 to 256, which also fits the data buffer. Any other
            // header is logged and the next one is read, within the attempt's deadline.
            if (be16(hlavicka) != T || be16(hlavicka + 2) != 0 || L < 1 || L > 256) {
                log(0, P + " - read H - CHYBA HLAVICKY");
                continue;
            }
            log(3, P + " - read D - start");
            Byte data[256];
            c = ctiPresne(fd, data, L, konecCteni(), precteno);
            doba();
            if (c != Cteni::OK) {
                s = KMTCP_Read;
                log(0, P + " - read D - EXCEPTION");
                return;
            }
            // The reply is kept as header plus data, 6 + L bytes in all.
            std::memcpy(odpoved.data(), hlavicka, 6);
            std::memcpy(odpoved.data() + 6, data, L);
            odpovedPocet = 6u + L;
            if (loguje(3))
                log(3, P + " - read D - konec - data " + cislo(L) + "B = " + KlientMTCP_HexVypis(data, L));
            s = KMTCP_OK;
            return;
        }
    }();

    // The connection is shut down and closed on every path that opened it, successful or not.
    if (fd >= 0) {
        log(3, "ThreadTCP - disconnect - start");
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        log(3, "ThreadTCP - disconnect - konec");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));

    log(3, "ThreadTCP - predani odpovedi - start");
    Byte kodVyjimky = 0;
    // The reply is copied into the message only on success; on any failure OdpovedPocet ends up 0.
    if (s == KMTCP_OK && odpovedPocet > 0) {
        std::memcpy(M.Odpoved.data(), odpoved.data(), odpovedPocet);
        // Offset 7 is the byte after the six header bytes and one more. A value of 0x80 or above
        // there marks an exception reply: its code is byte 8, or 0 when the reply ends at byte 7.
        if (odpovedPocet > 7 && odpoved[7] >= 0x80) {
            kodVyjimky = odpovedPocet > 8 ? odpoved[8] : 0;
            s = KMTCP_Vyjimka;
        }
    }
    // Every result field is written on each path, so no value from an earlier attempt survives.
    M.OdpovedPocet = static_cast<Cardinal>(odpovedPocet);
    M.Status = s;
    M.ErrCode = kodVyjimky;
    M.DobaOdpovedi = dobaMs;
    log(3, "ThreadTCP - predani odpovedi - konec - Status = " + cislo(s) + ", KodNegativni = " + cislo(kodVyjimky));
    log(2, "ThreadTCP - konec");
}

// Runs one connection cycle on a short-lived thread and waits for it. False when the
// thread could not be started (the message is then left as it was). The thread keeps the
// default scheduling: raising a thread above normal needs privileges a user does not have,
// and the cycle spends its time waiting in poll() anyway.
bool spustCyklus(const TKlientMTCP_CFG& cfg, TKlientMTCP_Zprava* zprava)
{
    // The thread is joined before this returns, so the cycle object on the stack outlives it. An
    // exception from starting the thread is caught and logged.
    TKlientMTCP_ThreadTCP cyklus(cfg, zprava);
    try {
        std::thread vlakno([&cyklus] { cyklus.Execute(); });
        vlakno.join();
        return true;
    } catch (...) {
        KlientMTCP_ZapisLog(cfg, 0, "ThreadTCP - EXCEPTION");
        return false;
    }
}

std::string casLogu()
{
    const auto ted = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(ted);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ted.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // localtime_r is used because log lines come from the caller's thread, the worker thread and
    // the cycle threads.
    localtime_r(&t, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return text;
}

} // namespace

// ---- log -----------------------------------------------------------------------------------

bool KlientMTCP_LogPovolen(const TKlientMTCP_CFG_LOG& log, int uroven)
{
    // A line passes when its level is at most Filtr and there is somewhere to put it, a callback
    // or a file name. Lower levels are the weightier lines: 0 marks failures, 3 marks byte dumps.
    return uroven <= log.Filtr && (log.RichEdit || !log.JmenoSouboru.empty());
}

void KlientMTCP_ZapisRadek(const TKlientMTCP_CFG_LOG& log, int uroven, const std::string& tag,
                           const std::string& text)
{
    if (!KlientMTCP_LogPovolen(log, uroven))
        return;
    try {
        // Builds the line as bracketed time, level, tag and text, e.g. level 3 from the client
        // gives "[time] - 3 - KlientTCP : text".
        const std::string radek = "[" + casLogu() + "] - " + std::to_string(uroven) + tag + text;
        if (log.RichEdit)
            log.RichEdit(uroven, radek);
        if (!log.JmenoSouboru.empty()) {
            const std::filesystem::path cesta(log.JmenoSouboru);
            std::error_code ec;
            // Missing directories on the log path are created first. If that fails, the fopen
            // below fails as well and the line is dropped.
            if (cesta.has_parent_path())
                std::filesystem::create_directories(cesta.parent_path(), ec);
            // The file is opened, appended to and closed for each line, so nothing stays open
            // between calls.
            if (std::FILE* f = std::fopen(log.JmenoSouboru.c_str(), "ab")) {
                std::fputs(radek.c_str(), f);
                std::fputs("\n", f);
                std::fclose(f);
            }
        }
    } catch (...) {
        // A log that cannot be written is ignored.
    }
}

void KlientMTCP_ZapisLog(const TKlientMTCP_CFG& cfg, int uroven, const std::string& text)
{
    KlientMTCP_ZapisRadek(cfg.LOG, uroven, " - KlientTCP : ", text);
}

std::string KlientMTCP_HexVypis(const Byte* data, std::size_t n)
{
    // Writes two uppercase hex digits and a space per byte, trailing space included: {0x0A, 0xFF}
    // gives "0A FF ".
    static const char hex[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        s += hex[data[i] >> 4];
        s += hex[data[i] & 15];
        s += ' ';
    }
    return s;
}

// ---- background worker ---------------------------------------------------------------------

TKlientMTCP_ThreadKlient::~TKlientMTCP_ThreadKlient()
{
    // Raises the stop flag and joins the thread, so no worker keeps running against the client
    // once this is destroyed.
    Terminate();
    WaitFor();
}

void TKlientMTCP_ThreadKlient::Start()
{
    vlakno_ = std::thread([this] { Execute(); });
}

// This only raises the flag. The loop checks it between messages, so a cycle already under way
// finishes first.
void TKlientMTCP_ThreadKlient::Terminate() { ukoncit_ = true; }

void TKlientMTCP_ThreadKlient::WaitFor()
{
    if (vlakno_.joinable())
        vlakno_.join();
}

void TKlientMTCP_ThreadKlient::Execute()
{
    if (!PKMTCP)
        return;
    TKlientMTCP& k = *PKMTCP;
    KlientMTCP_ZapisLog(k.CFG, 2, "ThreadKlient - start");
    Spusten = true;
    while (!ukoncit_) {
        // The queue is polled once a millisecond; nothing wakes the worker when a message arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TKlientMTCP_Zprava* zprava = nullptr;
        {
            std::lock_guard<std::mutex> z(k.ID.FrontaMutex);
            auto& f = k.ID.KZZ;
            // KZZ is a ring of KlientMTCP_DelkaFronty slots: Cteni is the next slot to take, Pocet
            // counts filled slots and Volno free ones. A slot is taken only while these are in
            // range, and Cteni wraps from the last slot back to 0.
            if (f.Pocet >= 1 && f.Pocet <= KlientMTCP_DelkaFronty && f.Cteni < KlientMTCP_DelkaFronty) {
                zprava = &f.Zprava[f.Cteni];
                f.Cteni = (f.Cteni + 1) % KlientMTCP_DelkaFronty;
                --f.Pocet;
                ++f.Volno;
            }
        }
        if (!zprava)
            continue;
        KlientMTCP_ZapisLog(k.CFG, 3, "ThreadKlient - spusteni ThreadTCP " + cislo(be16(zprava->Dotaz.data())));
        KlientMTCP_ZapisLog(k.CFG, 2, "ThreadKlient - cekani na ukonceni ThreadTCP - start");
        // The cycle and the callback run outside the lock, on the message in its queue slot.
        spustCyklus(k.CFG, zprava);
        KlientMTCP_ZapisLog(k.CFG, 2, "ThreadKlient - cekani na ukonceni ThreadTCP - konec");
        // The callback runs on the worker thread. An exception from it is logged, and the worker
        // goes on with the next message.
        if (k.CFG.OdpovedCallback) {
            KlientMTCP_ZapisLog(k.CFG, 2, "ThreadKlient - callback - start");
            try {
                k.CFG.OdpovedCallback(zprava);
            } catch (...) {
                KlientMTCP_ZapisLog(k.CFG, 0, "ThreadKlient - callback - EXCEPTION");
            }
            KlientMTCP_ZapisLog(k.CFG, 2, "ThreadKlient - callback - konec");
        }
    }
    KlientMTCP_ZapisLog(k.CFG, 2, "ThreadKlient - konec");
}

// ---- public operations ---------------------------------------------------------------------

void KlientMTCP_Vychozi(TKlientMTCP_CFG& cfg)
{
    // Timeouts are in milliseconds, and Opakovani 0 means a single attempt. With no callback and
    // no file name nothing is logged, although Filtr 99 passes every level.
    cfg.OdpovedCallback = nullptr;
    cfg.LAN.ServerIP = "192.168.1.100";
    cfg.LAN.ServerPort = 502;
    cfg.LAN.VerzeIP = 0;
    cfg.LAN.ConnectTimeout = 2000;
    cfg.LAN.ReadTimeout = 1000;
    cfg.LAN.Opakovani = 0;
    cfg.LOG.RichEdit = nullptr;
    cfg.LOG.JmenoSouboru.clear();
    cfg.LOG.Filtr = 99;
}

int KlientMTCP_Init(TKlientMTCP* klient, const TKlientMTCP_CFG& cfg)
{
    // A null client returns 2; every other path returns 0, even when the worker could not be
    // started.
    if (!klient)
        return 2;
    KlientMTCP_ZapisLog(cfg, 1, "Init - start");
    if (klient->ID.ThreadKlient) {   // an instance opened twice keeps one worker
        klient->ID.ThreadKlient->Terminate();
        klient->ID.ThreadKlient->WaitFor();
        klient->ID.ThreadKlient.reset();
    }
    klient->CFG = cfg;
    {
        std::lock_guard<std::mutex> z(klient->ID.FrontaMutex);
        // The queue is emptied under the lock: all slots free and both ring indices back at 0.
        klient->ID.KZZ.Pocet = 0;
        klient->ID.KZZ.Volno = KlientMTCP_DelkaFronty;
        klient->ID.KZZ.Cteni = 0;
        klient->ID.KZZ.Zapis = 0;
    }
    KlientMTCP_ZapisLog(cfg, 2, "Init - spusteni ThreadKlient");
    try {
        auto worker = std::make_unique<TKlientMTCP_ThreadKlient>(klient);
        worker->Start();
        klient->ID.ThreadKlient = std::move(worker);
    } catch (...) {
        KlientMTCP_ZapisLog(cfg, 0, "Init - ThreadKlient - EXCEPTION");
    }
    // Waits up to about one second for the worker to report that it is running.
    if (auto* w = klient->ID.ThreadKlient.get())
        for (int i = 0; i < 1000 && !w->Spusten; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    KlientMTCP_ZapisLog(cfg, 1, "Init - konec");
    return 0;
}

int KlientMTCP_Done(TKlientMTCP* klient)
{
    if (!klient)
        return 2;
    KlientMTCP_ZapisLog(klient->CFG, 1, "Done - start");
    if (klient->ID.ThreadKlient) {
        KlientMTCP_ZapisLog(klient->CFG, 2, "Done - ukonceni ThreadKlient");
        klient->ID.ThreadKlient->Terminate();
        klient->ID.ThreadKlient->WaitFor();
        klient->ID.ThreadKlient.reset();
    }
    KlientMTCP_ZapisLog(klient->CFG, 1, "Done - konec");
    return 0;
}

int PrectiModul(TKlientMTCP* klient, TKlientMTCP_Zprava* zprava)
{
    // The result fields are reset first, so both a rejected message and one whose cycle thread
    // could not start read KMTCP_Predvolba.
    if (zprava) {
        zprava->OdpovedPocet = 0;
        zprava->Status = KMTCP_Predvolba;
        zprava->ErrCode = 0;
        zprava->DobaOdpovedi = 0.0;
    }
    if (!klient || !zprava)
        return KMTCP_Odmitnuto;
    const TKlientMTCP_Zprava& M = *zprava;
    // Only the first header is checked here: at least 8 bytes, bytes 2-3 zero, and enough bytes
    // for the length it announces. The cycle checks the rest.
    if (M.DotazPocet < 8 || M.Dotaz[2] != 0 || M.Dotaz[3] != 0 ||
        M.DotazPocet < be16(&M.Dotaz[4]) + 6u)
        return KMTCP_Odmitnuto;

    // This copy of the configuration serves every attempt of this call.
    const TKlientMTCP_CFG cfg = klient->CFG;
    KlientMTCP_ZapisLog(cfg, 2, "PrectiModul - start");
    const std::string T = cislo(be16(M.Dotaz.data()));
    // Opakovani counts extra attempts, so 2 gives up to three. Any status but KMTCP_OK, an
    // exception reply included, leads to another attempt, and the status of the last one is
    // returned.
    for (int i = 0; i <= cfg.LAN.Opakovani; ++i) {
        KlientMTCP_ZapisLog(cfg, 3, "PrectiModul - spusteni ThreadTCP " + T + " / " + cislo(i));
        KlientMTCP_ZapisLog(cfg, 2, "PrectiModul - cekani na ukonceni ThreadTCP - start");
        spustCyklus(cfg, zprava);
        KlientMTCP_ZapisLog(cfg, 2, "PrectiModul - cekani na ukonceni ThreadTCP - konec");
        if (zprava->Status == KMTCP_OK)
            break;
    }
    KlientMTCP_ZapisLog(cfg, 2, "PrectiModul - konec");
    return static_cast<int>(zprava->Status);
}
