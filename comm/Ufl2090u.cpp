/*
 * Implements interface 3 over UDP. Each module request becomes an upper-case hex text led by
 * "[LINQO2]" and ending in a checksum, padded into one datagram and sent to the converter's IP and
 * port. The reply is the first datagram whose opening characters match the request's, and its
 * fields are then decoded. Init opens the socket and asks the converter for its type and version
 * into TypFW. Send builds the text from ZpravaID and the stored baud, timeout and repeats, runs
 * one exchange, checks the reply's checksum and passes on the converter's status, bus time,
 * repeats and 16 data bytes. The destination address is resolved on first use and kept in the
 * record.
 */
#include "Ufl2090u.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <new>

using namespace Ufl2090u;

namespace {

constexpr Cardinal Baze = 400;
constexpr Cardinal ChybaParametru = 411;
constexpr Cardinal ChybaHandle = 412;
constexpr Cardinal ChybaPrevodniku = 413;   // no matching answer in time
constexpr Cardinal ChybaSite = 414;         // the datagram could not be sent

const char* const VlastniTexty[] = {"FL-2090 access error", "Network access error", "File access error"};

// Datagrams dropped before a request at most: a flood cannot keep the caller draining.
constexpr int MaxZahozenych = 1000;
// Longest datagram looked at; the answer is 68 characters.
constexpr std::size_t MaxDatagram = 2048;

using Hodiny = std::chrono::steady_clock;

TData* Zaznam(THandle h) { return RegistrZaznamu<TData>().Najdi(h); }

const char Hex[] = "0123456789ABCDEF";

// High nibble first, upper case: 0x3A appends "3A".
void pridejHex(std::string& s, Byte b)
{
    s += Hex[b >> 4];
    s += Hex[b & 15];
}

// Accepts both letter cases when reading, though writing uses upper case only.
int hexCislice(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Two hexadecimal digits at position pos (0-based) of the text.
bool ctiHex(const std::string& s, std::size_t pos, Byte& b)
{
    // Fails rather than reading past the end: pos 66 needs a text at least 68 long.
    if (pos + 2 > s.size())
        return false;
    const int h = hexCislice(s[pos]), l = hexCislice(s[pos + 1]);
    if (h < 0 || l < 0)
        return false;
    b = static_cast<Byte>(h * 16 + l);
    return true;
}

// (0 - the sum of the character codes of s[od..do_]) mod 256.
Byte kontrolniSoucet(const std::string& s, std::size_t od, std::size_t doVcetne)
{
    unsigned soucet = 0;
    // Characters past the end of s are not summed.
    for (std::size_t i = od; i <= doVcetne && i < s.size(); ++i)
        soucet += static_cast<unsigned char>(s[i]);
    // Adding the result to the sum gives 0 mod 256: "AB" sums to 131, giving 125 (0x7D).
    return static_cast<Byte>(0u - soucet);
}

int zbyvaMs(Hodiny::time_point konec)
{
    // Never negative, so a deadline already passed gives 0.
    const auto d = std::chrono::duration_cast<std::chrono::milliseconds>(konec - Hodiny::now()).count();
    if (d <= 0)
        return 0;
    return d > INT_MAX ? INT_MAX : static_cast<int>(d);
}

void otevriKlienta(TData& d)
{
    // If socket creation fails, fd stays negative and every exchange then returns 414.
    d.IdUDPClient1.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    d.OdpovedLAN.clear();
    d.PrijatoLAN = false;
}

void zavriKlienta(TData& d)
{
    if (d.IdUDPClient1.fd >= 0)
        ::close(d.IdUDPClient1.fd);
    // The client is reset whether or not a socket was open.
    d.IdUDPClient1 = TUdpKlient{};
}

bool vyresAdresu(TData& d)
{
    // The address is resolved once and reused by every later exchange: IPv4 only, with a numeric
    // port.
    if (d.IdUDPClient1.adresaOK)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* vysledek = nullptr;
    // Only the low 16 bits of the port parameter count.
    const std::string port = std::to_string(d.Par_Port & 0xFFFF);
    if (getaddrinfo(d.Par_IP.c_str(), port.c_str(), &hints, &vysledek) != 0 || !vysledek)
        return false;
    // Only the first address found is used.
    std::memcpy(&d.IdUDPClient1.adresa, vysledek->ai_addr, sizeof(sockaddr_in));
    freeaddrinfo(vysledek);
    d.IdUDPClient1.adresaOK = true;
    return true;
}

// A received datagram as text: up to the first CR, LF or NUL.
std::string textDatagramu(const char* data, std::size_t n)
{
    std::size_t k = 0;
    // "ABC\r\n\0" gives "ABC".
    while (k < n && data[k] != '\r' && data[k] != '\n' && data[k] != '\0')
        ++k;
    return std::string(data, k);
}

// One exchange: drop old datagrams, send q and wait for a datagram whose first N characters
// are those of the request. 0 with the answer text, 413 when none came in time, 414 when the
// datagram could not be sent.
Cardinal vymena(TData& d, const std::string& q, std::size_t N, std::string& odpoved)
{
    odpoved.clear();
    const int fd = d.IdUDPClient1.fd;
    char buf[MaxDatagram];
    // Drains what is waiting, without blocking, so a late answer to an earlier request is not
    // taken for this one's.
    if (fd >= 0)
        for (int i = 0; i < MaxZahozenych; ++i)
            if (::recv(fd, buf, sizeof buf, MSG_DONTWAIT) < 0)
                break;

    const std::string t = RamecDatagramu(q);
    d.PrijatoLAN = false;
    // A short send counts as a failed send, just like a failed socket or address.
    if (fd < 0 || !vyresAdresu(d) ||
        ::sendto(fd, t.data(), t.size(), 0, reinterpret_cast<const sockaddr*>(&d.IdUDPClient1.adresa),
                 sizeof(sockaddr_in)) != static_cast<ssize_t>(t.size())) {
        d.DobaUDP = 0;
        return ChybaSite;
    }

    const auto start = Hodiny::now();
    const auto konec = start + std::chrono::milliseconds(d.Par_Timeout);
    bool nalezeno = false;
    // Every datagram that is not our answer is skipped; the wait ends at the timeout
    // however many of them arrive.
    do {
        pollfd p{fd, POLLIN, 0};
        // Waits at least 1 ms, so even a zero timeout gets one short look before the loop
        // condition ends it.
        const int r = ::poll(&p, 1, std::max(1, zbyvaMs(konec)));
        if (r <= 0)
            continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n <= 0)
            continue;
        const auto delka = static_cast<std::size_t>(n);
        // Compares with the datagram as sent, which begins with q: for N 16 that is "[LINQO2]"
        // plus the 8 hex digits of ZpravaID, so only an answer carrying the same message ID is
        // accepted.
        if (delka >= N && std::memcmp(buf, t.data(), N) == 0) {
            odpoved = textDatagramu(buf, delka);
            nalezeno = true;
        }
    } while (!nalezeno && Hodiny::now() < konec);
    // Whole milliseconds here; Send later overwrites this value.
    d.DobaUDP = static_cast<Cardinal>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Hodiny::now() - start).count());
    return nalezeno ? 0 : ChybaPrevodniku;
}

