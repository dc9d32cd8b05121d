// The three ways a panel reaches its module's configuration, as engines the panel's
// thread drives one step at a time:
//   - table style: one table entry (one parameter byte) per pass, written with read-back,
//     a difference giving "Chyba verifikace zápisu"; failures drop the request;
//   - parameter style: the whole list in one pass through CtiBajt/ZapisBajt-shaped frames,
//     a difference giving "Chyba zápisu dat do paměti";
//   - memory style: per memory area open, write byte pairs, close, read back.
// A panel describes its configuration as a list of entries bound to its TModul_Cfg fields.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "RamecPanelu.h"

// One configuration byte: its module parameter number and where it lives in TModul_Cfg.
template <class TCfg>
struct TPolozkaParametru {
    Word Parametr = 0;                                // only the low byte reaches the module
    std::function<Byte(const TCfg&)> Hodnota;         // the byte to write
    std::function<void(TCfg&, Byte)> Uloz;            // stores the byte read
    bool BezPozadavku = false;                        // a fixed-value step: Uloz runs, nothing is sent
};
template <class TCfg>
using TTabulkaParametru = std::vector<TPolozkaParametru<TCfg>>;

namespace polozka {
template <class TCfg>
using Pole = Byte std::type_identity_t<TCfg>::*;

// A Byte field.
template <class TCfg>
TPolozkaParametru<TCfg> Bajt(Word parametr, Pole<TCfg> pole)
{
    return {parametr, [pole](const TCfg& c) { return c.*pole; }, [pole](TCfg& c, Byte v) { c.*pole = v; }};
}

// Byte number `bajt` (0 = least significant) of a Cardinal field; reading replaces only it.
template <class TCfg>
TPolozkaParametru<TCfg> BajtCardinalu(Word parametr, Cardinal std::type_identity_t<TCfg>::*pole, int bajt)
{
    const int posun = 8 * bajt;
    return {parametr, [pole, posun](const TCfg& c) { return Byte(c.*pole >> posun); },
            [pole, posun](TCfg& c, Byte v) {
                c.*pole = (c.*pole & ~(Cardinal(0xFF) << posun)) | (Cardinal(v) << posun);
            }};
}

// A Byte setting kept in a Cardinal field: the low byte is sent, the byte read is the field.
template <class TCfg>
TPolozkaParametru<TCfg> BajtJakoCardinal(Word parametr, Cardinal std::type_identity_t<TCfg>::*pole)
{
    return {parametr, [pole](const TCfg& c) { return Byte(c.*pole); }, [pole](TCfg& c, Byte v) { c.*pole = v; }};
}

// The response delay as table-style panels treat it: 0 is written, the delay reads as 0.
template <class TCfg>
TPolozkaParametru<TCfg> ProdlevaNula(Word parametr)
{
    return {parametr, [](const TCfg&) { return Byte(0); }, [](TCfg& c, Byte) { c.UART_Prodleva = 0; }};
}

// Low (bajt 0) or high (bajt 1) byte of the response delay, for parameter-style panels.
template <class TCfg>
TPolozkaParametru<TCfg> Prodleva(Word parametr, int bajt)
{
    const int posun = 8 * bajt;
    return {parametr, [posun](const TCfg& c) { return Byte(c.UART_Prodleva >> posun); },
            [posun](TCfg& c, Byte v) {
                c.UART_Prodleva = Word((c.UART_Prodleva & ~(0xFF << posun)) | (v << posun));
            }};
}
// A fixed-value step of a read list: no request; the step sets fields of the configuration
// at its place in the list (a value the firmware does not have, set where others read it).
// Parameter-style write lists skip it.
template <class TCfg>
TPolozkaParametru<TCfg> Nastav(std::function<void(TCfg&)> nastav)
{
    return {0, [](const TCfg&) { return Byte(0); }, [nastav](TCfg& c, Byte) { nastav(c); }, true};
}
// A fixed byte: written as it stands, nothing stored when read (a parameter the panel writes
// but does not keep, such as a response delay it never offers).
template <class TCfg>
TPolozkaParametru<TCfg> Pevna(Word parametr, Byte hodnota)
{
    return {parametr, [hodnota](const TCfg&) { return hodnota; }, [](TCfg&, Byte) {}};
}
} // namespace polozka

