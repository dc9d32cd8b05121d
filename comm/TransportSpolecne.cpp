#include "TransportSpolecne.h"

#include <algorithm>

TPole16 Mezery16()
{
    TPole16 p;
    p.fill(' ');
    return p;
}

bool RychlostVSeznamu(Cardinal baud, std::span<const Cardinal> seznam)
{
    return std::find(seznam.begin(), seznam.end(), baud) != seznam.end();
}

Byte IndexRychlosti(Cardinal baud)
{
    const auto* i = std::find(std::begin(RychlostiPrevodniku), std::end(RychlostiPrevodniku), baud);
    return i == std::end(RychlostiPrevodniku) ? 4 : static_cast<Byte>(i - std::begin(RychlostiPrevodniku));
}

Cardinal KontrolaNastaveni(Cardinal baud, Cardinal timeout, Cardinal opakovani,
                           std::span<const Cardinal> rychlosti)
{
    if (!RychlostVSeznamu(baud, rychlosti))
        return 1;
    if (timeout < 1 || timeout > 10000 || opakovani > 15)
        return 2;
    return 0;
}
