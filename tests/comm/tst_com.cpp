// The two COM-port transports (Linqo-2 and Modbus RTU) against a scripted partner on a
// pseudo-terminal: frames on the wire, the receiver, repeats, pauses, set-up and errors.
#include <QtTest>

#include <termios.h>
#include <time.h>

#include "Crc16.h"
#include "Txxx090.h"
#include "Ucom090.h"
#include "Umcom090.h"
#include "pty_helper.h"

using namespace ptytest;

namespace {

constexpr unsigned CisloPortu = 201;  // outside the default table: only FL_COM201 names it

// Element 0 is the COM number, 1 the parity code and 2 the pause between exchanges. The remaining
// elements stay zero.
TPar ParPro(unsigned com, Cardinal parita = 0, Cardinal prodleva = 0)
{
    TPar p{};
    p[0] = com;
    p[1] = parita;
    p[2] = prodleva;
    return p;
}

TPtyPartner::Ramce RamceRozhrani(int rozhrani)
{
    return rozhrani == 0 ? TPtyPartner::Ramce::Linqo : TPtyPartner::Ramce::Modbus;
}

// The inner 8-byte request of a line frame.
Bytes Vnitrni(int rozhrani, const Bytes& ramec)
{
    // A Modbus line frame starts with the header: address, 0x45, 0 and length.
    const std::size_t od = rozhrani == 0 ? 0 : 4;
    return Bytes(ramec.begin() + static_cast<long>(od), ramec.begin() + static_cast<long>(od + 8));
}

Bytes Odpoved(int rozhrani, const Bytes& ramec, std::uint8_t status, Bytes data)
{
    return rozhrani == 0 ? LinqoOdpoved(ramec, status, std::move(data))
                         : ModbusOdpoved(ramec, status, std::move(data));
}

// A partner on a pty, FL_COM201 pointing at it, and the transport opened on it.
struct TSestava {
    // The member order matters. partner must exist before promenna reads its path, and the
    // variable must be set before Init runs in the body. In destruction, Done runs first, then the
    // variable is removed, then the partner closes.
    int rozhrani;
    TPtyPartner partner;
    TComPromenna promenna;
    THandle handle = 0;
    Cardinal init = 0;

    explicit TSestava(int r, Cardinal parita = 0, Cardinal prodleva = 0)
        : rozhrani(r), partner(RamceRozhrani(r)), promenna(CisloPortu, partner.Cesta())
    {
        const TPar par = ParPro(CisloPortu, parita, prodleva);
        init = Txxx090_Init(static_cast<Byte>(r), &handle, &par);
    }
    ~TSestava()
    {
        if (handle)
            Txxx090_Done(static_cast<Byte>(rozhrani), &handle);
    }
    Byte R() const { return static_cast<Byte>(rozhrani); }
    // The handle value is read as the transport's record, which the diagnostics checks below
    // depend on.
    TComData* Data() const { return reinterpret_cast<TComData*>(handle); }
};

// Counts CPU time of the calling thread only, so the partner's thread does not inflate it.
double CpuSekundVlakna()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace

class TestCom : public QObject {
    Q_OBJECT
private slots:
    void crcVectors();
    void requestOnTheWire_data();
    void requestOnTheWire();
    void receiver_data();
    void receiver();
    void pauseBetweenExchanges_data();
    void pauseBetweenExchanges();
    void noReplyTakesTheTimeoutPerAttempt_data();
    void noReplyTakesTheTimeoutPerAttempt();
    void failingReadGivesReadErrorWithoutSpinning_data();
    void failingReadGivesReadErrorWithoutSpinning();
    void prikazOverThePort_data();
    void prikazOverThePort();
    void initDefaultsAndRecord();
    void handleErrors_data();
    void handleErrors();
    void parity_data();
    void parity();
    void errText_data();
    void errText();
};

void TestCom::crcVectors()
{
    const QByteArray text("123456789");
    // The standard check string for this CRC.
    QCOMPARE(CRC16(reinterpret_cast<const Byte*>(text.constData()), 9), Word(0x4B37));

    const Byte pozadavek[8] = {5, 102, 0, 0, 63, 63, 0, 0};
    Byte linqo[16] = {};
    // 8 request bytes plus 2 CRC bytes.
    QCOMPARE(Ucom090::SestavRamec(pozadavek, linqo), std::size_t(10));
    QCOMPARE(linqo[8], Byte(0xBA));
    QCOMPARE(linqo[9], Byte(0x2A));

    Byte modbus[16] = {};
    QCOMPARE(Umcom090::SestavRamec(pozadavek, modbus), std::size_t(14));
    // Address, function 0x45, 0, length 8, the inner request, then the CRC over the first 12
    // bytes.
    const Byte ocekavano[14] = {5, 0x45, 0, 8, 5, 102, 0, 0, 63, 63, 0, 0, 0xB1, 0xE2};
    QVERIFY(std::equal(ocekavano, ocekavano + 14, modbus));
    QVERIFY(KontrolaCRC16(modbus, 14));
    // One flipped bit in the inner command must make the check fail.
    modbus[7] ^= 1;
    QVERIFY(!KontrolaCRC16(modbus, 14));
}

void TestCom::requestOnTheWire_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<QByteArray>("naLince");
    QTest::newRow("Linqo-2") << 0 << QByteArray::fromHex("05660000" "3f3f0000" "ba2a");
    QTest::newRow("Modbus RTU") << 1 << QByteArray::fromHex("05450008" "05660000" "3f3f0000" "b1e2");
}