void nastavText16(TPole16& pole, const std::string& s)
{
    // Pads with spaces and cuts at 16 characters.
    pole.fill(' ');
    std::copy_n(s.begin(), std::min(s.size(), pole.size()), pole.begin());
}

// Asks the converter for its type and version; an unanswered query leaves "???".
void identifikace(TData& d)
{
    std::string typ = "???", verze = "???", odpoved;
    if (vymena(d, "[TYP]", 5, odpoved) == 0) {
        // Up to 8 characters after the 5-character "[TYP]" tag; the version takes up to 4 after
        // "[VERZE]".
        typ = odpoved.size() > 5 ? odpoved.substr(5, 8) : std::string();
        if (vymena(d, "[VERZE]", 5, odpoved) == 0)
            verze = odpoved.size() > 7 ? odpoved.substr(7, 4) : std::string();
    }
    nastavText16(d.TypFW, typ + " v. " + verze);
}

} // namespace

namespace Ufl2090u {

Byte IndexBaud(Cardinal baud)
{
    // A rate outside the list is sent as index 4.
    return RychlostVSeznamu(baud, RychlostiDo460800) ? IndexRychlosti(baud) : 4;
}

// The layout is the 8-character tag, ZpravaID as 4 bytes low first, the baud index, the low 16
// bits of timeout low byte first, the low byte of repeats, the 8 request bytes and the checksum.
// That is 42 characters, and the checksum covers characters 8-39.
std::string TextPozadavku(Cardinal zpravaID, Cardinal baud, Cardinal timeout, Cardinal opakovani,
                          const Byte* pozadavek)
{
    std::string s = "[LINQO2]";
    for (int i = 0; i < 4; ++i)
        pridejHex(s, static_cast<Byte>(zpravaID >> (8 * i)));
    pridejHex(s, IndexBaud(baud));
    pridejHex(s, static_cast<Byte>(timeout));
    pridejHex(s, static_cast<Byte>(timeout >> 8));
    pridejHex(s, static_cast<Byte>(opakovani));
    for (int i = 0; i < 8; ++i)
        pridejHex(s, pozadavek[i]);
    pridejHex(s, kontrolniSoucet(s, 8, 39));
    return s;
}

std::string RamecDatagramu(const std::string& text)
{
    // The 42-character request plus CRLF is 44, needs no padding and goes out as 45 bytes with the
    // closing NUL; "[TYP]" becomes 7, is padded to 8 and sent as 9.
    std::string t = text + "\r\n";
    while (t.size() % 4 != 0)
        t += '\0';
    // Caps the text at 100 bytes before the closing NUL, so a datagram is at most 101 bytes.
    if (t.size() > 100)
        t.resize(100);
    t += '\0';
    return t;
}

} // namespace Ufl2090u

