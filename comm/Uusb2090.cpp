/*
 * Drives the USB-2090 converter with one frame written through D2XX and one answer read back per
 * exchange. Both carry each byte as two wire bytes of 0-15 (low half first), behind a 16-byte
 * header, and carry checksums that bring each part to 0 mod 256. Init loads the library functions,
 * then finds, opens and identifies a converter. Send first checks the converter with an
 * identification exchange and opens it again once if that fails. It then sends the transaction and
 * copies out the outcome, the status and the reply data. Each handle's TData is found through the
 * registry, and Done closes the device.
 */
#include "Uusb2090.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

using namespace Uusb2090;

namespace {

// Codes 311 and 312 are Baze+11 and Baze+12, so TextChyby gives them the common texts. From 313
// on, code 313+i takes VlastniTexty[i].
constexpr Cardinal Baze = 300;
constexpr Cardinal ChybaParametru = 311;
constexpr Cardinal ChybaHandle = 312;
constexpr Cardinal ChybaPristupu = 313;
constexpr Cardinal NenalezenModul = 314;
constexpr Cardinal ChybaCreateDeviceInfoList = 318;
constexpr Cardinal ChybaGetDeviceInfoDetail = 319;
constexpr Cardinal ChybaOpen = 320;
constexpr Cardinal ChybaResetDevice = 321;
constexpr Cardinal ChybaPurge = 322;
constexpr Cardinal ChybaSetTimeouts = 323;
constexpr Cardinal ChybaWrite = 325;
constexpr Cardinal ChybaGetQueueStatus = 326;
constexpr Cardinal ChybaRead = 327;
constexpr Cardinal ChybaPrevodniku = 328;
constexpr Cardinal KnihovnaNenalezena = 329;
constexpr Cardinal ChybaKnihovny = 330;

constexpr const char* VlastniTexty[] = {
    "Interface access error",                          // 313
    "USB-2090 module not found",                       // 314
    "USB-2090 module not open",                        // 315
    "Interface already opened",                        // 316
    "FTD2XX library error",                            // 317
    "FTD2XX library error (FT_CreateDeviceInfoList)",  // 318
    "FTD2XX library error (FT_GetDeviceInfoDetail)",   // 319
    "FTD2XX library error (FT_Open)",                  // 320
    "FTD2XX library error (FT_ResetDevice)",           // 321
    "FTD2XX library error (FT_Purge)",                 // 322
    "FTD2XX library error (FT_SetTimeouts)",           // 323
    "FTD2XX library error (FT_Close)",                 // 324
    "FTD2XX library error (FT_Write)",                 // 325
    "FTD2XX library error (FT_GetQueueStatus)",        // 326
    "FTD2XX library error (FT_Read)",                  // 327
    "USB-2090 access error",                           // 328
    "FTD2XX.dll library not found",                    // 329
    "FTD2XX.dll library error",                        // 330
    "File access error",                               // 331
};

constexpr Byte PrikazIdentifikace = 0;
constexpr Byte PrikazTransakce = 10;
constexpr std::size_t DelkaIdentifikace = 50;   // wire bytes of the answer, 16 payload bytes
constexpr std::size_t DelkaTransakce = 68;      // wire bytes of the answer, 25 payload bytes
// Of the 100 answer bytes, 16 are header and 2 are the payload checksum. The other 82 wire bytes
// carry at most 41 payload bytes, so every decoded payload fits in vystup.
constexpr std::size_t MaxData = (DelkaOdpovedi - 18) / 2;

TData* Zaznam(THandle handle)
{
    return RegistrZaznamu<TData>().Najdi(handle);
}

FT_HANDLE Zarizeni(const TData& d)
{
    // While the device is open, Index holds the D2XX handle as an integer; this turns it back into
    // a handle.
    return reinterpret_cast<FT_HANDLE>(d.Index);
}

Cardinal NactiKnihovnu(TData& d)
{
    if (!d.FT_Lib.otevri(KnihovnaFTD2XX, PromennaFTD2XX))
        return KnihovnaNenalezena;
    const Knihovna& k = d.FT_Lib;
    // Bitwise & instead of && makes every lookup run even after one has failed. Any failure
    // unloads the library again.
    const bool vse = k.najdi(d.FT_CreateDeviceInfoList, "FT_CreateDeviceInfoList")
                     & k.najdi(d.FT_GetDeviceInfoList, "FT_GetDeviceInfoList")
                     & k.najdi(d.FT_GetDeviceInfoDetail, "FT_GetDeviceInfoDetail")
                     & k.najdi(d.FT_ListDevices, "FT_ListDevices")
                     & k.najdi(d.FT_Open, "FT_Open")
                     & k.najdi(d.FT_Close, "FT_Close")
                     & k.najdi(d.FT_Read, "FT_Read")
                     & k.najdi(d.FT_Write, "FT_Write")
                     & k.najdi(d.FT_ResetDevice, "FT_ResetDevice")
                     & k.najdi(d.FT_Purge, "FT_Purge")
                     & k.najdi(d.FT_SetTimeouts, "FT_SetTimeouts")
                     & k.najdi(d.FT_GetQueueStatus, "FT_GetQueueStatus");
    if (!vse) {
        d.FT_Lib.zavri();
        return ChybaKnihovny;
    }
    return 0;
}

// Closes the device (when open) and forgets it; the library stays loaded.
void ZavriZarizeni(TData& d)
{
    if (d.Otevreno == 1)
        d.FT_Close(Zarizeni(d));
    d.Index = 0;
    d.TypFW = Mezery16();
    d.VyrCislo = Mezery16();
    d.Otevreno = 0;
}

void PridejPulbajty(std::vector<Byte>& w, Byte v)
{
    // Low half first: 0xA3 becomes 0x03, 0x0A.
    w.push_back(v & 0x0F);
    w.push_back(static_cast<Byte>(v >> 4));
}

// Sum of wire bytes with a checksum in two nibbles: 0 mod 256 when the part is intact.
bool SouctySedi(const Byte* w, std::size_t n, Byte nizsi, Byte vyssi)
{
    unsigned s = 0;
    for (std::size_t i = 0; i < n; ++i)
        s += w[i];
    return ((s + nizsi + 16u * vyssi) & 0xFF) == 0;
}

std::vector<Byte> SestavRamec(Cardinal cislo, Byte prikaz, const Byte* data, std::size_t n)
{
    // The header is 0xFF 0xFF, the low 16 bits of the message number in four halves, two zero
    // bytes, then the command, a zero and the payload's wire length 2n as two halves each. Its
    // checksum follows as two halves, 16 bytes in all. A payload adds its 2n halves and their own
    // checksum: the 12-byte transaction frame is 16 + 24 + 2 = 42 bytes, while identification (n =
    // 0) is the header alone.
    std::vector<Byte> w = {0xFF, 0xFF};
    w.push_back(cislo & 0x0F);
    w.push_back((cislo >> 4) & 0x0F);
    w.push_back((cislo >> 8) & 0x0F);
    w.push_back((cislo >> 12) & 0x0F);
    w.push_back(0);
    w.push_back(0);
    PridejPulbajty(w, prikaz);
    PridejPulbajty(w, 0);
    PridejPulbajty(w, static_cast<Byte>(2 * n));
    unsigned s = 0;
    for (Byte b : w)
        s += b;
    // 0 - s cut to a byte is the value that brings the sum to 0 mod 256, which is the test
    // SouctySedi makes. The two 0xFF start bytes count in the sum.
    PridejPulbajty(w, static_cast<Byte>(0u - s));
    if (n > 0) {
        const std::size_t od = w.size();
        for (std::size_t i = 0; i < n; ++i)
            PridejPulbajty(w, data[i]);
        unsigned ps = 0;
        for (std::size_t i = od; i < w.size(); ++i)
            ps += w[i];
        PridejPulbajty(w, static_cast<Byte>(0u - ps));
    }
    return w;
}

// Reads and drops whatever the converter still has waiting (a late answer of an earlier
// exchange).
Cardinal ZahodCekajici(TData& d)
{
    std::array<Byte, 256> smeti;
    // At most 64 reads of up to 256 bytes each are made; bytes still waiting after that are left.
    // A read that returns nothing ends the loop, so a queue count that never drops cannot keep it
    // going.
    for (int kolo = 0; kolo < 64; ++kolo) {
        Cardinal cekajici = 0;
        if (d.FT_GetQueueStatus(Zarizeni(d), &cekajici) != 0)
            return ChybaGetQueueStatus;
        if (cekajici == 0)
            return 0;
        const Cardinal chci = std::min<Cardinal>(cekajici, smeti.size());
        Cardinal precteno = 0;
        if (d.FT_Read(Zarizeni(d), smeti.data(), chci, &precteno) != 0 || precteno > chci)
            return ChybaRead;
        if (precteno == 0)
            return 0;
    }
    return 0;
}

// One exchange with the converter: sends the frame of `prikaz` with its payload and takes
// an answer of `delka` wire bytes. On success the decoded payload (at least `minimum` bytes)
// is in `vystup` and its length in `pocet`. Nothing is read or written past the bytes
// actually received.
Cardinal Vymena(TData& d, Byte prikaz, Cardinal cislo, const Byte* data, std::size_t n,
                std::size_t delka, std::size_t minimum, std::array<Byte, MaxData>& vystup,
                std::size_t& pocet)
{
    pocet = 0;
    vystup.fill(0);
    std::array<Byte, DelkaOdpovedi> odpoved{};

    // Draining first keeps a late answer of an earlier exchange from being taken as this one's.
    if (const Cardinal k = ZahodCekajici(d); k != 0)
        return k;

    const std::vector<Byte> ramec = SestavRamec(cislo, prikaz, data, n);
    Cardinal zapsano = 0;
    // A short write counts as failed just like an error code.
    if (d.FT_Write(Zarizeni(d), ramec.data(), static_cast<Cardinal>(ramec.size()), &zapsano) != 0
        || zapsano < ramec.size())
        return ChybaWrite;
    // With delka 0 the frame is only sent and nothing is read.
    if (delka == 0)
        return 0;

    const MonoCas start = MonoHodiny::now();
    Cardinal cekajici = 0;
    // Polls every millisecond on the monotonic clock until delka bytes wait or Par_USBTimeout ms
    // have passed. The queue is asked before the time test, so bytes that arrived just at the
    // limit still count.
    for (;;) {
        if (d.FT_GetQueueStatus(Zarizeni(d), &cekajici) != 0)
            return ChybaGetQueueStatus;
        if (cekajici >= delka || UplynuloMsMono(start) > d.Par_USBTimeout)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (cekajici < delka)
        return ChybaPrevodniku;

    // The queue is asked again because more bytes may have come since the loop. All of them, up to
    // the 100-byte buffer, are read, so trailing bytes after the answer are consumed as well.
    if (d.FT_GetQueueStatus(Zarizeni(d), &cekajici) != 0)
        return ChybaGetQueueStatus;
    const Cardinal chci = std::min<Cardinal>(cekajici, odpoved.size());
    Cardinal precteno = 0;
    if (d.FT_Read(Zarizeni(d), odpoved.data(), chci, &precteno) != 0)
        return ChybaRead;
    // A count above what was asked for is refused (never parsed from bytes not received).
    if (precteno != chci || precteno < 16)
        return ChybaRead;

    // Header: start bytes, one value 0-15 per byte, checksum, the message number sent.
    if (odpoved[0] != 0xFF || odpoved[1] != 0xFF)
        return ChybaRead;
    // Bytes 2-15 are halves, so each must be 0-15.
    for (std::size_t i = 2; i < 16; ++i)
        if (odpoved[i] > 0x0F)
            return ChybaRead;
    if (!SouctySedi(odpoved.data(), 14, odpoved[14], odpoved[15]))
        return ChybaRead;
    // Halves are low first: bytes 2-5 = 0x4, 0x3, 0x2, 0x1 give 0x1234. This is compared with the
    // low 16 bits of the number sent, so an answer to another frame is refused.
    const Cardinal prijateCislo = odpoved[2] | (odpoved[3] << 4) | (odpoved[4] << 8) | (odpoved[5] << 12);
    if (prijateCislo != (cislo & 0xFFFF))
        return ChybaRead;

    // For example, bytes 12 and 13 = 0x2, 0x3 give 50 wire bytes, which is the 25-byte payload of
    // a transaction answer.
    const std::size_t m = odpoved[12] + 16u * odpoved[13];   // payload wire bytes
    if (m > 0) {
        // m must be even, and the payload with its two checksum halves must lie within the bytes
        // read. Since precteno is at most 100, m is at most 82 and pocet at most MaxData.
        if (m % 2 != 0 || 16 + m + 2 > precteno)
            return ChybaRead;
        // Checks the payload halves and the two checksum halves after them.
        for (std::size_t i = 16; i < 18 + m; ++i)
            if (odpoved[i] > 0x0F)
                return ChybaRead;
        if (!SouctySedi(odpoved.data() + 16, m, odpoved[16 + m], odpoved[17 + m]))
            return ChybaRead;
        pocet = m / 2;
        for (std::size_t i = 0; i < pocet; ++i)
            vystup[i] = static_cast<Byte>(odpoved[16 + 2 * i] | (odpoved[17 + 2 * i] << 4));
    }
    // An answer with no payload leaves pocet 0 and fails here whenever a minimum is asked for.
    if (pocet < minimum)
        return ChybaRead;
    return 0;
}

// The converter's identification: type (12 characters) and version (4).
Cardinal Identifikace(TData& d, std::array<Byte, MaxData>& data)
{
    std::size_t pocet = 0;
    // Command 0 with message number 0 and no payload. All 16 bytes are required because Otevri
    // copies type and version from them.
    return Vymena(d, PrikazIdentifikace, 0, nullptr, 0, DelkaIdentifikace, 16, data, pocet);
}

// Finds the converter (first free one, or the one with the wanted serial number), opens,
// sets it up and identifies it.
Cardinal Otevri(TData& d)
{
    // Cleared first, so a failed open never leaves the record marked open and ZavriZarizeni will
    // not close a handle that was not kept.
    d.Otevreno = 0;
    Cardinal pocet = 0;
    if (d.FT_CreateDeviceInfoList(&pocet) != 0)
        return ChybaCreateDeviceInfoList;
    if (pocet == 0)
        return NenalezenModul;

    long nalezen = -1;
    for (Cardinal i = 0; i < pocet; ++i) {
        Cardinal priznaky = 0, typ = 0, id = 0, umisteni = 0;
        // Larger than the library's 16 and 64 bytes and zeroed, so a text that fills its
        // whole buffer still ends.
        char vyrCislo[17 + 16] = {};
        char popis[65 + 16] = {};
        FT_HANDLE h = nullptr;
        if (d.FT_GetDeviceInfoDetail(i, &priznaky, &typ, &id, &umisteni, vyrCislo, popis, &h) != 0)
            return ChybaGetDeviceInfoDetail;
        const std::string sCislo(vyrCislo, strnlen(vyrCislo, 16));
        const std::string sPopis(popis, strnlen(popis, 64));
        // Converters with another description, or with flag bit 0 set (already open), are skipped.
        if (sPopis != "USB-2090" || (priznaky & 1) != 0)
            continue;
        // With detection on, the serial must equal the decimal text of TPar[1] exactly. With it
        // off, the first free converter is taken and its first 8 serial characters go into
        // VyrCislo.
        if (d.Par_Detekce != 0) {
            if (sCislo == d.Par_Serial)
                nalezen = i;   // the last match wins
        } else {
            d.VyrCislo = Mezery16();
            std::memcpy(d.VyrCislo.data(), sCislo.data(), std::min<std::size_t>(8, sCislo.size()));
            nalezen = i;
            break;
        }
    }
    if (nalezen < 0)
        return NenalezenModul;

    FT_HANDLE h = nullptr;
    // A null or all-ones handle is refused, just like a failing call.
    if (d.FT_Open(static_cast<int>(nalezen), &h) != 0 || h == nullptr
        || reinterpret_cast<std::uintptr_t>(h) == ~std::uintptr_t{0})
        return ChybaOpen;
    // Stored before the setup calls, because Identifikace reaches the device through Zarizeni(d),
    // which reads Index.
    d.Index = reinterpret_cast<std::uintptr_t>(h);

    // Reset, purge with mask 3, 1000 ms read and write timeouts, then identification. The first
    // failure stops the chain, closes the device and clears Index. A converter that does not
    // identify itself is reported as not found.
    Cardinal kod = 0;
    if (d.FT_ResetDevice(h) != 0)
        kod = ChybaResetDevice;
    else if (d.FT_Purge(h, 3) != 0)
        kod = ChybaPurge;
    else if (d.FT_SetTimeouts(h, 1000, 1000) != 0)
        kod = ChybaSetTimeouts;
    std::array<Byte, MaxData> id{};
    if (kod == 0 && Identifikace(d, id) != 0)
        kod = NenalezenModul;
    if (kod != 0) {
        d.FT_Close(h);
        d.Index = 0;
        return kod;
    }
    // Type (its first 9 characters), " v.", version: 16 characters.
    d.TypFW = Mezery16();
    // TypFW is built from identification bytes 0-8 and 12-15; bytes 9-11 are not used.
    std::memcpy(d.TypFW.data(), id.data(), 9);
    std::memcpy(d.TypFW.data() + 9, " v.", 3);
    std::memcpy(d.TypFW.data() + 12, id.data() + 12, 4);
    d.Otevreno = 1;
    d.CasSpusteni = DatumCasText();
    return 0;
}

} // namespace

Cardinal Usb2090_Init(THandle* handle, const TPar* par)
{
    const auto prevezmi = [](TData& d) -> Cardinal {
        // Par[0] selects detection and Par[1] is the wanted serial as decimal text (12345 gives
        // "12345"). Par[2] is the answer timeout in ms, where 0 means 1500.
        d.Par_Detekce = static_cast<Cardinal>(d.Par[0]);
        d.Par_Serial = std::to_string(static_cast<Cardinal>(d.Par[1]));
        d.Par_USBTimeout = static_cast<Cardinal>(d.Par[2]) == 0 ? 1500 : static_cast<Cardinal>(d.Par[2]);
        return 0;
    };
    // The device is looked for only after the library has loaded; either failure code is what Init
    // returns.
    const auto otevri = [](TData& d) {
        const Cardinal kod = NactiKnihovnu(d);
        return kod != 0 ? kod : Otevri(d);
    };
    return OtevriZaznam<TData>(handle, par, Baze, prevezmi, otevri);
}

Cardinal Usb2090_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani)
{
    return NastavKonfiguraci(Zaznam(handle), ChybaHandle, RychlostiDo115200, baud, timeout, opakovani);
}