void TestCom::requestOnTheWire()
{
    QFETCH(int, rozhrani);
    QFETCH(QByteArray, naLince);
    TSestava s(rozhrani);
    QCOMPARE(s.init, 0u);
    s.partner.NastavOdpovidac([&](const Bytes& r, int) {
        return TScenar{{0, Odpoved(rozhrani, r, 0x21, {9, 8, 7, 6})}};
    });
    TBuffer ramec{};
    const Byte pozadavek[8] = {5, 102, 0, 0, 63, 63, 0, 0};
    std::copy(pozadavek, pozadavek + 8, ramec.begin());
    TBuffer buffer;
    Cardinal statusR = 0, status = 99;
    // The call's result and the status output are both 0, while statusR carries the module's own
    // status byte 0x21.
    QCOMPARE(Txxx090_Send(s.R(), s.handle, ramec.data(), buffer.data(), &statusR, &status), 0u);
    QCOMPARE(status, 0u);
    QCOMPARE(statusR, 0x21u);
    QCOMPARE(QList<int>({buffer[0], buffer[1], buffer[2], buffer[3]}), QList<int>({9, 8, 7, 6}));
    const auto p = s.partner.Pozadavky();
    QCOMPARE(p.size(), std::size_t(1));
    // The partner logged exactly one frame, byte for byte as in the data row.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(p[0].data.data()), static_cast<int>(p[0].data.size())),
             naLince);
}

