// Configuration access against a simulated module behind a pseudo-terminal, through the
// interface facade and the COM-port transport: the frames on the bus, the read-back check,
// and the failures of the transport.
#include <QtTest>

#include "Dekl.h"
#include "PtyCarrier.h"
#include "SimBus.h"
#include "Txxx090.h"

namespace {

constexpr Byte Adresa = 5;
constexpr int CisloCOM = 231;  // a COM number that no real port takes in the tests

using Data = std::array<std::uint8_t, 5>;

struct Ramec {
    int prikaz;
    int subkod;
    Data data;
};

QString Popis(const std::vector<flsim::Bus::LogEntry>& log)
{
    QStringList r;
    for (const auto& e : log)
        r << QString::fromStdString(e.request.toString());
    return r.join("; ");
}

} // namespace

class TstE2eCfgAccess : public QObject {
    Q_OBJECT

    flsim::Bus m_bus;
    flsim::Module* m_modul = nullptr;
    std::unique_ptr<flsim::PtyCarrier> m_linka;
    THandle m_handle = 0;

    // The requests the bus heard since the last init(), compared with the expected frames.
    void OcekavejRamce(const std::vector<Ramec>& ocekavane)
    {
        const auto log = m_bus.log();
        QVERIFY2(log.size() == ocekavane.size(), qPrintable(Popis(log)));
        for (std::size_t i = 0; i < log.size(); ++i) {
            const auto& r = log[i].request;
            QVERIFY2(r.address == Adresa && r.command == ocekavane[i].prikaz && r.subCode == ocekavane[i].subkod
                         && r.data == ocekavane[i].data,
                     qPrintable(Popis(log)));
        }
    }

private slots:
    void initTestCase()
    {
        m_modul = &m_bus.add(Adresa, "FL-615", "3.00");
        m_linka = std::make_unique<flsim::PtyCarrier>(m_bus);
        QVERIFY2(m_linka->isOpen(), m_linka->errorString().c_str());
        qputenv(qPrintable(QStringLiteral("FL_COM%1").arg(CisloCOM)), QByteArray::fromStdString(m_linka->slavePath()));
        TPar par{};
        par[0] = CisloCOM;
        par[1] = 3;  // no parity
        QCOMPARE(Txxx090_Init(0, &m_handle, &par), Cardinal(0));
        QVERIFY(m_handle != 0);
        // One attempt with a short timeout keeps the silent-module cases quick.
        QCOMPARE(Txxx090_SetConfig(0, m_handle, 9600, 250, 0), Cardinal(0));
    }
    void cleanupTestCase()
    {
        if (m_handle != 0)
            Txxx090_Done(0, &m_handle);
        m_linka.reset();
    }
    void init()
    {
        m_modul->clearFaults();
        m_bus.clearLog();
    }

    void ctiBajt()
    {
        m_modul->setParameter(40, 0x5A);
        Byte hodnota = 0;
        QCOMPARE(CtiBajt(0, m_handle, Adresa, 40, hodnota), 0);
        QCOMPARE(int(hodnota), 0x5A);
        OcekavejRamce({{102, 0, {0, 40, 40, 0, 0}}});
    }

    void zapisBajt()
    {
        QCOMPARE(ZapisBajt(0, m_handle, Adresa, ParAktivniDIN, 0xA5), 0);
        QCOMPARE(int(m_modul->parameter(ParAktivniDIN)), 0xA5);
        OcekavejRamce({{103, 0, {0, 33, 33, 0xA5, 0xA5}}, {102, 0, {0, 33, 33, 0, 0}}});
    }

    // Only the low byte of the parameter number reaches the module.
    void vysokyBajtParametru()
    {
        Byte hodnota = 0;
        QCOMPARE(CtiBajt(0, m_handle, Adresa, 0x103F, hodnota), 0);
        QCOMPARE(int(hodnota), int(Adresa));  // parameter 63 holds the bus address
        QCOMPARE(ZapisBajt(0, m_handle, Adresa, 0x103F, Adresa), 0);
        OcekavejRamce({{102, 0, {0, 63, 63, 0, 0}}, {103, 0, {0, 63, 63, Adresa, Adresa}}, {102, 0, {0, 63, 63, 0, 0}}});
    }

    // The write request succeeds, but the value read back differs.
    void hodnotaNeulozena()
    {
        m_modul->setParameter(34, 1);
        m_modul->freezeParameter(34);
        QCOMPARE(ZapisBajt(0, m_handle, Adresa, 34, 7), ChybaOvereni);
        QCOMPARE(int(m_modul->parameter(34)), 1);
        OcekavejRamce({{103, 0, {0, 34, 34, 7, 7}}, {102, 0, {0, 34, 34, 0, 0}}});
        m_modul->freezeParameter(34, false);
    }

    // A silent module: the transport's code comes back, the value is untouched, and a write
    // does not go on to the read-back.
    void tichyModul()
    {
        m_modul->setFaults(flsim::NoReply);
        Byte hodnota = 0x77;
        const int status = CtiBajt(0, m_handle, Adresa, 63, hodnota);
        QCOMPARE(status, 4);
        QCOMPARE(QString::fromUtf8(Txxx090_ErrText(0, Cardinal(status))), QString("Timeout - no reply"));
        QCOMPARE(int(hodnota), 0x77);
        m_bus.clearLog();
        QCOMPARE(ZapisBajt(0, m_handle, Adresa, 63, 9), 4);
        OcekavejRamce({{103, 0, {0, 63, 63, 9, 9}}});
        // The read-back fails: its code is returned.
        m_modul->clearFaults();
        m_modul->failRequests(2);
        QCOMPARE(ZapisBajt(0, m_handle, Adresa, 40, 3), 4);
    }

