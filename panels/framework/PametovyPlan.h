// Memory-style configuration transfer described as a plan: an ordered list of steps over the
// module's numbered memory areas. A panel builds its read plan and its write plan from a copy
// of its configuration; the engine runs a plan as one phase, one module request per step.
//
// Steps:
//   Otevri  open an area (101 / 24)
//   Zapis   write two bytes at an address of the area opened last (103 / 20)
//   Zavri   close an area (101 / 22), whether the plan opened it or not
//   Cti     read four bytes at an address (102 / 22) and store them into the configuration;
//           the area may be chosen from values read earlier in the same phase
//   Over    read four bytes and compare the chosen ones with expected bytes
//   Uprav   adjust the configuration read so far (no request): limits, fix-ups after a group
//
// Per plan the engine can pause after every open and close (TPauzyPanelu::Oblast, taken
// before the status is looked at, interruptible), send one closing request for the area left
// open by a failure (its result ignored), and keep what a read takes in a working copy that is
// committed only when the whole read succeeded (else every value goes into the record at once).
// A failed request reports "Chyba komunikace - ...", a difference "Chyba zápisu dat do paměti";
// whether the phase is dropped or repeated on the next pass is the plan's failure rule. A read
// phase may begin with requests of the panel's own (PredCtenim), as a version query.
#pragma once

#include <bit>

#include "RamecPanelu.h"

enum class TDruhKrokuPameti { Otevri, Zapis, Zavri, Cti, Over, Uprav };

template <class TCfg>
struct TKrokPameti {
    TDruhKrokuPameti Druh = TDruhKrokuPameti::Cti;
    Word Oblast = 0;
    Word Adresa = 0;
    std::array<Byte, 4> Bajty{};  // Zapis: the two bytes in [0] and [1]; Over: the bytes expected
    Byte Maska = 0x0F;            // Over: bit k set = byte k is compared
    std::function<Word(const TCfg&)> VyberOblasti;                 // Cti: area from values read earlier
    std::function<void(TCfg&, const std::array<Byte, 4>&)> Uloz;   // Cti
    std::function<void(TCfg&)> Uprava;                             // Uprav
};

// Little-endian bytes of a 32-bit value, and of an IEEE single.
inline std::array<Byte, 4> BajtyCardinalu(Cardinal v)
{
    return {Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24)};
}
inline Cardinal CardinalZBajtu(const std::array<Byte, 4>& b)
{
    return Cardinal(b[0]) | Cardinal(b[1]) << 8 | Cardinal(b[2]) << 16 | Cardinal(b[3]) << 24;
}
inline Cardinal CardinalZSingle(float f) { return std::bit_cast<Cardinal>(f); }
inline float SingleZBajtu(const std::array<Byte, 4>& b) { return std::bit_cast<float>(CardinalZBajtu(b)); }

template <class TCfg>
TKrokPameti<TCfg> KrokPameti(TDruhKrokuPameti druh, Word oblast = 0, Word adresa = 0, std::array<Byte, 4> bajty = {},
                             Byte maska = 0x0F)
{
    TKrokPameti<TCfg> k;
    k.Druh = druh;
    k.Oblast = oblast;
    k.Adresa = adresa;
    k.Bajty = bajty;
    k.Maska = maska;
    return k;
}

template <class TCfg>
class TPlanPameti {
public:
    using TUloz = std::function<void(TCfg&, const std::array<Byte, 4>&)>;

