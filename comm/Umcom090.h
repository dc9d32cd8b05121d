// Interface 1: the module bus on a COM port, each Linqo-2 request wrapped in Modbus RTU
// function 0x45 (codes 200-221).
#pragma once

#include "Txxx090.h"
#include "UcomJadro.h"

namespace Umcom090 {
using TData = TComData;
// The line frame [address, 0x45, 0x00, 0x08, request..., CRC]; returns its length.
std::size_t SestavRamec(const Byte* pozadavek, Byte* ramec);
// Reply length on the line by the request's command: 14, 26 (0xCA), 270 (0xCC), 526 (0xCE).
std::size_t DelkaOdpovedi(Byte prikaz);
// Parity of the parity code: 1 odd, 2 none, any other even.
flplat::Parita Parita(Cardinal kod);
} // namespace Umcom090

Cardinal MCom090_Init(THandle* handle, const TPar* par);
Cardinal MCom090_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani);
Cardinal MCom090_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani);
Cardinal MCom090_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR,
                      Cardinal* status);
Cardinal MCom090_Done(THandle* handle);
const char* MCom090_ErrText(Cardinal kod);

extern const TTransport MCom090_Transport;
