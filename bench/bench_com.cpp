// Figures of the COM-port transports over a pseudo-terminal against the bus simulator:
// the median round trip of one module request with a module that answers at once, the
// length of an attempt that gets no reply against its timeout, and the CPU time the
// process uses while it waits for replies that never come.
#include "PtyCarrier.h"
#include "SimBus.h"
#include "Txxx090.h"

#include <sys/resource.h>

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