Cardinal Usb2090_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani)
{
    return CtiKonfiguraci(Zaznam(handle), ChybaHandle, baud, timeout, opakovani);
}

Cardinal Usb2090_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR,
                      Cardinal* status)
{
    TData* z = nullptr;
    // A nonzero code from ZaznamProSend returns at once, before Diag.Zacatek, so the call is not
    // counted in the diagnostics.
    if (const Cardinal kod = ZaznamProSend(handle, z, ChybaHandle, ChybaParametru, ramec, buffer, statusR, status))
        return kod;
    TData& d = *z;
    d.Diag.Zacatek(ramec);

    Cardinal stav = 0;
    Cardinal stavR = 0;
    Cardinal opakovani = 0;
    Cardinal dobaSbernice = 0;

    // The converter must answer its identification; if it does not (unplugged, reset),
    // it is closed, found and opened again once. A device that is not open is not asked:
    // its handle is no longer valid.
    std::array<Byte, MaxData> data{};
    bool pripraven = d.Otevreno == 1 && Identifikace(d, data) == 0;
    if (!pripraven) {
        ZavriZarizeni(d);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pripraven = Otevri(d) == 0;
    }

    bool platna = false;
    if (!pripraven) {
        stav = NenalezenModul;
    } else {
        Byte p[12];
        // The payload is the baud index, the timeout's low and high byte, the repeat count 0-15,
        // then request bytes 0-7. For example, timeout 300 gives 0x2C, 0x01.
        p[0] = IndexRychlosti(d.Baud);
        p[1] = static_cast<Byte>(d.Timeout & 0xFF);
        p[2] = static_cast<Byte>((d.Timeout >> 8) & 0xFF);
        p[3] = static_cast<Byte>(d.Opakovani & 15);
        std::memcpy(p + 4, ramec, 8);
        const Cardinal cislo = d.ZpravaID & 0xFFFF;
        // Each attempt takes a new number so the answer can be matched to its frame. ZpravaID
        // advances even when the exchange fails.
        ++d.ZpravaID;
        std::size_t pocet = 0;
        stav = Vymena(d, PrikazTransakce, cislo, p, sizeof p, DelkaTransakce, 25, data, pocet);
        if (stav == 0) {
            platna = true;
            // Payload byte 0 is the converter's outcome and becomes the return value, and byte 8
            // is the module status. Bytes 1-2 are the bus time, low byte first, times 10 for the
            // tenths Konec takes: 0x2C, 0x01 gives 300, then 3000. Byte 3 is the repeat count.
            stav = data[0];
            stavR = data[8];
            dobaSbernice = (data[2] * 256u + data[1]) * 10u;
            opakovani = data[3];
        }
    }

    // Zeroed over DelkaOdpovedi bytes, so a failed transaction leaves zeros in both the buffer and
    // Diag.
    std::memset(buffer, 0, DelkaOdpovedi);
    // Reply data start at payload byte 9. The minimum of 25 ensures that bytes 9-24 were received,
    // even for the 16-byte block read.
    if (platna) {
        // 16 data bytes for a block read, else 4.
        std::memcpy(buffer, data.data() + 9, ramec[1] == 0xCA ? 16 : 4);
    } else {
        // Without a valid answer there is no module status to report.
        stavR = 0;
    }

    d.Diag.Konec(stav, stavR, opakovani, dobaSbernice, d.Diag.DobaDesetinMs(), buffer);
    // Keeps the largest bus time seen so far.
    d.DobaUSB = std::max(d.DobaUSB, dobaSbernice);
    *statusR = stavR;
    *status = stav;
    return stav;
}

Cardinal Usb2090_Done(THandle* handle)
{
    return ZavriZaznam<TData>(handle, ChybaHandle, ZavriZarizeni);   // freeing unloads the library
}

const char* Usb2090_ErrText(Cardinal kod)
{
    return TextChyby(kod, Baze, VlastniTexty);
}

const TTransport Usb2090_Transport = {
    Usb2090_Init, Usb2090_SetConfig, Usb2090_GetConfig, Usb2090_Send, Usb2090_Done, Usb2090_ErrText,
};
