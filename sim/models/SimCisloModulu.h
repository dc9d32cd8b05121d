// The module's decimal number form as simulated modules put it on the line: a 23-bit
// magnitude with the sign in bit 23 (bytes 0-2, least significant first) and a decimal
// exponent byte (bits 0-6 the power of ten, bit 7 set: divide).
#pragma once

#include <array>
#include <cstdint>

namespace flsim {

// A signed mantissa (its magnitude kept to 23 bits) with the exponent byte as it is.
std::uint32_t mantissaToModuleNumber(std::int32_t mantissa, std::uint8_t exponent);
// |value| x 10^decimals rounded, exponent byte 128 + decimals; fewer decimals when the
// magnitude would not fit its 23 bits.
std::uint32_t realToModuleNumber(double value, int decimals);
// The same as the four bytes on the line (least significant first).
std::array<std::uint8_t, 4> realToModuleNumberBytes(double value, int decimals);

} // namespace flsim
