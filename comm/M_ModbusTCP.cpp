/*
 * Wraps one Linqo-2 frame per call into a Modbus TCP request, sends it through the embedded Modbus
 * TCP client and copies back the reply frame, the status and a snapshot of the whole exchange.
 * Init copies the configuration, resets the unit and transaction identifiers and opens the client.
 * Linqo2 works on the client Init opened and copies LAN and LOG into it on every call. Done closes
 * the client and clears the snapshot.
 */
#include "M_ModbusTCP.h"

#include <algorithm>
#include <cstring>

namespace {

void vymazDiag(TMBTCP_Diag& d) { d = TMBTCP_Diag{}; }

} // namespace

void MBTCP_Vychozi(TMBTCP_CFG& cfg)
{
    // Only LAN and LOG are taken from the client's defaults; the client's reply callback has no
    // counterpart here.
    TKlientMTCP_CFG k;
    KlientMTCP_Vychozi(k);
    cfg.LAN = k.LAN;
    cfg.LOG = k.LOG;
}

void MBTCP_ZapisLog(const TMBTCP_CFG& cfg, int uroven, const std::string& text)
{
    KlientMTCP_ZapisRadek(cfg.LOG, uroven, " - MBTCP : ", text);
}

int MBTCP_Init(TMBTCP* mb, const TMBTCP_CFG& cfg)
{
    if (!mb)
        return 2;
    MBTCP_ZapisLog(cfg, 1, "Init - start " + std::string(43, '='));
    mb->CFG = cfg;
    // Every Init restarts at unit identifier 247 and transaction identifier 0; Linqo2 reads both
    // from ED on each request.
    mb->ED.SlaveID = 247;
    mb->ED.MBAP_ID = 0;
    mb->ED.ErrCode = 0;
    mb->ED.Status = 0;
    mb->ED.Progres = 0;
    vymazDiag(mb->ED.Diag);
    MBTCP_ZapisLog(cfg, 2, "Init - KlientMTCP_Init - start");
    TKlientMTCP_CFG kcfg;
    KlientMTCP_Vychozi(kcfg);
    // No callback: the reply is read from the message after PrectiModul returns.
    kcfg.OdpovedCallback = nullptr;
    kcfg.LAN = mb->CFG.LAN;
    kcfg.LOG = mb->CFG.LOG;
    const int r = KlientMTCP_Init(&mb->ID.KMTCP, kcfg);
    MBTCP_ZapisLog(cfg, 2, "Init - KlientMTCP_Init - konec (ret=" + std::to_string(r) + ")");
    MBTCP_ZapisLog(cfg, 1, "Init - konec");
    return r;
}

int MBTCP_Done(TMBTCP* mb)
{
    if (!mb)
        return 2;
    MBTCP_ZapisLog(mb->CFG, 1, "Done - start");
    MBTCP_ZapisLog(mb->CFG, 2, "Done - KlientMTCP_Done - start");
    // The client is closed before the snapshot is cleared; CFG and the identifiers in ED keep
    // their values.
    const int r = KlientMTCP_Done(&mb->ID.KMTCP);
    MBTCP_ZapisLog(mb->CFG, 2, "Done - KlientMTCP_Done - konec (ret=" + std::to_string(r) + ")");
    vymazDiag(mb->ED.Diag);
    MBTCP_ZapisLog(mb->CFG, 1, "Done - konec " + std::string(41, '='));
    return r;
}

