#include "PristupKonfigurace.h"

Cardinal CtiParametr(TKomThreadZaklad& t, Word parametr, Byte& hodnota)
{
    const Byte p = Byte(parametr);
    std::array<Byte, 5> d{0, p, p, 0, 0};
    const Cardinal status = t.Posli(102, 0, d);
    if (status == 0)
        hodnota = d[3];
    return status;
}

Cardinal PisParametr(TKomThreadZaklad& t, Word parametr, Byte hodnota)
{
    const Byte p = Byte(parametr);
    std::array<Byte, 5> d{0, p, p, hodnota, hodnota};
    return t.Posli(103, 0, d);
}

Cardinal PisOverParametr(TKomThreadZaklad& t, Word parametr, Byte hodnota, Byte& precteno)
{
    if (const Cardinal status = PisParametr(t, parametr, hodnota); status != 0)
        return status;
    if (t.Ukonceno())
        return 0;
    if (const Cardinal status = CtiParametr(t, parametr, precteno); status != 0)
        return status;
    return precteno == hodnota ? 0 : 100;
}

Cardinal OtevriOblast(TKomThreadZaklad& t, Word oblast)
{
    std::array<Byte, 5> d{0, Byte(oblast), Byte(oblast >> 8), 0, 0};
    return t.Posli(101, 24, d);
}

Cardinal PisPar(TKomThreadZaklad& t, Word adresa, Byte d0, Byte d1)
{
    std::array<Byte, 5> d{0, Byte(adresa), Byte(adresa >> 8), d0, d1};
    return t.Posli(103, 20, d);
}

Cardinal ZavriOblast(TKomThreadZaklad& t, Word oblast)
{
    std::array<Byte, 5> d{0, Byte(oblast), Byte(oblast >> 8), 0, 0};
    return t.Posli(101, 22, d);
}

Cardinal CtiCtyri(TKomThreadZaklad& t, Word oblast, Word adresa, std::array<Byte, 4>& bajty)
{
    std::array<Byte, 5> d{0, Byte(adresa), Byte(adresa >> 8), Byte(oblast), Byte(oblast >> 8)};
    const Cardinal status = t.Posli(102, 22, d);
    if (status == 0)
        bajty = {d[1], d[2], d[3], d[4]};
    return status;
}
