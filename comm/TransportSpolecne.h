// What every transport shares: the head of its state record, the registry of the records
// handed out as handles, the baud-rate lists with their one check, and SetConfig / GetConfig.
#pragma once

#include "Uxxx090_dekl.h"

#include <mutex>
#include <new>
#include <span>
#include <string>
#include <unordered_set>

// 16 spaces: the value of every identification text that a device does not fill.
TPole16 Mezery16();

// The fields every transport's state record begins with. TIndex is the type of the opened
// device's handle kept in Index (the D2XX handle is pointer-sized, the others are numbers).
// The PCI transports keep their register memory fields (Baze, Rozsah) behind this head.
template <class TIndex = Cardinal>
struct THlavaZaznamu {
    static TPole16 Mezery() { return Mezery16(); }

    Cardinal VerzeDLL = 300;
    TIndex Index = 0;          // opened device; 0 when there is none or after closing
    Cardinal Baud = 9600;
    Cardinal Timeout = 200;    // module reply timeout, ms
    Cardinal Opakovani = 2;    // repeat count
    TPole16 TypFW = Mezery16();
    TPole16 TypFPGA = Mezery16();
    TPole16 TypKarty = Mezery16();
    TPole16 VyrCislo = Mezery16();
    THandle Handle = 0;        // the record's own address, the handle Init returned
    Cardinal Otevreno = 0;     // 1 while the device is open
    Cardinal Status = 0;
    std::string CasSpusteni;   // date and time of opening
};

// Records of one type handed out as handles and not closed yet. A handle that is not in
// here (closed already, never opened, another transport's) is refused and never followed.
template <class TZaznam>
class TRegistrZaznamu {
public:
    // Puts an opened record in and returns its handle.
    THandle Pridej(TZaznam* z)
    {
        const THandle h = reinterpret_cast<THandle>(z);
        std::lock_guard zamek(mutex_);
        zaznamy_.insert(h);
        return h;
    }
    // The open record behind the handle, or nullptr.
    TZaznam* Najdi(THandle h) const
    {
        if (h == 0)
            return nullptr;
        std::lock_guard zamek(mutex_);
        return zaznamy_.contains(h) ? reinterpret_cast<TZaznam*>(h) : nullptr;
    }
    // Takes the record out (Done); nullptr when the handle is not an open record.
    TZaznam* Vyjmi(THandle h)
    {
        if (h == 0)
            return nullptr;
        std::lock_guard zamek(mutex_);
        return zaznamy_.erase(h) != 0 ? reinterpret_cast<TZaznam*>(h) : nullptr;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_set<THandle> zaznamy_;
};

// The one registry of a record type.
template <class TZaznam>
TRegistrZaznamu<TZaznam>& RegistrZaznamu()
{
    static TRegistrZaznamu<TZaznam> r;
    return r;
}

// The record of a PCI card transport: the head, the card's register memory, the card's
// place from Init's block and the diagnostics.
struct TZaznamKarty : THlavaZaznamu<> {
    std::uintptr_t Baze = 0;     // register memory; 0 whenever the card is not open
    Cardinal Rozsah = 0;         // size of the register memory

    TPar Par{};
    Cardinal Par_Detekce = 0;    // 0: first card, else the card at Par_BUS / Par_SLOT
    Cardinal Par_BUS = 0;
    Cardinal Par_SLOT = 0;