    // Opens an area; the writes that follow go to it and its checksum starts at 0.
    TPlanPameti& Otevri(Word oblast)
    {
        pridej(KrokPameti<TCfg>(TDruhKrokuPameti::Otevri, oblast));
        soucet_ = 0;
        delka_ = 0;
        return *this;
    }
    // Two bytes at an address; both count into the area's checksum and length.
    TPlanPameti& Zapis(Word adresa, Byte d0, Byte d1)
    {
        zapisBezSouctu(adresa, d0, d1);
        soucet_ = Word(soucet_ + d0 + d1);
        delka_ = Word(delka_ + 2);
        return *this;
    }
    TPlanPameti& Zapis16(Word adresa, Word hodnota) { return Zapis(adresa, Byte(hodnota), Byte(hodnota >> 8)); }
    // A 32-bit value as two words: the low one at adresa, the high one at adresa + 2.
    TPlanPameti& Zapis32(Word adresa, Cardinal hodnota)
    {
        Zapis16(adresa, Word(hodnota));
        return Zapis16(Word(adresa + 2), Word(hodnota >> 16));
    }
    TPlanPameti& ZapisSingle(Word adresa, float hodnota) { return Zapis32(adresa, CardinalZSingle(hodnota)); }
    // The area's checksum (sum of the data bytes written since the open, modulo 65536) at
    // adresaSouctu, then the number of data bytes at adresaDelky; neither counts into the sum.
    TPlanPameti& ZapisSouctu(Word adresaSouctu, Word adresaDelky, Word delka)
    {
        zapisBezSouctu(adresaSouctu, Byte(soucet_), Byte(soucet_ >> 8));
        return zapisBezSouctu(adresaDelky, Byte(delka), Byte(delka >> 8));
    }
    Word Soucet() const { return soucet_; }
    Word DelkaDat() const { return delka_; }
    TPlanPameti& Zavri(Word oblast) { return pridej(KrokPameti<TCfg>(TDruhKrokuPameti::Zavri, oblast)); }

    TPlanPameti& Cti(Word oblast, Word adresa, TUloz uloz)
    {
        auto k = KrokPameti<TCfg>(TDruhKrokuPameti::Cti, oblast, adresa);
        k.Uloz = std::move(uloz);
        return pridej(std::move(k));
    }
    // The area is chosen when the step runs, from the configuration read so far.
    TPlanPameti& Cti(std::function<Word(const TCfg&)> oblast, Word adresa, TUloz uloz)
    {
        auto k = KrokPameti<TCfg>(TDruhKrokuPameti::Cti, 0, adresa);
        k.VyberOblasti = std::move(oblast);
        k.Uloz = std::move(uloz);
        return pridej(std::move(k));
    }
    TPlanPameti& Uprav(std::function<void(TCfg&)> uprava)
    {
        auto k = KrokPameti<TCfg>(TDruhKrokuPameti::Uprav);
        k.Uprava = std::move(uprava);
        return pridej(std::move(k));
    }

    // Compares the bytes of `maska` (bit k = byte k) read at the address with `ocekavane`.
    TPlanPameti& Over(Word oblast, Word adresa, std::array<Byte, 4> ocekavane, Byte maska = 0x0F)
    {
        return pridej(KrokPameti<TCfg>(TDruhKrokuPameti::Over, oblast, adresa, ocekavane, maska));
    }
    TPlanPameti& Over8(Word oblast, Word adresa, Byte b) { return Over(oblast, adresa, {b, 0, 0, 0}, 0x01); }
    TPlanPameti& Over16(Word oblast, Word adresa, Word w) { return Over(oblast, adresa, {Byte(w), Byte(w >> 8), 0, 0}, 0x03); }
    TPlanPameti& Over32(Word oblast, Word adresa, Cardinal v) { return Over(oblast, adresa, BajtyCardinalu(v), 0x0F); }

    // The communication settings every memory-style module keeps in area 1: protocol and
    // parity at 59, baud code and address at 62 (for configurations with the TCfgHlava fields).
    TPlanPameti& CtiKomunikaci()
    {
        Cti(1, 59, [](TCfg& c, const std::array<Byte, 4>& b) {
            c.UART_Protokol = b[0];
            c.UART_Parita = b[1];
        });
        return Cti(1, 62, [](TCfg& c, const std::array<Byte, 4>& b) {
            c.UART_Rychlost = b[0];
            c.UART_Adresa = b[1];
        });
    }
    TPlanPameti& ZapisKomunikace(const TCfgHlava& c)
    {
        Zapis(59, c.UART_Protokol, c.UART_Parita);
        return Zapis(62, c.UART_Rychlost, c.UART_Adresa);
    }
    TPlanPameti& OverKomunikaci(const TCfgHlava& c)
    {
        Over(1, 59, {c.UART_Protokol, c.UART_Parita, 0, 0}, 0x03);
        return Over(1, 62, {c.UART_Rychlost, c.UART_Adresa, 0, 0}, 0x03);
    }