Cardinal Fl2090u_Init(THandle* handle, const TPar* par)
{
    const auto prevezmi = [](TData& d) -> Cardinal { return PrevezmiParametryLan(d, d.Par) ? 0 : ChybaParametru; };
    const auto otevri = [](TData& d) -> Cardinal {
        // Identification runs with Otevreno 0, and an unanswered converter still lets Init
        // succeed.
        d.Otevreno = 0;
        otevriKlienta(d);
        identifikace(d);
        d.Otevreno = 1;
        d.CasSpusteni = DatumCasText();
        return 0;
    };
    return OtevriZaznam<TData>(handle, par, Baze, prevezmi, otevri);
}

Cardinal Fl2090u_SetConfig(THandle handle, Cardinal baud, Cardinal timeout, Cardinal opakovani)
{
    return NastavKonfiguraci(Zaznam(handle), ChybaHandle, RychlostiDo460800, baud, timeout, opakovani);
}

Cardinal Fl2090u_GetConfig(THandle handle, Cardinal* baud, Cardinal* timeout, Cardinal* opakovani)
{
    return CtiKonfiguraci(Zaznam(handle), ChybaHandle, baud, timeout, opakovani);
}

Cardinal Fl2090u_Send(THandle handle, const Byte* ramec, Byte* buffer, Cardinal* statusR, Cardinal* status)
{
    TData* d = nullptr;
    if (const Cardinal kod = ZaznamProSend(handle, d, ChybaHandle, ChybaParametru, ramec, buffer))
        return kod;

    d->Diag.Zacatek(ramec);
    // Zeroed first, so every failure leaves the first 100 bytes at 0.
    std::fill_n(buffer, 100, Byte{0});
    Cardinal vysledek = 0, stavModulu = 0, opakovano = 0, dobaSbernice = 0;

    const std::string pozadavek = TextPozadavku(d->ZpravaID, d->Baud, d->Timeout, d->Opakovani, ramec);
    std::string odpoved;
    // N 16 covers the tag and ZpravaID, pairing the answer with this request.
    vysledek = vymena(*d, pozadavek, 16, odpoved);
    if (vysledek == 0) {
        // The checksum must be written exactly as the converter writes it: upper case.
        std::string ocekavano;
        // The answer must be at least 68 characters long; the checksum over characters 8-65 must
        // equal characters 66-67 exactly, so a lower-case checksum gives 9.
        if (odpoved.size() >= 68)
            pridejHex(ocekavano, kontrolniSoucet(odpoved, 8, 65));
        if (odpoved.size() < 68 || odpoved.compare(66, 2, ocekavano) != 0) {
            vysledek = 9;
        } else {
            Byte stav = 0, dobaL = 0, dobaH = 0, opak = 0, modul = 0;
            std::array<Byte, 16> data{};
            // Fields read from the answer: status at 16, bus time low and high at 18 and 20,
            // repeats at 22, module status at 32, and 16 data bytes at 34-65; characters 24-31 are
            // not read. Any non-hex digit gives 5.
            bool ok = ctiHex(odpoved, 16, stav) && ctiHex(odpoved, 18, dobaL) && ctiHex(odpoved, 20, dobaH) &&
                      ctiHex(odpoved, 22, opak) && ctiHex(odpoved, 32, modul);
            for (std::size_t i = 0; ok && i < data.size(); ++i)
                ok = ctiHex(odpoved, 34 + 2 * i, data[i]);
            if (!ok) {
                vysledek = 5;
            } else {
                // The converter's outcome is passed on as it stands, with the data it sent.
                vysledek = stav;
                stavModulu = modul;
                opakovano = opak;
                // A bus time of 0x01 high and 0x2C low is 300, stored as 3000.
                dobaSbernice = (Cardinal(dobaH) * 256 + dobaL) * 10;
                std::copy(data.begin(), data.end(), buffer);
            }
        }
    }
    // Incremented after every Send whatever the outcome, so each request carries a new ID.
    ++d->ZpravaID;

    // Replaces the millisecond value from vymena with the larger of the elapsed tenths of a
    // millisecond and the bus time.
    d->DobaUDP = std::max(d->Diag.DobaDesetinMs(), dobaSbernice);
    d->Diag.Konec(vysledek, stavModulu, opakovano, dobaSbernice, d->DobaUDP, buffer);
    if (statusR)
        *statusR = stavModulu;
    if (status)
        *status = vysledek;
    // Unlike Fl2090m_Send, the outcome is also the return value.
    return vysledek;
}

Cardinal Fl2090u_Done(THandle* handle)
{
    return ZavriZaznam<TData>(handle, ChybaHandle, [](TData& d) {
        // The socket is closed and the identity fields are blanked before ZavriZaznam frees the
        // record.
        zavriKlienta(d);
        d.Index = 0;
        d.TypFW.fill(' ');
        d.Otevreno = 0;
    });
}

const char* Fl2090u_ErrText(Cardinal kod)
{
    return TextChyby(kod, Baze, VlastniTexty);
}

const TTransport Fl2090u_Transport = {Fl2090u_Init, Fl2090u_SetConfig, Fl2090u_GetConfig,
                                      Fl2090u_Send, Fl2090u_Done, Fl2090u_ErrText};
