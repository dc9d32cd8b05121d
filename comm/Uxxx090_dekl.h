// Declarations shared by the interface facade and every transport: the parameter block,
// the transaction record, time helpers and the common error texts.
#pragma once

#include <array>
#include <cstdint>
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

// Record of one transaction, kept by every transport for inspection.
struct TZprava {
    Cardinal Index = 0;
    std::string Datum;   // locale short date of the start
    std::string Cas;     // locale long time of the start + "." + 3-digit milliseconds
    Cardinal StatusP = 0;
    Cardinal StatusR = 0;
    Cardinal Znacka = 0;   // CasMs at the start
    Cardinal Doba485 = 0;  // tenths of a millisecond
    Cardinal Opak = 0;
    Cardinal DobaRoz = 0;  // tenths of a millisecond
    TPole16 Vyslano{};
    TPole16 Prijato{};
};

// Milliseconds of the day, 0 .. 86'399'999 (local time). Used for the time stamps.
Cardinal CasMs();
// Milliseconds since a CasMs() stamp, correct across midnight.
Cardinal UplynuloMs(Cardinal start);
// Baud list index of the search form to baud rate (0 = 600 ... 9 = 230400; others 9600).
Cardinal IndexNaBaud(Cardinal index);
