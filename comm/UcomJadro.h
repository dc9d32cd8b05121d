// What the two COM-port transports share: the state record, the serial line, the pause,
// the attempts and the receiver. They differ only in the framing (Linqo-2 frame as it is,
// or wrapped in Modbus RTU function 0x45), their parity codes and their code block, which
// each passes in a TRamcovaniCom.
#pragma once

#include "Txxx090.h"
#include "SeriovyPort.h"
#include "TransportSpolecne.h"

#include <cstddef>

// The framing of one COM transport.
struct TRamcovaniCom {
    Cardinal Baze;  // first code of the transport's block (100, 200)
    flplat::Parita (*Parita)(Cardinal kod);
    // Builds the line frame with its CRC from the request; returns its length.
    std::size_t (*Sestav)(const Byte* pozadavek, Byte* ramec);
    // Length on the line (CRC included) of the reply to a request.
    std::size_t (*DelkaOdpovedi)(const Byte* pozadavek);
    // The bytes a reply to the request must start with; returns their count.
    std::size_t (*Hlavicka)(const Byte* pozadavek, Byte* hlavicka);
    std::size_t PoziceStatusu;  // the module's status byte in the reply
    std::size_t PoziceDat;      // first data byte in the reply
};

// State record of an open COM transport: the common head, then the COM fields, then the
// diagnostics.
struct TComData : THlavaZaznamu<>, TDiagnostika {
    Cardinal CasPredchozi = 0;  // CasMs at the end of the previous exchange
    TPar Par{};
    Cardinal Par_COM = 0;
    Cardinal Par_Parita = 0;
    Cardinal Par_Prodleva = 0;  // minimum pause between two exchanges, ms

    // Not part of the record's published shape: the line, the framing, and the end of the
    // previous exchange on the monotonic clock (the pause is measured on it).
    const TRamcovaniCom* Ramcovani = nullptr;
    flplat::SeriovyPort Port;
    MonoCas KonecPredchozi{};
    bool BylaVymena = false;
};

namespace UcomJadro {

Cardinal Init(const TRamcovaniCom& r, THandle* handle, const TPar* par);
Cardinal SetConfig(const TRamcovaniCom& r, THandle handle, Cardinal baud, Cardinal timeout,
                   Cardinal opakovani);
Cardinal GetConfig(const TRamcovaniCom& r, THandle handle, Cardinal* baud, Cardinal* timeout,
                   Cardinal* opakovani);
Cardinal Send(const TRamcovaniCom& r, THandle handle, const Byte* ramec, Byte* buffer,
              Cardinal* statusR, Cardinal* status);
Cardinal Done(const TRamcovaniCom& r, THandle* handle);

// The open record behind a handle of this framing, or nullptr (closed, foreign, 0).
TComData* Zaznam(const TRamcovaniCom& r, THandle handle);

} // namespace UcomJadro
