#include "TextyCisel.h"

#include <bit>
#include <cmath>
#include <limits>

std::array<Byte, 4> RealNaSingle(double hodnota)
{
    // The conversion rounds to the nearest single, ties to even (the default mode).
    const auto v = std::bit_cast<std::uint32_t>(static_cast<float>(hodnota));
    return {Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24)};
}

double SingleNaReal(Byte b0, Byte b1, Byte b2, Byte b3)
{
    return double(std::bit_cast<float>(std::uint32_t(BajtyNaCardinal(b0, b1, b2, b3))));
}

double DesetinneSingle(double hodnota)
{
    const float f = static_cast<float>(hodnota);
    if (!std::isfinite(f) || f == 0.0f)
        return double(f);
    // The fewest significant digits whose decimal, read as a Double and rounded to a
    // single as a write does, is the same single; nine digits always are.
    for (int cifer = 1; cifer <= 9; ++cifer) {
        const double d = QString::number(double(f), 'e', cifer - 1).toDouble();
        if (std::bit_cast<std::uint32_t>(static_cast<float>(d)) == std::bit_cast<std::uint32_t>(f))
            return d;
    }
    return double(f);
}

std::int32_t NaSkalovane(double hodnota, double meritko)
{
    const double p = hodnota * meritko;
    if (std::isnan(p))
        return 0;
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    const double r = std::nearbyint(p);
    if (r >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (r <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(r);
}

double ZeSkalovaneho(std::int32_t citatel, Cardinal jmenovatel)
{
    return double(citatel) / double(jmenovatel == 0 ? 1u : jmenovatel);
}

double ZeSkalovaneho(const std::array<Byte, 4>& citatel, const std::array<Byte, 4>& jmenovatel)
{
    return ZeSkalovaneho(std::int32_t(BajtyNaCardinal(citatel[0], citatel[1], citatel[2], citatel[3])),
                         BajtyNaCardinal(jmenovatel[0], jmenovatel[1], jmenovatel[2], jmenovatel[3]));
}

namespace {

// The magnitude rounded to `cifer` significant digits: its digits (no trailing zeros
// removed) and the decimal exponent of the first one.
void Cifry(double velikost, int cifer, QString& cifry, int& exponent)
{
    const QString s = QString::number(velikost, 'e', cifer - 1);  // "d.ddde+XX", C locale
    const qsizetype e = s.indexOf(u'e');
    cifry = s.left(e);
    cifry.remove(u'.');
    exponent = s.mid(e + 1).toInt();
}

QString SeZnamenkem(bool zaporne, QString text)
{
    bool nula = true;
    for (QChar c : text)
        if (c.isDigit() && c != u'0')
            nula = false;
    if (zaporne && !nula)
        text.prepend(u'-');
    return text.replace(u'.', LokalniNastaveni().decimalPoint());
}

}  // namespace

QString RealNaTextObecne(double hodnota, int presnost)
{
    if (!std::isfinite(hodnota))
        return QString::number(hodnota);
    if (hodnota == 0)
        return QStringLiteral("0");
    QString d;
    int e = 0;
    Cifry(std::fabs(hodnota), presnost, d, e);
    while (d.size() > 1 && d.endsWith(u'0'))
        d.chop(1);
    QString t;
    if (e < -5 || e >= presnost) {
        t = d.left(1);
        if (d.size() > 1)
            t += u'.' + d.mid(1);
        t += u'E' + QString::number(e);
    } else if (e >= 0) {
        const QString cela = d.left(e + 1).leftJustified(e + 1, u'0');
        t = cela;
        if (d.size() > e + 1)
            t += u'.' + d.mid(e + 1);
    } else {
        t = QStringLiteral("0.") + QString(-e - 1, u'0') + d;
    }
    return SeZnamenkem(hodnota < 0, t);
}

QString SingleNaText(double hodnota)
{
    return RealNaTextObecne(DesetinneSingle(hodnota));
}

QString RealNaTextPevne(double hodnota, int desetin, int presnost)
{
    if (!std::isfinite(hodnota))
        return QString::number(hodnota);
    const double v = std::fabs(hodnota);
    if (v == 0)
        return SeZnamenkem(false, QString::number(0.0, 'f', desetin));
    QString d;
    int e = 0;
    Cifry(v, presnost, d, e);
    const int cele = e + 1;  // integer digits
    if (cele > presnost)
        return RealNaTextObecne(hodnota, presnost);
    QString t;
    if (cele + desetin <= presnost) {
        t = QString::number(v, 'f', desetin);  // one rounding, at the last decimal
    } else {
        // The significant digits run out before the last decimal: zeros follow them.
        QString cela, zlomek;
        if (cele > 0) {
            cela = d.left(cele);
            zlomek = d.mid(cele);
        } else {
            cela = QStringLiteral("0");
            zlomek = QString(-cele, u'0') + d;
        }
        t = cela;
        if (desetin > 0)
            t += u'.' + zlomek.leftJustified(desetin, u'0', true);
    }
    return SeZnamenkem(hodnota < 0, t);
}
