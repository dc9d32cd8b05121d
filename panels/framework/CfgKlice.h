// Checked reading of the keys of a ".cfg" file into a panel's configuration.
//
// Every reader leaves its field untouched when the key is missing (bit keys: see TChybi) and
// refuses a value that is not a number where one is expected, lies outside the field's range
// or names no item of a list: the field keeps its current value, the other keys still load,
// and the first refused key of the load is reported once as the key and its range, which the
// form shows as "Chyba parametru KEY (RANGE)". A value is never cut to the field's width.
//
//     TCfgKlice k = KliceCfg(ini);                       // a form's reader, reporting to its status bar
//     k.Cele(sekce, "Doba platnosti [s]", 0, 255, c.DOUT_Platnost);
//     k.Maska(sekce, [](int n) { return QString("DIN%1 - ...").arg(n); }, 32, c.DIN_Negace);
//     k.Desetinne(sekce, "Offset", -1e6, 1e6, c.Offset, "+/-1000000");
//     k.Kod(sekce, "Rozsah", {{"0-10 V", 0}, {"4-20 mA", 1}}, c.Rozsah);
//     k.Spolecne<TCfg>(c, [&](TCfg& n) { k.Desetinne(...); ... }, [](const TCfg& n) { return n.Od < n.Do; },
//                      "Od", "Od < Do");
//
// A field whose value the configuration tab keeps as the module reported it (a list code
// without an item, a number the tab does not edit) takes at load every value the panel could
// have saved from a module: a file the panel saved always loads back.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "IniSoubor.h"

class TCfgKlice {
public:
    // Called for the first refused key of this reader only.
    using THlaseni = std::function<void(const QString& klic, const QString& rozsah)>;
    // What a missing bit key does to its bit.
    enum class TChybi { Nula, Ponechat };

    explicit TCfgKlice(const TIniSoubor& ini, THlaseni hlaseni = {});

    const TIniSoubor& Ini() const { return ini_; }
    bool Je(const QString& sekce, const QString& klic) const { return ini_.ExistujeKlic(sekce, klic); }

    // An integer key within min..max (written in decimal, optional sign). True when the
    // field took the file's value; a missing key keeps the field silently. `rozsah` is the
    // range named in the report; empty gives "min-max".
    template <class T>
    bool Cele(const QString& sekce, const QString& klic, std::int64_t min, std::int64_t max, T& pole,
              const QString& rozsah = QString())
    {
        const std::optional<std::int64_t> v = CtiCele(sekce, klic, min, max, rozsah);
        if (!v)
            return false;
        pole = T(*v);
        return true;
    }

    // The code of a list that keeps a code it has no item for (SeznamKodu.h): the items'
    // codes 0..max load, and so does any other byte, which a module may have reported and the
    // panel then saved. A refusal names 0-max.
    template <class T>
    bool KodSeznamu(const QString& sekce, const QString& klic, int max, T& pole)
    {
        return Cele(sekce, klic, 0, 255, pole, QStringLiteral("0-%1").arg(max));
    }

    // A decimal number with "," or "." as the decimal separator, within min..max.
    template <class T>
    bool Desetinne(const QString& sekce, const QString& klic, double min, double max, T& pole,
                   const QString& rozsah = QString())
    {
        const std::optional<double> v = CtiDesetinne(sekce, klic, min, max, rozsah);
        if (!v)
            return false;
        pole = T(*v);
        return true;
    }

    // One bit key: a number other than 0 sets bit `bit` of `maska`, 0 clears it; a missing
    // key clears it (TChybi::Nula) or keeps it; a value that is not a number is refused and
    // keeps the bit.
    template <class T>
    void Bit(const QString& sekce, const QString& klic, int bit, T& maska, TChybi chybi = TChybi::Nula)
    {
        const std::optional<bool> b = CtiBit(sekce, klic, chybi);
        if (!b)
            return;
        const T jedna = T(T(1) << bit);
        maska = *b ? T(maska | jedna) : T(maska & T(~jedna));
    }

    // Up to 32 bit keys: key klic(n) gives bit n, as Bit.
    template <class T>
    void Maska(const QString& sekce, const std::function<QString(int)>& klic, int pocet, T& maska,
               TChybi chybi = TChybi::Nula)
    {
        for (int n = 0; n < pocet && n < 32; ++n)
            Bit(sekce, klic(n), n, maska, chybi);
    }

    // A text naming an item of a list (compared without regard to case and surrounding
    // blanks) gives that item's code; any other text is refused. `rozsah` defaults to the
    // item texts joined by ", ".
    template <class T>
    bool Kod(const QString& sekce, const QString& klic, const QList<QPair<QString, int>>& seznam, T& pole,
             const QString& rozsah = QString())
    {
        const std::optional<int> v = CtiKod(sekce, klic, seznam, rozsah);
        if (!v)
            return false;
        pole = T(*v);
        return true;
    }

    // Keys that are checked together, as the configuration tab checks them: `nacti` reads
    // them into a copy of `cfg`; when `plati` accepts the copy it replaces `cfg`, else every
    // field keeps its current value and `klic` is refused with `rozsah`. A file that loads
    // thus never holds a combination the tab would refuse to write.
    template <class T>
    bool Spolecne(T& cfg, const std::function<void(T&)>& nacti, const std::function<bool(const T&)>& plati,
                  const QString& klic, const QString& rozsah)
    {
        T kopie = cfg;
        nacti(kopie);
        if (!plati(kopie)) {
            Odmitni(klic, rozsah);
            return false;
        }
        cfg = kopie;
        return true;
    }

    // Reports a refusal decided by the caller (a key whose check needs other keys).
    void Odmitni(const QString& klic, const QString& rozsah);

    bool Odmitnuto() const { return !prvniKlic_.isNull(); }
    QString PrvniKlic() const { return prvniKlic_; }
    QString PrvniRozsah() const { return prvniRozsah_; }

    // The conversions alone (no file): nullopt when the text does not convert.
    static std::optional<std::int64_t> TextNaCele(const QString& text);
    static std::optional<double> TextNaDesetinne(const QString& text);

private:
    std::optional<std::int64_t> CtiCele(const QString& sekce, const QString& klic, std::int64_t min,
                                        std::int64_t max, const QString& rozsah);
    std::optional<double> CtiDesetinne(const QString& sekce, const QString& klic, double min, double max,
                                       const QString& rozsah);
    std::optional<bool> CtiBit(const QString& sekce, const QString& klic, TChybi chybi);
    std::optional<int> CtiKod(const QString& sekce, const QString& klic, const QList<QPair<QString, int>>& seznam,
                              const QString& rozsah);

    const TIniSoubor& ini_;
    THlaseni hlaseni_;
    QString prvniKlic_;
    QString prvniRozsah_;
};
