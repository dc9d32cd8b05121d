// Modbus TCP request layer: carries one Linqo-2 bus request frame in Modbus function 0x45
// through the Modbus TCP client and unpacks the reply frame from the answer. Keeps the
// transaction and unit identifiers of the application header and a copy of the last
// request and reply.
#pragma once

#include <array>

#include "M_KlientMTCP.h"

constexpr std::size_t MBTCP_VelikostBufferu = 540;
using TMBTCP_BufByte = std::array<Byte, MBTCP_VelikostBufferu>;

// Function code that carries a Linqo-2 frame.
constexpr Byte MBTCP_FunkceLinqo2 = 0x45;

using TMBTCP_CFG_LAN = TKlientMTCP_CFG_LAN;
using TMBTCP_CFG_LOG = TKlientMTCP_CFG_LOG;

struct TMBTCP_CFG {
    TMBTCP_CFG_LAN LAN;
    TMBTCP_CFG_LOG LOG;
};

struct TMBTCP_Diag {
    TMBTCP_BufByte Dotaz{};      // the whole request as sent
    TMBTCP_BufByte Odpoved{};    // the whole reply as received
    Cardinal DelkaDotazu = 0;
    Cardinal DelkaOdpovedi = 0;
    double DobaOdpovedi = 0.0;   // ms
    Byte ErrCode = 0;
    Cardinal Status = 0;
};

struct TMBTCP_ED {
    Byte SlaveID = 247;    // unit identifier of the next request
    Word MBAP_ID = 0;      // transaction identifier of the next request (wraps after 65535)
    Byte ErrCode = 0;      // exception code of the last request
    Cardinal Status = 0;   // result of the last request
    TMBTCP_Diag Diag;
    int Progres = 0;
};

struct TMBTCP_ID {
    TKlientMTCP KMTCP;
};

struct TMBTCP {
    TMBTCP_CFG CFG;
    TMBTCP_ED ED;
    TMBTCP_ID ID;
};

// The request record the caller fills and reads back.
struct TMBTCP_Linqo2 {
    std::array<Byte, MBTCP_VelikostBufferu> Dotaz{};
    Word DelkaDotazu = 0;                // 8-520
    std::array<Byte, MBTCP_VelikostBufferu> Odpoved{};
    Word DelkaOdpovedi = 0;              // 0 when no reply frame was received
    Cardinal Status = 0;                 // the client message's final status
    Byte ErrCode = 0;
};

void MBTCP_Vychozi(TMBTCP_CFG& cfg);
int MBTCP_Init(TMBTCP* mb, const TMBTCP_CFG& cfg);
int MBTCP_Done(TMBTCP* mb);
// One request: 2 for a nil instance or a frame length outside 8-520 (nothing sent, the
// transaction identifier unchanged); else the client's status (0 success, 8 exception ...).
int MBTCP_Linqo2(TMBTCP* mb, TMBTCP_Linqo2* r);
void MBTCP_ZapisLog(const TMBTCP_CFG& cfg, int uroven, const std::string& text);
