// Interface 7: the PCI-2094U multi-port card. Each of its four bus ports carries out a module
// transaction by itself: the request and the transaction parameters are written into the
// chosen port's registers, the port is started, and a 16-byte result header and the 16 reply
// data bytes are read back. Every register access goes through the maker's driver library,
// loaded at run time (libNORAX_KX741.so; the environment variable FL_LIB_KX741 may name
// another file). Error block 600-618.
#pragma once

#include <string>

#include "Knihovna.h"
#include "TransportSpolecne.h"
#include "Txxx090.h"

namespace Upci2094u {

// The driver functions as this transport calls them (0 = success unless said otherwise).
using TKX741_CardsInSystem = Cardinal (*)(Cardinal* pocet);
using TKX741_Card_DID = Cardinal (*)(Cardinal inx, Cardinal* did);
using TKX741_Card_BUS = Cardinal (*)(Cardinal inx, Cardinal* bus);
using TKX741_Card_SLOT = Cardinal (*)(Cardinal inx, Cardinal* slot);
// 0 and 0x40000 mean success.
using TKX741_OpenMulti = Cardinal (*)(Cardinal inx, Cardinal povolIrq);
using TKX741_Close = Cardinal (*)(Cardinal inx);
using TKX741_BAR05_BaseAdr = Cardinal (*)(Cardinal inx, std::uintptr_t* baze, Cardinal* rozsah);
using TKX741_BAR11_BaseAdr = Cardinal (*)(Cardinal inx, std::uintptr_t* baze, Cardinal* rozsah);
using TKX741_MemWrite = void (*)(std::uintptr_t baze, Cardinal posun, Byte data);
using TKX741_MemRead = Byte (*)(std::uintptr_t baze, Cardinal posun);

constexpr const char* KnihovnaKX741 = "libNORAX_KX741.so";
constexpr const char* PromennaKX741 = "FL_LIB_KX741";

// PCI device identifier of the card.
constexpr Cardinal DID_PCI2094U = 1025;

// State of one card port; the handle is its address. Index is the card's index in the
// driver's list; TypFW, TypFPGA, TypKarty and VyrCislo come from the card's information block.
struct TData : TZaznamKarty {
    Cardinal Par_UART = 0;       // port index 0-3

    Knihovna KX741_Lib;
    TKX741_CardsInSystem KX741_CardsInSystem = nullptr;
    TKX741_Card_DID KX741_Card_DID = nullptr;
    TKX741_Card_BUS KX741_Card_BUS = nullptr;
    TKX741_Card_SLOT KX741_Card_SLOT = nullptr;
    TKX741_OpenMulti KX741_OpenMulti = nullptr;
    TKX741_Close KX741_Close = nullptr;
    TKX741_BAR05_BaseAdr KX741_BAR05_BaseAdr = nullptr;
    TKX741_BAR11_BaseAdr KX741_BAR11_BaseAdr = nullptr;
    TKX741_MemWrite KX741_MemWrite = nullptr;
    TKX741_MemRead KX741_MemRead = nullptr;
};

} // namespace Upci2094u

Cardinal Pci2094u_Init(THandle* handle, const TPar* par);
Cardinal Pci2094u_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani);
Cardinal Pci2094u_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani);
Cardinal Pci2094u_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR,
                       Cardinal* status);
Cardinal Pci2094u_Done(THandle* handle);
const char* Pci2094u_ErrText(Cardinal kod);

extern const TTransport Pci2094u_Transport;