// One row: what the partner sends back to every request, and what the transport makes of it.
void TestCom::receiver_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<int>("prikaz");
    QTest::addColumn<QString>("scenar");
    QTest::addColumn<int>("opakovani");
    QTest::addColumn<uint>("status");
    QTest::addColumn<int>("pozadavku");
    // opakovani is the repeat count given to SetConfig. pozadavku is the number of frames the
    // partner sees, which is one attempt each: for example, 2 repeats on a CRC failing every time
    // gives 3 frames. A good reply stops early, so plain with 2 repeats still gives 1 frame.
    QTest::addColumn<int>("datBajtu");  // data bytes expected on success (1, 2, 3 ...)

    for (int r = 0; r <= 1; ++r) {
        const QByteArray t = r == 0 ? "Linqo-2: " : "Modbus RTU: ";
        QTest::newRow(t + "plain reply") << r << 102 << "plain" << 2 << 0u << 1 << 4;
        QTest::newRow(t + "noise before the frame") << r << 102 << "noise" << 0 << 0u << 1 << 4;
        QTest::newRow(t + "repeated address byte") << r << 102 << "address twice" << 0 << 0u << 1 << 4;
        QTest::newRow(t + "broken header, then the frame") << r << 102 << "broken header" << 0 << 0u << 1 << 4;
        QTest::newRow(t + "another module's reply skipped") << r << 102 << "other module" << 1 << 4u << 2 << 0;
        QTest::newRow(t + "another module, then ours") << r << 102 << "other then ours" << 0 << 0u << 1 << 4;
        QTest::newRow(t + "wrong CRC, every attempt") << r << 102 << "bad crc" << 2 << 9u << 3 << 0;
        QTest::newRow(t + "wrong CRC once, then right") << r << 102 << "bad crc once" << 2 << 0u << 2 << 4;
        QTest::newRow(t + "reply too short") << r << 102 << "short" << 0 << 4u << 1 << 0;
        QTest::newRow(t + "reply in pieces") << r << 102 << "pieces" << 0 << 0u << 1 << 4;
        QTest::newRow(t + "no reply") << r << 102 << "silence" << 1 << 4u << 2 << 0;
        QTest::newRow(t + "reply after the timeout") << r << 102 << "late" << 0 << 4u << 1 << 0;
        // A 0xCA reply carries 16 data bytes instead of 4.
        QTest::newRow(t + "block read 0xCA") << r << 0xCA << "plain" << 0 << 0u << 1 << 16;
    }
    // Linqo compares the echoed command, so a reply for command 103 is ignored and the attempt
    // times out. Modbus accepts it.
    QTest::newRow("Linqo-2: reply to another request skipped") << 0 << 102 << "other command" << 0 << 4u << 1 << 0;
    QTest::newRow("Modbus RTU: inner echo not compared") << 1 << 102 << "other command" << 0 << 0u << 1 << 4;
    // A reply with function 0xC5 instead of 0x45 is treated as no reply, so the result is code 4.
    QTest::newRow("Modbus RTU: exception reply not recognised") << 1 << 102 << "exception" << 0 << 4u << 1 << 0;
}