// A value that spans several parameters (a Word, a Cardinal, a number in the module's number
// form): byte i of the value lives in Parametry[i] (i = 0 the least significant). Cteni() and
// Zapis() give the entries in the order the panel reads and writes them, each order a list of
// byte indices. The bytes read are gathered and the field is set only when the last byte of
// the read order has arrived, so a read that fails half-way leaves the field as it was.
template <class TCfg>
class TVicebajtovaHodnota {
public:
    using TBajty = std::array<Byte, 4>;
    TVicebajtovaHodnota(std::vector<Word> parametry, std::function<TBajty(const TCfg&)> zakoduj,
                        std::function<void(TCfg&, const TBajty&)> uloz)
        : parametry_(std::move(parametry)), zakoduj_(std::move(zakoduj)), uloz_(std::move(uloz)),
          prijate_(std::make_shared<TBajty>())
    {
    }
    std::vector<TPolozkaParametru<TCfg>> Cteni(std::vector<int> poradi) const
    {
        std::vector<TPolozkaParametru<TCfg>> t;
        for (std::size_t k = 0; k < poradi.size(); ++k) {
            const int i = poradi[k];
            const bool posledni = k + 1 == poradi.size();
            t.push_back({parametry_.at(std::size_t(i)), [z = zakoduj_, i](const TCfg& c) { return z(c)[std::size_t(i)]; },
                         [p = prijate_, u = uloz_, i, posledni](TCfg& c, Byte v) {
                             (*p)[std::size_t(i)] = v;
                             if (posledni)
                                 u(c, *p);
                         }});
        }
        return t;
    }
    std::vector<TPolozkaParametru<TCfg>> Zapis(std::vector<int> poradi) const
    {
        std::vector<TPolozkaParametru<TCfg>> t;
        for (const int i : poradi)
            t.push_back({parametry_.at(std::size_t(i)), [z = zakoduj_, i](const TCfg& c) { return z(c)[std::size_t(i)]; },
                         [](TCfg&, Byte) {}});
        return t;
    }
    // Byte orders: least significant first, most significant first.
    std::vector<int> Vzestupne() const
    {
        std::vector<int> p;
        for (std::size_t i = 0; i < parametry_.size(); ++i)
            p.push_back(int(i));
        return p;
    }
    std::vector<int> Sestupne() const
    {
        std::vector<int> p = Vzestupne();
        std::reverse(p.begin(), p.end());
        return p;
    }

private:
    std::vector<Word> parametry_;
    std::function<TBajty(const TCfg&)> zakoduj_;
    std::function<void(TCfg&, const TBajty&)> uloz_;
    std::shared_ptr<TBajty> prijate_;
};

namespace polozka {
// A Word field in parameters lo (low byte) and hi (high byte).
template <class TCfg>
TVicebajtovaHodnota<TCfg> WordPole(Word lo, Word hi, Word std::type_identity_t<TCfg>::*pole)
{
    return {{lo, hi},
            [pole](const TCfg& c) { return std::array<Byte, 4>{Byte(c.*pole), Byte(c.*pole >> 8), 0, 0}; },
            [pole](TCfg& c, const std::array<Byte, 4>& b) { c.*pole = Word(b[0] | b[1] << 8); }};
}
// A Cardinal in four consecutive parameters from `prvni`, least significant first; `pole` is
// a member pointer or a generic lambda giving the field (const or not) of a configuration.
template <class TCfg, class TPole>
TVicebajtovaHodnota<TCfg> CardinalPole(Word prvni, TPole pole)
{
    return {{prvni, Word(prvni + 1), Word(prvni + 2), Word(prvni + 3)},
            [pole](const TCfg& c) {
                const Cardinal v = std::invoke(pole, c);
                return std::array<Byte, 4>{Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24)};
            },
            [pole](TCfg& c, const std::array<Byte, 4>& b) { std::invoke(pole, c) = BajtyNaCardinal(b[0], b[1], b[2], b[3]); }};
}
} // namespace polozka

