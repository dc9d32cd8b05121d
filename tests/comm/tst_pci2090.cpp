// The PCI-2090 card transport against the fake driver library: a card thread behind real
// register memory that becomes inaccessible whenever the card is closed, so any access to a
// stale base address ends the test.
#include <QtTest>

#include <chrono>

#include "Txxx090.h"
#include "Upci2090.h"
#include "fake_drivers.h"

using namespace fakedrivers;
using Bytes = std::vector<std::uint8_t>;

namespace {

using IdentityFn = void (*)(int, const char*);
using RegFn = int (*)(int, int);
using SetRegFn = void (*)(int, int, int);

// The handle is the address of the interface's Upci2090::TData record; tests read its fields
// through this.
Upci2090::TData* zaznam(THandle h)
{
    return reinterpret_cast<Upci2090::TData*>(h);
}

} // namespace

// Each test starts from a fresh fake bus in init and ends with the handle closed and the fake
// reset in cleanup. The hooks into the fake library are resolved once, in initTestCase.
class TestPci2090 : public QObject {
    Q_OBJECT

    FakeLib lib{"/sim/fake_kx7710/libNORAX_KX7710.so", Upci2090::PromennaKX7710};
    // Hooks into the fake driver library, looked up by name in initTestCase; every one of them is
    // required.
    ResetFn reset = nullptr;
    AddCardFn add = nullptr;
    IdentityFn identity = nullptr;
    SetBusFn setBus = nullptr;
    FaultFn fault = nullptr;
    CardFaultFn cardFault = nullptr;
    RegFn reg = nullptr;
    SetRegFn setReg = nullptr;
    RegFn snapshot = nullptr;
    StatFn stat = nullptr;

    // The simulated module bus, replaced before each test.
    std::unique_ptr<flsim::Bus> bus;
    // The open handle, shared by otevri, posli and cleanup; it is 0 when nothing is open.
    THandle h = 0;

    // Opens interface 6 with par holding the detection mode, PCI bus and slot, and stores the
    // handle in h.
    Cardinal otevri(Cardinal detekce = 0, Cardinal pciBus = 0, Cardinal slot = 0)
    {
        TPar par{};
        par[0] = detekce;
        par[1] = pciBus;
        par[2] = slot;
        return Txxx090_Init(6, &h, &par);
    }

    // The status of one transaction, as Txxx090_Prikaz takes it.
    Cardinal posli(const Bytes& pozadavek, TBuffer& buf, Cardinal& statusR)
    {
        // Goes through the shared sendRequest helper on interface 6 with the current handle.
        return sendRequest(6, h, pozadavek, buf, statusR);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(lib.loaded(), lib.error().constData());
        reset = lib.fn<ResetFn>("fake_kx7710_reset");
        add = lib.fn<AddCardFn>("fake_kx7710_add_card");
        identity = lib.fn<IdentityFn>("fake_kx7710_set_identity");
        setBus = lib.fn<SetBusFn>("fake_kx7710_set_bus");
        fault = lib.fn<FaultFn>("fake_kx7710_fault");
        cardFault = lib.fn<CardFaultFn>("fake_kx7710_card_fault");
        reg = lib.fn<RegFn>("fake_kx7710_reg");
        setReg = lib.fn<SetRegFn>("fake_kx7710_set_reg");
        snapshot = lib.fn<RegFn>("fake_kx7710_snapshot");
        stat = lib.fn<StatFn>("fake_kx7710_stat");
        QVERIFY(reset && add && identity && setBus && fault && cardFault && reg && setReg && snapshot && stat);
    }

    void init() { bus = freshFake(lib, reset, setBus); }

    // Every test must leave a handle that Done closes with 0 and sets back to 0. The fake is reset
    // so that cards and injected failures do not carry over.
    void cleanup()
    {
        if (h)
            QCOMPARE(Txxx090_Done(6, &h), 0u);
        QCOMPARE(h, THandle(0));
        reset();
    }

