// CRC-16 of the module bus frames (the CRC of Modbus RTU: init 0xFFFF, reflected
// polynomial 0xA001, no final xor). It goes on the line low byte first.
#pragma once

#include "Uxxx090_dekl.h"

Word CRC16(const Byte* data, std::size_t n);
// Appends the CRC of bytes 0..n-1 at n (low) and n+1 (high).
void PripojCRC16(Byte* ramec, std::size_t n);
// True when the last two of n bytes are the CRC of the ones before them.
bool KontrolaCRC16(const Byte* ramec, std::size_t n);