void TestCom::receiver()
{
    QFETCH(int, rozhrani);
    QFETCH(int, prikaz);
    QFETCH(QString, scenar);
    QFETCH(int, opakovani);
    QFETCH(uint, status);
    QFETCH(int, pozadavku);
    QFETCH(int, datBajtu);

    // Short enough to keep the silent rows fast. The late row waits 100 ms beyond it.
    constexpr Cardinal Timeout = 150;
    TSestava s(rozhrani);
    QCOMPARE(s.init, 0u);
    QCOMPARE(Txxx090_SetConfig(s.R(), s.handle, 9600, Timeout, static_cast<Cardinal>(opakovani)), 0u);

    s.partner.NastavOdpovidac([&](const Bytes& r, int cislo) -> TScenar {
        Bytes data;
        // Data 1..16, so a success can be checked as buffer[i] == i + 1.
        for (int i = 1; i <= 16; ++i)
            data.push_back(static_cast<std::uint8_t>(i));
        const Bytes dobra = Odpoved(rozhrani, r, 0x5A, data);
        const std::uint8_t adresa = r[0];
        if (scenar == "plain")
            return {{0, dobra}};
        if (scenar == "noise") {
            // Four bytes that do not begin with address 7, in front of a good frame.
            Bytes b{0x07, 0xFF, 0x00, 0x45};
            b.insert(b.end(), dobra.begin(), dobra.end());
            return {{0, b}};
        }
        if (scenar == "address twice") {
            Bytes b{adresa};
            b.insert(b.end(), dobra.begin(), dobra.end());
            return {{0, b}};
        }
        if (scenar == "broken header") {
            // Linqo sends a header whose subcode is off by one. Modbus sends the address followed
            // by 0x46 instead of 0x45.
            Bytes b = rozhrani == 0 ? Bytes{adresa, r[1], static_cast<std::uint8_t>(r[2] + 1)}
                                    : Bytes{adresa, 0x46};
            b.insert(b.end(), dobra.begin(), dobra.end());
            return {{0, b}};
        }
        if (scenar == "other module" || scenar == "other then ours") {
            Bytes cizi = r;
            cizi[0] = static_cast<std::uint8_t>(adresa + 1);
            // For Modbus the inner address at byte 4 must change as well, so the reply is
            // consistently another module's.
            if (rozhrani == 1)
                cizi[4] = cizi[0];
            Bytes b = Odpoved(rozhrani, cizi, 0, data);
            if (scenar == "other then ours")
                b.insert(b.end(), dobra.begin(), dobra.end());
            return {{0, b}};
        }
        if (scenar == "other command") {
            Bytes jiny = r;
            // The command is at byte 1 in Linqo and at byte 5 behind the Modbus header.
            jiny[rozhrani == 0 ? 1 : 5] = static_cast<std::uint8_t>(r[rozhrani == 0 ? 1 : 5] + 1);
            return {{0, Odpoved(rozhrani, jiny, 0x5A, data)}};
        }
        // The last byte is the CRC's high byte, and flipping its lowest bit breaks the check. The
        // once row spoils only the first request (cislo 0).
        if (scenar == "bad crc" || (scenar == "bad crc once" && cislo == 0)) {
            Bytes b = dobra;
            b.back() ^= 0x01;
            return {{0, b}};
        }
        if (scenar == "bad crc once")
            return {{0, dobra}};
        if (scenar == "short")
            return {{0, Bytes(dobra.begin(), dobra.end() - 2)}};
        if (scenar == "pieces") {
            // The second half arrives 10 ms after the first, within the timeout, so the receiver
            // must join them.
            const long pul = static_cast<long>(dobra.size() / 2);
            return {{0, Bytes(dobra.begin(), dobra.begin() + pul)},
                    {10, Bytes(dobra.begin() + pul, dobra.end())}};
        }
        if (scenar == "late")
            return {{static_cast<int>(Timeout) + 100, dobra}};
        if (scenar == "exception")
            return {{0, sCrc({adresa, 0xC5, 0x01})}};
        return {};  // silence
    });

    TBuffer ramec{};
    const Byte pozadavek[8] = {7, static_cast<Byte>(prikaz), 0, 0, 63, 63, 0, 0};
    std::copy(pozadavek, pozadavek + 8, ramec.begin());
    TBuffer buffer;
    // Filled with 0xEE so the failure branch proves that the transport zeroed the buffer.
    buffer.fill(0xEE);
    Cardinal statusR = 1234, stav = 1234;
    // Both the return value and the status output must carry the expected code.
    QCOMPARE(Txxx090_Send(s.R(), s.handle, ramec.data(), buffer.data(), &statusR, &stav), status);
    QCOMPARE(stav, status);

    if (status == 0) {
        QCOMPARE(statusR, 0x5Au);
        for (int i = 0; i < datBajtu; ++i)
            QCOMPARE(int(buffer[static_cast<std::size_t>(i)]), i + 1);
    } else {
        QCOMPARE(statusR, 0u);
        QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](Byte b) { return b == 0; }));
    }
    QCOMPARE(int(s.partner.Pozadavky().size()), pozadavku);
    const TComData* d = s.Data();
    // Opak counts repeats, that is attempts minus one.
    QCOMPARE(d->Diag_AktualniZ.Opak, Cardinal(pozadavku - 1));
    QCOMPARE(d->Diag_AktualniZ.StatusP, status);
    // A failed transaction adds one error however many attempts it took.
    QCOMPARE(d->Diag_CelkemChyb, status == 0 ? 0u : 1u);
    QCOMPARE(d->Diag_AktualniZ.Vyslano[1], Byte(prikaz));
}

void TestCom::pauseBetweenExchanges_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<int>("prodleva");
    QTest::newRow("Linqo-2, no pause") << 0 << 0;
    QTest::newRow("Linqo-2, 150 ms") << 0 << 150;
    QTest::newRow("Modbus RTU, 150 ms") << 1 << 150;
}

