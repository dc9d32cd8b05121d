// Number conversions between the panel's Doubles and the module's memory forms, and the
// number texts of the panels (all with the locale's decimal separator, see LokalniNastaveni).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "Dekl.h"

// ---------------------------------------------------------------------------------------
// IEEE 754 single precision, four bytes least significant first.

// The nearest single (ties to even); values beyond the single range become infinities.
std::array<Byte, 4> RealNaSingle(double hodnota);
// The single widened to a Double exactly (0.1 written comes back as 0.100000001490116...).
double SingleNaReal(Byte b0, Byte b1, Byte b2, Byte b3);
inline double SingleNaReal(const std::array<Byte, 4>& b) { return SingleNaReal(b[0], b[1], b[2], b[3]); }
// The value a single field shows: the single nearest to `hodnota` (what RealNaSingle sends)
// as the Double of the shortest decimal (at most 9 significant digits) that converts back to
// that same single through a Double (0.100000001490116... gives 0.1, 1.29999995... 1.3).
// Beyond the single range it gives the infinity RealNaSingle sends; NaN stays NaN.
double DesetinneSingle(double hodnota);

// ---------------------------------------------------------------------------------------
// Scaled 32-bit numbers: a signed numerator over an unsigned denominator.

// hodnota × meritko formed in double precision, then taken to the nearest integer with a
// value exactly halfway going to the even neighbour (0.12345 × 10000 → 1234,
// 0.00035 × 10000 → 4); limited to the signed 32-bit range.
std::int32_t NaSkalovane(double hodnota, double meritko);
// numerator / denominator, a denominator of 0 counting as 1.
double ZeSkalovaneho(std::int32_t citatel, Cardinal jmenovatel);
// The same from the two four-byte groups as read from the module (least significant first).
double ZeSkalovaneho(const std::array<Byte, 4>& citatel, const std::array<Byte, 4>& jmenovatel);

// ---------------------------------------------------------------------------------------
// Number texts.

// Fixed notation with exactly `desetin` decimals: rounded to at most `presnost` significant
// digits (padded with zeros after them), a leading "-" when negative (never before a text
// that is all zeros), the locale's decimal separator, no thousands separator. A magnitude
// with more integer digits than `presnost` (10^12 and up for 12) goes to the exponent form
// of RealNaTextObecne with `presnost` significant digits ("1,5E12").
QString RealNaTextPevne(double hodnota, int desetin, int presnost = 12);
// The general form: the shortest text with up to 15 significant digits and no trailing
// zeros (1.0 → "1", -999.9 → "-999,9" where the separator is a comma); exponent notation
// below 0.00001 and from 16 integer digits on ("1E-6", "-2,5E-7", "1E16"); 0 → "0".
QString RealNaTextObecne(double hodnota, int presnost = 15);
// A single field's value in the general form: RealNaTextObecne of DesetinneSingle, so
// that the text, converted back and rounded to a single, gives the same four bytes ("0,1"
// where the separator is a comma, not "0,100000001490116").
QString SingleNaText(double hodnota);
