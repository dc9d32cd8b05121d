/*
 * Implements interfaces 4 and 5 over Modbus TCP. Init takes the LAN parameters into a registry
 * record and starts an MBTCP client aimed at the stored IP and port. Send hands the 8-byte request
 * to MBTCP_Linqo2 and maps the layer's outcome onto the bus statuses, and Done shuts the client
 * and frees the record. Baud rate, timeout and repeats pass only through the shared config
 * helpers. After a valid handle and buffers Send returns 0, and the transaction result travels in
 * *status.
 */
#include "Ufl2090m.h"

#include <algorithm>
#include <climits>
#include <new>

using namespace Ufl2090m;

namespace {

constexpr Cardinal Baze = 700;
constexpr Cardinal ChybaParametru = 711;
constexpr Cardinal ChybaHandle = 712;
constexpr Cardinal ChybaBrany = 713;       // the gateway or the network failed
constexpr Cardinal ChybaOvladace = 716;    // the Modbus TCP layer did not start

const char* const VlastniTexty[] = {"Gateway access error", "Network access error", "File access error",
                                    "ModbusTCP driver init error"};

// Modbus exception "gateway target device failed to respond": the module is silent.
constexpr Byte VyjimkaCilNeodpovida = 11;

TData* Zaznam(THandle h) { return RegistrZaznamu<TData>().Najdi(h); }

// Keeps a large Cardinal from wrapping negative in the int fields: 0xFFFFFFFF gives INT_MAX.
int naInt(Cardinal v) { return v > static_cast<Cardinal>(INT_MAX) ? INT_MAX : static_cast<int>(v); }

} // namespace

Cardinal Fl2090m_Init(THandle* handle, const TPar* par)
{
    // A parameter set that PrevezmiParametryLan rejects ends Init with 711.
    const auto prevezmi = [](TData& d) -> Cardinal { return PrevezmiParametryLan(d, d.Par) ? 0 : ChybaParametru; };
    const auto otevri = [](TData& d) -> Cardinal {
        d.Otevreno = 1;
        d.CasSpusteni = DatumCasText();
        TMBTCP_CFG cfg;
        MBTCP_Vychozi(cfg);
        cfg.LAN.ServerIP = d.Par_IP;
        // Only the low 16 bits of the port parameter count, so 0x10000 + 502 gives port 502.
        cfg.LAN.ServerPort = static_cast<int>(d.Par_Port & 0xFFFF);
        cfg.LAN.VerzeIP = 0;
        cfg.LAN.ConnectTimeout = naInt(d.Par_Timeout);
        cfg.LAN.ReadTimeout = naInt(d.Par_Timeout);
        cfg.LAN.Opakovani = 1;
        cfg.LOG.RichEdit = nullptr;
        cfg.LOG.JmenoSouboru.clear();
        cfg.LOG.Filtr = 0;
        // A client that failed to start is released with MBTCP_Done before 716 is returned.
        if (MBTCP_Init(&d.MBTCP, cfg) != 0) {
            MBTCP_Done(&d.MBTCP);
            return ChybaOvladace;
        }
        return 0;
    };
    return OtevriZaznam<TData>(handle, par, Baze, prevezmi, otevri);
}

Cardinal Fl2090m_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani)
{
    return NastavKonfiguraci(Zaznam(handle), ChybaHandle, RychlostiBrany, baud, timeout, opakovani);
}

Cardinal Fl2090m_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani)
{
    return CtiKonfiguraci(Zaznam(handle), ChybaHandle, baud, timeout, opakovani);
}

Cardinal Fl2090m_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR, Cardinal* status)
{
    TData* d = nullptr;
    if (const Cardinal kod = ZaznamProSend(handle, d, ChybaHandle, ChybaParametru, ramec, buffer))
        return kod;

    // ZpravaID takes the layer's MBAP identifier as it stands before this request is made.
    d->ZpravaID = d->MBTCP.ED.MBAP_ID;
    d->Diag.Zacatek(ramec);
    // Zeroed first, so any failure leaves the first 100 bytes of buffer at 0.
    std::fill_n(buffer, 100, Byte{0});
    Cardinal stavModulu = 0;

    // The Modbus unit identifier is the module address from request byte 0.
    d->MBTCP.ED.SlaveID = ramec[0];
    auto r = std::make_unique<TMBTCP_Linqo2>();
    std::copy_n(ramec, 8, r->Dotaz.begin());
    r->DelkaDotazu = 8;
    const int vrstva = MBTCP_Linqo2(&d->MBTCP, r.get());

    Cardinal vysledek;
    // An incomplete reply, or exception 11 from the gateway, maps to 4, the same status as a COM
    // reply that did not come in time. Any other layer error gives 713, a reply shorter than 8
    // bytes gives 5, and anything else gives 0.
    if (vrstva == KMTCP_Neuplne || (vrstva == KMTCP_Vyjimka && r->ErrCode == VyjimkaCilNeodpovida))
        vysledek = 4;   // the module did not answer behind the gateway
    else if (vrstva != 0)
        vysledek = ChybaBrany;
    else if (r->DelkaOdpovedi < 8)
        vysledek = 5;
    else
        vysledek = 0;

    if (vysledek == 0) {
        // Only bytes that the reply frame holds are taken; the rest of the 16 stay 0.
        const std::size_t m = std::min<std::size_t>(r->DelkaOdpovedi, DelkaOdpovedi);
        stavModulu = r->Odpoved[3];
        for (std::size_t i = 4; i < 20 && i < m; ++i)
            buffer[i - 4] = r->Odpoved[i];
    }

    // The gateway runs the bus, so repeats and bus time go to the diagnostics as 0 and only the
    // elapsed time in tenths of a millisecond is recorded.
    d->DobaUDP = d->Diag.DobaDesetinMs();
    d->Diag.Konec(vysledek, stavModulu, 0, 0, d->DobaUDP, buffer);
    if (statusR)
        *statusR = stavModulu;
    if (status)
        *status = vysledek;
    return 0;
}

Cardinal Fl2090m_Done(THandle* handle)
{
    // Runs on the record that ZavriZaznam looks up by handle: it stops the client and blanks the
    // identity fields.
    return ZavriZaznam<TData>(handle, ChybaHandle, [](TData& d) {
        MBTCP_Done(&d.MBTCP);
        d.Index = 0;
        d.TypFW.fill(' ');
        d.Otevreno = 0;
    });
}

const char* Fl2090m_ErrText(Cardinal kod)
{
    return TextChyby(kod, Baze, VlastniTexty);
}

const TTransport Fl2090m_Transport = {Fl2090m_Init, Fl2090m_SetConfig, Fl2090m_GetConfig,
                                      Fl2090m_Send, Fl2090m_Done, Fl2090m_ErrText};
