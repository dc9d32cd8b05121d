// The PCI-2094U card transport against the fake driver library, which sees every register
// access the transport makes.
#include <QtTest>

#include <chrono>

#include "Txxx090.h"
#include "Upci2094u.h"
#include "fake_drivers.h"

using namespace fakedrivers;
using Bytes = std::vector<std::uint8_t>;

namespace {

using InfoFn = void (*)(int, const char*, const char*, const char*, const char*);
using LogFn = int (*)(int*, unsigned*, unsigned char*, int);

// Drives the PCI-2094U transport through the common Txxx090 entry points and the shared
// sendRequest helper, always with first argument 7, while a fake driver library loaded by path
// counts opens, closes and prepared ports and logs every register access. initTestCase resolves
// the fake's control functions once. init rebuilds the fake and its simulated bus before each
// test, and cleanup closes any handle still open, checks it is 0 and resets the fake. Each test
// first sets up cards and faults through the fake, then opens, then reads the transport's own
// record by casting the handle with zaznam.
Upci2094u::TData* zaznam(THandle h)
{
    return reinterpret_cast<Upci2094u::TData*>(h);
}

// One logged register access: whether it was a write, its byte offset in the card's register
// window, and the byte value.
struct Pristup {
    bool zapis;
    unsigned posun;
    std::uint8_t hodnota;
};

} // namespace

// Cards are added with add(device id, bus, slot), where 1025 is a PCI-2094U and 7 is another
// device. The fake indexes cards in the order they are added, and the per-card expectations depend
// on that order.
class TestPci2094u : public QObject {
    Q_OBJECT

    FakeLib lib{"/sim/fake_kx741/libNORAX_KX741.so", Upci2094u::PromennaKX741};
    // Control functions of the fake, resolved by name in initTestCase, which fails if any of them
    // is missing.
    ResetFn reset = nullptr;
    AddCardFn add = nullptr;
    InfoFn info = nullptr;
    SetBusFn setBus = nullptr;
    FaultFn fault = nullptr;
    CardFaultFn cardFault = nullptr;
    StatFn stat = nullptr;
    LogFn takeLog = nullptr;

    // Simulated bus from freshFake, replaced in init so that no module state carries over from one
    // test to the next.
    std::unique_ptr<flsim::Bus> bus;
    // Set by Txxx090_Init and cleared by Txxx090_Done; cleanup relies on it being 0 whenever
    // nothing is open.
    THandle h = 0;

    // Fills the parameter block in the order the transport reads it: detection mode, PCI bus,
    // slot, then port index. With the defaults it opens the first PCI-2094U found, on port 0. Port
    // 4 is refused, see neplatnyPort.
    Cardinal otevri(Cardinal port = 0, Cardinal detekce = 0, Cardinal pciBus = 0, Cardinal slot = 0)
    {
        TPar par{};
        par[0] = detekce;
        par[1] = pciBus;
        par[2] = slot;
        par[3] = port;
        return Txxx090_Init(7, &h, &par);
    }

    // Sends one request on the current handle through the shared helper and returns its status;
    // statusR is filled by the helper.
    Cardinal posli(const Bytes& pozadavek, TBuffer& buf, Cardinal& statusR)
    {
        return sendRequest(7, h, pozadavek, buf, statusR);
    }

    // Drains the fake's access log into Pristup records. takeLog fills three parallel arrays of up
    // to 300000 entries and returns how many it wrote, and the loop also stops at the array size.
    // transakceNaPortu2 calls this once to throw away the accesses made by opening and SetConfig,
    // so that test depends on takeLog emptying the log.
    std::vector<Pristup> zaznamPristupu()
    {
        std::vector<int> w(300000);
        std::vector<unsigned> o(w.size());
        std::vector<unsigned char> v(w.size());
        const int n = takeLog(w.data(), o.data(), v.data(), static_cast<int>(w.size()));
        std::vector<Pristup> r;
        for (int i = 0; i < n && i < static_cast<int>(w.size()); ++i)
            r.push_back({w[i] != 0, o[i], v[i]});
        return r;
    }

private slots:
    void initTestCase()
    {
        // Without the fake library no test can run; the failure message carries the loader's
        // error.
        QVERIFY2(lib.loaded(), lib.error().constData());
        reset = lib.fn<ResetFn>("fake_kx741_reset");
        add = lib.fn<AddCardFn>("fake_kx741_add_card");
        info = lib.fn<InfoFn>("fake_kx741_set_info");
        setBus = lib.fn<SetBusFn>("fake_kx741_set_bus");
        fault = lib.fn<FaultFn>("fake_kx741_fault");
        cardFault = lib.fn<CardFaultFn>("fake_kx741_card_fault");
        stat = lib.fn<StatFn>("fake_kx741_stat");
        takeLog = lib.fn<LogFn>("fake_kx741_take_log");
        QVERIFY(reset && add && info && setBus && fault && cardFault && stat && takeLog);
    }

