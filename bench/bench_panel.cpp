// Figures of an open module panel against the bus simulator on a pseudo-terminal: the CPU
// time and the wake-ups (context switches) of the program over a stretch of time with the
// panel on its overview (nothing to do) and on its live-values tab (live cycle running), the
// live cycles per second, and how long a raised request waits before the module hears it.
// The simulated module runs in a child process, so that its own CPU time is not counted.
//
//   bench_panel [seconds per figure, default 10] [module type, default FL-615] [version, default 3.00]
#include "Hlavni.h"
#include "Panely.h"
#include "PtyCarrier.h"
#include "RamecPanelu.h"
#include "SimBus.h"
#include "Txxx090.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct TSpotreba {
    double Cpu = 0;     // seconds of CPU time, user and system
    long Buzeni = 0;    // context switches, voluntary and involuntary
};

TSpotreba Spotreba()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return {double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6,
            r.ru_nvcsw + r.ru_nivcsw};
}

// The simulated module in a child process; the path of its pseudo-terminal, "" on failure.
// The child ends when the parent closes `konec` (or dies).
std::string SpustSimulator(const std::string& typ, const std::string& verze, pid_t& pid, int& konec)
{
    int cesta[2], drzeni[2];
    if (pipe(cesta) != 0 || pipe(drzeni) != 0)
        return {};
    pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(cesta[0]);
        close(drzeni[1]);
        flsim::Bus bus;
        bus.add(1, typ, verze);
        flsim::PtyCarrier linka(bus);
        const std::string s = linka.isOpen() ? linka.slavePath() : std::string();
        if (write(cesta[1], s.c_str(), s.size() + 1) < 0)
            _exit(1);
        close(cesta[1]);
        char c;
        while (read(drzeni[0], &c, 1) > 0) {
        }
        _exit(0);
    }
    close(cesta[1]);
    close(drzeni[0]);
    konec = drzeni[1];
    std::string s;
    char c;
    while (read(cesta[0], &c, 1) == 1 && c != '\0')
        s += c;
    close(cesta[0]);
    return s;
}

// Serves the GUI until `hotovo` holds or `ms` pass; whether it held.
template <class F>
bool Cekej(F hotovo, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!hotovo()) {
        if (t.elapsed() > ms)
            return false;
        QEventLoop smycka;
        QTimer::singleShot(1, &smycka, &QEventLoop::quit);
        smycka.exec();
    }
    return true;
}

// Serves the GUI for `ms` milliseconds without waking more than it has to.
void Bez(int ms)
{
    QEventLoop smycka;
    QTimer::singleShot(ms, Qt::PreciseTimer, &smycka, &QEventLoop::quit);
    smycka.exec();
}

} // namespace

