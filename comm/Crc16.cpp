/*
 * Computes the CRC-16 of a byte run from a 256-entry lookup table, one lookup per byte, and either
 * appends it to a frame or checks it against the frame's last two bytes, low byte first.
 */
#include "Crc16.h"

namespace {

// Table of the reflected polynomial 0xA001, built at compile time.
constexpr std::array<Word, 256> TabulkaCRC()
{
    std::array<Word, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        Word r = static_cast<Word>(i);
        for (int b = 0; b < 8; ++b)
            r = (r & 1) ? static_cast<Word>((r >> 1) ^ 0xA001) : static_cast<Word>(r >> 1);
        t[i] = r;
    }
    return t;
}

constexpr auto Tabulka = TabulkaCRC();

} // namespace

Word CRC16(const Byte* data, std::size_t n)
{
    Word crc = 0xFFFF;
    for (std::size_t i = 0; i < n; ++i)
        crc = static_cast<Word>((crc >> 8) ^ Tabulka[(crc ^ data[i]) & 0xFF]);
    return crc;
}

void PripojCRC16(Byte* ramec, std::size_t n)
{
    const Word crc = CRC16(ramec, n);
    ramec[n] = static_cast<Byte>(crc & 0xFF);
    ramec[n + 1] = static_cast<Byte>(crc >> 8);
}

bool KontrolaCRC16(const Byte* ramec, std::size_t n)
{
    // Fewer than two bytes cannot hold a CRC, so such a frame fails at once instead of being
    // indexed before its start.
    if (n < 2)
        return false;
    const Word crc = CRC16(ramec, n - 2);
    return ramec[n - 2] == (crc & 0xFF) && ramec[n - 1] == (crc >> 8);
}