    TDiagnostika Diag;
};

// Takes detection mode, PCI bus and slot from Par; always 0.
Cardinal PrevezmiParametryKarty(TZaznamKarty& d);

// ---- Opening and closing ----------------------------------------------------------------

// Init of a transport whose device is opened through a driver library (USB, PCI). The
// handle output is 0 unless the opening succeeds: base+12 without a place for it, base+11
// without a block, base+10 when the record cannot be allocated. The block is copied into
// Par; prevezmi(record) takes the transport's values from it (0 or a code), otevri(record)
// loads the library and opens the device (0 or a code). A failed opening leaves nothing
// behind: the record is freed (which unloads the library), so a caller that only closes
// what it opened leaks nothing.
template <class TZaznam, class FPrevezmi, class FOtevri>
Cardinal OtevriZaznam(THandle* handle, const TPar* par, Cardinal baze, FPrevezmi prevezmi,
                      FOtevri otevri)
{
    if (!handle)
        return baze + 12;
    *handle = 0;
    if (!par)
        return baze + 11;
    TZaznam* d = new (std::nothrow) TZaznam;
    if (!d)
        return baze + 10;
    d->Par = *par;
    Cardinal kod = prevezmi(*d);
    if (kod == 0)
        kod = otevri(*d);
    if (kod != 0) {
        delete d;
        return kod;
    }
    d->Handle = RegistrZaznamu<TZaznam>().Pridej(d);
    *handle = d->Handle;
    d->Status = 0;
    return 0;
}

// Done: takes the open record of the handle out of the registry (chybaHandle when there is
// none), lets zavri(record) close the device, frees the record and sets the handle to 0.
template <class TZaznam, class FZavri>
Cardinal ZavriZaznam(THandle* handle, Cardinal chybaHandle, FZavri zavri)
{
    TZaznam* d = handle ? RegistrZaznamu<TZaznam>().Vyjmi(*handle) : nullptr;
    if (!d)
        return chybaHandle;
    zavri(*d);
    delete d;
    *handle = 0;
    return 0;
}

// The open record a Send works on, in d: chybaHandle when the handle is not an open record
// of the type, chybaParametru when one of the places the Send needs is not given; else 0.
template <class TZaznam, class... TMista>
Cardinal ZaznamProSend(THandle handle, TZaznam*& d, Cardinal chybaHandle, Cardinal chybaParametru,
                       const TMista*... potrebna)
{
    d = RegistrZaznamu<TZaznam>().Najdi(handle);
    if (!d)
        return chybaHandle;
    if (((potrebna == nullptr) || ...)) {
        d = nullptr;
        return chybaParametru;
    }
    return 0;
}

// ---- The LAN transports (UDP converter, Modbus TCP) -------------------------------------

// What the two LAN transports keep of their interface behind the common head.
struct TLanZaznam : THlavaZaznamu<> {
    Cardinal ZpravaID = 0;       // number of the next (UDP) or latest (Modbus TCP) request
    Cardinal DobaUDP = 0;        // duration of the latest exchange
    bool PrijatoLAN = false;
    std::string OdpovedLAN;
    TPar Par{};
    std::string Par_IP;          // own copy of the caller's address text
    Cardinal Par_Port = 0;
    Cardinal Par_Timeout = 0;    // LAN timeout, ms

    TDiagnostika Diag;
};

// Copies Init's block into Par and takes address, port and LAN timeout from it. False when
// there is no address text (TPar[0] 0 or the text empty).
bool PrevezmiParametryLan(TLanZaznam& d, const TPar& par);

// ---- Baud rates -------------------------------------------------------------------------

// Every rate a converter or card knows, in the order of its baud index (600 = 0 ...).
inline constexpr Cardinal RychlostiPrevodniku[] = {600,    1200,   2400,   4800,   9600,
                                                   19200,  38400,  57600,  115200, 230400,
                                                   460800, 691200, 921600, 1382400};
// The lists the transports accept.
inline constexpr std::span<const Cardinal> RychlostiDo115200{RychlostiPrevodniku, 9};   // COM, USB, PCI-2090
inline constexpr std::span<const Cardinal> RychlostiDo460800{RychlostiPrevodniku, 11};  // LAN over UDP
inline constexpr std::span<const Cardinal> RychlostiBrany{RychlostiPrevodniku + 2, 7};  // Modbus TCP: 2400-115200
inline constexpr std::span<const Cardinal> RychlostiVsechny{RychlostiPrevodniku};        // PCI-2094U

bool RychlostVSeznamu(Cardinal baud, std::span<const Cardinal> seznam);
// A converter's baud index (600 -> 0 ... 1382400 -> 13); 4 (9600) for any other rate.
Byte IndexRychlosti(Cardinal baud);

// ---- SetConfig and GetConfig ------------------------------------------------------------

// Checks a SetConfig: 1 when the rate is not in the list, 2 when the timeout is not
// 1-10000 ms or the repeat count is above 15, else 0.
Cardinal KontrolaNastaveni(Cardinal baud, Cardinal timeout, Cardinal opakovani,
                           std::span<const Cardinal> rychlosti);

// SetConfig on the record found for the handle (nullptr: chybaHandle): checks the values
// and stores them in Baud, Timeout, Opakovani.
template <class TZaznam>
Cardinal NastavKonfiguraci(TZaznam* d, Cardinal chybaHandle, std::span<const Cardinal> rychlosti,
                           Cardinal baud, Cardinal timeout, Cardinal opakovani)
{
    if (!d)
        return chybaHandle;
    if (const Cardinal kod = KontrolaNastaveni(baud, timeout, opakovani, rychlosti); kod != 0)
        return kod;
    d->Baud = baud;
    d->Timeout = timeout;
    d->Opakovani = opakovani;
    return 0;
}

// GetConfig on the record found for the handle (nullptr: chybaHandle): writes each output
// for which a place is given.
template <class TZaznam>
Cardinal CtiKonfiguraci(const TZaznam* d, Cardinal chybaHandle, Cardinal* baud, Cardinal* timeout,
                        Cardinal* opakovani)
{
    if (!d)
        return chybaHandle;
    if (baud)
        *baud = d->Baud;
    if (timeout)
        *timeout = d->Timeout;
    if (opakovani)
        *opakovani = d->Opakovani;
    return 0;
}
