// Interface 2: the USB-2090 converter, driven through the D2XX library loaded at run time
// (libftd2xx.so; the environment variable FL_LIB_FTD2XX may name another file). The converter
// carries out the bus transaction itself: it receives the Linqo-2 request with baud rate,
// timeout and repeat count in one converter frame and answers with the outcome, the module's
// status byte and the reply data. Error block 300-331.
#pragma once

#include <string>

#include "Knihovna.h"
#include "TransportSpolecne.h"
#include "Txxx090.h"

namespace Uusb2090 {

// The D2XX functions as this transport calls them (each returns 0 on success).
using FT_HANDLE = void*;
using TFT_CreateDeviceInfoList = Cardinal (*)(Cardinal* pocet);
using TFT_GetDeviceInfoList = Cardinal (*)(void* seznam, Cardinal* pocet);
// Serial number and description are NUL-terminated texts in buffers of 16 and 64 bytes;
// flag bit 0 set: the device is open already.
using TFT_GetDeviceInfoDetail = Cardinal (*)(Cardinal index, Cardinal* priznaky, Cardinal* typ,
                                             Cardinal* id, Cardinal* umisteni, char* vyrCislo,
                                             char* popis, FT_HANDLE* handle);
using TFT_ListDevices = Cardinal (*)(void* arg1, void* arg2, Cardinal priznaky);
using TFT_Open = Cardinal (*)(int index, FT_HANDLE* handle);
using TFT_Close = Cardinal (*)(FT_HANDLE handle);
using TFT_Read = Cardinal (*)(FT_HANDLE handle, void* buffer, Cardinal pocet, Cardinal* precteno);
using TFT_Write = Cardinal (*)(FT_HANDLE handle, const void* buffer, Cardinal pocet, Cardinal* zapsano);
using TFT_ResetDevice = Cardinal (*)(FT_HANDLE handle);
using TFT_Purge = Cardinal (*)(FT_HANDLE handle, Cardinal maska);
using TFT_SetTimeouts = Cardinal (*)(FT_HANDLE handle, Cardinal cteni, Cardinal zapis);
using TFT_GetQueueStatus = Cardinal (*)(FT_HANDLE handle, Cardinal* cekajici);

// Library file names.
constexpr const char* KnihovnaFTD2XX = "libftd2xx.so";
constexpr const char* PromennaFTD2XX = "FL_LIB_FTD2XX";

// Size of the answer buffer: no converter answer is longer.
constexpr std::size_t DelkaOdpovedi = 100;

// State of one open converter; the handle is its address. Index holds the D2XX device
// handle while open; TypFW the converter identification: type (9) " v." version (4);
// VyrCislo the first 8 characters of the serial number (detection mode 0).
struct TData : THlavaZaznamu<std::uintptr_t> {

    Cardinal ZpravaID = 0;      // number of the next bus-transaction frame
    Cardinal DobaUSB = 0;       // largest bus time reported so far, 0.1 ms
    Cardinal CasPredchozi = 0;
    TPar Par{};
    Cardinal Par_Detekce = 0;   // 0: first free converter, else by serial number
    std::string Par_Serial;     // TPar[1] as an unsigned decimal text
    Cardinal Par_USBTimeout = 1500;

    TDiagnostika Diag;

    Knihovna FT_Lib;
    TFT_CreateDeviceInfoList FT_CreateDeviceInfoList = nullptr;
    TFT_GetDeviceInfoList FT_GetDeviceInfoList = nullptr;
    TFT_GetDeviceInfoDetail FT_GetDeviceInfoDetail = nullptr;
    TFT_ListDevices FT_ListDevices = nullptr;
    TFT_Open FT_Open = nullptr;
    TFT_Close FT_Close = nullptr;
    TFT_Read FT_Read = nullptr;
    TFT_Write FT_Write = nullptr;
    TFT_ResetDevice FT_ResetDevice = nullptr;
    TFT_Purge FT_Purge = nullptr;
    TFT_SetTimeouts FT_SetTimeouts = nullptr;
    TFT_GetQueueStatus FT_GetQueueStatus = nullptr;
};

} // namespace Uusb2090

Cardinal Usb2090_Init(THandle* handle, const TPar* par);
Cardinal Usb2090_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani);
Cardinal Usb2090_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani);
Cardinal Usb2090_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR,
                      Cardinal* status);
Cardinal Usb2090_Done(THandle* handle);
const char* Usb2090_ErrText(Cardinal kod);

extern const TTransport Usb2090_Transport;
