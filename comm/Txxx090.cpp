#include "Txxx090.h"

// Placeholder until the transports are in: every index fails cleanly.
Cardinal Txxx090_Init(Byte, THandle*, const TPar*) { return 10; }
Cardinal Txxx090_SetConfig(Byte, THandle, Cardinal, Cardinal, Cardinal, Cardinal) { return 10; }
Cardinal Txxx090_GetConfig(Byte, THandle, Cardinal*, Cardinal*, Cardinal*, Cardinal*) { return 10; }
Cardinal Txxx090_Send(Byte, THandle, const Byte*, Byte*, Cardinal*, Cardinal*) { return 10; }
Cardinal Txxx090_Done(Byte, THandle*) { return 10; }
const char* Txxx090_ErrText(Byte, Cardinal) { return "neznámý chybový kód"; }
void Txxx090_Prikaz(Byte, THandle handle, Byte, Byte, Byte, Byte& B3, Byte& B4, Byte& B5, Byte& B6,
                    Byte& B7, Cardinal& status, TBuffer&)
{
    if (handle == 0)
        return;
    B3 = B4 = B5 = B6 = B7 = 0;
    status = 10;
}