// Three transactions, the first of which fails its CRC once: four exchanges in all. With a
// pause every exchange starts at least that long after the end of the previous one: after
// the reply when there was one, after sending the request when it failed. The partner's
// stamps bound both ends from the safe side (a reply is stamped before it is written, a
// request once it has been read).
void TestCom::pauseBetweenExchanges()
{
    QFETCH(int, rozhrani);
    QFETCH(int, prodleva);
    TSestava s(rozhrani, 0, static_cast<Cardinal>(prodleva));
    QCOMPARE(s.init, 0u);
    s.partner.NastavOdpovidac([&](const Bytes& r, int cislo) {
        // Empty data, padded to 4 zero bytes.
        Bytes b = Odpoved(rozhrani, r, 0, {});
        // Inverting the whole last CRC byte of the first reply forces one repeat, giving four
        // frames for three sends.
        if (cislo == 0)
            b.back() ^= 0xFF;
        return TScenar{{0, b}};
    });
    TBuffer ramec{}, buffer{};
    ramec[0] = 3;
    ramec[1] = 102;
    Cardinal statusR = 0, status = 0;
    const auto start = Hodiny::now();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Txxx090_Send(s.R(), s.handle, ramec.data(), buffer.data(), &statusR, &status), 0u);
    const auto p = s.partner.Pozadavky();
    QCOMPARE(p.size(), std::size_t(4));
    using std::chrono::milliseconds;
    auto ms = [](Hodiny::duration d) { return std::chrono::duration_cast<milliseconds>(d); };
    // The first exchange after opening does not wait.
    QVERIFY(ms(p[0].cas - start) < milliseconds(prodleva > 0 ? prodleva : 100));
    if (prodleva > 0) {
        // The repeat after the CRC failure: the request went out after start.
        QVERIFY2(ms(p[1].cas - start) >= milliseconds(prodleva), qPrintable(QString::number(ms(p[1].cas - start).count())));
        for (std::size_t i = 2; i < p.size(); ++i) {
            // Measured from the partner's stamp before the previous reply to the arrival of the
            // next request.
            const auto mezera = ms(p[i].cas - p[i - 1].predOdpovedi);
            QVERIFY2(mezera >= milliseconds(prodleva), qPrintable(QString::number(mezera.count())));
        }
    } else {
        // With no pause, all four exchanges fit within 150 ms.
        QVERIFY(ms(p.back().cas - start) < milliseconds(150));
    }
}

void TestCom::noReplyTakesTheTimeoutPerAttempt_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::newRow("Linqo-2") << 0;
    QTest::newRow("Modbus RTU") << 1;
}

void TestCom::noReplyTakesTheTimeoutPerAttempt()
{
    QFETCH(int, rozhrani);
    TSestava s(rozhrani);
    // A 100 ms timeout with 2 repeats makes 3 silent attempts, so 300 ms at least. The test allows
    // 200 ms of slack.
    QCOMPARE(Txxx090_SetConfig(s.R(), s.handle, 19200, 100, 2), 0u);
    TBuffer ramec{}, buffer{};
    ramec[0] = 9;
    Cardinal statusR = 0, status = 0;
    QElapsedTimer t;
    t.start();
    // No script is set, so the partner logs the requests but never answers.
    QCOMPARE(Txxx090_Send(s.R(), s.handle, ramec.data(), buffer.data(), &statusR, &status), 4u);
    const qint64 ms = t.elapsed();
    QVERIFY2(ms >= 3 * 100 && ms < 3 * 100 + 200, qPrintable(QString::number(ms)));
    QCOMPARE(s.partner.Pozadavky().size(), std::size_t(3));
    QCOMPARE(s.Data()->Diag_AktualniZ.Opak, 2u);
    // The duration is checked against ten times the 300 ms.
    QVERIFY(s.Data()->Diag_AktualniZ.DobaRoz >= 3 * 100 * 10);
}

void TestCom::failingReadGivesReadErrorWithoutSpinning_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<uint>("kod");
    QTest::newRow("Linqo-2") << 0 << 116u;
    QTest::newRow("Modbus RTU") << 1 << 216u;
}

