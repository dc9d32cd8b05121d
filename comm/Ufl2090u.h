// Transport of interface 3: the FL-2090 / FL-2090U LAN converter over UDP.
// Each module request goes to the converter as one line of hexadecimal text (marker
// "[LINQO2]", message number, baud index, timeout, repeats, the 8 request bytes, checksum);
// the converter performs the bus transaction and answers with one line holding the outcome,
// the module's status byte and the reply data. Error block 400-415.
#pragma once

#include <netinet/in.h>

#include <string>

#include "TransportSpolecne.h"
#include "Txxx090.h"

namespace Ufl2090u {

// The UDP client: one socket, the converter's address resolved on first use.
struct TUdpKlient {
    int fd = -1;
    sockaddr_in adresa{};
    bool adresaOK = false;
};

// State of one open converter; the handle is its address. Index stays 0 (there is no device
// handle); Timeout and Opakovani travel with every request (the converter repeats on the bus);
// TypFW holds the converter type and version, e.g. "FL-2090U v. 1.02".
struct TData : TLanZaznam {
    TUdpKlient IdUDPClient1;
};

// Request text of one transaction (42 characters, without the line end and padding).
std::string TextPozadavku(Cardinal zpravaID, Cardinal baud, Cardinal timeout, Cardinal opakovani,
                          const Byte* pozadavek);
// A text as it goes on the wire: CR LF, NUL padding to a multiple of 4 (cut to 100), one NUL.
std::string RamecDatagramu(const std::string& text);
// The converter's baud index (600 -> 0 ... 460800 -> 10; any other rate 4).
Byte IndexBaud(Cardinal baud);

} // namespace Ufl2090u

Cardinal Fl2090u_Init(THandle* handle, const TPar* par);
Cardinal Fl2090u_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani);
Cardinal Fl2090u_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani);
Cardinal Fl2090u_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR, Cardinal* status);
Cardinal Fl2090u_Done(THandle* handle);
const char* Fl2090u_ErrText(Cardinal kod);

extern const TTransport Fl2090u_Transport;
