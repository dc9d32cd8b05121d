/*
 * Turns a double into the module's sign-magnitude mantissa bytes, and a signed 32-bit integer into
 * and out of a field with a 23-bit magnitude and the sign in bit 23. RealNaBajty builds on
 * MantisaCisla.
 */
#include "CisloModulu.h"

#include <cmath>

Cardinal MantisaCisla(double hodnota, int desetinna, TZaokrouhleni zaokrouhleni, Cardinal limit)
{
    if (std::isnan(hodnota))
        return 0;
    if (limit > MaxMantisa)
        limit = MaxMantisa;
    double m = std::fabs(hodnota);
    for (int i = 0; i < desetinna; ++i)
        m *= 10;
    // std::nearbyint rounds in the default mode: to nearest, halves to even.
    m = zaokrouhleni == TZaokrouhleni::NaSude ? std::nearbyint(m) : std::trunc(m);
    // The negated test also sends infinity to the limit, so 9000000 gives 8388607.
    if (!(m < double(limit)))
        return limit;
    return Cardinal(m);
}

std::array<Byte, 4> RealNaBajty(double hodnota, int desetinna, TZaokrouhleni zaokrouhleni, Byte exponent,
                                Cardinal limit)
{
    const Cardinal m = MantisaCisla(hodnota, desetinna, zaokrouhleni, limit);
    // A value that rounds to 0, such as -0.0004 with 3 decimals, gets no sign bit, so no negative
    // zero is written.
    const Byte znamenko = hodnota < 0 && m != 0 ? 0x80 : 0;
    return {Byte(m), Byte(m >> 8), Byte(((m >> 16) & 0x7F) | znamenko), exponent};
}

Cardinal CeleNaZnamenkove(std::int32_t hodnota)
{
    // It widens before negating, so INT32_MIN does not overflow.
    const quint64 velikost = hodnota < 0 ? quint64(-qint64(hodnota)) : quint64(hodnota);
    const Cardinal m = velikost > MaxMantisa ? MaxMantisa : Cardinal(velikost);
    // -5 gives 0x800005.
    return hodnota < 0 && m != 0 ? (1u << 23) + m : m;
}

std::int32_t ZnamenkoveNaCele(Cardinal pole)
{
    const std::int32_t m = std::int32_t(pole & MaxMantisa);
    return pole & (1u << 23) ? -m : m;
}