    const std::vector<TKrokPameti<TCfg>>& Kroky() const { return kroky_; }

private:
    TPlanPameti& pridej(TKrokPameti<TCfg> k)
    {
        if (k.Druh == TDruhKrokuPameti::Otevri)
            otevrena_ = k.Oblast;
        kroky_.push_back(std::move(k));
        return *this;
    }
    TPlanPameti& zapisBezSouctu(Word adresa, Byte d0, Byte d1)
    {
        return pridej(KrokPameti<TCfg>(TDruhKrokuPameti::Zapis, otevrena_, adresa, {d0, d1, 0, 0}));
    }

    std::vector<TKrokPameti<TCfg>> kroky_;
    Word otevrena_ = 0;
    Word soucet_ = 0;
    Word delka_ = 0;
};

struct TVolbyPlanu {
    bool PauzaOblasti = false;   // pause TPauzyPanelu::Oblast after every open and close
    bool ZavritPoChybe = false;  // one closing request for an area a failure left open
    bool CteniNaKonci = false;   // a read is committed only as a whole, at its end
    TPravidloChyby PravidloCteni = TPravidloChyby::Zahodit;
    TPravidloChyby PravidloZapisu = TPravidloChyby::Zahodit;
};

// One request of a plan step: sends it, pauses after an open or close when asked, and gives
// the status (-1 when the thread was asked to end). data receives B4..B7.
int PosliKrokPameti(TKomThreadZaklad& t, TDruhKrokuPameti druh, Word oblast, Word adresa,
                    const std::array<Byte, 4>& bajty, bool pauza, std::array<Byte, 4>& data);
// Whether the bytes read match the expected ones under the mask.
bool ShodaBajtu(const std::array<Byte, 4>& data, const std::array<Byte, 4>& ocekavane, Byte maska);

template <class TModul>
class TPristupPlan : public TPristupKonfigurace<TModul> {
public:
    using TCfg = decltype(TModul::Cfg);
    using TTvorbaPlanu = std::function<TPlanPameti<TCfg>(const TCfg&)>;
    // Where a read starts from and where a whole read goes (default: Cfg both).
    using TZaklad = std::function<TCfg(const TModul&)>;
    using TPotvrzeni = std::function<void(TModul&, const TCfg&)>;

    TPristupPlan(TTvorbaPlanu cteni, TTvorbaPlanu zapis, TVolbyPlanu volby = {}, TZaklad zaklad = {},
                 TPotvrzeni potvrzeni = {})
        : cteni_(std::move(cteni)), zapis_(std::move(zapis)), volby_(volby), zaklad_(std::move(zaklad)),
          potvrzeni_(std::move(potvrzeni))
    {
        this->PravidloCteni = volby.PravidloCteni;
        this->PravidloZapisu = volby.PravidloZapisu;
    }
    // Requests a read phase makes before its plan (as a version query): false when one failed
    // (reported by the function itself); the phase then fails under the read's rule.
    using TPredCtenim = std::function<bool(TKomThreadZaklad&, TStavModulu<TModul>&)>;
    TPristupPlan& PredCtenim(TPredCtenim f)
    {
        predCtenim_ = std::move(f);
        return *this;
    }

    void ZacniCteni() override {}
    void ZacniZapis(const TCfg& kopie) override { kopie_ = kopie; }