// Joins lists of entries into one, in the order given.
template <class TCfg>
TTabulkaParametru<TCfg> Spoj(std::initializer_list<std::vector<TPolozkaParametru<TCfg>>> casti)
{
    TTabulkaParametru<TCfg> t;
    for (const auto& c : casti)
        t.insert(t.end(), c.begin(), c.end());
    return t;
}

// The six entries every table-style panel starts with: 63, 62, 60, 59, 57, 58.
template <class TCfg>
TTabulkaParametru<TCfg> TabulkaSHlavou(std::initializer_list<TPolozkaParametru<TCfg>> vlastni)
{
    TTabulkaParametru<TCfg> t{polozka::Bajt<TCfg>(63, &TCfg::UART_Adresa),
                              polozka::Bajt<TCfg>(62, &TCfg::UART_Rychlost),
                              polozka::Bajt<TCfg>(60, &TCfg::UART_Parita),
                              polozka::Bajt<TCfg>(59, &TCfg::UART_Protokol),
                              polozka::ProdlevaNula<TCfg>(57),
                              polozka::ProdlevaNula<TCfg>(58)};
    t.insert(t.end(), vlastni);
    return t;
}

// The parameter-style head: 63, 62, 59, 60 and, when asked, 57, 58.
template <class TCfg>
TTabulkaParametru<TCfg> ParametrySHlavou(bool sProdlevou, std::initializer_list<TPolozkaParametru<TCfg>> vlastni)
{
    TTabulkaParametru<TCfg> t{polozka::Bajt<TCfg>(63, &TCfg::UART_Adresa),
                              polozka::Bajt<TCfg>(62, &TCfg::UART_Rychlost),
                              polozka::Bajt<TCfg>(59, &TCfg::UART_Protokol),
                              polozka::Bajt<TCfg>(60, &TCfg::UART_Parita)};
    if (sProdlevou) {
        t.push_back(polozka::Prodleva<TCfg>(57, 0));
        t.push_back(polozka::Prodleva<TCfg>(58, 1));
    }
    t.insert(t.end(), vlastni);
    return t;
}

// What a phase of the shell asks of the thread that runs it.
TRizeniFaze RizeniFaze(TKomThreadZaklad& t);
// Reports a failed phase (status ChybaOvereni: the value did not stick) and gives TKrok.
TKrok VysledekFaze(TKomThreadZaklad& t, int vysledek, int status, const QString& textOvereni);

// Table style: one entry per pass; a failure drops the request.
template <class TModul>
class TPristupTabulka : public TPristupKonfigurace<TModul> {
public:
    using TCfg = decltype(TModul::Cfg);
    explicit TPristupTabulka(TTabulkaParametru<TCfg> tabulka) : tabulka_(std::move(tabulka)) {}

    void ZacniCteni() override { cteni_ = 0; }
    void ZacniZapis(const TCfg& kopie) override
    {
        zapis_ = 0;
        kopie_ = kopie;
    }
    // CfgParametr of the read and of the write: each transfer keeps its own, so a read that
    // runs in the middle of a write cannot move the write past the table.
    TKrok KrokCteni(TKomThreadZaklad& t, TStavModulu<TModul>& s) override
    {
        if (cteni_ >= tabulka_.size())
            return TKrok::Hotovo;
        t.Log(4, QStringLiteral("CfgParametr=") + QString::number(cteni_));
        const TPolozkaParametru<TCfg>& p = tabulka_[cteni_];
        Byte v = 0;
        const int status = CtiBajt(s.RozhraniModulu, s.HNDLModulu, s.AdresaModulu, p.Parametr, v);
        if (t.Ukonceno())
            return TKrok::Ukonceno;
        if (status != 0) {
            t.ChybaKomunikace(Cardinal(status));
            return TKrok::Chyba;
        }
        s.Uprav([&](TModul& m) { p.Uloz(m.Cfg, v); });
        return ++cteni_ >= tabulka_.size() ? TKrok::Hotovo : TKrok::Pokracuj;
    }
    TKrok KrokZapisu(TKomThreadZaklad& t, TStavModulu<TModul>& s) override
    {
        if (zapis_ >= tabulka_.size())
            return TKrok::Hotovo;
        t.Log(4, QStringLiteral("CfgParametr=") + QString::number(zapis_));
        const TPolozkaParametru<TCfg>& p = tabulka_[zapis_];
        const Byte v = p.Hodnota(kopie_);
        const int status = ZapisBajt(s.RozhraniModulu, s.HNDLModulu, s.AdresaModulu, p.Parametr, v);
        if (t.Ukonceno())
            return TKrok::Ukonceno;
        if (status != 0)
            return VysledekFaze(t, FazeChyba, status, QStringLiteral("Chyba verifikace zápisu"));
        // The value read back equals the one written.
        s.Uprav([&](TModul& m) { p.Uloz(m.Cfg, v); });
        return ++zapis_ >= tabulka_.size() ? TKrok::Hotovo : TKrok::Pokracuj;
    }
    std::size_t Delka() const { return tabulka_.size(); }

private:
    TTabulkaParametru<TCfg> tabulka_;
    std::size_t cteni_ = 0;
    std::size_t zapis_ = 0;
    TCfg kopie_{};
};

