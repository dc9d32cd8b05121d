// End to end over the LAN: a module search through the interface facade over the UDP
// converter (interface 3) and over Modbus TCP (interfaces 4 and 5) finds the simulated
// modules on the bus behind the simulated converter or gateway and reads a parameter.
#include <QtTest>

#include <csignal>
#include <memory>

#include "SimModbusTcp.h"
#include "SimModule.h"
#include "SimUdp.h"
#include "Txxx090.h"
#include "lan_helper.h"

namespace {

struct Nalezeny {
    Byte adresa;
    std::string typ, verze;
    bool operator==(const Nalezeny&) const = default;
};

// The search as the search form runs it: command 200 with sub-codes 0 and 1 (type) and 2
// (version) at every address; status 1-9 means nobody there, 10 or more ends the search.
bool hledej(Byte rozhrani, THandle h, Byte od, Byte po, std::vector<Nalezeny>& nalezene, Cardinal& chyba)
{
    for (int adresa = od; adresa <= po; ++adresa) {
        std::string texty[3];
        bool je = true;
        for (Byte sub = 0; sub < 3 && je; ++sub) {
            Byte b3 = 0, b4 = 0, b5 = 0, b6 = 0, b7 = 0;
            Cardinal status = 0;
            TBuffer buf{};
            Txxx090_Prikaz(rozhrani, h, static_cast<Byte>(adresa), 200, sub, b3, b4, b5, b6, b7, status, buf);
            if (status >= 10) {
                chyba = status;
                return false;
            }
            if (status != 0 || b3 != 0) {
                je = false;
                break;
            }
            texty[sub] = {char(b4), char(b5), char(b6), char(b7)};
        }
        if (je)
            nalezene.push_back({static_cast<Byte>(adresa), texty[0] + texty[1], texty[2]});
    }
    return true;
}

} // namespace

class TstE2eLan : public QObject {
    Q_OBJECT

private slots:
    void hledaniACteniParametru_data();
    void hledaniACteniParametru();
    void flsimLan();
};

void TstE2eLan::hledaniACteniParametru_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::newRow("UDP converter") << 3;
    QTest::newRow("Modbus TCP converter") << 4;
    QTest::newRow("Modbus TCP gateway") << 5;
}

void TstE2eLan::hledaniACteniParametru()
{
    QFETCH(int, rozhrani);
    const Byte r = static_cast<Byte>(rozhrani);

    flsim::Bus bus;
    bus.add(std::make_unique<flsim::Module>(3, "FL-714", "3.00"));
    bus.add(std::make_unique<flsim::Module>(9, "FL-205", "1.10")).setParameter(20, 0x5A);

    lantest::LanNosic nosic;
    QVERIFY(nosic.start(r, bus));
    const std::uint16_t port = nosic.port();

    // The address text lives only as long as Init needs it.
    THandle h = 0;
    {
        auto adresa = std::make_unique<std::u16string>(u"127.0.0.1");
        TPar par{};
        par[0] = reinterpret_cast<std::uintptr_t>(adresa->c_str());
        par[1] = port;
        par[2] = 1000;
        QCOMPARE(Txxx090_Init(r, &h, &par), 0u);
    }
    QVERIFY(h != 0);
    if (r == 3) {
        // The search sets the bus side for the converter, not for Modbus TCP.
        QCOMPARE(Txxx090_SetConfig(r, h, 9600, 30, 2), 0u);
        Cardinal baud = 0, timeout = 0, opakovani = 0;
        QCOMPARE(Txxx090_GetConfig(r, h, &baud, &timeout, &opakovani), 0u);
        QCOMPARE(timeout, 30u);
    }

    std::vector<Nalezeny> nalezene;
    Cardinal chyba = 0;
    QVERIFY2(hledej(r, h, 1, 12, nalezene, chyba), Txxx090_ErrText(r, chyba));
    const std::vector<Nalezeny> ocekavane{{3, "FL-714  ", "3.00"}, {9, "FL-205  ", "1.10"}};
    QVERIFY(nalezene == ocekavane);

    // Read parameter 20 of the module at address 9 (command 102).
    Byte b3 = 0, b4 = 20, b5 = 20, b6 = 0, b7 = 0;
    Cardinal status = 99;
    TBuffer buf{};
    Txxx090_Prikaz(r, h, 9, 102, 0, b3, b4, b5, b6, b7, status, buf);
    QCOMPARE(status, 0u);
    QCOMPARE(b3, Byte(0));
    QCOMPARE(b6, Byte(0x5A));

    QCOMPARE(Txxx090_Done(r, &h), 0u);
    QCOMPARE(h, THandle(0));
}

// flsim started as a user starts it serves its modules over both LAN carriers.
void TstE2eLan::flsimLan()
{
    QProcess p;
    p.setProgram(QStringLiteral(FL_BUILD_DIR "/sim/flsim"));
    p.setArguments({"--no-serial", "--udp", "0", "--modbus-tcp", "0", "--module", "4:FL-415:3.00", "--module",
                    "11:FL-615:3.10"});
    p.start();
    QVERIFY(p.waitForStarted(5000));
    QString vystup;
    QElapsedTimer t;
    t.start();
    while (!vystup.contains(QStringLiteral("Ctrl-C")) && t.elapsed() < 5000) {
        p.waitForReadyRead(100);
        vystup += QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    const QRegularExpression udpPort(QStringLiteral("LAN converter \\(UDP\\) on 127\\.0\\.0\\.1 port (\\d+)"));
    const QRegularExpression tcpPort(QStringLiteral("Modbus TCP gateway on 127\\.0\\.0\\.1 port (\\d+)"));
    const auto u = udpPort.match(vystup), m = tcpPort.match(vystup);
    QVERIFY2(u.hasMatch() && m.hasMatch(), qPrintable(vystup));

    for (const auto& [r, port] : {std::pair<Byte, int>{3, u.captured(1).toInt()}, {4, m.captured(1).toInt()}}) {
        const std::u16string adresa = u"127.0.0.1";
        TPar par{};
        par[0] = reinterpret_cast<std::uintptr_t>(adresa.c_str());
        par[1] = static_cast<std::uintptr_t>(port);
        par[2] = 1000;
        THandle h = 0;
        QCOMPARE(Txxx090_Init(r, &h, &par), 0u);
        if (r == 3)
            QCOMPARE(Txxx090_SetConfig(r, h, 9600, 30, 2), 0u);
        std::vector<Nalezeny> nalezene;
        Cardinal chyba = 0;
        QVERIFY2(hledej(r, h, 1, 12, nalezene, chyba), Txxx090_ErrText(r, chyba));
        const std::vector<Nalezeny> ocekavane{{4, "FL-415  ", "3.00"}, {11, "FL-615  ", "3.10"}};
        QVERIFY(nalezene == ocekavane);
        QCOMPARE(Txxx090_Done(r, &h), 0u);
    }

    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    QVERIFY(p.waitForFinished(3000));
    QCOMPARE(p.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TstE2eLan)
#include "tst_e2e_lan.moc"