    TKrok KrokCteni(TKomThreadZaklad& t, TStavModulu<TModul>& s) override
    {
        if (predCtenim_ && (t.Ukonceno() || !predCtenim_(t, s)))
            return t.Ukonceno() ? TKrok::Ukonceno : TKrok::Chyba;
        const TModul m = s.Kopie();
        TCfg prac = zaklad_ ? zaklad_(m) : m.Cfg;
        const TPlanPameti<TCfg> plan = cteni_(prac);
        const bool hned = !volby_.CteniNaKonci;
        const TKrok k = Proved(t, plan, &prac, [&](const std::function<void(TCfg&)>& zmena) {
            if (hned)
                s.Uprav([&](TModul& mm) { zmena(mm.Cfg); });
        });
        if (k == TKrok::Hotovo && !hned)
            s.Uprav([&](TModul& mm) {
                if (potvrzeni_)
                    potvrzeni_(mm, prac);
                else
                    mm.Cfg = prac;
            });
        return k;
    }
    TKrok KrokZapisu(TKomThreadZaklad& t, TStavModulu<TModul>&) override
    {
        return Proved(t, zapis_(kopie_), nullptr, {});
    }

private:
    // Runs the steps in order; prac receives what Cti and Uprav steps produce and `hned`
    // passes each such change on as it happens.
    TKrok Proved(TKomThreadZaklad& t, const TPlanPameti<TCfg>& plan, TCfg* prac,
                 const std::function<void(const std::function<void(TCfg&)>&)>& hned)
    {
        bool jeOtevrena = false;
        Word otevrena = 0;
        auto selhani = [&](TKrok k) {
            if (k == TKrok::Chyba && volby_.ZavritPoChybe && jeOtevrena && !t.Ukonceno()) {
                std::array<Byte, 4> d{};
                PosliKrokPameti(t, TDruhKrokuPameti::Zavri, otevrena, 0, {}, volby_.PauzaOblasti, d);
            }
            return t.Ukonceno() ? TKrok::Ukonceno : k;
        };
        for (const TKrokPameti<TCfg>& k : plan.Kroky()) {
            if (t.Ukonceno())
                return TKrok::Ukonceno;
            if (k.Druh == TDruhKrokuPameti::Uprav) {
                if (prac && k.Uprava) {
                    k.Uprava(*prac);
                    if (hned)
                        hned(k.Uprava);
                }
                continue;
            }
            const Word oblast = k.VyberOblasti && prac ? k.VyberOblasti(*prac) : k.Oblast;
            std::array<Byte, 4> data{};
            const int status = PosliKrokPameti(t, k.Druh, oblast, k.Adresa, k.Bajty, volby_.PauzaOblasti, data);
            if (status < 0)
                return TKrok::Ukonceno;
            if (status != 0) {
                t.ChybaKomunikace(Cardinal(status));
                return selhani(TKrok::Chyba);
            }
            switch (k.Druh) {
            case TDruhKrokuPameti::Otevri:
                jeOtevrena = true;
                otevrena = oblast;
                break;
            case TDruhKrokuPameti::Zavri:
                if (otevrena == oblast)
                    jeOtevrena = false;
                break;
            case TDruhKrokuPameti::Cti:
                if (prac && k.Uloz) {
                    k.Uloz(*prac, data);
                    if (hned)
                        hned([&](TCfg& c) { k.Uloz(c, data); });
                }
                break;
            case TDruhKrokuPameti::Over:
                if (!ShodaBajtu(data, k.Bajty, k.Maska)) {
                    t.ChybaZapisu(QStringLiteral("Chyba zápisu dat do paměti"));
                    return selhani(TKrok::Chyba);
                }
                break;
            default:
                break;
            }
        }
        return TKrok::Hotovo;
    }

    TTvorbaPlanu cteni_;
    TTvorbaPlanu zapis_;
    TVolbyPlanu volby_;
    TZaklad zaklad_;
    TPotvrzeni potvrzeni_;
    TPredCtenim predCtenim_;
    TCfg kopie_{};
};