    void init() { bus = freshFake(lib, reset, setBus); }

    void cleanup()
    {
        // Tests that close the card themselves leave h at 0, so Done is skipped for them; Done
        // must succeed and must zero the handle.
        if (h)
            QCOMPARE(Txxx090_Done(7, &h), 0u);
        QCOMPARE(h, THandle(0));
        reset();
    }

    // Port index 4 does not exist: 611, before the card is touched.
    void neplatnyPort()
    {
        // A card is present, so 611 comes from the port check itself; no open is counted on card
        // 0.
        add(1025, 0, 0);
        QCOMPARE(otevri(4), 611u);
        QCOMPARE(h, THandle(0));
        QCOMPARE(stat("opens", 0), 0);
    }

    // Opening: the card found, the port prepared, the information block read.
    void otevreni()
    {
        add(1025, 0, 0);
        // Each field is read into a 16-byte record field padded with spaces. For example, "FW
        // 1.22" has 7 characters and gains 9 spaces.
        info(0, "SN-4711", "PCI-2094U", "FPGA 3.1", "FW 1.22");
        QCOMPARE(otevri(1), 0u);
        QCOMPARE(zaznam(h)->Otevreno, 1u);
        // Only port 1, the one requested, was prepared.
        QCOMPARE(stat("prepared1", 0), 1);
        QCOMPARE(stat("prepared0", 0), 0);
        QCOMPARE(text16(zaznam(h)->VyrCislo), std::string("SN-4711         "));
        QCOMPARE(text16(zaznam(h)->TypKarty), std::string("PCI-2094U       "));
        QCOMPARE(text16(zaznam(h)->TypFPGA), std::string("FPGA 3.1        "));
        QCOMPARE(text16(zaznam(h)->TypFW), std::string("FW 1.22         "));
        QCOMPARE(Txxx090_Done(7, &h), 0u);
        // After Done the card is no longer open, and exactly one close was counted.
        QCOMPARE(stat("open", 0), 0);
        QCOMPARE(stat("closes", 0), 1);
    }

