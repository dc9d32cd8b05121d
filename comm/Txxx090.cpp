/*
 * Routes each public call by interface index to one transport's function table and returns 10 for
 * an index that has none. Prikaz builds an 8-byte command frame, sends it through Send and unpacks
 * the answer into B3-B7 and status.
 */
#include "Txxx090.h"

#include "Ucom090.h"
#include "Ufl2090m.h"
#include "Ufl2090u.h"
#include "Umcom090.h"
#include "Upci2090.h"
#include "Upci2094u.h"
#include "Uusb2090.h"

namespace {

// The transport of an interface index, or nullptr when the index has none.
// Indices 4 and 5 share one transport.
const TTransport* Transport(Byte rozhrani)
{
    switch (rozhrani) {
    case 0: return &Com090_Transport;
    case 1: return &MCom090_Transport;
    case 2: return &Usb2090_Transport;
    case 3: return &Fl2090u_Transport;
    case 4: return &Fl2090m_Transport;
    case 5: return &Fl2090m_Transport;
    case 6: return &Pci2090_Transport;
    case 7: return &Pci2094u_Transport;
    default: return nullptr;
    }
}

// Init, SetConfig, GetConfig, Send and Done return this for any index above 7.
constexpr Cardinal BezTransportu = 10;

} // namespace

Cardinal Txxx090_Init(Byte rozhrani, THandle* handle, const TPar* par)
{
    const TTransport* t = Transport(rozhrani);
    return t ? t->Init(handle, par) : BezTransportu;
}

// The sixth argument is not passed on to the transport.
Cardinal Txxx090_SetConfig(Byte rozhrani, THandle handle, Cardinal baud, Cardinal timeout,
                           Cardinal opakovani, Cardinal)
{
    const TTransport* t = Transport(rozhrani);
    return t ? t->SetConfig(handle, baud, timeout, opakovani) : BezTransportu;
}

Cardinal Txxx090_GetConfig(Byte rozhrani, THandle handle, Cardinal* baud, Cardinal* timeout,
                           Cardinal* opakovani, Cardinal*)
{
    const TTransport* t = Transport(rozhrani);
    return t ? t->GetConfig(handle, baud, timeout, opakovani) : BezTransportu;
}

Cardinal Txxx090_Send(Byte rozhrani, THandle handle, const Byte* ramec, Byte* buffer,
                      Cardinal* statusR, Cardinal* status)
{
    const TTransport* t = Transport(rozhrani);
    return t ? t->Send(handle, ramec, buffer, statusR, status) : BezTransportu;
}

Cardinal Txxx090_Done(Byte rozhrani, THandle* handle)
{
    const TTransport* t = Transport(rozhrani);
    if (!t)
        return BezTransportu;
    // The handle is zeroed even when the transport's Done fails.
    const Cardinal vysledek = t->Done(handle);
    if (handle)
        *handle = 0;
    return vysledek;
}

const char* Txxx090_ErrText(Byte rozhrani, Cardinal kod)
{
    const TTransport* t = Transport(rozhrani);
    // An unknown index gets a fixed text rather than nullptr.
    return t ? t->ErrText(kod) : NeznamyKodFasadyText;
}

void Txxx090_Prikaz(Byte rozhrani, THandle handle, Byte adresa, Byte prikaz, Byte subkod,
                    Byte& B3, Byte& B4, Byte& B5, Byte& B6, Byte& B7, Cardinal& status,
                    TBuffer& buffer)
{
    // A zero handle returns at once and leaves status and B3-B7 as they were.
    if (handle == 0)
        return;

    // Only the first eight bytes are set; the rest of the frame stays zero.
    TBuffer ramec{};
    ramec[0] = adresa;
    ramec[1] = prikaz;
    ramec[2] = subkod;
    ramec[3] = B3;
    ramec[4] = B4;
    ramec[5] = B5;
    ramec[6] = B6;
    ramec[7] = B7;

    Cardinal statusR = 0;
    Cardinal stav = 0;
    const Cardinal vysledek =
        Txxx090_Send(rozhrani, handle, ramec.data(), buffer.data(), &statusR, &stav);
    // A non-zero return from Send overrides the status the transport wrote, so status is 0 only
    // when both are 0.
    if (vysledek != 0)
        stav = vysledek;
    status = stav;

    // On success B3 is the low byte of statusR and B4-B7 are the first four reply bytes; on
    // failure all five are 0.
    if (stav == 0) {
        B3 = static_cast<Byte>(statusR & 0xFF);
        B4 = buffer[0];
        B5 = buffer[1];
        B6 = buffer[2];
        B7 = buffer[3];
    } else {
        B3 = B4 = B5 = B6 = B7 = 0;
    }
}
