/*
 * Converts numbers into the module's 32-bit decimal form. realToModuleNumber scales and rounds a
 * double and gives up decimals until it fits; mantissaToModuleNumber packs sign, magnitude and
 * exponent byte; realToModuleNumberBytes splits the result into line bytes.
 */
#include "SimCisloModulu.h"

#include <algorithm>
#include <cmath>

namespace flsim {

std::uint32_t mantissaToModuleNumber(std::int32_t mantissa, std::uint8_t exponent)
{
    // Negation goes through int64 so the smallest int32 does not overflow; bits above 23 are
    // dropped.
    const std::uint32_t magnitude = std::uint32_t(mantissa < 0 ? -std::int64_t(mantissa) : mantissa) & 0x7FFFFF;
    return magnitude | (mantissa < 0 ? 0x800000u : 0u) | (std::uint32_t(exponent) << 24);
}

std::uint32_t realToModuleNumber(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 127);
    double magnitude = std::round(std::fabs(value) * std::pow(10.0, decimals));
    // For example, 12345.678 with 4 decimals gives 123456780, and with 3 gives 12345678, both
    // above 8388607; with 2 it gives 1234568, which fits.
    while (magnitude > 0x7FFFFF && decimals > 0) {
        --decimals;
        magnitude = std::round(std::fabs(value) * std::pow(10.0, decimals));
    }
    // With no decimals left, the magnitude saturates at the 23-bit maximum.
    const auto m = std::int32_t(magnitude > 0x7FFFFF ? 0x7FFFFF : magnitude);
    // Zero decimals gives exponent byte 0, not 0x80.
    return mantissaToModuleNumber(value < 0 ? -m : m, std::uint8_t(decimals > 0 ? 0x80 | decimals : 0));
}

std::array<std::uint8_t, 4> realToModuleNumberBytes(double value, int decimals)
{
    const std::uint32_t v = realToModuleNumber(value, decimals);
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

} // namespace flsim