    // Which card is taken: the device identifier 384 and, in detection mode 1, bus and slot.
    void detekce_data()
    {
        QTest::addColumn<Cardinal>("detekce");
        QTest::addColumn<Cardinal>("pciBus");
        QTest::addColumn<Cardinal>("slot");
        QTest::addColumn<Cardinal>("kod");
        QTest::addColumn<int>("karta");
        QTest::addColumn<Cardinal>("nalezenyBus");
        QTest::addColumn<Cardinal>("nalezenySlot");
        // Cards: 0 another device at 1/1, 1 a PCI-2090 at 2/3, 2 a PCI-2090 at 4/5.
        QTest::newRow("mode 0: first PCI-2090") << 0u << 9u << 9u << 0u << 1 << 2u << 3u;
        QTest::newRow("mode 1: the one at 4/5") << 1u << 4u << 5u << 0u << 2 << 4u << 5u;
        QTest::newRow("mode 1: nothing at 7/7") << 1u << 7u << 7u << 514u << -1 << 7u << 7u;
        QTest::newRow("mode 1: other device at 1/1") << 1u << 1u << 1u << 514u << -1 << 1u << 1u;
    }
    void detekce()
    {
        QFETCH(Cardinal, detekce);
        QFETCH(Cardinal, pciBus);
        QFETCH(Cardinal, slot);
        QFETCH(Cardinal, kod);
        QFETCH(int, karta);
        QFETCH(Cardinal, nalezenyBus);
        QFETCH(Cardinal, nalezenySlot);
        add(0x1234, 1, 1);
        add(384, 2, 3);
        add(384, 4, 5);
        // Only the chosen card is opened; a failed open leaves all three closed.
        QCOMPARE(otevri(detekce, pciBus, slot), kod);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(stat("open", i), i == karta ? 1 : 0);
        if (kod != 0) {
            QCOMPARE(h, THandle(0));
            return;
        }
        QCOMPARE(zaznam(h)->Status, 0u);
        QCOMPARE(zaznam(h)->Par_BUS, nalezenyBus);
        QCOMPARE(zaznam(h)->Par_SLOT, nalezenySlot);
        QCOMPARE(zaznam(h)->Index, Cardinal(karta));
        QCOMPARE(zaznam(h)->Otevreno, 1u);
        QCOMPARE(reg(karta, 255), 1);   // transaction mode
        QCOMPARE(reg(karta, 252), 4);   // 9600 Bd
        QCOMPARE(reg(karta, 248), 200);
        QCOMPARE(reg(karta, 250), 200);
        // The card is reset once while opening.
        QCOMPARE(stat("resets", karta), 1);
    }

    // Failures while opening; whatever was opened is closed again and nothing is left to
    // release.
    void chybyOtevreni_data()
    {
        QTest::addColumn<QByteArray>("porucha");
        QTest::addColumn<int>("hodnota");
        QTest::addColumn<Cardinal>("kod");
        QTest::newRow("no cards") << QByteArray("none") << 0 << 514u;
        QTest::newRow("CardsInSystem") << QByteArray("fail:KX7710_CardsInSystem") << 1 << 520u;
        QTest::newRow("Card_DID") << QByteArray("fail:KX7710_Card_DID") << 1 << 517u;
        QTest::newRow("Card_BUS") << QByteArray("fail:KX7710_Card_BUS") << 1 << 518u;
        QTest::newRow("Card_SLOT") << QByteArray("fail:KX7710_Card_SLOT") << 1 << 519u;
        // Open returning 2 still counts as success, while 1 is refused with 521. "hang" leaves the
        // identification unfinished, giving 529.
        QTest::newRow("Open returns 1") << QByteArray("open_result") << 1 << 521u;
        QTest::newRow("Open returns 2") << QByteArray("open_result") << 2 << 0u;
        QTest::newRow("BAR4_BaseAdr") << QByteArray("fail:KX7710_BAR4_BaseAdr") << 1 << 523u;
        QTest::newRow("identification never done") << QByteArray("hang") << 1 << 529u;
    }
    void chybyOtevreni()
    {
        QFETCH(QByteArray, porucha);
        QFETCH(int, hodnota);
        QFETCH(Cardinal, kod);
        // Every case except "none" has one card. "fail:" rows name a library function to fail; the
        // other rows inject a failure into the card.
        if (porucha != "none")
            add(384, 0, 0);
        if (porucha.startsWith("fail:"))
            fault(porucha.constData(), hodnota);
        else if (porucha != "none")
            cardFault(0, porucha.constData(), hodnota);

        QCOMPARE(otevri(), kod);
        if (kod == 0) {
            QCOMPARE(zaznam(h)->Otevreno, 1u);
            QCOMPARE(stat("open", 0), 1);
            return;
        }
        QCOMPARE(h, THandle(0));
        if (porucha != "none") {
            QCOMPARE(stat("open", 0), 0);
            // Each open is matched by a close, so a failure partway through leaves no card open.
            QCOMPARE(stat("opens", 0), stat("closes", 0));
        }
    }