    // With no interface open nothing is sent and the request fails.
    void bezRozhrani()
    {
        Byte hodnota = 0x33;
        QCOMPARE(CtiBajt(0, 0, Adresa, 63, hodnota), ChybaHandle);
        QCOMPARE(int(hodnota), 0x33);
        QCOMPARE(ZapisBajt(0, 0, Adresa, 63, 1), ChybaHandle);
        QCOMPARE(m_bus.logSize(), std::size_t(0));
    }

    void fazeParametru()
    {
        m_modul->setParameter(62, 6);
        m_modul->setParameter(59, 1);
        m_modul->setParameter(60, 2);
        std::vector<std::pair<Word, Byte>> nacteno;
        int status = -1;
        const TRizeniFaze rizeni;
        QCOMPARE(CteniParametru(0, m_handle, Adresa, {ParAdresa, ParRychlost, ParProtokol, ParParita},
                                [&](Word p, Byte v) { nacteno.emplace_back(p, v); }, rizeni, status),
                 FazeHotova);
        QCOMPARE(status, 0);
        QCOMPARE(nacteno, (std::vector<std::pair<Word, Byte>>{{63, Adresa}, {62, 6}, {59, 1}, {60, 2}}));

        // A read that fails at the third parameter keeps what was read before it.
        nacteno.clear();
        m_modul->failRequests(3);
        QCOMPARE(CteniParametru(0, m_handle, Adresa, {ParAdresa, ParRychlost, ParProtokol, ParParita},
                                [&](Word p, Byte v) { nacteno.emplace_back(p, v); }, rizeni, status),
                 FazeChyba);
        QCOMPARE(status, 4);
        QCOMPARE(nacteno.size(), std::size_t(2));

        // Write in order, stopping at the value that does not stick.
        m_bus.clearLog();
        m_modul->freezeParameter(59);
        QCOMPARE(ZapisParametru(0, m_handle, Adresa, {{62, 5}, {59, 0}, {60, 1}}, rizeni, status), FazeChyba);
        QCOMPARE(status, ChybaOvereni);
        QCOMPARE(int(m_modul->parameter(62)), 5);
        QCOMPARE(m_bus.logSize(), std::size_t(4));

        // A thread asked to stop ends the phase after the request in flight.
        int pocet = 0;
        TRizeniFaze zastavit;
        zastavit.Ukonceno = [&] { return pocet >= 1; };
        zastavit.Predat = [&] { ++pocet; };
        m_bus.clearLog();
        QCOMPARE(CteniParametru(0, m_handle, Adresa, {63, 62, 59}, nullptr, zastavit, status), FazeUkoncena);
        QCOMPARE(m_bus.logSize(), std::size_t(1));
    }

    void fazePameti()
    {
        int status = -1;
        const TRizeniFaze rizeni;
        QCOMPARE(ZapisOblasti(0, m_handle, Adresa, OblastKomunikace, {{59, 1, 2}, {62, 7, 9}}, rizeni, status),
                 FazeHotova);
        QCOMPARE(status, 0);
        OcekavejRamce({{101, 24, {0, 1, 0, 0, 0}},
                       {103, 20, {0, 59, 0, 1, 2}},
                       {103, 20, {0, 62, 0, 7, 9}},
                       {101, 22, {0, 1, 0, 0, 0}},
                       {102, 22, {0, 59, 0, 1, 0}},
                       {102, 22, {0, 62, 0, 1, 0}}});
        QCOMPARE(int(m_modul->parameter(59)), 1);
        QCOMPARE(int(m_modul->parameter(60)), 2);
        QCOMPARE(int(m_modul->parameter(62)), 7);
        QCOMPARE(int(m_modul->parameter(63)), 9);

        std::vector<std::pair<Word, std::array<Byte, 4>>> nacteno;
        QCOMPARE(CteniOblasti(0, m_handle, Adresa, OblastKomunikace, {59, 62},
                              [&](Word m, const std::array<Byte, 4>& d) { nacteno.emplace_back(m, d); }, rizeni,
                              status),
                 FazeHotova);
        QCOMPARE(nacteno.size(), std::size_t(2));
        QCOMPARE(nacteno[0].second[0], Byte(1));
        QCOMPARE(nacteno[0].second[1], Byte(2));
        QCOMPARE(nacteno[1].second[0], Byte(7));
        QCOMPARE(nacteno[1].second[1], Byte(9));
        m_modul->setParameter(62, 4);
        m_modul->setParameter(63, Adresa);

        // A byte that does not stick is found by the read-back.
        m_modul->freezeMemory(3, 10);
        QCOMPARE(ZapisOblasti(0, m_handle, Adresa, 3, {{10, 0x11, 0x22}}, rizeni, status), FazeChyba);
        QCOMPARE(status, ChybaOvereni);
        // A silent module ends the phase at its first request.
        m_modul->setFaults(flsim::NoReply);
        m_bus.clearLog();
        QCOMPARE(ZapisOblasti(0, m_handle, Adresa, 3, {{10, 0x11, 0x22}}, rizeni, status), FazeChyba);
        QCOMPARE(status, 4);
        QCOMPARE(m_bus.logSize(), std::size_t(1));
    }
};

QTEST_GUILESS_MAIN(TstE2eCfgAccess)
#include "tst_e2e_cfgaccess.moc"
