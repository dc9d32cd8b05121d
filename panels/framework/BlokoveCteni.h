// Block reads: command 202 with the block number as sub-code returns four values of four
// bytes each, taken from the reply buffer least significant byte first.
#pragma once

#include "RamecPanelu.h"

// The four values of a reply buffer.
std::array<Cardinal, 4> HodnotyBloku(const TBuffer& buffer);
// Reads block `blok`; false when the request failed (reported by the thread) or the thread ends.
bool CtiBlok(TKomThreadZaklad& t, Byte blok, std::array<Cardinal, 4>& hodnoty);