// The far side disappears while the request is out (as an adapter pulled out): every read
// fails. The attempt still lasts its timeout, ends in the read code, and the thread sleeps
// meanwhile. The next attempt cannot even purge the port.
void TestCom::failingReadGivesReadErrorWithoutSpinning()
{
    QFETCH(int, rozhrani);
    QFETCH(uint, kod);
    TSestava s(rozhrani);
    // One attempt with a 400 ms timeout, so the wall-time check can require at least 0.4 s.
    QCOMPARE(Txxx090_SetConfig(s.R(), s.handle, 9600, 400, 0), 0u);
    s.partner.NastavOdpovidac([](const Bytes&, int) {
        TCast c;
        c.zavritMaster = true;
        return TScenar{c};
    });
    TBuffer ramec{}, buffer{};
    ramec[0] = 9;
    Cardinal statusR = 0, status = 0;
    QElapsedTimer t;
    t.start();
    const double cpu0 = CpuSekundVlakna();
    const Cardinal vysledek = Txxx090_Send(s.R(), s.handle, ramec.data(), buffer.data(), &statusR, &status);
    const double cpu = CpuSekundVlakna() - cpu0;
    const double wall = static_cast<double>(t.elapsed()) / 1000.0;
    QCOMPARE(vysledek, kod);
    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(s.R(), vysledek)), QString("Library error (ReadFile)"));
    QVERIFY2(wall >= 0.4, qPrintable(QString::number(wall)));
    // Sleeping is shown by the thread using under a quarter of the elapsed time as CPU time.
    QVERIFY2(cpu < 0.25 * wall, qPrintable(QString("cpu %1 s of %2 s").arg(cpu).arg(wall)));

    // The second send fails with the code two below the read code.
    QCOMPARE(Txxx090_Send(s.R(), s.handle, ramec.data(), buffer.data(), &statusR, &status), kod - 2);
}

void TestCom::prikazOverThePort_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<bool>("odpovida");
    QTest::newRow("Linqo-2, reply") << 0 << true;
    QTest::newRow("Linqo-2, no reply") << 0 << false;
    QTest::newRow("Modbus RTU, reply") << 1 << true;
    QTest::newRow("Modbus RTU, no reply") << 1 << false;
}

void TestCom::prikazOverThePort()
{
    QFETCH(int, rozhrani);
    QFETCH(bool, odpovida);
    TSestava s(rozhrani);
    QCOMPARE(Txxx090_SetConfig(s.R(), s.handle, 9600, 150, 0), 0u);
    s.partner.NastavOdpovidac([&](const Bytes& r, int) {
        const Bytes v = Vnitrni(rozhrani, r);
        // Echo the request's data bytes 4-7 back as reply data, status = data byte 3 + 1.
        return odpovida ? TScenar{{0, Odpoved(rozhrani, r, static_cast<std::uint8_t>(v[3] + 1),
                                              {v[4], v[5], v[6], v[7]})}}
                        : TScenar{};
    });
    Byte b3 = 0x10, b4 = 0x20, b5 = 0x30, b6 = 0x40, b7 = 0x50;
    Cardinal status = 12345;
    TBuffer buffer{};
    // Address 4, command 103 and subcode 0. The bytes b3-b7 are sent, and the reply's status and
    // data are written back into them.
    Txxx090_Prikaz(s.R(), s.handle, 4, 103, 0, b3, b4, b5, b6, b7, status, buffer);
    if (odpovida) {
        QCOMPARE(status, 0u);
        // b3 returns the module's status, 0x10 + 1, and b4-b7 the echoed data. The status output
        // is the transport's result.
        QCOMPARE(QList<int>({b3, b4, b5, b6, b7}), QList<int>({0x11, 0x20, 0x30, 0x40, 0x50}));
        const Bytes v = Vnitrni(rozhrani, s.partner.Pozadavky().at(0).data);
        QCOMPARE(QList<int>(v.begin(), v.end()), QList<int>({4, 103, 0, 0x10, 0x20, 0x30, 0x40, 0x50}));
    } else {
        QCOMPARE(status, 4u);
        // Without a reply the result is the timeout code, and all five bytes are zeroed.
        QCOMPARE(QList<int>({b3, b4, b5, b6, b7}), QList<int>({0, 0, 0, 0, 0}));
    }
}

