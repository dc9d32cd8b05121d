/*
 * Decodes block replies into four Cardinals, value k from buffer bytes 4k to 4k+3.
 */
#include "BlokoveCteni.h"

std::array<Cardinal, 4> HodnotyBloku(const TBuffer& buffer)
{
    std::array<Cardinal, 4> h{};
    for (std::size_t k = 0; k < h.size(); ++k)
        h[k] = BajtyNaCardinal(buffer[4 * k], buffer[4 * k + 1], buffer[4 * k + 2], buffer[4 * k + 3]);
    return h;
}

bool CtiBlok(TKomThreadZaklad& t, Byte blok, std::array<Cardinal, 4>& hodnoty)
{
    std::array<Byte, 5> d{};
    TBuffer buffer{};
    if (!t.Prikaz(202, blok, d, &buffer))
        return false;
    hodnoty = HodnotyBloku(buffer);
    return true;
}
