/*
 * Drives a card that carries out a whole module transaction itself, through byte registers 4 bytes
 * apart in a memory window at an address given by a driver library loaded at run time. Init loads
 * the library and finds the card by device identifier, optionally also by bus and slot. It then
 * maps the window, resets the card, reads its identification, switches it to mode 1 and writes the
 * baud index and timeout. Send writes the request and the repeat count, issues command 1, waits
 * until the card clears the command register, then reads status, reply and bus time. Every
 * register access goes through Registry, which refuses when no base address is set or the register
 * lies outside the window. For that reason the close paths clear Baze before the driver closes the
 * card.
 */
#include "Upci2090.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace Upci2090;

namespace {

// Error block base, passed to OtevriZaznam and TextChyby.
constexpr Cardinal Baze = 500;
constexpr Cardinal ChybaParametru = 511;
constexpr Cardinal ChybaHandle = 512;
constexpr Cardinal KnihovnaNenalezena = 513;
constexpr Cardinal KartaNenalezena = 514;
constexpr Cardinal ChybaKnihovny = 516;
constexpr Cardinal ChybaCardDID = 517;
constexpr Cardinal ChybaCardBUS = 518;
constexpr Cardinal ChybaCardSLOT = 519;
constexpr Cardinal ChybaCardsInSystem = 520;
constexpr Cardinal ChybaOpen = 521;
constexpr Cardinal ChybaClose = 522;
constexpr Cardinal ChybaBAR4 = 523;
constexpr Cardinal ChybaKarty = 524;
constexpr Cardinal ChybaReset = 525;
constexpr Cardinal ChybaRezimu = 526;
constexpr Cardinal ChybaZapisu = 528;
constexpr Cardinal ChybaPrikazu = 529;

// One text per code from 513 to 530, in order and with no gaps, so that a text's position follows
// from its code.
constexpr const char* VlastniTexty[] = {
    "NORAX_kx7710.dll library not found",              // 513
    "PCI-2090 card not found",                         // 514
    "Interface already opened",                        // 515
    "NORAX_kx7710.dll library error",                  // 516
    "NORAX_kx7710.dll library error (Card_DID)",       // 517
    "NORAX_kx7710.dll library error (Card_BUS)",       // 518
    "NORAX_kx7710.dll library error (Card_SLOT)",      // 519
    "NORAX_kx7710.dll library error (CardsInSystem)",  // 520
    "NORAX_kx7710.dll library error (Open)",           // 521
    "NORAX_kx7710.dll library error (Close)",          // 522
    "NORAX_kx7710.dll library error (BAR4_BaseAdr)",   // 523
    "PCI-2090 card error",                             // 524
    "PCI-2090 card error (reset)",                     // 525
    "PCI-2090 card error (mode)",                      // 526
    "PCI-2090 card error (read)",                      // 527
    "PCI-2090 card error (write)",                     // 528
    "PCI-2090 card error (command)",                   // 529
    "File access error",                               // 530
};

// Registers (register n is the byte at offset 4 x n).
constexpr int RegOdpoved = 8;        // 8-23 reply data
constexpr int RegRizeni = 28;        // 0x30 + repeat count
constexpr int RegOpakovani = 29;
constexpr int RegStatusR = 30;
constexpr int RegStatus = 31;
// Low and high byte of a count that Send multiplies by 10 before handing it to the diagnostics.
constexpr int RegDobaL = 224;
constexpr int RegDobaH = 225;
// Send and Otevri write the timeout twice, as low, high, low, high.
constexpr int RegTimeout = 248;      // 248-251: timeout low, high, low, high
constexpr int RegRychlost = 252;     // 252, 253
constexpr int RegPrikaz = 254;
constexpr int RegRezim = 255;
constexpr int RegReset = 256;
constexpr int RegKonec = 257;
// The register memory must reach the last register.
constexpr Cardinal NejmensiRozsah = 4 * RegKonec + 1;

TData* Zaznam(THandle handle)
{
    return RegistrZaznamu<TData>().Najdi(handle);
}

// The one way to the card's register memory. Every access checks that the card is open
// (a base address is known) and that the register lies inside the memory the driver gave,
// so that no access goes to a null or stale address.
class Registry {
public:
    // Keeps a reference to the record, so each access sees the current Baze and Rozsah. A close
    // that clears them blocks all later accesses through an existing Registry too.
    explicit Registry(const TData& d) : d_(d) {}