    // No library: 513; one without a function: 516. Neither crashes or leaves a handle.
    void knihovna()
    {
        // A missing library gives 513. An incomplete one gives 516, before the card is ever
        // opened.
        lib.pointAt(buildPath("/sim/fake_kx7710/no-such-library.so"));
        QCOMPARE(otevri(), 513u);
        QCOMPARE(h, THandle(0));

        add(384, 0, 0);
        lib.pointAt(buildPath("/sim/fake_kx7710/libNORAX_KX7710_incomplete.so"));
        QCOMPARE(otevri(), 516u);
        QCOMPARE(h, THandle(0));
        QCOMPARE(stat("opens", 0), 0);
    }

    // TypFW: characters 1-10 of the identification, "v.", characters 13-16.
    void typFW()
    {
        add(384, 0, 0);
        // The "##" at positions 11 and 12 is replaced by "v."; the rest is copied, giving
        // "PCI-2090AB" + "v." + "2.07".
        identity(0, "PCI-2090AB##2.07");
        QCOMPARE(otevri(), 0u);
        QCOMPARE(text16(zaznam(h)->TypFW), std::string("PCI-2090ABv.2.07"));
    }

    // A transaction: the mailbox as the card sees it, and the module's answer.
    void transakce()
    {
        add(384, 0, 0);
        // Block 3 of module 5 holds four words whose bytes, lowest first, run 1 to 16, which is
        // what buf must show.
        bus->module(5)->setBlock(3, {0x04030201, 0x08070605, 0x0C0B0A09, 0x100F0E0D});
        QCOMPARE(otevri(), 0u);
        // 19200 Bd, 300 ms and 3 repeats; these settings show up in the mailbox registers checked
        // below.
        QCOMPARE(Txxx090_SetConfig(6, h, 19200, 300, 3), 0u);
        TBuffer buf;
        buf.fill(0xEE);
        Cardinal statusR = 99;
        QCOMPARE(posli({5, 0xCA, 3, 0, 0, 0, 0, 0}, buf, statusR), 0u);
        QCOMPARE(statusR, 0u);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(int(buf[static_cast<std::size_t>(i)]), i + 1);
        // Registers 0 to 2 hold the first request bytes as the card saw them. Registers 248 and
        // 249 hold the 300 ms timeout, low byte then high byte, and 251 holds its high byte again.
        // Registers 252 and 253 hold 5 here, against 4 at the default 9600 Bd in detekce.
        QCOMPARE(snapshot(0, 0), 5);
        QCOMPARE(snapshot(0, 1), 0xCA);
        QCOMPARE(snapshot(0, 2), 3);
        // Control register 28 is 0x33 with these settings; limitPrikazu sees 0x32 at 9600 Bd with
        // 2 repeats.
        QCOMPARE(snapshot(0, 28), 0x33);
        QCOMPARE(snapshot(0, 252), 5);
        QCOMPARE(snapshot(0, 253), 5);
        QCOMPARE(snapshot(0, 248), 300 & 0xFF);
        QCOMPARE(snapshot(0, 249), 300 >> 8);
        QCOMPARE(snapshot(0, 251), 300 >> 8);
        QCOMPARE(zaznam(h)->Diag.Diag_CelkemSend, 1u);
        QCOMPARE(zaznam(h)->Diag.Diag_CelkemChyb, 0u);
    }

