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

Cardinal PrevezmiParametryKarty(TZaznamKarty& d)
{
    d.Par_Detekce = static_cast<Cardinal>(d.Par[0]);
    d.Par_BUS = static_cast<Cardinal>(d.Par[1]);
    d.Par_SLOT = static_cast<Cardinal>(d.Par[2]);
    return 0;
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

namespace {

// Longest address text taken from the caller.
constexpr std::size_t MaxDelkaAdresy = 255;

// The caller's NUL-terminated UTF-16 address text as our own ASCII copy; characters that
// an address cannot hold become '?', so that they fail on use, not here.
std::string KopieAdresy(std::uintptr_t p)
{
    std::string s;
    const auto* t = reinterpret_cast<const char16_t*>(p);
    for (std::size_t i = 0; t[i] != 0 && i < MaxDelkaAdresy; ++i)
        s += t[i] < 0x80 ? static_cast<char>(t[i]) : '?';
    return s;
}

} // namespace

bool PrevezmiParametryLan(TLanZaznam& d, const TPar& par)
{
    d.Par = par;
    if (d.Par[0] != 0)
        d.Par_IP = KopieAdresy(d.Par[0]);
    if (d.Par_IP.empty())
        return false;
    d.Par_Port = static_cast<Cardinal>(d.Par[1]);
    d.Par_Timeout = static_cast<Cardinal>(d.Par[2]);
    return true;
}
