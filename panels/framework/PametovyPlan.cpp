#include "PametovyPlan.h"

int PosliKrokPameti(TKomThreadZaklad& t, TDruhKrokuPameti druh, Word oblast, Word adresa,
                    const std::array<Byte, 4>& bajty, bool pauza, std::array<Byte, 4>& data)
{
    std::array<Byte, 5> d{};
    Byte prikaz = 102, subkod = 22;
    switch (druh) {
    case TDruhKrokuPameti::Otevri:
    case TDruhKrokuPameti::Zavri:
        prikaz = 101;
        subkod = druh == TDruhKrokuPameti::Otevri ? 24 : 22;
        d = {0, Byte(oblast), Byte(oblast >> 8), 0, 0};
        break;
    case TDruhKrokuPameti::Zapis:
        prikaz = 103;
        subkod = 20;
        d = {0, Byte(adresa), Byte(adresa >> 8), bajty[0], bajty[1]};
        break;
    default:
        d = {0, Byte(adresa), Byte(adresa >> 8), Byte(oblast), Byte(oblast >> 8)};
        break;
    }
    if (t.Ukonceno())
        return -1;
    const Cardinal status = t.Posli(prikaz, subkod, d);
    if (t.Ukonceno())
        return -1;
    // The module needs time after an open or a close; the pause comes before the status
    // is looked at, so a failed open or close waits as well.
    if (pauza && (druh == TDruhKrokuPameti::Otevri || druh == TDruhKrokuPameti::Zavri) &&
        !t.Pauza(t.Pauzy().Oblast))
        return -1;
    data = {d[1], d[2], d[3], d[4]};
    return int(status);
}

bool ShodaBajtu(const std::array<Byte, 4>& data, const std::array<Byte, 4>& ocekavane, Byte maska)
{
    for (int i = 0; i < 4; ++i)
        if ((maska >> i & 1) && data[i] != ocekavane[i])
            return false;
    return true;
}