int main(int argc, char** argv)
{
    const int sekund = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string typ = argc > 2 ? argv[2] : "FL-615";
    const std::string verze = argc > 3 ? argv[3] : "3.00";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    pid_t sim = 0;
    int konec = -1;
    const std::string linka = SpustSimulator(typ, verze, sim, konec);
    if (linka.empty()) {
        std::printf("panel: the simulator could not start\n");
        return 1;
    }
    QApplication app(argc, argv);
    QTemporaryDir adresar;  // the settings file and the log stay out of the way
    QDir::setCurrent(adresar.path());
    NastavZobrazeniZpravy([](QWidget*, const QString&) {});
    RegistrujVsechnyPanely();

    int vysledek = 1;
    {
        TForm1 okno;
        okno.show();
        qputenv("FL_COM200", QByteArray::fromStdString(linka));
        TPar par{};
        par[0] = 200;
        par[1] = 3;
        THandle h = 0;
        if (Txxx090_Init(0, &h, &par) != 0 || Txxx090_SetConfig(0, h, 115200, 250, 0) != 0) {
            std::printf("panel: the line %s does not open\n", linka.c_str());
        } else {
            TNalezeneFL& nf = okno.Dat.NalezeneFL;
            nf.Rozhrani = 0;
            nf.HNDL = h;
            nf.Otevreno = true;
            nf.Pocet = 1;
            nf.TabFL[0] = TFL{1, QString::fromStdString(typ).leftJustified(8), QString::fromStdString(verze)};
            nf.Zmena = true;
            okno.Timer1Timer();
            okno.findChild<QLabel*>(QStringLiteral("Panel1"))
                ->findChild<QTableWidget*>(QStringLiteral("StringGrid1"))
                ->setCurrentCell(0, 0);
            okno.OtevritModul();
            auto* panel = dynamic_cast<TFormPanelu*>(okno.AktualniPanel);
            QStringList texty;
            std::vector<qint64> casyTextu;
            QElapsedTimer hodiny;
            hodiny.start();
            if (panel)
                QObject::connect(panel, &TFormPanelu::TextStavuZmenen, panel, [&](const QString& t) {
                    texty << t;
                    casyTextu.push_back(hodiny.nsecsElapsed());
                });
            if (!panel || !Cekej([&] { return texty.contains(QStringLiteral("OK")); }, 10000)) {
                std::printf("panel: the %s panel did not finish its first read\n", typ.c_str());
            } else {
                Bez(1000);  // the initial read and its live cycle are over
                // Idle on the overview.
                panel->PageControl1->setCurrentIndex(0);
                Bez(200);
                TSpotreba s0 = Spotreba();
                QElapsedTimer t;
                t.start();
                Bez(sekund * 1000);
                double wall = double(t.nsecsElapsed()) / 1e9;
                TSpotreba s1 = Spotreba();
                const double idleCpu = (s1.Cpu - s0.Cpu) / wall * 100.0;
                const double idleBuzeni = double(s1.Buzeni - s0.Buzeni) / wall;
                std::printf("%-8s idle panel (overview) over %.1f s: CPU %.3f %% of a core, %.1f wake-ups/s   "
                            "(target < 0.3 %%, < 20/s) %s\n",
                            typ.c_str(), wall, idleCpu, idleBuzeni,
                            idleCpu < 0.3 && idleBuzeni < 20 ? "ok" : "MISSED");

                // Reaction: a raised request (clearing the status register) until its text shows.
                std::vector<double> reakce;
                for (int i = 0; i < 20; ++i) {
                    Bez(50 + 7 * i);  // the raise falls at varying points of the thread's sleep
                    const int pred = int(texty.size());
                    const qint64 t0 = hodiny.nsecsElapsed();
                    panel->Button4Click();
                    if (!Cekej([&] { return texty.mid(pred).contains(QStringLiteral("Smazáno")); }, 2000))
                        break;
                    const int k = int(texty.indexOf(QStringLiteral("Smazáno"), pred));
                    reakce.push_back(double(casyTextu[std::size_t(k)] - t0) / 1e6);
                    Cekej([&] { return texty.last() == QStringLiteral("OK"); }, 2000);
                }
                if (reakce.size() == 20) {
                    std::sort(reakce.begin(), reakce.end());
                    std::printf("%-8s raised request until its first text (one request included): median %.2f ms, "
                                "max %.2f ms over %zu\n",
                                typ.c_str(), reakce[reakce.size() / 2], reakce.back(), reakce.size());
                } else {
                    std::printf("%-8s raised request: no answer\n", typ.c_str());
                }

                // The live-values tab.
                panel->PageControl1->setCurrentIndex(2);
                Bez(500);
                const int cyklu0 = int(texty.count(QStringLiteral("OK")));
                s0 = Spotreba();
                t.restart();
                Bez(sekund * 1000);
                wall = double(t.nsecsElapsed()) / 1e9;
                s1 = Spotreba();
                const int cyklu = int(texty.count(QStringLiteral("OK"))) - cyklu0;
                std::printf("%-8s live tab over %.1f s: CPU %.3f %% of a core, %.1f wake-ups/s, %.2f live cycles/s\n",
                            typ.c_str(), wall, (s1.Cpu - s0.Cpu) / wall * 100.0, double(s1.Buzeni - s0.Buzeni) / wall,
                            cyklu / wall);
                vysledek = idleCpu < 0.3 && idleBuzeni < 20 ? 0 : 2;
            }
            okno.close();
        }
    }
    close(konec);
    waitpid(sim, nullptr, 0);
    return vysledek;
}
