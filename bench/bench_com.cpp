// Figures of the COM-port transports over a pseudo-terminal against the bus simulator:
// the median round trip of one module request with a module that answers at once, the
// length of an attempt that gets no reply against its timeout, and the CPU time the
// process uses while it waits for replies that never come; and the cost of one request
// against a bare termios exchange of the same bytes on the same line, in interleaved rounds.
#include "PtyCarrier.h"
#include "SimBus.h"
#include "SimFrame.h"
#include "Txxx090.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Hodiny = std::chrono::steady_clock;

double Ms(Hodiny::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double CpuSekund()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec)
           + static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A bare exchange on the same line: the frame written with one write, the reply read as it
// comes, and nothing else around it. The project's request is measured against it. With
// purge set it also purges the line before and drains it after the write, as a request does,
// which shows how much of the difference is those system calls.
class TermiosKlient {
public:
    TermiosKlient(const std::string& cesta, bool purge) : purge_(purge)
    {
        fd_ = ::open(cesta.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0)
            return;
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        cfsetispeed(&t, B115200);
        cfsetospeed(&t, B115200);
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        tcsetattr(fd_, TCSANOW, &t);
    }
    ~TermiosKlient()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool otevren() const { return fd_ >= 0; }
    // Writes the frame and reads n reply bytes within 200 ms.
    bool Vymena(const flsim::Bytes& ramec, std::size_t n)
    {
        if (purge_ && ::tcflush(fd_, TCIOFLUSH) != 0)
            return false;
        if (::write(fd_, ramec.data(), ramec.size()) != static_cast<ssize_t>(ramec.size()))
            return false;
        if (purge_)
            ::tcdrain(fd_);
        std::uint8_t odpoved[600];
        std::size_t mam = 0;
        while (mam < n) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0)
                return false;
            const ssize_t r = ::read(fd_, odpoved + mam, std::min(sizeof odpoved - mam, n - mam));
            if (r <= 0)
                return false;
            mam += static_cast<std::size_t>(r);
        }
        return true;
    }

private:
    int fd_ = -1;
    bool purge_ = false;
};

double Percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// The project's request and the bare exchange alternate in rounds, so that both see the
// same load; medians and 95th percentiles of both and the ratio of the medians.
bool Porovnej(const char* jmeno, int rozhrani, THandle h, const std::string& cesta, bool purge)
{
    const Byte r = static_cast<Byte>(rozhrani);
    flsim::Request q;
    q.address = 1;
    q.command = 102;
    q.data = {0, 63, 63, 0, 0};
    flsim::Bytes ramec = q.bytes();
    std::size_t delkaOdpovedi = 0;
    if (rozhrani == 0) {
        flsim::appendCrc(ramec);
        delkaOdpovedi = flsim::replyLength(q.command);
    } else {
        ramec = flsim::modbusWrapRequest(ramec);
        delkaOdpovedi = flsim::modbusReplyLength(q.command);
    }
    TermiosKlient holy(cesta, purge);
    if (!holy.otevren()) {
        std::printf("%s: the bare client cannot open %s\n", jmeno, cesta.c_str());
        return false;
    }
    Txxx090_SetConfig(r, h, 115200, 200, 0);
    TBuffer buffer{};
    Byte b3, b4, b5, b6, b7;
    Cardinal status = 0;
    std::vector<double> projekt, ciste;
    constexpr int Kol = 100, VKole = 20;
    for (int kolo = 0; kolo < Kol; ++kolo) {
        for (int i = 0; i < VKole; ++i) {
            b3 = 0, b4 = 63, b5 = 63, b6 = 0, b7 = 0;
            const auto t0 = Hodiny::now();
            Txxx090_Prikaz(r, h, 1, 102, 0, b3, b4, b5, b6, b7, status, buffer);
            projekt.push_back(Ms(Hodiny::now() - t0) * 1000.0);
            if (status != 0) {
                std::printf("%s: request failed with %u\n", jmeno, status);
                return false;
            }
        }
        for (int i = 0; i < VKole; ++i) {
            const auto t0 = Hodiny::now();
            const bool ok = holy.Vymena(ramec, delkaOdpovedi);
            ciste.push_back(Ms(Hodiny::now() - t0) * 1000.0);
            if (!ok) {
                std::printf("%s: the bare exchange got no reply\n", jmeno);
                return false;
            }
        }
    }
    const double pomer = Median(projekt) / Median(ciste);
    if (purge) {
        std::printf("%-10s  request %.1f us median, %.1f us p95; termios with purge and drain %.1f us median, "
                    "%.1f us p95; ratio %.3f over %d interleaved rounds\n",
                    jmeno, Median(projekt), Percentil(projekt, 0.95), Median(ciste), Percentil(ciste, 0.95), pomer,
                    Kol);
        return true;
    }
    std::printf("%-10s  request %.1f us median, %.1f us p95; bare termios %.1f us median, %.1f us p95; "
                "ratio %.3f over %d interleaved rounds   (target <= 1.10) %s\n",
                jmeno, Median(projekt), Percentil(projekt, 0.95), Median(ciste), Percentil(ciste, 0.95), pomer, Kol,
                pomer <= 1.10 ? "ok" : "MISSED");
    return pomer <= 1.10;
}

