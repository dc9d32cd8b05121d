// Transport of interfaces 4 (FL-2090M LAN converter) and 5 (any Modbus TCP gateway): each
// module request travels as one Linqo-2 frame in Modbus function 0x45 through the Modbus TCP
// request layer; the gateway passes it to the module and returns the module's reply.
// Baud rate, timeout and repeats are stored and reported only: the bus side belongs to the
// gateway. Error block 700-716.
#pragma once

#include <string>

#include "M_ModbusTCP.h"
#include "TransportSpolecne.h"
#include "Txxx090.h"

namespace Ufl2090m {

// State of one open interface; the handle is its address. ZpravaID is the Modbus TCP
// transaction identifier of the latest request, DobaUDP the duration of the latest Send in
// tenths of a millisecond, Par_Timeout the connect and read timeout.
struct TData : TLanZaznam {
    TMBTCP MBTCP;
};

// Reply frame bytes the transport keeps of one answer.
constexpr std::size_t DelkaOdpovedi = 256;

} // namespace Ufl2090m

Cardinal Fl2090m_Init(THandle* handle, const TPar* par);
Cardinal Fl2090m_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani);
Cardinal Fl2090m_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani);
// Gives the transaction status through status and returns 0 (712 for a nil handle).
Cardinal Fl2090m_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR, Cardinal* status);
Cardinal Fl2090m_Done(THandle* handle);
const char* Fl2090m_ErrText(Cardinal kod);

extern const TTransport Fl2090m_Transport;
