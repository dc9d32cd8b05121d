/*
 * Drives a card with four ports, whose registers are reached through the read and write functions
 * of a driver library loaded at run time, within a window the driver reports. Init takes the port
 * number 0 to 3 and loads the library. It finds the card by device identifier, opening each
 * candidate and closing those not selected, then prepares the port and reads the card's 1024-byte
 * information block. Send writes the request and then the parameters into the port's data register
 * by address, issues command 1, polls until the command register clears, and reads a 16-byte
 * header and the 16-byte reply. Baze and Otevreno are set only at the end of a successful open,
 * and Send does nothing with the card unless both show it open.
 */
#include "Upci2094u.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

using namespace Upci2094u;

namespace {

// Error block base, passed to OtevriZaznam and TextChyby.
constexpr Cardinal Baze = 600;
constexpr Cardinal ChybaParametru = 611;
constexpr Cardinal ChybaHandle = 612;
constexpr Cardinal ChybaPristupu = 613;
constexpr Cardinal ChybaKnihovny = 614;
constexpr Cardinal KartaNenalezena = 615;
constexpr Cardinal VybranaKartaNenalezena = 616;
constexpr Cardinal KnihovnaNenalezena = 617;

// Texts of codes 613 to 618, in order and with no gaps.
constexpr const char* VlastniTexty[] = {
    "Interface access error",               // 613
    "NORAX_kx741.dll library error",        // 614
    "PCI-2094U card not found",             // 615
    "Selected PCI-2094U card not found",    // 616
    "NORAX_kx741.dll library not found",    // 617
    "File access error",                    // 618
};

// Port registers (port p owns registers 16 p + n).
constexpr Cardinal PrData = 0;
// The address registers set where the next data-register accesses go. Send writes them before each
// block of data.
constexpr Cardinal PrAdresaL = 1;
constexpr Cardinal PrAdresaH = 2;
constexpr Cardinal PrVystup = 4;
constexpr Cardinal PrVystupL = 5;
constexpr Cardinal PrVystupH = 6;
constexpr Cardinal PrSmer = 7;
constexpr Cardinal PrStart1 = 8;
constexpr Cardinal PrStart2 = 9;
// Command register. Once the port has carried out a command, this register reads 0.
constexpr Cardinal PrPrikaz = 14;
constexpr Cardinal PrPovoleni = 15;
// Registers of the card's information block.
constexpr Cardinal RegInfoData = 196;
constexpr Cardinal RegInfoL = 197;
constexpr Cardinal RegInfoH = 198;
constexpr Cardinal RegInfoRezim = 199;
constexpr Cardinal RegInfoStart = 200;

// A value from KX741_OpenMulti that is accepted as success besides 0.
constexpr Cardinal OpenMultiUspech = 0x40000;

// Registers are 4 bytes apart. The window BAR11 reports must hold the highest register
// used (the information block's start register); a smaller one is refused before any access.
constexpr Cardinal NejmensiRozsah = 4 * RegInfoStart + 1;

TData* Zaznam(THandle handle)
{
    return RegistrZaznamu<TData>().Najdi(handle);
}

// Time the port needs beyond the response timeout for the frames themselves, ms, for each
// baud index; 13 for a rate without an index.
constexpr Cardinal Rezervy[] = {208, 104, 52, 26, 13, 7, 4, 3, 2, 2, 2, 2, 2, 2};
// The table has the same length as the rate list, so every index IndexRychlosti returns points
// into it.
static_assert(std::size(Rezervy) == std::size(RychlostiPrevodniku));

Cardinal Rezerva(Cardinal baud)
{
    return Rezervy[IndexRychlosti(baud)];
}

// Register access through the driver, at a given base address and within the window the
// driver reported: an access past it is not made (a read gives 0xFF, as a bus without a
// device does).
struct Registry {
    const TData& d;
    std::uintptr_t baze;
    Cardinal rozsah;