void TestCom::initDefaultsAndRecord()
{
    // Linqo with parity code 3 and a pause of 7.
    TSestava s(0, 3, 7);
    QCOMPARE(s.init, 0u);
    const TComData* d = s.Data();
    QCOMPARE(d->Handle, s.handle);
    QCOMPARE(d->Otevreno, 1u);
    QCOMPARE(d->VerzeDLL, 300u);
    // Index is used as the port's descriptor by the parity test below.
    QVERIFY(d->Index != 0);
    QCOMPARE(d->Par_COM, CisloPortu);
    QCOMPARE(d->Par_Parita, 3u);
    QCOMPARE(d->Par_Prodleva, 7u);
    QCOMPARE(d->TypFW, TComData::Mezery());
    QVERIFY(!d->CasSpusteni.empty());
    Cardinal baud = 0, timeout = 0, opak = 0;
    QCOMPARE(Txxx090_GetConfig(0, s.handle, &baud, &timeout, &opak), 0u);
    // Init sets no baud rate or timeout, so the defaults apply: 9600, 200 and 2.
    QCOMPARE(QList<uint>({baud, timeout, opak}), QList<uint>({9600, 200, 2}));
}

void TestCom::handleErrors_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::newRow("Linqo-2") << 0;
    QTest::newRow("Modbus RTU") << 1;
}

void TestCom::handleErrors()
{
    QFETCH(int, rozhrani);
    const Byte r = static_cast<Byte>(rozhrani);
    // Each transport has its own handle-error code.
    const Cardinal kodHandle = rozhrani == 0 ? 112 : 212;
    TBuffer ramec{}, buffer{};
    Cardinal statusR = 55, status = 66, b = 0;

    // A zero handle is refused by every entry point.
    QCOMPARE(Txxx090_SetConfig(r, 0, 9600, 100, 2), kodHandle);
    QCOMPARE(Txxx090_GetConfig(r, 0, &b, &b, &b), kodHandle);
    QCOMPARE(Txxx090_Send(r, 0, ramec.data(), buffer.data(), &statusR, &status), kodHandle);
    // A refused Send leaves both outputs untouched.
    QCOMPARE(QList<uint>({statusR, status}), QList<uint>({55, 66}));
    THandle nula = 0;
    QCOMPARE(Txxx090_Done(r, &nula), kodHandle);

    TSestava s(rozhrani);
    QCOMPARE(s.init, 0u);
    // A handle of the other COM transport is not taken.
    QCOMPARE(Txxx090_SetConfig(static_cast<Byte>(1 - rozhrani), s.handle, 9600, 100, 2),
             rozhrani == 0 ? 212u : 112u);
    // Missing arguments of Send.
    QCOMPARE(Txxx090_Send(r, s.handle, nullptr, buffer.data(), &statusR, &status), kodHandle - 1);
    // Any missing pointer argument gives the code one below the handle error.
    QCOMPARE(Txxx090_Send(r, s.handle, ramec.data(), buffer.data(), nullptr, &status), kodHandle - 1);
    QCOMPARE(Txxx090_Send(r, s.handle, ramec.data(), buffer.data(), &statusR, nullptr), kodHandle - 1);
    // After closing, the old handle value is refused, not followed.
    const THandle stary = s.handle;
    QCOMPARE(Txxx090_Done(r, &s.handle), 0u);
    QCOMPARE(s.handle, THandle(0));
    // Both SetConfig and a second Done refuse the stale value.
    QCOMPARE(Txxx090_SetConfig(r, stary, 9600, 100, 2), kodHandle);
    THandle kopie = stary;
    QCOMPARE(Txxx090_Done(r, &kopie), kodHandle);
}

void TestCom::parity_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<uint>("kod");
    QTest::addColumn<QString>("parita");
    // The codes map differently per transport. Linqo gives odd for 2, none for 3 and even for all
    // other codes, including 9. Modbus gives odd for 1, none for 2 and even for 0 and 3.
    QTest::newRow("Linqo-2: 0") << 0 << 0u << "even";
    QTest::newRow("Linqo-2: 1") << 0 << 1u << "even";
    QTest::newRow("Linqo-2: 2") << 0 << 2u << "odd";
    QTest::newRow("Linqo-2: 3") << 0 << 3u << "none";
    QTest::newRow("Linqo-2: 9") << 0 << 9u << "even";
    QTest::newRow("Modbus RTU: 0") << 1 << 0u << "even";
    QTest::newRow("Modbus RTU: 1") << 1 << 1u << "odd";
    QTest::newRow("Modbus RTU: 2") << 1 << 2u << "none";
    QTest::newRow("Modbus RTU: 3") << 1 << 3u << "even";
}

