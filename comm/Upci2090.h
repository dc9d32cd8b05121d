// Interface 6: the PCI-2090 card. The card carries out a module transaction by itself: the
// request, baud rate, timeout and repeat count go into byte registers of its register memory,
// a command register starts the transaction, and the outcome is read back from the registers.
// The card is found and opened through the maker's driver library, loaded at run time
// (libNORAX_KX7710.so; the environment variable FL_LIB_KX7710 may name another file), which
// also gives the address of the register memory. Error block 500-530.
#pragma once

#include <string>

#include "Knihovna.h"
#include "TransportSpolecne.h"
#include "Txxx090.h"

namespace Upci2090 {

// The driver functions as this transport calls them (0 = success unless said otherwise).
using TKX7710_DriverVersion = Cardinal (*)(Cardinal* verze);
using TKX7710_CardsInSystem = Cardinal (*)(Cardinal* pocet);
using TKX7710_Card_DID = Cardinal (*)(Cardinal iKarty, Cardinal* did);
using TKX7710_Card_BUS = Cardinal (*)(Cardinal iKarty, Cardinal* bus);
using TKX7710_Card_SLOT = Cardinal (*)(Cardinal iKarty, Cardinal* slot);
// Result 1 is a failure, any other result success.
using TKX7710_Open = Cardinal (*)(Cardinal iKarty, Cardinal pouzijInt);
using TKX7710_Close = Cardinal (*)(Cardinal iKarty);
using TKX7710_IRQ_Wait = Cardinal (*)(Cardinal iKarty, Cardinal* pocetInt);
// Address at which the program reads and writes the card's register memory, and its size.
using TKX7710_BAR4_BaseAdr = Cardinal (*)(Cardinal iKarty, std::uintptr_t* baze, Cardinal* rozsah);

constexpr const char* KnihovnaKX7710 = "libNORAX_KX7710.so";
constexpr const char* PromennaKX7710 = "FL_LIB_KX7710";

// PCI device identifier of the card.
constexpr Cardinal DID_PCI2090 = 384;

// State of one card; the handle is its address. Index is the card's index in the driver's
// list; TypFW holds type (10), "v.", version (4).
struct TData : TZaznamKarty {
    Knihovna KX7710_Lib;
    TKX7710_DriverVersion KX7710_DriverVersion = nullptr;
    TKX7710_CardsInSystem KX7710_CardsInSystem = nullptr;
    TKX7710_Card_DID KX7710_Card_DID = nullptr;
    TKX7710_Card_BUS KX7710_Card_BUS = nullptr;
    TKX7710_Card_SLOT KX7710_Card_SLOT = nullptr;
    TKX7710_Open KX7710_Open = nullptr;
    TKX7710_Close KX7710_Close = nullptr;
    TKX7710_IRQ_Wait KX7710_IRQ_Wait = nullptr;
    TKX7710_BAR4_BaseAdr KX7710_BAR4_BaseAdr = nullptr;
};

} // namespace Upci2090

Cardinal Pci2090_Init(THandle* handle, const TPar* par);
Cardinal Pci2090_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani);
Cardinal Pci2090_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani);
Cardinal Pci2090_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR,
                      Cardinal* status);
Cardinal Pci2090_Done(THandle* handle);
const char* Pci2090_ErrText(Cardinal kod);

extern const TTransport Pci2090_Transport;
