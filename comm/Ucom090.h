// Interface 0: the module bus on a COM port, one Linqo-2 frame per request (codes 100-120).
#pragma once

#include "Txxx090.h"
#include "UcomJadro.h"

namespace Ucom090 {
using TData = TComData;
// Linqo-2 frame lengths by command: the request before its CRC and the reply with it.
std::size_t DelkaPozadavku(Byte prikaz);  // 8, 264 (0xCD), 520 (0xCF)
std::size_t DelkaOdpovedi(Byte prikaz);   // 10, 22 (0xCA), 266 (0xCC), 522 (0xCE)
// The request with its CRC as it goes on the line; returns the length.
std::size_t SestavRamec(const Byte* pozadavek, Byte* ramec);
// Parity of the parity code: 2 odd, 3 none, any other even.
flplat::Parita Parita(Cardinal kod);
} // namespace Ucom090

Cardinal Com090_Init(THandle* handle, const TPar* par);
Cardinal Com090_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani);
Cardinal Com090_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani);
Cardinal Com090_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR,
                     Cardinal* status);
Cardinal Com090_Done(THandle* handle);
const char* Com090_ErrText(Cardinal kod);

extern const TTransport Com090_Transport;