    // Returns false and gives 0 when the register is not reachable.
    bool cti(int n, Byte& v) const
    {
        volatile Byte* p = adresa(n);
        if (!p) {
            v = 0;
            return false;
        }
        // Sequentially consistent fences on both sides keep this register access from being moved
        // across the accesses around it.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        v = *p;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        return true;
    }
    // A refused read gives 0, the same as a register holding 0. Send relies on that: an
    // unreachable mode register counts as "not in mode 1".
    Byte cti(int n) const
    {
        Byte v = 0;
        cti(n, v);
        return v;
    }
    bool zapis(int n, Byte v) const
    {
        volatile Byte* p = adresa(n);
        if (!p)
            return false;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        *p = v;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        return true;
    }

private:
    volatile Byte* adresa(int n) const
    {
        // The register's byte offset must lie inside the window. For example, with Rozsah 1029,
        // register 257 (offset 1028) is allowed and register 258 (offset 1032) is refused.
        // Negative n is rejected before the cast.
        if (d_.Baze == 0 || n < 0 || static_cast<Cardinal>(4 * n) >= d_.Rozsah)
            return nullptr;
        return reinterpret_cast<volatile Byte*>(d_.Baze + 4 * static_cast<std::uintptr_t>(n));
    }
    const TData& d_;
};

void Spi(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Time the card needs beyond the response timeout for the frames themselves, ms.
Cardinal Rezerva(Cardinal baud)
{
    // Fewer milliseconds at higher rates. Any rate not listed, 9600 included, gets 13.
    switch (baud) {
    case 600: return 200;
    case 1200: return 100;
    case 2400: return 50;
    case 4800: return 25;
    case 19200: return 7;
    case 38400: return 4;
    case 57600: return 3;
    case 115200: return 2;
    default: return 13;
    }
}

// Writes a command code and waits, in 1 ms steps, until the card clears it. 0 when it was
// seen cleared before the limit had passed.
Cardinal Prikaz(const TData& d, Byte kod, Cardinal limitMs)
{
    const Registry r(d);
    if (!r.zapis(RegPrikaz, kod))
        return ChybaPrikazu;
    const MonoCas start = MonoHodiny::now();
    for (;;) {
        // The limit is taken before the read. A clear seen in the same pass as the expiry
        // therefore still counts as failure.
        const bool limit = UplynuloMsMono(start) >= limitMs;
        Byte v = 0xFF;
        if (r.cti(RegPrikaz, v) && v == 0)
            return limit ? ChybaPrikazu : 0;
        if (limit)
            return ChybaPrikazu;
        Spi(1);
    }
}

Cardinal Rezim(const TData& d, Byte m)
{
    const Registry r(d);
    if (!r.zapis(RegRezim, m))
        return ChybaRezimu;
    const MonoCas start = MonoHodiny::now();
    Byte v = 0xFF;
    // Waits at most about 10 ms for the command register to read 0. Success also needs the mode
    // register to read back the mode just written.
    while (!(r.cti(RegPrikaz, v) && v == 0) && UplynuloMsMono(start) < 10)
        Spi(1);
    Byte rezim = 0xFF;
    if (v == 0 && r.cti(RegRezim, rezim) && rezim == m)
        return 0;
    return ChybaRezimu;
}

Cardinal Reset(const TData& d)
{
    const Registry r(d);
    // Two writes of the reset register, each followed by a 20 ms pause, so a reset takes at least
    // about 40 ms.
    if (!r.zapis(RegReset, 0))
        return ChybaReset;
    Spi(20);
    if (!r.zapis(RegReset, 8))
        return ChybaReset;
    Spi(20);
    return 0;
}

Cardinal Identifikace(const TData& d, TPole16& text)
{
    // The identification is read in mode 0: command 1 must complete within 100 ms, and the text is
    // then read from registers 0 to 15.
    if (const Cardinal k = Rezim(d, 0); k != 0)
        return k;
    if (Prikaz(d, 1, 100) != 0)
        return ChybaPrikazu;
    const Registry r(d);
    for (int i = 0; i < 16; ++i)
        text[static_cast<std::size_t>(i)] = r.cti(i);
    return 0;
}

Cardinal NactiKnihovnu(TData& d)
{
    if (!d.KX7710_Lib.otevri(KnihovnaKX7710, PromennaKX7710))
        return KnihovnaNenalezena;
    const Knihovna& k = d.KX7710_Lib;
    // The lookups are joined with & rather than &&, so every name is looked up even after one
    // fails. On any failure the library is closed again.
    const bool vse = k.najdi(d.KX7710_DriverVersion, "KX7710_DriverVersion")
                     & k.najdi(d.KX7710_CardsInSystem, "KX7710_CardsInSystem")
                     & k.najdi(d.KX7710_Card_DID, "KX7710_Card_DID")
                     & k.najdi(d.KX7710_Card_BUS, "KX7710_Card_BUS")
                     & k.najdi(d.KX7710_Card_SLOT, "KX7710_Card_SLOT")
                     & k.najdi(d.KX7710_Open, "KX7710_Open")
                     & k.najdi(d.KX7710_Close, "KX7710_Close")
                     & k.najdi(d.KX7710_IRQ_Wait, "KX7710_IRQ_Wait")
                     & k.najdi(d.KX7710_BAR4_BaseAdr, "KX7710_BAR4_BaseAdr");
    if (!vse) {
        d.KX7710_Lib.zavri();
        return ChybaKnihovny;
    }
    return 0;
}

Cardinal NajdiKartu(TData& d)
{
    Cardinal pocet = 0;
    if (d.KX7710_CardsInSystem(&pocet) != 0)
        return ChybaCardsInSystem;
    if (pocet == 0)
        return KartaNenalezena;
    // Goes through the driver's cards in order. A driver error on any card stops the search with
    // that error, and cards with another device identifier are skipped.
    for (Cardinal i = 0; i < pocet; ++i) {
        Cardinal did = 0, bus = 0, slot = 0;
        if (d.KX7710_Card_DID(i, &did) != 0)
            return ChybaCardDID;
        if (did != DID_PCI2090)
            continue;
        if (d.KX7710_Card_BUS(i, &bus) != 0)
            return ChybaCardBUS;
        if (d.KX7710_Card_SLOT(i, &slot) != 0)
            return ChybaCardSLOT;
        // With detection 0 the first matching card is taken and its bus and slot are recorded.
        // Otherwise only the card at the configured bus and slot is accepted.
        if (d.Par_Detekce == 0) {
            d.Par_BUS = bus;
            d.Par_SLOT = slot;
        } else if (bus != d.Par_BUS || slot != d.Par_SLOT) {
            continue;
        }
        d.Index = i;
        return 0;
    }
    return KartaNenalezena;
}

// Forgets the register memory, then closes the card.
void ZavriKartu(TData& d)
{
    d.Baze = 0;
    d.Rozsah = 0;
    // The result of the close is not checked here.
    d.KX7710_Close(d.Index);
}

Cardinal Otevri(TData& d)
{
    // Cleared first, so every failed path below leaves the record marked as not open.
    d.Otevreno = 0;
    if (const Cardinal k = NajdiKartu(d); k != 0)
        return k;
    if (d.KX7710_Open(d.Index, 0) == 1)
        return ChybaOpen;

    std::uintptr_t baze = 0;
    Cardinal rozsah = 0;
    // The window must start at a non-zero address and reach register 257 (NejmensiRozsah, 1029
    // bytes). Otherwise the card is closed again before any register is touched.
    if (d.KX7710_BAR4_BaseAdr(d.Index, &baze, &rozsah) != 0 || baze == 0
        || rozsah < NejmensiRozsah) {
        ZavriKartu(d);
        return ChybaBAR4;
    }
    d.Baze = baze;
    d.Rozsah = rozsah;

    // The order is reset, identification in mode 0, switch to mode 1, then configuration. The
    // first failure skips every later step.
    Cardinal kod = Reset(d);
    TPole16 id{};
    if (kod == 0)
        kod = Identifikace(d, id);
    if (kod == 0) {
        // Type (characters 1-10), "v.", version (characters 13-16).
        d.TypFW = id;
        d.TypFW[10] = 'v';
        d.TypFW[11] = '.';
        kod = Rezim(d, 1);
    }
    if (kod == 0) {
        const Registry r(d);
        const Byte index = IndexRychlosti(d.Baud);
        // Only the low 16 bits of the timeout reach the card. For example, 1000 ms gives lo 0xE8
        // and hi 0x03.
        const Byte lo = static_cast<Byte>(d.Timeout & 0xFF);
        const Byte hi = static_cast<Byte>((d.Timeout >> 8) & 0xFF);
        // Joined with &, so every write is attempted. Any refused write turns into ChybaZapisu.
        const bool ok = r.zapis(RegRychlost, index) & r.zapis(RegRychlost + 1, index)
                        & r.zapis(RegTimeout, lo) & r.zapis(RegTimeout + 1, hi)
                        & r.zapis(RegTimeout + 2, lo) & r.zapis(RegTimeout + 3, hi)
                        & r.zapis(RegKonec, 0);
        if (!ok)
            kod = ChybaZapisu;
    }
    if (kod != 0) {
        // On failure the type text is blanked and the card closed, so a half-opened card keeps
        // neither a base address nor an identification.
        d.TypFW = Mezery16();
        ZavriKartu(d);
        return kod;
    }
    d.Otevreno = 1;
    d.CasSpusteni = DatumCasText();
    return 0;
}

Cardinal Zavri(TData& d)
{
    // Without a base address the card counts as not open, and ChybaHandle is returned without
    // calling the driver.
    if (d.Baze == 0)
        return ChybaHandle;
    Cardinal kod = Registry(d).zapis(RegKonec, 0) ? 0 : ChybaZapisu;
    d.Baze = 0;
    d.Rozsah = 0;
    // A failed close overrides a failed final register write as the reported code.
    if (d.KX7710_Close(d.Index) != 0)
        kod = ChybaClose;
    d.Index = 0;
    d.TypFW = Mezery16();
    d.Otevreno = 0;
    return kod;
}

} // namespace

Cardinal Pci2090_Init(THandle* handle, const TPar* par)
{
    // The library is loaded before the card is opened. OtevriZaznam takes the parameters with
    // PrevezmiParametryKarty first and uses Baze as the error block.
    const auto otevri = [](TData& d) {
        const Cardinal kod = NactiKnihovnu(d);
        return kod != 0 ? kod : Otevri(d);
    };
    return OtevriZaznam<TData>(handle, par, Baze, PrevezmiParametryKarty, otevri);
}

Cardinal Pci2090_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani)
{
    // Baud rates are limited to the list up to 115200.
    return NastavKonfiguraci(Zaznam(handle), ChybaHandle, RychlostiDo115200, baud, timeout, opakovani);
}

