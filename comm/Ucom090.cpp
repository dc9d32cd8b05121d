/*
 * Supplies the Linqo-2 framing for interface 0 and hands every operation to the shared COM core in
 * UcomJadro with it. The table Ramcovani fixes code base 100, the parity mapping, how a request is
 * built with its CRC, how long the reply is and which three bytes it must echo, with the module
 * status at reply byte 3 and data from byte 4. The Com090_ functions pass their arguments
 * unchanged to the core, and Com090_Transport collects them for the facade's dispatch.
 */
#include "Ucom090.h"

#include "Crc16.h"

#include <cstring>

namespace Ucom090 {

// The core copies this many request bytes, so for 0xCF the caller's request must hold 520 bytes.
std::size_t DelkaPozadavku(Byte prikaz)
{
    switch (prikaz) {
    case 0xCD: return 264;
    case 0xCF: return 520;
    default: return 8;
    }
}

// Default 10 is 3 echoed header bytes, the status byte, 4 data bytes and 2 CRC bytes.
std::size_t DelkaOdpovedi(Byte prikaz)
{
    switch (prikaz) {
    case 0xCA: return 22;
    case 0xCC: return 266;
    case 0xCE: return 522;
    default: return 10;
    }
}

// The command in request byte 1 picks the length: an ordinary command copies 8 bytes, adds the CRC
// and returns 10.
std::size_t SestavRamec(const Byte* pozadavek, Byte* ramec)
{
    const std::size_t n = DelkaPozadavku(pozadavek[1]);
    std::memcpy(ramec, pozadavek, n);
    PripojCRC16(ramec, n);
    return n + 2;
}

flplat::Parita Parita(Cardinal kod)
{
    switch (kod) {
    case 2: return flplat::Parita::Licha;
    case 3: return flplat::Parita::Zadna;
    default: return flplat::Parita::Suda;
    }
}

namespace {

// Adapts the command-based length to the framing table's request-based signature.
std::size_t Odpoved(const Byte* pozadavek)
{
    return DelkaOdpovedi(pozadavek[1]);
}

// A reply echoes address, command and sub-code.
std::size_t Hlavicka(const Byte* pozadavek, Byte* hlavicka)
{
    std::memcpy(hlavicka, pozadavek, 3);
    return 3;
}

} // namespace

// Status at reply byte 3 and data from byte 4; Send copies the reply from byte 4 on into the
// caller's buffer.
const TRamcovaniCom Ramcovani{100, Parita, SestavRamec, Odpoved, Hlavicka, 3, 4};

} // namespace Ucom090

using Ucom090::Ramcovani;

Cardinal Com090_Init(THandle* handle, const TPar* par)
{
    return UcomJadro::Init(Ramcovani, handle, par);
}

Cardinal Com090_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani)
{
    return UcomJadro::SetConfig(Ramcovani, handle, baud, timeout, opakovani);
}

Cardinal Com090_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani)
{
    return UcomJadro::GetConfig(Ramcovani, handle, baud, timeout, opakovani);
}

Cardinal Com090_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR,
                     Cardinal* status)
{
    return UcomJadro::Send(Ramcovani, handle, ramec, buffer, statusR, status);
}

Cardinal Com090_Done(THandle* handle)
{
    return UcomJadro::Done(Ramcovani, handle);
}

const char* Com090_ErrText(Cardinal kod)
{
    // In code order from 113; texts 113-119 line up with the core's offsets 13-19 above base 100
    // (access, purge, write, read, read settings, write settings, mode).
    static const char* const vlastni[] = {
        "Interface access error",          // 113
        "Library error (PurgeComm)",       // 114
        "Library error (WriteFile)",       // 115
        "Library error (ReadFile)",        // 116
        "Library error (GetCommState)",    // 117
        "Library error (SetCommState)",    // 118
        "Library error (SetCommTimeouts)", // 119
        "File access error",               // 120
    };
    return TextChyby(kod, 100, vlastni);
}

// The order must follow TTransport's fields: Init, SetConfig, GetConfig, Send, Done, ErrText.
const TTransport Com090_Transport{Com090_Init, Com090_SetConfig, Com090_GetConfig,
                                  Com090_Send,  Com090_Done,      Com090_ErrText};