int MBTCP_Linqo2(TMBTCP* mb, TMBTCP_Linqo2* r)
{
    // The reply fields are cleared first, so a refused request still leaves DelkaOdpovedi 0.
    if (r) {
        r->DelkaOdpovedi = 0;
        r->ErrCode = 0;
    }
    if (!mb || !r)
        return 2;
    const Cardinal n = r->DelkaDotazu;
    // Up to 520 bytes keeps the whole request (n + 10 bytes, at most 530) within the 540-byte
    // snapshot.
    if (n < 8 || n > 520)
        return 2;
    MBTCP_ZapisLog(mb->CFG, 1, "Linqo2 - start - (UnitID=" + std::to_string(mb->ED.SlaveID) + ")");

    // Settings changed since the last request apply from this one on.
    mb->ID.KMTCP.CFG.LAN = mb->CFG.LAN;
    mb->ID.KMTCP.CFG.LOG = mb->CFG.LOG;

    // The message lives on the heap: two 1500-byte buffers are too much for a panel's stack.
    auto M = std::make_unique<TKlientMTCP_Zprava>();
    // The identifier is read before the increment, so the first request after Init carries 0; the
    // Word cast wraps 65535 to 0.
    const Word id = mb->ED.MBAP_ID;
    mb->ED.MBAP_ID = static_cast<Word>(id + 1);
    // For n = 8 the length field is 12, and 6 header bytes + 12 give 18, the DotazPocet set below.
    const Cardinal delka = n + 4;   // unit, function, frame length, frame
    Byte* d = M->Dotaz.data();
    // Big-endian fields: transaction id, protocol id 0, length, then unit, function 0x45 and the
    // frame length before the frame.
    d[0] = static_cast<Byte>(id >> 8);
    d[1] = static_cast<Byte>(id);
    d[2] = 0;
    d[3] = 0;
    d[4] = static_cast<Byte>(delka >> 8);
    d[5] = static_cast<Byte>(delka);
    d[6] = mb->ED.SlaveID;
    d[7] = MBTCP_FunkceLinqo2;
    d[8] = static_cast<Byte>(n >> 8);
    d[9] = static_cast<Byte>(n);
    std::memcpy(d + 10, r->Dotaz.data(), n);
    M->DotazPocet = n + 10;
    M->OdpovedPocet = 0;
    M->Status = 99;
    M->ErrCode = 0;
    M->DobaOdpovedi = 0.0;

    // Blocks until the attempts end; the result is the final Status, or 2 when the message is
    // refused.
    const int vysledek = PrectiModul(&mb->ID.KMTCP, M.get());
    mb->ED.ErrCode = M->ErrCode;
    mb->ED.Status = static_cast<Cardinal>(vysledek);

    // The reply frame's length comes from the network: a length that claims more bytes than
    // the reply carries describes no frame, and nothing is copied beyond what arrived.
    if (vysledek == 0 && M->OdpovedPocet >= 10) {
        // With OdpovedPocet 30, m 20 copies 20 bytes, while m 25 copies nothing and DelkaOdpovedi
        // stays 0.
        const Cardinal m = (Cardinal(M->Odpoved[8]) << 8) | M->Odpoved[9];
        if (m <= M->OdpovedPocet - 10 && m <= r->Odpoved.size()) {
            std::memcpy(r->Odpoved.data(), M->Odpoved.data() + 10, m);
            r->DelkaOdpovedi = static_cast<Word>(m);
        }
    }
    // Status and ErrCode are copied even on failure, unlike the frame.
    r->Status = M->Status;
    r->ErrCode = M->ErrCode;

    TMBTCP_Diag& diag = mb->ED.Diag;
    vymazDiag(diag);
    // The snapshot is cut to 540 bytes: requests stay within 530, but a reply can be longer.
    diag.DelkaDotazu = std::min<Cardinal>(M->DotazPocet, MBTCP_VelikostBufferu);
    diag.DelkaOdpovedi = std::min<Cardinal>(M->OdpovedPocet, MBTCP_VelikostBufferu);
    std::memcpy(diag.Dotaz.data(), M->Dotaz.data(), diag.DelkaDotazu);
    std::memcpy(diag.Odpoved.data(), M->Odpoved.data(), diag.DelkaOdpovedi);
    diag.DobaOdpovedi = M->DobaOdpovedi;
    diag.ErrCode = M->ErrCode;
    diag.Status = M->Status;

    MBTCP_ZapisLog(mb->CFG, 1, "Linqo2 - konec - (Status=" + std::to_string(vysledek) +
                                   ", ErrCode=" + std::to_string(M->ErrCode) + ")");
    return vysledek;
}
