// The module's number form written by the panels: a 3-byte sign-magnitude mantissa (23 bits
// of magnitude, the sign in bit 7 of the third byte) followed by a decimal exponent byte
// (bit 7 set: the mantissa is divided by 10 that many times). BajtyNaReal (Dekl.h) reads it.
// Each panel says how its values are rounded into the mantissa and where they are limited.
#pragma once

#include <array>

#include "Dekl.h"

enum class TZaokrouhleni {
    NaSude,    // to the nearest integer, halves to the even one
    Oriznuti,  // the fraction dropped (toward zero)
};

// The largest magnitude the mantissa holds.
constexpr Cardinal MaxMantisa = 0x7FFFFF;

// |hodnota| × 10^desetinna rounded as asked and limited to 0..limit (limit at most
// MaxMantisa). A value that is not a number gives 0.
Cardinal MantisaCisla(double hodnota, int desetinna, TZaokrouhleni zaokrouhleni, Cardinal limit = MaxMantisa);

// The four bytes of `hodnota`: mantissa low, middle, high 7 bits with the sign in bit 7 (set
// for a value below zero whose mantissa is not 0), then `exponent` as the caller gives it
// (0x83 for thousandths, 0x80 or 0 for whole units, as the module expects).
std::array<Byte, 4> RealNaBajty(double hodnota, int desetinna, TZaokrouhleni zaokrouhleni, Byte exponent,
                                Cardinal limit = MaxMantisa);

// The mantissa bytes with exponent byte 0 of a signed whole value held as a 32-bit field:
// +v as v, -v as 2^23 + v (bits 24-31 zero).
Cardinal CeleNaZnamenkove(std::int32_t hodnota);
// The signed value of such a field (bits 0-22 the magnitude, bit 23 the sign).
std::int32_t ZnamenkoveNaCele(Cardinal pole);
