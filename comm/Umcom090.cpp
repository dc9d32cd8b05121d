/*
 * Implements the interface-1 transport by handing the shared COM core in UcomJadro a framing table
 * for Modbus RTU function 0x45. Each exported function forwards to the matching UcomJadro call
 * together with Ramcovani. That table supplies the parity mapping, the line-frame builder, the
 * expected reply length and the reply header to match.
 */
#include "Umcom090.h"

#include "Crc16.h"
#include "Ucom090.h"

#include <cstring>

namespace Umcom090 {

constexpr Byte FunkceModbus = 0x45;

std::size_t SestavRamec(const Byte* pozadavek, Byte* ramec)
{
    // n is the inner request length, looked up by its command byte. The frame is then 4 header
    // bytes, the n request bytes and 2 CRC bytes, so a request of n bytes gives n + 6.
    const std::size_t n = Ucom090::DelkaPozadavku(pozadavek[1]);
    ramec[0] = pozadavek[0];
    ramec[1] = FunkceModbus;
    ramec[2] = 0x00;
    ramec[3] = 0x08;
    std::memcpy(ramec + 4, pozadavek, n);
    // The CRC covers the four header bytes and the request and is appended after them, which is
    // why n + 4 bytes are passed.
    PripojCRC16(ramec, n + 4);
    return n + 6;
}

std::size_t DelkaOdpovedi(Byte prikaz)
{
    // The line reply is always 4 bytes longer than the inner reply Ucom090 gives for the same
    // command.
    return Ucom090::DelkaOdpovedi(prikaz) + 4;
}

flplat::Parita Parita(Cardinal kod)
{
    switch (kod) {
    case 1: return flplat::Parita::Licha;
    case 2: return flplat::Parita::Zadna;
    default: return flplat::Parita::Suda;
    }
}

namespace {

std::size_t Odpoved(const Byte* pozadavek)
{
    return DelkaOdpovedi(pozadavek[1]);
}

// Only the address and the function code are compared; the inner echo is not.
std::size_t Hlavicka(const Byte* pozadavek, Byte* hlavicka)
{
    // The expected reply starts with the request's module address and 0x45.
    hlavicka[0] = pozadavek[0];
    hlavicka[1] = FunkceModbus;
    return 2;
}

} // namespace

// 200 is this transport's error block base, the same one MCom090_ErrText passes to TextChyby.
const TRamcovaniCom Ramcovani{200, Parita, SestavRamec, Odpoved, Hlavicka, 7, 8};

} // namespace Umcom090

using Umcom090::Ramcovani;

Cardinal MCom090_Init(THandle* handle, const TPar* par)
{
    return UcomJadro::Init(Ramcovani, handle, par);
}

Cardinal MCom090_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani)
{
    return UcomJadro::SetConfig(Ramcovani, handle, baud, timeout, opakovani);
}

Cardinal MCom090_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani)
{
    return UcomJadro::GetConfig(Ramcovani, handle, baud, timeout, opakovani);
}

Cardinal MCom090_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR,
                      Cardinal* status)
{
    return UcomJadro::Send(Ramcovani, handle, ramec, buffer, statusR, status);
}

Cardinal MCom090_Done(THandle* handle)
{
    return UcomJadro::Done(Ramcovani, handle);
}

const char* MCom090_ErrText(Cardinal kod)
{
    // Only codes 213 to 221 have texts of their own here, in code order with no gaps.
    static const char* const vlastni[] = {
        "Interface access error",          // 213
        "Library error (PurgeComm)",       // 214
        "Library error (WriteFile)",       // 215
        "Library error (ReadFile)",        // 216
        "Library error (GetCommState)",    // 217
        "Library error (SetCommState)",    // 218
        "Library error (SetCommTimeouts)", // 219
        "Modbus reply error",              // 220
        "File access error",               // 221
    };
    return TextChyby(kod, 200, vlastni);
}

const TTransport MCom090_Transport{MCom090_Init, MCom090_SetConfig, MCom090_GetConfig,
                                   MCom090_Send,  MCom090_Done,      MCom090_ErrText};