    // Which card is taken. A PCI-2094U at another place is opened, looked at and closed;
    // other devices are left alone.
    void detekce_data()
    {
        QTest::addColumn<Cardinal>("detekce");
        QTest::addColumn<Cardinal>("pciBus");
        QTest::addColumn<Cardinal>("slot");
        QTest::addColumn<Cardinal>("kod");
        QTest::addColumn<int>("karta");
        QTest::addColumn<QList<int>>("otevreni");   // opens per card
        QTest::addColumn<QList<int>>("zavreni");    // closes per card
        // Cards: 0 another device at 1/1, 1 a PCI-2094U at 2/3, 2 a PCI-2094U at 4/5.
        QTest::newRow("mode 0") << 0u << 0u << 0u << 0u << 1 << QList<int>{0, 1, 0} << QList<int>{0, 0, 0};
        // Mode 1 at 4/5: card 1 is a PCI-2094U in the wrong place, so it is opened and closed
        // before card 2 is kept open. In mode 0 card 1, the first PCI-2094U, is kept without
        // further opens.
        QTest::newRow("mode 1, second card") << 1u << 4u << 5u << 0u << 2 << QList<int>{0, 1, 1} << QList<int>{0, 1, 0};
        // Nothing at 9/9: both PCI-2094U cards are opened and closed and card 0 is never touched.
        // Init returns 616, and karta -1 matches no index.
        QTest::newRow("mode 1, none there") << 1u << 9u << 9u << 616u << -1 << QList<int>{0, 1, 1} << QList<int>{0, 1, 1};
    }
    void detekce()
    {
        QFETCH(Cardinal, detekce);
        QFETCH(Cardinal, pciBus);
        QFETCH(Cardinal, slot);
        QFETCH(Cardinal, kod);
        QFETCH(int, karta);
        QFETCH(QList<int>, otevreni);
        QFETCH(QList<int>, zavreni);
        add(7, 1, 1);
        add(1025, 2, 3);
        add(1025, 4, 5);
        QCOMPARE(otevri(0, detekce, pciBus, slot), kod);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(stat("opens", i), otevreni[i]);
            QCOMPARE(stat("closes", i), zavreni[i]);
            // Exactly the chosen card is left open, and no other.
            QCOMPARE(stat("open", i), i == karta ? 1 : 0);
        }
        // On success the record keeps the chosen card's index, bus and slot. For example, the row
        // "mode 1, second card" expects index 2, bus 4, slot 5.
        if (kod == 0) {
            QCOMPARE(zaznam(h)->Index, Cardinal(karta));
            QCOMPARE(zaznam(h)->Par_BUS, karta == 1 ? 2u : 4u);
            QCOMPARE(zaznam(h)->Par_SLOT, karta == 1 ? 3u : 5u);
        }
    }

    // What the driver's OpenMulti answers. 0 and 0x40000 open the card; any other value is
    // the driver's own code and becomes the library error, not a common status code.
    void openMulti_data()
    {
        QTest::addColumn<int>("vysledek");
        QTest::addColumn<Cardinal>("kod");
        QTest::newRow("0") << 0 << 0u;
        QTest::newRow("0x40000") << 0x40000 << 0u;
        // Any other answer, such as 5 or 1, gives 614 and leaves no handle.
        QTest::newRow("5") << 5 << 614u;
        QTest::newRow("1") << 1 << 614u;
    }
    void openMulti()
    {
        QFETCH(int, vysledek);
        QFETCH(Cardinal, kod);
        add(1025, 0, 0);
        // The fake's OpenMulti for card 0 answers vysledek.
        cardFault(0, "open_result", vysledek);
        QCOMPARE(otevri(), kod);
        QCOMPARE(h != 0, kod == 0);
        QCOMPARE(stat("open", 0), kod == 0 ? 1 : 0);
    }

    void chybyOtevreni_data()
    {
        QTest::addColumn<QByteArray>("porucha");
        QTest::addColumn<Cardinal>("kod");
        // No card is added in this row, so the transport finds none and gives 615, which differs
        // from the 614 of a failing driver call.
        QTest::newRow("no cards") << QByteArray() << 615u;
        // "fail:" names a driver entry point that the fake makes fail; each of these gives 614.
        QTest::newRow("CardsInSystem") << QByteArray("fail:KX741_CardsInSystem") << 614u;
        QTest::newRow("Card_DID") << QByteArray("fail:KX741_Card_DID") << 614u;
        QTest::newRow("Card_SLOT") << QByteArray("fail:KX741_Card_SLOT") << 614u;
        QTest::newRow("BAR11_BaseAdr") << QByteArray("fail:KX741_BAR11_BaseAdr") << 614u;
        // Port preparation never finishes, so Init gives up with 613.
        QTest::newRow("port never ready") << QByteArray("hang_prepare") << 613u;
    }
    void chybyOtevreni()
    {
        QFETCH(QByteArray, porucha);
        QFETCH(Cardinal, kod);
        if (!porucha.isEmpty())
            add(1025, 0, 0);
        // "fail:" rows go to the library-wide fault switch under the whole string; other rows go
        // to card 0's faults.
        if (porucha.startsWith("fail:"))
            fault(porucha.constData(), 1);
        else if (!porucha.isEmpty())
            cardFault(0, porucha.constData(), 1);
        QCOMPARE(otevri(), kod);
        QCOMPARE(h, THandle(0));
        if (!porucha.isEmpty())
            QCOMPARE(stat("open", 0), 0);   // nothing is left open
    }

    // The register window BAR11 reports must hold every register the transport uses (up
    // to the information block at byte 800); a smaller one is refused before any access.
    void oknoRegistru_data()
    {
        QTest::addColumn<int>("rozsah");
        QTest::addColumn<Cardinal>("kod");
        // 800 bytes is refused and 801 accepted, so the window must reach past byte 800.
        QTest::newRow("256 bytes") << 256 << 614u;
        QTest::newRow("800 bytes") << 800 << 614u;
        QTest::newRow("801 bytes") << 801 << 0u;
    }
    void oknoRegistru()
    {
        QFETCH(int, rozsah);
        QFETCH(Cardinal, kod);
        add(1025, 0, 0);
        cardFault(0, "range", rozsah);
        QCOMPARE(otevri(3), kod);
        if (kod == 0) {
            TBuffer buf{};
            Cardinal statusR = 0;
            // With an 801-byte window a request on port 3 succeeds.
            QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);
        } else {
            QCOMPARE(h, THandle(0));
            QCOMPARE(stat("open", 0), 0);
        }
        // In every row no access fell outside the reported window.
        QCOMPARE(stat("outside", 0), 0);
    }

    // No library: 617; one without KX741_BAR05_BaseAdr (never called, still required): 614.
    void knihovna()
    {
        add(1025, 0, 0);
        // pointAt changes the library the transport loads; a missing file gives 617.
        lib.pointAt(buildPath("/sim/fake_kx741/no-such-library.so"));
        QCOMPARE(otevri(), 617u);
        QCOMPARE(h, THandle(0));
        // A library that loads but lacks a required symbol gives 614. Neither attempt reaches the
        // card.
        lib.pointAt(buildPath("/sim/fake_kx741/libNORAX_KX741_incomplete.so"));
        QCOMPARE(otevri(), 614u);
        QCOMPARE(h, THandle(0));
        QCOMPARE(stat("opens", 0), 0);
    }

    // A transaction on port 2: every access within its registers (byte offsets 128-191),
    // request and parameter bytes in order, the start at offset 184; the module's answer.
    void transakceNaPortu2_data()
    {
        QTest::addColumn<Cardinal>("baud");
        QTest::addColumn<int>("index");
        // The parameter block carries a baud index rather than the rate; these rows fix three
        // points of that mapping.
        QTest::newRow("9600") << 9600u << 4;
        QTest::newRow("2400") << 2400u << 2;
        QTest::newRow("1382400") << 1382400u << 13;
    }
    void transakceNaPortu2()
    {
        QFETCH(Cardinal, baud);
        QFETCH(int, index);
        add(1025, 0, 0);
        QCOMPARE(otevri(2), 0u);
        QCOMPARE(Txxx090_SetConfig(7, h, baud, 200, 2), 0u);
        // Drain the log so the accesses from opening and SetConfig are not checked below.
        zaznamPristupu();
        TBuffer buf;
        // The 0xEE fill shows which bytes the answer overwrote.
        buf.fill(0xEE);
        Cardinal statusR = 99;
        QCOMPARE(posli({5, 200, 0, 1, 2, 3, 4, 5}, buf, statusR), 0u);
        QCOMPARE(statusR, 0u);
        QCOMPARE(std::string(buf.begin(), buf.begin() + 4), std::string("FL-7"));
        QCOMPARE(stat("transactions2", 0), 1);

        const std::vector<Pristup> log = zaznamPristupu();
        QVERIFY(!log.empty());
        Bytes data;
        int starty = 0;
        for (const Pristup& p : log) {
            // Every access stays within port 2's registers, offsets 128 to 191 inclusive.
            QVERIFY2(p.posun >= 128 && p.posun <= 191, QByteArray::number(p.posun));
            // Writes to offset 128 are the bytes sent to the port, in order.
            if (p.zapis && p.posun == 128)
                data.push_back(p.hodnota);
            // A write of 1 to offset 184 starts the transaction; exactly one start is expected.
            if (p.zapis && p.posun == 184 && p.hodnota == 1)
                ++starty;
        }
        QCOMPARE(starty, 1);
        // The eight request bytes come first, then eight parameter bytes with the baud index at
        // position 10, the repeat count 2 at 12 and the value 200 at 14. For 9600 the tail is 0,
        // 0, 4, 0, 2, 0, 200, 0.
        const Bytes ocekavane = {5, 200, 0, 1, 2, 3, 4, 5, 0, 0, Byte(index), 0, 2, 0, 200, 0};
        QCOMPARE(data, ocekavane);
    }

    // 9600 Bd, 200 ms, 2 repeats: a limit of 649 ms. A port that never finishes gives 613
    // with the caller's buffer untouched; the card stays open.
    void limitCekani()
    {
        add(1025, 0, 0);
        QCOMPARE(otevri(), 0u);
        QCOMPARE(Txxx090_SetConfig(7, h, 9600, 200, 2), 0u);
        TBuffer buf;
        Cardinal statusR = 99;
        // The port finishes after 500 ms, still inside the 649 ms limit, so the send succeeds.
        cardFault(0, "late_ms", 500);
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 0u);

        cardFault(0, "late_ms", 0);
        // The port never finishes, so the send has to run out the whole limit.
        cardFault(0, "hang", 1);
        buf.fill(0xEE);
        const auto t0 = std::chrono::steady_clock::now();
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 613u);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
        // The send must take at least the full 649 ms; the 1200 ms ceiling leaves room for a
        // loaded machine.
        QVERIFY2(ms.count() >= 649 && ms.count() < 1200, QByteArray::number(qint64(ms.count())));
        QCOMPARE(statusR, 0u);
        // The first 16 bytes keep their 0xEE fill even though statusR was reset from 99 to 0.
        QVERIFY(std::all_of(buf.begin(), buf.begin() + 16, [](auto b) { return b == 0xEE; }));
        QCOMPARE(zaznam(h)->Otevreno, 1u);
        // The failure is the first entry of the error history, with status 613.
        QCOMPARE(zaznam(h)->Diag.Diag_ChyboveZ[0].StatusP, 613u);
    }

    // The port's verdict (header byte 0) is the status; its bus time goes into the record.
    void statusPortu()
    {
        add(1025, 0, 0);
        QCOMPARE(otevri(), 0u);
        TBuffer buf{};
        Cardinal statusR = 99;
        // With function byte 9 the fake's module reports 4, and posli returns that as the status.
        QCOMPARE(posli({9, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 4u);
        const TZprava& z = zaznam(h)->Diag.Diag_PosledniZ[0];
        QCOMPARE(z.StatusP, 4u);
        QCOMPARE(z.Opak, 2u);
        QVERIFY(z.Doba485 >= 3 * 200 * 10);   // three attempts of 200 ms, in 0.1 ms
        // The total time recorded includes at least the bus time.
        QVERIFY(z.DobaRoz >= z.Doba485);
        // A card-level status fault of 8 overrides a normal request. Both failures are counted,
        // which gives 2 errors.
        cardFault(0, "status", 8);
        QCOMPARE(posli({5, 200, 0, 0, 0, 0, 0, 0}, buf, statusR), 8u);
        QCOMPARE(zaznam(h)->Diag.Diag_CelkemChyb, 2u);
    }

    void nastaveniATexty()
    {
        THandle nula = 0;
        TPar par{};
        // The handle pointer is checked before the parameters: a null handle pointer gives 612
        // even with a valid block, and a null block gives 611. SetConfig and Done on a zero handle
        // give 612.
        QCOMPARE(Txxx090_Init(7, nullptr, &par), 612u);
        QCOMPARE(Txxx090_Init(7, &nula, nullptr), 611u);
        QCOMPARE(Txxx090_SetConfig(7, 0, 9600, 200, 2), 612u);
        QCOMPARE(Txxx090_Done(7, &nula), 612u);

        add(1025, 0, 0);
        QCOMPARE(otevri(), 0u);
        // 1382400 is accepted. 2000000 gives 1, while a zero timeout or 16 repeats gives 2. The
        // refused calls leave the rate at 1382400, as GetConfig shows.
        QCOMPARE(Txxx090_SetConfig(7, h, 1382400, 200, 2), 0u);
        QCOMPARE(Txxx090_SetConfig(7, h, 2000000, 200, 2), 1u);
        QCOMPARE(Txxx090_SetConfig(7, h, 9600, 0, 2), 2u);
        QCOMPARE(Txxx090_SetConfig(7, h, 9600, 200, 16), 2u);
        Cardinal baud = 0;
        // GetConfig accepts null pointers for values that are not wanted.
        QCOMPARE(Txxx090_GetConfig(7, h, &baud, nullptr, nullptr), 0u);
        QCOMPARE(baud, 1382400u);

        // 619 lies beyond the known codes and gets the generic text.
        QCOMPARE(QByteArray(Txxx090_ErrText(7, 613)), QByteArray("Interface access error"));
        QCOMPARE(QByteArray(Txxx090_ErrText(7, 616)), QByteArray("Selected PCI-2094U card not found"));
        QCOMPARE(QByteArray(Txxx090_ErrText(7, 617)), QByteArray("NORAX_kx741.dll library not found"));
        QCOMPARE(QByteArray(Txxx090_ErrText(7, 618)), QByteArray("File access error"));
        QCOMPARE(QByteArray(Txxx090_ErrText(7, 619)), QByteArray("Unknown error code"));
        QCOMPARE(QByteArray(Txxx090_ErrText(7, 605)), QByteArray("Timeout - incorrect reply"));
    }
};

QTEST_GUILESS_MAIN(TestPci2094u)
#include "tst_pci2094u.moc"