    // The offset is formed in 64 bits, so a large register number cannot wrap into the window.
    // With rozsah 801, register 200 (offset 800) is inside and register 201 is not.
    bool vOkne(Cardinal reg) const { return std::uint64_t{4} * reg < rozsah; }
    void zapis(Cardinal reg, Byte v) const
    {
        if (vOkne(reg))
            d.KX741_MemWrite(baze, 4 * reg, v);
    }
    // Both the read and the write pass the byte offset 4 × reg, not the register number.
    Byte cti(Cardinal reg) const { return vOkne(reg) ? d.KX741_MemRead(baze, 4 * reg) : Byte{0xFF}; }
};

Cardinal NactiKnihovnu(TData& d)
{
    if (!d.KX741_Lib.otevri(KnihovnaKX741, PromennaKX741))
        return KnihovnaNenalezena;
    const Knihovna& k = d.KX741_Lib;
    // Joined with &, so every name is looked up. On any failure the library is closed again.
    const bool vse = k.najdi(d.KX741_CardsInSystem, "KX741_CardsInSystem")
                     & k.najdi(d.KX741_Card_DID, "KX741_Card_DID")
                     & k.najdi(d.KX741_Card_BUS, "KX741_Card_BUS")
                     & k.najdi(d.KX741_Card_SLOT, "KX741_Card_SLOT")
                     & k.najdi(d.KX741_OpenMulti, "KX741_OpenMulti")
                     & k.najdi(d.KX741_Close, "KX741_Close")
                     & k.najdi(d.KX741_BAR05_BaseAdr, "KX741_BAR05_BaseAdr")
                     & k.najdi(d.KX741_BAR11_BaseAdr, "KX741_BAR11_BaseAdr")
                     & k.najdi(d.KX741_MemWrite, "KX741_MemWrite")
                     & k.najdi(d.KX741_MemRead, "KX741_MemRead");
    if (!vse) {
        d.KX741_Lib.zavri();
        return ChybaKnihovny;
    }
    return 0;
}

Cardinal Otevri(TData& d)
{
    d.Otevreno = 0;
    Cardinal pocet = 0;
    if (d.KX741_CardsInSystem(&pocet) != 0)
        return ChybaKnihovny;
    if (pocet == 0)
        return KartaNenalezena;

    bool nalezena = false;
    std::uintptr_t baze = 0;
    Cardinal rozsah = 0;
    // The loop ends at the first selected card, so baze and rozsah hold that card's window.
    for (Cardinal i = 0; i < pocet && !nalezena; ++i) {
        Cardinal did = 0, bus = 0, slot = 0;
        if (d.KX741_Card_DID(i, &did) != 0 || d.KX741_Card_BUS(i, &bus) != 0
            || d.KX741_Card_SLOT(i, &slot) != 0)
            return ChybaKnihovny;
        if (did != DID_PCI2094U)
            continue;   // never opened, so not closed either
        // A failed opening is the driver's own code, not one of ours: it is reported as a
        // library error.
        const Cardinal otevreni = d.KX741_OpenMulti(i, 0);
        if (otevreni != 0 && otevreni != OpenMultiUspech)
            return ChybaKnihovny;
        // A window that does not reach the information block is refused and this card is closed.
        if (d.KX741_BAR11_BaseAdr(i, &baze, &rozsah) != 0 || baze == 0 || rozsah < NejmensiRozsah) {
            d.KX741_Close(i);
            return ChybaKnihovny;
        }
        if (d.Par_Detekce == 0) {
            d.Par_BUS = bus;
            d.Par_SLOT = slot;
            nalezena = true;
        } else {
            // Each matching card is opened before its bus and slot are compared. A card that is
            // not selected is closed again, and a failed close ends the search.
            nalezena = bus == d.Par_BUS && slot == d.Par_SLOT;
        }
        if (nalezena) {
            d.Index = i;
        } else if (d.KX741_Close(i) != 0) {
            return ChybaKnihovny;
        }
    }
    if (!nalezena)
        return VybranaKartaNenalezena;

    // Prepare the port: the port answers by clearing its command register.
    const Registry r{d, baze, rozsah};
    // Port p uses registers 16 p to 16 p + 15; for example, port 2 uses registers 32 to 47.
    const Cardinal p = 16 * d.Par_UART;
    r.zapis(p + PrPovoleni, 1);
    r.zapis(p + PrPrikaz, 0xFE);
    const MonoCas start = MonoHodiny::now();
    bool hotovo = false;
    // Polls without pausing for a little over 100 ms. The limit is taken before the read, so a
    // clear seen in the last pass still counts.
    for (;;) {
        const bool limit = UplynuloMsMono(start) > 100;
        if (r.cti(p + PrPrikaz) == 0) {
            hotovo = true;
            break;
        }
        if (limit)
            break;
    }
    if (!hotovo) {
        // A port that does not answer closes the card and resets the index, while Otevreno is
        // still 0.
        d.KX741_Close(d.Index);
        d.Index = 0;
        return ChybaPristupu;
    }

    // The information block: serial number, card type, FPGA type, firmware type.
    r.zapis(RegInfoStart, 1);
    r.zapis(RegInfoL, 0);
    r.zapis(RegInfoH, 0);
    r.zapis(RegInfoRezim, 3);
    Byte info[1024];
    for (Byte& b : info)
        b = r.cti(RegInfoData);
    std::memcpy(d.TypFW.data(), info + 992, 16);
    std::memcpy(d.TypFPGA.data(), info + 976, 16);
    std::memcpy(d.TypKarty.data(), info + 960, 16);
    std::memcpy(d.VyrCislo.data(), info + 944, 16);

    // The local Registry above already used baze and rozsah. The record gets them only now, once
    // everything has worked.
    d.Baze = baze;
    d.Rozsah = rozsah;
    d.Otevreno = 1;
    d.CasSpusteni = DatumCasText();
    return 0;
}

void Zavri(TData& d)
{
    // The driver close is called only for a card marked open. Since Otevri sets Otevreno last, a
    // failed open is not closed a second time here.
    if (d.Otevreno == 1)
        d.KX741_Close(d.Index);
    d.Index = 0;
    d.Baze = 0;
    d.TypFW = d.TypFPGA = d.TypKarty = d.VyrCislo = Mezery16();
    d.Otevreno = 0;
}

} // namespace

