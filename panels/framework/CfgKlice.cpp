/*
 * Reads typed values from an ini file while loading a configuration. Each Cti method returns
 * nothing when the key is absent. On text that doesn't parse or a value out of range, it records a
 * rejection and also returns nothing. Only the first rejection is stored and passed to the
 * optional callback, so one load reports at most one bad key.
 */
#include "CfgKlice.h"

#include <QStringList>
#include <cmath>

TCfgKlice::TCfgKlice(const TIniSoubor& ini, THlaseni hlaseni) : ini_(ini), hlaseni_(std::move(hlaseni)) {}

void TCfgKlice::Odmitni(const QString& klic, const QString& rozsah)
{
    // Once Odmitnuto reports a rejection, later calls return here, so the stored key and range
    // stay those of the first bad key.
    if (Odmitnuto())
        return;
    // A null key is stored as an empty, non-null string.
    prvniKlic_ = klic.isNull() ? QStringLiteral("") : klic;
    prvniRozsah_ = rozsah;
    if (hlaseni_)
        hlaseni_(klic, rozsah);
}

std::optional<std::int64_t> TCfgKlice::TextNaCele(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Decimal digits with an optional sign; no blanks, separators or other bases.
    int i = (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    for (int k = i; k < t.size(); ++k)
        if (t[k] < u'0' || t[k] > u'9')
            return std::nullopt;
    bool ok = false;
    // A digit run too long for 64 bits still fails here, e.g. twenty nines.
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return std::int64_t(v);
}

std::optional<double> TCfgKlice::TextNaDesetinne(const QString& text)
{
    QString t = text.trimmed();
    // At most one separator is allowed, and a comma is read as a decimal point: "2,5" gives 2.5,
    // while "1.2,3" is refused.
    if (t.isEmpty() || t.count(u',') + t.count(u'.') > 1)
        return std::nullopt;
    t.replace(u',', u'.');
    for (QChar c : t)
        if (!(c.isDigit() || c == u'.' || c == u'+' || c == u'-' || c == u'e' || c == u'E'))
            return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Infinite and NaN results are refused along with unparsable text.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<std::int64_t> TCfgKlice::CtiCele(const QString& sekce, const QString& klic, std::int64_t min,
                                               std::int64_t max, const QString& rozsah)
{
    if (!Je(sekce, klic))
        return std::nullopt;
    const std::optional<std::int64_t> v = TextNaCele(ini_.CtiText(sekce, klic));
    if (!v || *v < min || *v > max) {
        // Without rozsah the message range comes from the limits, e.g. min 0 and max 255 give
        // "0-255".
        Odmitni(klic, rozsah.isEmpty() ? QStringLiteral("%1-%2").arg(min).arg(max) : rozsah);
        return std::nullopt;
    }
    return v;
}

std::optional<double> TCfgKlice::CtiDesetinne(const QString& sekce, const QString& klic, double min, double max,
                                              const QString& rozsah)
{
    if (!Je(sekce, klic))
        return std::nullopt;
    const std::optional<double> v = TextNaDesetinne(ini_.CtiText(sekce, klic));
    if (!v || *v < min || *v > max) {
        Odmitni(klic, rozsah.isEmpty() ? QString::number(min) + QLatin1Char('-') + QString::number(max) : rozsah);
        return std::nullopt;
    }
    return v;
}

std::optional<bool> TCfgKlice::CtiBit(const QString& sekce, const QString& klic, TChybi chybi)
{
    if (!Je(sekce, klic)) {
        // TChybi::Nula makes a missing key read as false; otherwise it returns nothing and nothing
        // is rejected.
        if (chybi == TChybi::Nula)
            return false;
        return std::nullopt;
    }
    const std::optional<std::int64_t> v = TextNaCele(ini_.CtiText(sekce, klic));
    if (!v) {
        Odmitni(klic, QStringLiteral("0-1"));
        return std::nullopt;
    }
    // Any integer other than 0 is true, so "2" and "-1" both give true; the "0-1" rejection is
    // only for text that is not an integer.
    return *v != 0;
}

std::optional<int> TCfgKlice::CtiKod(const QString& sekce, const QString& klic,
                                     const QList<QPair<QString, int>>& seznam, const QString& rozsah)
{
    if (!Je(sekce, klic))
        return std::nullopt;
    const QString t = ini_.CtiText(sekce, klic).trimmed();
    // Both sides are trimmed and compared without case; the first matching entry wins if texts
    // repeat.
    for (const auto& [text, kod] : seznam)
        if (t.compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return kod;
    // Without rozsah, the message lists every allowed text, joined with ", ".
    if (rozsah.isEmpty()) {
        QStringList texty;
        for (const auto& polozka : seznam)
            texty << polozka.first;
        Odmitni(klic, texty.join(QStringLiteral(", ")));
    } else {
        Odmitni(klic, rozsah);
    }
    return std::nullopt;
}
