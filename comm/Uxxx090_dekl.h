// Declarations shared by the interface facade and every transport: the parameter block,
// the transaction record, time helpers and the common error texts.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

using Byte = std::uint8_t;
using Word = std::uint16_t;
using Cardinal = std::uint32_t;

// Handle of one open interface: pointer-sized, so that it can carry the address of the
// transport's state record on a 64-bit system. 0 means "no interface open".
using THandle = std::uintptr_t;

// Parameter block handed to a transport's Init. The values are 32-bit quantities, except
// that for the LAN interfaces (3, 4, 5) entry 0 carries the address of a NUL-terminated
// UTF-16 text (const char16_t*) with the IP address, which is why entries are pointer-sized.
using TPar = std::array<std::uintptr_t, 16>;

using TPole16 = std::array<Byte, 16>;

// Size of the request and reply buffers passed through the facade.
constexpr std::size_t DelkaBufferu = 1024;
using TBuffer = std::array<Byte, DelkaBufferu>;

// Local wall-clock time as milliseconds since 1970-01-01 00:00 local time. Cheap enough for
// every transaction: the realtime clock plus the local offset, which is looked up again only
// when a new minute begins (offsets change at whole minutes), so a transaction does not make
// the C library consult the time-zone data.
std::int64_t LokalniCasMs();

// A date or time text of a transaction's start. It keeps the stamp and is formatted only
// when it is first read, so a transaction costs no text formatting.
class TTextCasu {
public:
    enum class TDruh : std::uint8_t {
        Datum,  // locale short date
        Cas,    // locale long time + "." + 3-digit milliseconds
    };
    explicit TTextCasu(TDruh druh) : m_druh(druh) {}
    // The stamp (LokalniCasMs) the text is made of.
    void Nastav(std::int64_t lokalniMs)
    {
        m_ms = lokalniMs;
        m_nastaveno = true;
        m_hotovo = false;
    }
    // The text; empty while no stamp was set.
    const std::string& str() const;
    operator const std::string&() const { return str(); }
    std::size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }
    char operator[](std::size_t i) const { return str()[i]; }

private:
    std::int64_t m_ms = 0;
    TDruh m_druh;
    bool m_nastaveno = false;
    mutable bool m_hotovo = false;
    mutable std::string m_text;
};

// Record of one transaction, kept by every transport for inspection.
struct TZprava {
    Cardinal Index = 0;
    TTextCasu Datum{TTextCasu::TDruh::Datum};  // locale short date of the start
    TTextCasu Cas{TTextCasu::TDruh::Cas};      // locale long time of the start + "." + milliseconds
    Cardinal StatusP = 0;
    Cardinal StatusR = 0;
    Cardinal Znacka = 0;   // CasMs at the start
    Cardinal Doba485 = 0;  // tenths of a millisecond
    Cardinal Opak = 0;
    Cardinal DobaRoz = 0;  // tenths of a millisecond
    TPole16 Vyslano{};
    TPole16 Prijato{};
};

// Milliseconds of the day, 0 .. 86'399'999 (local time). Used for the time stamps only:
// waits and timeouts run on the monotonic clock (see MonoCas below).
Cardinal CasMs();
// Milliseconds since a CasMs() stamp, correct across midnight.
Cardinal UplynuloMs(Cardinal start);
// The same with the current time given (now is limited to 86'400'000).
Cardinal UplynuloMs(Cardinal start, Cardinal now);
// Baud list index of the search form to baud rate (0 = 600 ... 9 = 230400; others 9600).
Cardinal IndexNaBaud(Cardinal index);

// Monotonic clock for every wait and timeout of the transports.
using MonoHodiny = std::chrono::steady_clock;
using MonoCas = MonoHodiny::time_point;
// Whole milliseconds and tenths of a millisecond from a monotonic stamp until now.
Cardinal UplynuloMsMono(MonoCas start);
Cardinal UplynuloDesetinMsMono(MonoCas start);

// ---- Error texts -------------------------------------------------------------------------

// Common texts of the codes 0-13 ("OK" ... "File access error").
constexpr Cardinal PocetSpolecnychTextu = 14;
extern const char* const SpolecneTexty[PocetSpolecnychTextu];
// Text for a code outside a transport's tables.
extern const char* const NeznamyKodText;        // "Unknown error code"
// The facade's text for an interface index without a transport.
extern const char* const NeznamyKodFasadyText;  // "neznámý chybový kód"

// ErrText of a transport with the code block starting at base: 0-13 the common texts,
// base .. base+12 the common texts 0-12, base+13 .. the transport's own texts in order,
// anything else "Unknown error code". Every returned text is a constant.
const char* TextChyby(Cardinal kod, Cardinal baze, std::span<const char* const> vlastni);

// ---- Diagnostics -------------------------------------------------------------------------

// The last N transaction records, newest first (entry 0). They are kept in a ring, so that
// adding one moves none of the others.
template <std::size_t N>
class TKruhZprav {
public:
    static constexpr std::size_t size() { return N; }
    const TZprava& operator[](std::size_t i) const { return m_z[(m_nejnovejsi + i) % N]; }
    // Puts z in front; the oldest record is dropped.
    void Pridej(const TZprava& z)
    {
        m_nejnovejsi = (m_nejnovejsi + N - 1) % N;
        m_z[m_nejnovejsi] = z;
    }

private:
    std::array<TZprava, N> m_z{};
    std::size_t m_nejnovejsi = 0;
};

// The diagnostics every transport keeps of its transactions. A transport's Send calls
// Zacatek before its own work and Konec after it.
struct TDiagnostika {
    static constexpr std::size_t PocetZaznamu = 200;

    Cardinal Diag_CelkemSend = 0;   // transactions started
    Cardinal Diag_SendSek = 0;      // kept 0
    Cardinal Diag_SendSek1 = 0;     // counted together with Diag_CelkemSend
    Cardinal Diag_CelkemChyb = 0;   // transactions that ended with a nonzero status
    double Diag_Chybovost = 0.0;    // Diag_CelkemChyb / Diag_CelkemSend x 100
    TZprava Diag_AktualniZ;         // the current (last) transaction
    TKruhZprav<PocetZaznamu> Diag_PosledniZ;  // the last 200, newest first
    TKruhZprav<PocetZaznamu> Diag_ChyboveZ;   // the last 200 failed, newest first

    // Monotonic start of the current transaction, for the durations the transport reports.
    MonoCas ZacatekMono{};

    // Numbers the transaction, stamps its date, time and CasMs, copies request bytes 0-7.
    void Zacatek(const Byte* pozadavek);
    // Records the outcome (durations in tenths of a millisecond; buffer: the reply
    // buffer, bytes 0-15 are kept, nullptr keeps zeros) and files the record.
    void Konec(Cardinal status, Cardinal statusR, Cardinal opak, Cardinal doba485,
               Cardinal dobaRoz, const Byte* buffer);
    // Tenths of a millisecond since Zacatek.
    Cardinal DobaDesetinMs() const { return UplynuloDesetinMsMono(ZacatekMono); }
};

// Current local date and time as text (locale formats), for CasSpusteni.
std::string DatumCasText();
