#include "SimCisloModulu.h"

#include <algorithm>
#include <cmath>

namespace flsim {

std::uint32_t realToModuleNumber(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 127);
    double magnitude = std::round(std::fabs(value) * std::pow(10.0, decimals));
    while (magnitude > 0x7FFFFF && decimals > 0) {
        --decimals;
        magnitude = std::round(std::fabs(value) * std::pow(10.0, decimals));
    }
    const std::uint32_t m = magnitude > 0x7FFFFF ? 0x7FFFFF : std::uint32_t(magnitude);
    const std::uint32_t sign = value < 0 && m != 0 ? 0x800000u : 0;
    const std::uint32_t exponent = decimals > 0 ? 0x80u | std::uint32_t(decimals) : 0;
    return m | sign | (exponent << 24);
}

std::array<std::uint8_t, 4> realToModuleNumberBytes(double value, int decimals)
{
    const std::uint32_t v = realToModuleNumber(value, decimals);
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

} // namespace flsim