// Parameter style: the whole list in one step; drop or repeat on failure as the panel says.
template <class TModul>
class TPristupParametry : public TPristupKonfigurace<TModul> {
public:
    using TCfg = decltype(TModul::Cfg);
    TPristupParametry(TTabulkaParametru<TCfg> cteni, TTabulkaParametru<TCfg> zapis,
                      TPravidloChyby pravidloCteni = TPravidloChyby::Zahodit,
                      TPravidloChyby pravidloZapisu = TPravidloChyby::Zahodit)
        : cteni_(std::move(cteni)), zapis_(std::move(zapis))
    {
        this->PravidloCteni = pravidloCteni;
        this->PravidloZapisu = pravidloZapisu;
    }
    void ZacniCteni() override {}
    void ZacniZapis(const TCfg& kopie) override { kopie_ = kopie; }
    TKrok KrokCteni(TKomThreadZaklad& t, TStavModulu<TModul>& s) override
    {
        std::vector<Word> parametry;
        for (const TPolozkaParametru<TCfg>& p : cteni_)
            if (!p.BezPozadavku)
                parametry.push_back(p.Parametr);
        std::size_t i = 0;  // values come in the order of the list
        // Fixed-value steps take effect in their place: before the next request, after the one before.
        auto pevne = [&] {
            for (; i < cteni_.size() && cteni_[i].BezPozadavku; ++i)
                s.Uprav([&](TModul& m) { cteni_[i].Uloz(m.Cfg, 0); });
        };
        pevne();
        int status = 0;
        const int v = CteniParametru(
            s.RozhraniModulu, s.HNDLModulu, s.AdresaModulu, parametry,
            [&](Word, Byte hodnota) {
                if (i < cteni_.size())
                    s.Uprav([&](TModul& m) { cteni_[i].Uloz(m.Cfg, hodnota); });
                ++i;
                pevne();
            },
            RizeniFaze(t), status);
        return VysledekFaze(t, v, status, QStringLiteral("Chyba zápisu dat do paměti"));
    }
    TKrok KrokZapisu(TKomThreadZaklad& t, TStavModulu<TModul>& s) override
    {
        std::vector<std::pair<Word, Byte>> hodnoty;
        for (const TPolozkaParametru<TCfg>& p : zapis_)
            if (!p.BezPozadavku)
                hodnoty.emplace_back(p.Parametr, p.Hodnota(kopie_));
        int status = 0;
        const int v = ZapisParametru(s.RozhraniModulu, s.HNDLModulu, s.AdresaModulu, hodnoty, RizeniFaze(t), status);
        return VysledekFaze(t, v, status, QStringLiteral("Chyba zápisu dat do paměti"));
    }

private:
    TTabulkaParametru<TCfg> cteni_;
    TTabulkaParametru<TCfg> zapis_;
    TCfg kopie_{};
};

// Memory style: byte pairs at addresses of numbered areas.
template <class TCfg>
struct TPametPar {
    Word Adresa = 0;
    std::function<std::pair<Byte, Byte>(const TCfg&)> Hodnota;   // the two bytes to write
    std::function<void(TCfg&, const std::array<Byte, 4>&)> Uloz;   // the four bytes read at Adresa
};
template <class TCfg>
struct TPametOblast {
    Word Cislo = 1;
    std::vector<TPametPar<TCfg>> Pary;
};