Cardinal Pci2094u_Init(THandle* handle, const TPar* par)
{
    const auto prevezmi = [](TData& d) -> Cardinal {
        PrevezmiParametryKarty(d);
        // The fourth parameter is clamped to 32 bits before the check. Only ports 0 to 3 pass: for
        // example, 5 gives ChybaParametru.
        d.Par_UART = static_cast<Cardinal>(std::min<std::uintptr_t>(d.Par[3], 0xFFFFFFFFu));
        return d.Par_UART > 3 ? ChybaParametru : 0;
    };
    const auto otevri = [](TData& d) {
        const Cardinal kod = NactiKnihovnu(d);
        return kod != 0 ? kod : Otevri(d);
    };
    return OtevriZaznam<TData>(handle, par, Baze, prevezmi, otevri);
}

Cardinal Pci2094u_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani)
{
    // All rates in the rate list are accepted.
    return NastavKonfiguraci(Zaznam(handle), ChybaHandle, RychlostiVsechny, baud, timeout, opakovani);
}

Cardinal Pci2094u_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani)
{
    return CtiKonfiguraci(Zaznam(handle), ChybaHandle, baud, timeout, opakovani);
}

Cardinal Pci2094u_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR,
                       Cardinal* status)
{
    TData* z = nullptr;
    if (const Cardinal kod = ZaznamProSend(handle, z, ChybaHandle, ChybaParametru, ramec, buffer, statusR, status))
        return kod;
    TData& d = *z;
    d.Diag.Zacatek(ramec);

    // Starts as the access error. A status byte read from the card is at most 255, so it can never
    // equal 613, and that value stays only when the card was not open or the port did not finish.
    Cardinal stav = ChybaPristupu;
    Cardinal stavR = 0;
    Cardinal opakovani = 0;
    Cardinal dobaSbernice = 0;
    Cardinal doba = 0;

    if (d.Baze != 0 && d.Otevreno == 1) {
        const Registry r{d, d.Baze, d.Rozsah};
        const Cardinal p = 16 * d.Par_UART;

        // The request.
        r.zapis(p + PrAdresaL, 0);
        r.zapis(p + PrAdresaH, 0);
        // Address 0 with direction 3: the 8 request bytes go one after another through the data
        // register.
        r.zapis(p + PrSmer, 3);
        for (int i = 0; i < 8; ++i)
            r.zapis(p + PrData, ramec[i]);

        // The parameters, then start.
        r.zapis(p + PrAdresaL, 0xF6);
        r.zapis(p + PrAdresaH, 3);
        // The eight parameter bytes go to address 0x3F6: baud index at position 2, repeat count at
        // 4, and the timeout's low and high byte at 6 and 7.
        const Byte parametry[8] = {0, 0, IndexRychlosti(d.Baud), 0, static_cast<Byte>(d.Opakovani & 0xFF), 0,
                                   static_cast<Byte>(d.Timeout & 0xFF), static_cast<Byte>((d.Timeout >> 8) & 0xFF)};
        for (Byte b : parametry)
            r.zapis(p + PrData, b);
        r.zapis(p + PrStart1, 0);
        r.zapis(p + PrStart2, 0);
        r.zapis(p + PrPrikaz, 1);

        // Wait for the port: 1 ms sleeps while more than 16 ms remain, then without pause.
        const Cardinal limit = (Rezerva(d.Baud) + d.Timeout) * ((d.Opakovani & 15) + 1) + 10;
        const MonoCas start = MonoHodiny::now();
        Byte prikaz = r.cti(p + PrPrikaz);
        while (prikaz != 0) {
            const Cardinal uplynulo = UplynuloMsMono(start);
            if (uplynulo > limit)
                break;
            // The 1 ms sleep is skipped in the last 16 ms, so the port is polled tightly near the
            // limit.
            if (limit - uplynulo > 16)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            prikaz = r.cti(p + PrPrikaz);
        }

        if (prikaz == 0) {
            // The output address is reset to 0. Then the 16 header bytes are read, followed by the
            // 16 reply bytes.
            r.zapis(p + PrVystupL, 0);
            r.zapis(p + PrVystupH, 0);
            r.zapis(p + PrSmer, 3);
            Byte hlavicka[16];
            for (Byte& b : hlavicka)
                b = r.cti(p + PrVystup);
            for (int i = 0; i < 16; ++i)
                buffer[i] = r.cti(p + PrVystup);
            stav = hlavicka[0];
            stavR = hlavicka[1];
            opakovani = hlavicka[2];
            // Header bytes 8 to 11 are taken as a little-endian count. For example, 0x10, 0x27, 0,
            // 0 gives 10000.
            dobaSbernice = hlavicka[8] | (hlavicka[9] << 8) | (hlavicka[10] << 16)
                           | (static_cast<Cardinal>(hlavicka[11]) << 24);
        }
        doba = d.Diag.DobaDesetinMs();
    }
    // On an access error the other outputs are zeroed, so no earlier outcome is reported.
    if (stav == ChybaPristupu) {
        stavR = 0;
        opakovani = 0;
        dobaSbernice = 0;
    }

    // The total time is the greater of the measured time and the time the port reported.
    d.Diag.Konec(stav, stavR, opakovani, dobaSbernice, std::max(doba, dobaSbernice), buffer);
    *statusR = stavR;
    *status = stav;
    // Returns 0 once the arguments passed. The outcome reaches the caller only through *status.
    return 0;
}

Cardinal Pci2094u_Done(THandle* handle)
{
    // Freeing the record unloads the library.
    return ZavriZaznam<TData>(handle, ChybaHandle, [](TData& d) {
        // Zavri calls the driver's close function, so it runs only while the library is still
        // loaded.
        if (d.KX741_Lib.otevrena())
            Zavri(d);
    });
}

const char* Pci2094u_ErrText(Cardinal kod)
{
    // The block base 600 and the texts of codes 613 to 618.
    return TextChyby(kod, Baze, VlastniTexty);
}

const TTransport Pci2094u_Transport = {
    Pci2094u_Init, Pci2094u_SetConfig, Pci2094u_GetConfig, Pci2094u_Send, Pci2094u_Done, Pci2094u_ErrText,
};
