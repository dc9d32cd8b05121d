// The interface facade: the one doorway from the program to the module bus.
// Every operation takes the interface index (0-7) first and forwards to that transport:
//   0 COM port (Linqo-2)      Ucom090      base 100
//   1 COM port (Modbus RTU)   Umcom090     base 200
//   2 USB-2090 converter      Uusb2090     base 300
//   3 LAN converter, UDP      Ufl2090u     base 400
//   4 LAN converter, MB TCP   Ufl2090m     base 700
//   5 Modbus TCP gateway      Ufl2090m     base 700
//   6 PCI-2090 card           Upci2090     base 500
//   7 PCI-2094U card          Upci2094u    base 600
// An index above 7 gives 10 and touches no output.
#pragma once

#include "Uxxx090_dekl.h"

// The six operations every transport offers; the facade dispatches through this table.
struct TTransport {
    Cardinal (*Init)(THandle* handle, const TPar* par);
    Cardinal (*SetConfig)(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani);
    Cardinal (*GetConfig)(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani);
    Cardinal (*Send)(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR, Cardinal* status);
    Cardinal (*Done)(THandle* handle);
    const char* (*ErrText)(Cardinal kod);
};

Cardinal Txxx090_Init(Byte rozhrani, THandle* handle, const TPar* par);
Cardinal Txxx090_SetConfig(Byte rozhrani, THandle handle, Cardinal baud, Cardinal timeout,
                           Cardinal opakovani, Cardinal rezerva = 0);
Cardinal Txxx090_GetConfig(Byte rozhrani, THandle handle, Cardinal* baud, Cardinal* timeout,
                           Cardinal* opakovani, Cardinal* rezerva = nullptr);
// ramec and buffer are DelkaBufferu (1024) bytes each.
Cardinal Txxx090_Send(Byte rozhrani, THandle handle, const Byte* ramec, Byte* buffer,
                      Cardinal* statusR, Cardinal* status);
Cardinal Txxx090_Done(Byte rozhrani, THandle* handle);
// UTF-8 text that stays valid for the whole run.
const char* Txxx090_ErrText(Byte rozhrani, Cardinal kod);

// One module request: sends [adresa, prikaz, subkod, B3..B7]; on status 0 returns the
// module's reply status byte in B3 and reply data bytes 0-3 in B4..B7; on any failure
// B3..B7 are 0. Handle 0 returns at once and leaves status and B3..B7 untouched.
void Txxx090_Prikaz(Byte rozhrani, THandle handle, Byte adresa, Byte prikaz, Byte subkod,
                    Byte& B3, Byte& B4, Byte& B5, Byte& B6, Byte& B7, Cardinal& status,
                    TBuffer& buffer);