// Area 1's communication pairs: 59 (protocol, parity), 62 (baud code, address) and, when
// asked, 57 (response delay low, high) written first.
template <class TCfg>
std::vector<TPametPar<TCfg>> KomunikacniPary(bool sProdlevou)
{
    std::vector<TPametPar<TCfg>> p;
    if (sProdlevou)
        p.push_back({57, [](const TCfg& c) { return std::pair<Byte, Byte>(Byte(c.UART_Prodleva), Byte(c.UART_Prodleva >> 8)); },
                     [](TCfg& c, const std::array<Byte, 4>& b) { c.UART_Prodleva = Word(b[0] | b[1] << 8); }});
    p.push_back({59, [](const TCfg& c) { return std::pair<Byte, Byte>(c.UART_Protokol, c.UART_Parita); },
                 [](TCfg& c, const std::array<Byte, 4>& b) {
                     c.UART_Protokol = b[0];
                     c.UART_Parita = b[1];
                 }});
    p.push_back({62, [](const TCfg& c) { return std::pair<Byte, Byte>(c.UART_Rychlost, c.UART_Adresa); },
                 [](TCfg& c, const std::array<Byte, 4>& b) {
                     c.UART_Rychlost = b[0];
                     c.UART_Adresa = b[1];
                 }});
    return p;
}

template <class TModul>
class TPristupPamet : public TPristupKonfigurace<TModul> {
public:
    using TCfg = decltype(TModul::Cfg);
    TPristupPamet(std::vector<TPametOblast<TCfg>> oblasti, TPravidloChyby pravidloCteni = TPravidloChyby::Zahodit,
                  TPravidloChyby pravidloZapisu = TPravidloChyby::Zahodit)
        : oblasti_(std::move(oblasti))
    {
        this->PravidloCteni = pravidloCteni;
        this->PravidloZapisu = pravidloZapisu;
    }
    void ZacniCteni() override {}
    void ZacniZapis(const TCfg& kopie) override { kopie_ = kopie; }
    TKrok KrokCteni(TKomThreadZaklad& t, TStavModulu<TModul>& s) override
    {
        for (const TPametOblast<TCfg>& o : oblasti_) {
            std::vector<Word> mista;
            for (const TPametPar<TCfg>& p : o.Pary)
                mista.push_back(p.Adresa);
            std::size_t i = 0;
            int status = 0;
            const int v = CteniOblasti(
                s.RozhraniModulu, s.HNDLModulu, s.AdresaModulu, o.Cislo, mista,
                [&](Word, const std::array<Byte, 4>& data) {
                    if (i < o.Pary.size())
                        s.Uprav([&](TModul& m) { o.Pary[i].Uloz(m.Cfg, data); });
                    ++i;
                },
                RizeniFaze(t), status);
            if (const TKrok k = VysledekFaze(t, v, status, QStringLiteral("Chyba zápisu dat do paměti"));
                k != TKrok::Hotovo)
                return k;
        }
        return TKrok::Hotovo;
    }
    TKrok KrokZapisu(TKomThreadZaklad& t, TStavModulu<TModul>& s) override
    {
        for (const TPametOblast<TCfg>& o : oblasti_) {
            std::vector<TParPameti> pary;
            for (const TPametPar<TCfg>& p : o.Pary) {
                const auto [d0, d1] = p.Hodnota(kopie_);
                pary.push_back({p.Adresa, d0, d1});
            }
            int status = 0;
            const int v = ZapisOblasti(s.RozhraniModulu, s.HNDLModulu, s.AdresaModulu, o.Cislo, pary, RizeniFaze(t), status);
            if (const TKrok k = VysledekFaze(t, v, status, QStringLiteral("Chyba zápisu dat do paměti"));
                k != TKrok::Hotovo)
                return k;
        }
        return TKrok::Hotovo;
    }

private:
    std::vector<TPametOblast<TCfg>> oblasti_;
    TCfg kopie_{};
};