bool Zmer(int rozhrani)
{
    const char* jmeno = rozhrani == 0 ? "Linqo-2" : "Modbus RTU";
    flsim::Bus bus;
    bus.add(1, "FL-615", "3.00");
    flsim::PtyCarrier carrier(bus, {rozhrani == 0 ? flsim::Framing::Linqo2 : flsim::Framing::ModbusRtu});
    if (!carrier.isOpen()) {
        std::printf("%s: no pseudo-terminal: %s\n", jmeno, carrier.errorString().c_str());
        return false;
    }
    setenv("FL_COM200", carrier.slavePath().c_str(), 1);
    const Byte r = static_cast<Byte>(rozhrani);
    THandle h = 0;
    TPar par{};
    par[0] = 200;
    if (const Cardinal kod = Txxx090_Init(r, &h, &par); kod != 0) {
        std::printf("%s: Init gives %u\n", jmeno, kod);
        return false;
    }
    TBuffer buffer{};
    Byte b3, b4, b5, b6, b7;
    Cardinal status = 0;
    bool ok = true;

    // Round trip with a module that answers at once.
    Txxx090_SetConfig(r, h, 115200, 200, 0);
    std::vector<double> doby;
    for (int i = 0; i < 1000; ++i) {
        b3 = 0, b4 = 63, b5 = 63, b6 = 0, b7 = 0;
        const auto t0 = Hodiny::now();
        Txxx090_Prikaz(r, h, 1, 102, 0, b3, b4, b5, b6, b7, status, buffer);
        doby.push_back(Ms(Hodiny::now() - t0));
        if (status != 0) {
            std::printf("%s: request failed with %u\n", jmeno, status);
            ok = false;
            break;
        }
    }
    const double median = Median(doby);
    std::printf("%-10s  round trip of one request: median %.3f ms, max %.3f ms over %zu   (target <= 2 ms) %s\n",
                jmeno, median, *std::max_element(doby.begin(), doby.end()), doby.size(),
                median <= 2.0 ? "ok" : "MISSED");
    ok = ok && median <= 2.0;

    ok = Porovnej(jmeno, rozhrani, h, carrier.slavePath(), false) && ok;
    Porovnej(jmeno, rozhrani, h, carrier.slavePath(), true);

    // An attempt that gets no reply, against its timeout.
    constexpr Cardinal Timeout = 100;
    Txxx090_SetConfig(r, h, 9600, Timeout, 0);
    std::vector<double> navic;
    for (int i = 0; i < 20; ++i) {
        b3 = b4 = b5 = b6 = b7 = 0;
        const auto t0 = Hodiny::now();
        Txxx090_Prikaz(r, h, 2, 200, 0, b3, b4, b5, b6, b7, status, buffer);
        navic.push_back(Ms(Hodiny::now() - t0) - Timeout);
    }
    const double navicMedian = Median(navic);
    std::printf("%-10s  no-reply attempt (timeout %u ms): timeout + %.3f ms median, + %.3f ms max over %zu   (target +<= 2 ms) %s\n",
                jmeno, Timeout, navicMedian, *std::max_element(navic.begin(), navic.end()), navic.size(),
                navicMedian <= 2.0 ? "ok" : "MISSED");
    ok = ok && navicMedian <= 2.0;

    // CPU time while waiting for 100 unanswered attempts.
    Txxx090_SetConfig(r, h, 9600, 20, 0);
    const double cpu0 = CpuSekund();
    const auto t0 = Hodiny::now();
    for (int i = 0; i < 100; ++i) {
        b3 = b4 = b5 = b6 = b7 = 0;
        Txxx090_Prikaz(r, h, 2, 200, 0, b3, b4, b5, b6, b7, status, buffer);
    }
    const double wall = Ms(Hodiny::now() - t0) / 1000.0;
    const double cpu = CpuSekund() - cpu0;
    const double podil = cpu / wall * 100.0;
    std::printf("%-10s  100 unanswered attempts: wall %.3f s, CPU %.4f s = %.2f %%   (target < 5 %%) %s\n",
                jmeno, wall, cpu, podil, podil < 5.0 ? "ok" : "MISSED");
    ok = ok && podil < 5.0;

    Txxx090_Done(r, &h);
    unsetenv("FL_COM200");
    return ok;
}

} // namespace

int main()
{
    const bool linqo = Zmer(0);
    const bool modbus = Zmer(1);
    return linqo && modbus ? 0 : 1;
}
