#include "UcomJadro.h"

#include "Cekani.h"
#include "Crc16.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace UcomJadro {

namespace {

// Offsets of the transport's own codes.
constexpr Cardinal KodAlokace = 10, KodParametru = 11, KodHandle = 12, KodPristupu = 13,
                   KodPurge = 14, KodZapisu = 15, KodCteni = 16, KodCteniNastaveni = 17,
                   KodZapisuNastaveni = 18, KodRezimu = 19;

constexpr std::size_t DelkaLinky = 1024;

Cardinal NastavLinku(const TRamcovaniCom& r, TComData& d)
{
    switch (d.Port.Nastav(d.Baud, r.Parita(d.Par_Parita))) {
    case flplat::SeriovyPort::Nastaveni::OK: return 0;
    case flplat::SeriovyPort::Nastaveni::ChybaCteni: return r.Baze + KodCteniNastaveni;
    case flplat::SeriovyPort::Nastaveni::ChybaZapisu: return r.Baze + KodZapisuNastaveni;
    case flplat::SeriovyPort::Nastaveni::ChybaRezimu: return r.Baze + KodRezimu;
    }
    return r.Baze + KodZapisuNastaveni;
}

// Sends the request; 0, 3 (short write) or the purge / write code.
Cardinal Odesli(const TRamcovaniCom& r, TComData& d, const Byte* pozadavek)
{
    Byte linka[DelkaLinky];
    const std::size_t n = r.Sestav(pozadavek, linka);
    if (!d.Port.Vyprazdni())
        return r.Baze + KodPurge;
    const long zapsano = d.Port.Zapis(linka, n);
    if (zapsano < 0)
        return r.Baze + KodZapisu;
    return static_cast<std::size_t>(zapsano) < n ? 3 : 0;
}

// Receives the reply to the request into odpoved (cleared first), within the timeout.
// Returns 0, 4 (nothing complete in time), 9 (CRC) or the read code; delka gets the
// reply's length.
Cardinal Prijmi(const TRamcovaniCom& r, TComData& d, const Byte* pozadavek, Byte* odpoved,
                std::size_t& delka)
{
    std::memset(odpoved, 0, DelkaLinky);
    delka = std::min(r.DelkaOdpovedi(pozadavek), DelkaLinky);
    Byte hlavicka[8];
    const std::size_t delkaHlavicky = r.Hlavicka(pozadavek, hlavicka);

    // The reply must be complete within the timeout; the limit is kept to the microsecond,
    // so that an attempt without a reply ends right after it.
    const MonoCas konec = MonoHodiny::now() + std::chrono::milliseconds(d.Timeout);
    std::size_t pozice = 0;  // bytes of the reply matched or stored so far
    bool chybaCteni = false;
    MonoCas posledniBajt{};  // when the bytes that completed the reply were read
    Byte prijate[DelkaLinky];

    while (pozice < delka) {
        const MonoCas ted = MonoHodiny::now();
        if (ted > konec)
            break;
        // Wait at most until just past the limit; bytes are taken as soon as they come.
        const auto zbyva = std::chrono::duration_cast<std::chrono::microseconds>(konec - ted)
                           + std::chrono::microseconds(1);
        const long n = d.Port.Cti(prijate, sizeof prijate, zbyva);
        if (n < 0) {
            chybaCteni = true;
            continue;
        }
        posledniBajt = MonoHodiny::now();
        for (long i = 0; i < n && pozice < delka; ++i) {
            const Byte b = prijate[i];
            if (pozice < delkaHlavicky) {
                // The header must match byte for byte; a byte that breaks it may itself
                // start a new reply.
                if (b != hlavicka[pozice]) {
                    pozice = 0;
                    if (b != hlavicka[0])
                        continue;
                }
            }
            odpoved[pozice++] = b;
        }
    }

    Cardinal vysledek = 0;
    if (chybaCteni)
        vysledek = r.Baze + KodCteni;
    else if (pozice < delka || posledniBajt > konec)
        vysledek = 4;
    else if (!KontrolaCRC16(odpoved, delka))
        vysledek = 9;
    if (vysledek != 0)
        std::memset(odpoved, 0, DelkaLinky);
    return vysledek;
}

void ZapamatujKonec(TComData& d)
{
    d.CasPredchozi = CasMs();
    d.KonecPredchozi = MonoHodiny::now();
    d.BylaVymena = true;
}

} // namespace

TComData* Zaznam(const TRamcovaniCom& r, THandle handle)
{
    TComData* d = RegistrZaznamu<TComData>().Najdi(handle);
    return d && d->Ramcovani == &r ? d : nullptr;
}