    // The card's verdict in register 31 is the status; 4 counts as a failed transaction.
    void statusKarty_data()
    {
        QTest::addColumn<int>("adresa");
        QTest::addColumn<int>("registr31");
        QTest::addColumn<Cardinal>("status");
        // A registr31 of -1 injects nothing, so the card's verdict depends on whether a module
        // answers.
        QTest::newRow("module answers") << 5 << -1 << 0u;
        QTest::newRow("no module: card reports 4") << 9 << -1 << 4u;
        QTest::newRow("card reports 9") << 5 << 9 << 9u;
    }
    void statusKarty()
    {
        QFETCH(int, adresa);
        QFETCH(int, registr31);
        QFETCH(Cardinal, status);
        add(384, 0, 0);
        cardFault(0, "status", registr31);
        QCOMPARE(otevri(), 0u);
        TBuffer buf{};
        Cardinal statusR = 99;
        // Any nonzero status counts as one failed transaction. Status 4 is also recorded with Opak
        // 2.
        QCOMPARE(posli({Byte(adresa), 200, 0, 0, 0, 0, 0, 0}, buf, statusR), status);
        const TDiagnostika& diag = zaznam(h)->Diag;
        QCOMPARE(diag.Diag_CelkemChyb, status == 0 ? 0u : 1u);
        QCOMPARE(diag.Diag_PosledniZ[0].StatusP, status);
        if (status != 0)
            QCOMPARE(diag.Diag_ChyboveZ[0].StatusP, status);
        if (status == 4)
            QCOMPARE(diag.Diag_PosledniZ[0].Opak, 2u);
    }

    // 9600 Bd, 200 ms, 2 repeats: control register 0x32 and a limit of 702 ms. A card that
    // finishes within it is fine; one that never clears the command gives 529.
    void limitPrikazu()
    {
        add(384, 0, 0);
        QCOMPARE(otevri(), 0u);
        QCOMPARE(Txxx090_SetConfig(6, h, 9600, 200, 2), 0u);
        TBuffer buf;
        Cardinal statusR = 99;

        // A card that finishes after 550 ms is still within the 702 ms limit.
        cardFault(0, "late_ms", 550);
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);