// The parity code selects the parity the port is set up with. A pty cannot carry parity,
// so the settings asked for are checked; the port's own state shows the rest.
void TestCom::parity()
{
    QFETCH(int, rozhrani);
    QFETCH(uint, kod);
    QFETCH(QString, parita);
    const flplat::Parita p = rozhrani == 0 ? Ucom090::Parita(kod) : Umcom090::Parita(kod);
    termios t{};
    QVERIFY(flplat::SeriovyPort::PripravTermios(t, 9600, p));
    // The parity name follows from PARENB and PARODD.
    const QString zjistena = !(t.c_cflag & PARENB) ? "none" : (t.c_cflag & PARODD) ? "odd" : "even";
    QCOMPARE(zjistena, parita);

    TSestava s(rozhrani, kod);
    QCOMPARE(s.init, 0u);
    termios port{};
    // The port's settings are read back through the descriptor kept in Index.
    QCOMPARE(tcgetattr(static_cast<int>(s.Data()->Index), &port), 0);
    // Eight data bits, two stop bits and no hardware flow control.
    QCOMPARE(port.c_cflag & CSIZE, tcflag_t(CS8));
    QVERIFY(port.c_cflag & CSTOPB);
    QVERIFY(!(port.c_cflag & CRTSCTS));
    // Raw mode: no line editing, echo, signals, software flow control, input mapping, parity check
    // or output processing.
    QVERIFY(!(port.c_lflag & (ICANON | ECHO | ISIG)));
    QVERIFY(!(port.c_iflag & (IXON | IXOFF | ICRNL | INPCK)));
    QVERIFY(!(port.c_oflag & OPOST));
    QCOMPARE(cfgetospeed(&port), speed_t(B9600));
    // Setting it up again (SetConfig) works on the same port.
    QCOMPARE(Txxx090_SetConfig(s.R(), s.handle, 9600, 100, 2), 0u);
}

void TestCom::errText_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<uint>("kod");
    QTest::addColumn<QString>("text");
    // Codes 4 and 104 give the same text. In this table, codes of the other transport's range and
    // codes outside the table are unknown.
    QTest::newRow("COM 4") << 0 << 4u << "Timeout - no reply";
    QTest::newRow("COM 13") << 0 << 13u << "File access error";
    QTest::newRow("COM 104") << 0 << 104u << "Timeout - no reply";
    QTest::newRow("COM 112") << 0 << 112u << "Handle error";
    QTest::newRow("COM 113") << 0 << 113u << "Interface access error";
    QTest::newRow("COM 119") << 0 << 119u << "Library error (SetCommTimeouts)";
    QTest::newRow("COM 120") << 0 << 120u << "File access error";
    QTest::newRow("COM 121") << 0 << 121u << "Unknown error code";
    QTest::newRow("COM 99") << 0 << 99u << "Unknown error code";
    QTest::newRow("COM 14") << 0 << 14u << "Unknown error code";
    QTest::newRow("MCOM 9") << 1 << 9u << "Reply CRC error";
    QTest::newRow("MCOM 210") << 1 << 210u << "Memory allocation error";
    QTest::newRow("MCOM 216") << 1 << 216u << "Library error (ReadFile)";
    QTest::newRow("MCOM 220") << 1 << 220u << "Modbus reply error";
    QTest::newRow("MCOM 221") << 1 << 221u << "File access error";
    QTest::newRow("MCOM 222") << 1 << 222u << "Unknown error code";
    QTest::newRow("MCOM 113") << 1 << 113u << "Unknown error code";
}

void TestCom::errText()
{
    QFETCH(int, rozhrani);
    QFETCH(uint, kod);
    QFETCH(QString, text);
    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(static_cast<Byte>(rozhrani), kod)), text);
}

// QTEST_APPLESS_MAIN creates no application object: these tests need no event loop.
QTEST_APPLESS_MAIN(TestCom)
#include "tst_com.moc"