Cardinal Pci2090_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani)
{
    return CtiKonfiguraci(Zaznam(handle), ChybaHandle, baud, timeout, opakovani);
}

Cardinal Pci2090_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR,
                      Cardinal* status)
{
    TData* z = nullptr;
    if (const Cardinal kod = ZaznamProSend(handle, z, ChybaHandle, ChybaParametru, ramec, buffer, statusR, status))
        return kod;
    TData& d = *z;
    TDiagnostika& diag = d.Diag;
    diag.Zacatek(ramec);

    // Baud reserve plus response timeout for every attempt, and 10 per cent more.
    const Cardinal limit = static_cast<Cardinal>(
        static_cast<std::uint64_t>(Rezerva(d.Baud) + d.Timeout) * ((d.Opakovani & 15) + 1) * 11 / 10);

    // Without register memory (a re-opening failed) the card is not touched; the outputs
    // are filled as on every other failure, so that no caller reads an earlier success.
    if (d.Baze == 0) {
        std::memset(buffer, 0, 16);
        diag.Konec(ChybaKarty, 0, 0, 0, 0, buffer);
        *statusR = 0;
        *status = ChybaKarty;
        return ChybaKarty;
    }

    Cardinal stav = 0;
    Cardinal stavR = 0;
    Cardinal opakovani = 0;
    Cardinal dobaSbernice = 0;

    // A card that has left transaction mode is closed and opened again. When that fails the
    // register memory is gone, and the transaction fails without touching it.
    Cardinal kod = 0;
    // Any value other than 1 triggers a reopen, including the 0 that a refused read gives.
    if (Registry(d).cti(RegRezim) != 1) {
        Zavri(d);
        Spi(1);
        kod = Otevri(d);
        if (kod == 0 && d.Baze == 0)
            kod = ChybaKarty;
    }

    if (kod != 0) {
        std::memset(buffer, 0, 16);
        stav = kod;
    } else {
        const Registry r(d);
        const Byte index = IndexRychlosti(d.Baud);
        const Byte lo = static_cast<Byte>(d.Timeout & 0xFF);
        const Byte hi = static_cast<Byte>((d.Timeout >> 8) & 0xFF);
        // Baud and timeout are rewritten before each transaction from the record's current values.
        // The results of these writes are not checked.
        r.zapis(RegRychlost, index);
        r.zapis(RegRychlost + 1, index);
        r.zapis(RegTimeout, lo);
        r.zapis(RegTimeout + 1, hi);
        r.zapis(RegTimeout + 2, lo);
        r.zapis(RegTimeout + 3, hi);
        // The 8 request bytes go into registers 0 to 7.
        for (int i = 0; i < 8; ++i)
            r.zapis(i, ramec[i]);
        // Clears registers 8 to 27, the 16 reply registers and the four after them, so that no old
        // reply is read back.
        for (int i = RegOdpoved; i < RegRizeni; ++i)
            r.zapis(i, 0);
        r.zapis(RegRizeni, static_cast<Byte>(0x30 + (d.Opakovani & 15)));
        // The repeat, status and status-R registers are cleared before the start, so the values
        // read afterwards come from this transaction.
        r.zapis(RegOpakovani, 0);
        r.zapis(RegStatusR, 0);
        r.zapis(RegStatus, 0);

        // Command 1 starts the transaction. The card clears the command register when it is done,
        // and the wait is bounded by the limit above.
        if (Prikaz(d, 1, limit) != 0) {
            std::memset(buffer, 0, 16);
            stav = ChybaPrikazu;
        } else {
            // Registers 0 to 31 are read in one pass, and status, repeats and reply are taken from
            // that snapshot.
            Byte reg[32];
            for (int i = 0; i < 32; ++i)
                reg[i] = r.cti(i);
            stav = reg[RegStatus];
            stavR = reg[RegStatusR];
            opakovani = reg[RegOpakovani] & 15;
            // Example: high byte 1 and low byte 44 give (256 + 44) × 10 = 3000.
            dobaSbernice = (r.cti(RegDobaH) * 256u + r.cti(RegDobaL)) * 10u;
            std::memcpy(buffer, reg + RegOdpoved, 16);
        }
    }

    // The bus time is passed as both the bus time and the total time.
    diag.Konec(stav, stavR, opakovani, dobaSbernice, dobaSbernice, buffer);
    *statusR = stavR;
    *status = stav;
    // The call itself returns 0 once the arguments passed. The transaction's outcome reaches the
    // caller only through *status.
    return 0;
}

Cardinal Pci2090_Done(THandle* handle)
{
    // Freeing the record unloads the library.
    return ZavriZaznam<TData>(handle, ChybaHandle, [](TData& d) {
        // Zavri calls the driver's close function, so it runs only while the library is still
        // loaded.
        if (d.KX7710_Lib.otevrena())
            Zavri(d);
    });
}

const char* Pci2090_ErrText(Cardinal kod)
{
    // The block base 500 and the texts of codes 513 to 530.
    return TextChyby(kod, Baze, VlastniTexty);
}

const TTransport Pci2090_Transport = {
    Pci2090_Init, Pci2090_SetConfig, Pci2090_GetConfig, Pci2090_Send, Pci2090_Done, Pci2090_ErrText,
};