Cardinal Init(const TRamcovaniCom& r, THandle* handle, const TPar* par)
{
    if (!handle)
        return r.Baze + KodHandle;
    if (!par)
        return r.Baze + KodParametru;
    TComData* d = new (std::nothrow) TComData;
    if (!d) {
        *handle = 0;
        return r.Baze + KodAlokace;
    }
    d->Ramcovani = &r;
    d->Par = *par;
    d->Par_COM = static_cast<Cardinal>((*par)[0]);
    d->Par_Parita = static_cast<Cardinal>((*par)[1]);
    d->Par_Prodleva = static_cast<Cardinal>((*par)[2]);

    auto selhani = [&](Cardinal kod) {
        delete d;
        *handle = 0;
        return kod;
    };
    if ((*par)[0] < 1 || (*par)[0] > 255)
        return selhani(r.Baze + KodParametru);

    d->Otevreno = 0;
    if (!d->Port.Otevri(flplat::CestaComPortu(d->Par_COM)))
        return selhani(r.Baze + KodPristupu);
    if (const Cardinal kod = NastavLinku(r, *d); kod != 0)
        return selhani(kod);
    d->Port.ZapniDtrRts();

    d->Index = static_cast<Cardinal>(d->Port.Popisovac());
    d->Otevreno = 1;
    d->Status = 0;
    d->CasSpusteni = DatumCasText();
    d->Handle = RegistrZaznamu<TComData>().Pridej(d);
    *handle = d->Handle;
    return 0;
}

Cardinal SetConfig(const TRamcovaniCom& r, THandle handle, Cardinal baud, Cardinal timeout,
                   Cardinal opakovani)
{
    TComData* d = Zaznam(r, handle);
    if (const Cardinal kod = NastavKonfiguraci(d, r.Baze + KodHandle, RychlostiDo115200, baud,
                                               timeout, opakovani);
        kod != 0)
        return kod;
    return NastavLinku(r, *d);
}

Cardinal GetConfig(const TRamcovaniCom& r, THandle handle, Cardinal* baud, Cardinal* timeout,
                   Cardinal* opakovani)
{
    return CtiKonfiguraci(Zaznam(r, handle), r.Baze + KodHandle, baud, timeout, opakovani);
}

Cardinal Send(const TRamcovaniCom& r, THandle handle, const Byte* ramec, Byte* buffer,
              Cardinal* statusR, Cardinal* status)
{
    TComData* d = Zaznam(r, handle);
    if (!d)
        return r.Baze + KodHandle;
    if (!ramec || !buffer || !statusR || !status)
        return r.Baze + KodParametru;

    d->Zacatek(ramec);
    const Cardinal opakovani = d->Opakovani & 15;
    Cardinal pokusy = 0;
    Cardinal stav = 0;
    Cardinal stavR = 0;
    Byte odpoved[DelkaLinky];
    do {
        if (d->BylaVymena && d->Par_Prodleva > 0)
            flplat::SpiDo(d->KonecPredchozi + std::chrono::milliseconds(d->Par_Prodleva));

        stav = Odesli(r, *d, ramec);
        ZapamatujKonec(*d);
        std::size_t delka = 0;
        if (stav == 0)
            stav = Prijmi(r, *d, ramec, odpoved, delka);
        std::memset(buffer, 0, DelkaBufferu);
        if (stav == 0) {
            // Everything of the reply from its first data byte on (for a short reply the
            // CRC follows the data; the rest stays 0).
            std::memcpy(buffer, odpoved + r.PoziceDat,
                        std::min(delka - r.PoziceDat, DelkaBufferu));
            stavR = odpoved[r.PoziceStatusu];
            ZapamatujKonec(*d);
        } else {
            stavR = 0;
        }
        ++pokusy;
    } while (stav != 0 && pokusy <= opakovani);

    const Cardinal doba = d->DobaDesetinMs();
    d->Konec(stav, stavR, pokusy - 1, doba, doba, buffer);
    *statusR = stavR;
    *status = stav;
    return stav;
}

Cardinal Done(const TRamcovaniCom& r, THandle* handle)
{
    if (!handle)
        return r.Baze + KodHandle;
    if (!Zaznam(r, *handle))
        return r.Baze + KodHandle;
    TComData* d = RegistrZaznamu<TComData>().Vyjmi(*handle);
    if (d->Otevreno == 1)
        d->Port.Zavri();
    d->Index = 0;
    d->TypFW = TComData::Mezery();
    d->Otevreno = 0;
    delete d;
    *handle = 0;
    return 0;
}

} // namespace UcomJadro