        cardFault(0, "late_ms", 0);
        // With the command never cleared, the call waits out the full limit but returns within
        // 1200 ms, clearing statusR and the first 16 bytes of buf.
        cardFault(0, "hang", 1);
        buf.fill(0xEE);
        const auto t0 = std::chrono::steady_clock::now();
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 529u);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
        QVERIFY2(ms.count() >= 702 && ms.count() < 1200, QByteArray::number(qint64(ms.count())));
        QCOMPARE(snapshot(0, 28), 0x32);
        QCOMPARE(statusR, 0u);
        QVERIFY(std::all_of(buf.begin(), buf.begin() + 16, [](auto b) { return b == 0; }));
        QCOMPARE(zaznam(h)->Otevreno, 1u);   // a failed transaction leaves the card open
        // The hang is removed before cleanup closes the card.
        cardFault(0, "hang", 0);
    }

    // A card found out of transaction mode is closed and opened again before the transaction.
    void znovuotevreni()
    {
        add(384, 0, 0);
        QCOMPARE(otevri(), 0u);
        // Setting register 255 to 0 takes the card out of transaction mode, which the next
        // transaction detects.
        setReg(0, 255, 0);
        TBuffer buf{};
        Cardinal statusR = 99;
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);
        QCOMPARE(std::string(buf.begin(), buf.begin() + 4), std::string("FL-7"));
        // One extra open and one close are the reopen done before the transaction.
        QCOMPARE(stat("opens", 0), 2);
        QCOMPARE(stat("closes", 0), 1);
    }

    // A card that is gone cannot be opened again: the transaction fails without touching the
    // (now inaccessible) register memory, and so does every later one.
    void neuspesneZnovuotevreni()
    {
        add(384, 0, 0);
        QCOMPARE(otevri(), 0u);
        // The card is unplugged after opening, so the reopen attempted by the next transaction
        // finds no card.
        cardFault(0, "plugged", 0);
        TBuffer buf;
        buf.fill(0xEE);
        Cardinal statusR = 99;
        // The first failure is 514. It clears the base address and the open flag, so the unmapped
        // registers are not touched again.
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 514u);
        QCOMPARE(statusR, 0u);
        QCOMPARE(zaznam(h)->Baze, std::uintptr_t(0));
        QCOMPARE(zaznam(h)->Otevreno, 0u);
        QCOMPARE(stat("open", 0), 0);
        QCOMPARE(zaznam(h)->Diag.Diag_CelkemChyb, 1u);
        // Later calls fail with 524 instead of repeating detection, and each one is counted as an
        // error.
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 524u);
        QCOMPARE(zaznam(h)->Diag.Diag_CelkemChyb, 2u);
        // Its outputs say so too: nothing of an earlier success is left in them.
        TBuffer ramec{};
        ramec[0] = 5;
        ramec[1] = 200;
        buf.fill(0xEE);
        statusR = 0x11;
        Cardinal status = 0;
        QCOMPARE(Txxx090_Send(6, h, ramec.data(), buf.data(), &statusR, &status), 524u);
        QCOMPARE(status, 524u);
        QCOMPARE(statusR, 0u);
        QVERIFY(std::all_of(buf.begin(), buf.begin() + 16, [](auto b) { return b == 0; }));
        QCOMPARE(zaznam(h)->Diag.Diag_PosledniZ[0].StatusP, 524u);
        // The third failed transaction carries Index 2.
        QCOMPARE(zaznam(h)->Diag.Diag_ChyboveZ[0].Index, 2u);
    }

    void nastaveniATexty()
    {
        THandle nula = 0;
        // With handle 0 the PCI interface answers 512, where interface 4 answers 712, and it
        // leaves status alone.
        QCOMPARE(Txxx090_SetConfig(6, 0, 9600, 200, 2), 512u);
        QCOMPARE(Txxx090_Done(6, &nula), 512u);
        TBuffer ramec{}, buf{};
        Cardinal statusR = 7, status = 7;
        QCOMPARE(Txxx090_Send(6, 0, ramec.data(), buf.data(), &statusR, &status), 512u);
        QCOMPARE(status, 7u);

        add(384, 0, 0);
        QCOMPARE(otevri(), 0u);
        // 230400 Bd is refused with 1, while 600 Bd is accepted; a timeout of 10001 and 16 repeats
        // are refused with 2.
        QCOMPARE(Txxx090_SetConfig(6, h, 230400, 200, 2), 1u);
        QCOMPARE(Txxx090_SetConfig(6, h, 9600, 10001, 2), 2u);
        QCOMPARE(Txxx090_SetConfig(6, h, 9600, 200, 16), 2u);
        QCOMPARE(Txxx090_SetConfig(6, h, 600, 10000, 15), 0u);
        Cardinal baud = 0, timeout = 0, opak = 0;
        QCOMPARE(Txxx090_GetConfig(6, h, &baud, &timeout, &opak), 0u);
        QCOMPARE(baud, 600u);
        QCOMPARE(timeout, 10000u);
        QCOMPARE(opak, 15u);

        QCOMPARE(QByteArray(Txxx090_ErrText(6, 523)), QByteArray("NORAX_kx7710.dll library error (BAR4_BaseAdr)"));
        QCOMPARE(QByteArray(Txxx090_ErrText(6, 513)), QByteArray("NORAX_kx7710.dll library not found"));
        QCOMPARE(QByteArray(Txxx090_ErrText(6, 530)), QByteArray("File access error"));
        // 531 has no entry and gets the unknown text, while 12 has a text of its own.
        QCOMPARE(QByteArray(Txxx090_ErrText(6, 531)), QByteArray("Unknown error code"));
        QCOMPARE(QByteArray(Txxx090_ErrText(6, 12)), QByteArray("Handle error"));
    }
};

QTEST_GUILESS_MAIN(TestPci2090)
#include "tst_pci2090.moc"
