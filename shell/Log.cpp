// The log "Q_fl.log" and the locale of the texts that depend on it.
#include "Dekl.h"

#include <QFile>

#include <mutex>

namespace {

std::mutex& ZamekLocale()
{
    static std::mutex zamek;
    return zamek;
}

std::optional<QLocale>& NahradniLocale()
{
    static std::optional<QLocale> locale;
    return locale;
}

// One lock for every log line of every thread: lines are appended whole and in turn.
std::mutex& ZamekLogu()
{
    static std::mutex zamek;
    return zamek;
}

// The locale's long time format without its time zone: the log carries local time only.
QString CasBezZony(const QString& format)
{
    QString vysledek;
    bool vUvozovkach = false;
    for (QChar c : format) {
        if (c == u'\'')
            vUvozovkach = !vUvozovkach;
        if (!vUvozovkach && c == u't')
            continue;
        vysledek += c;
    }
    while (vysledek.contains(QStringLiteral("  ")))
        vysledek.replace(QStringLiteral("  "), QStringLiteral(" "));
    return vysledek.trimmed();
}

} // namespace

QLocale LokalniNastaveni()
{
    std::lock_guard<std::mutex> zamek(ZamekLocale());
    return NahradniLocale() ? *NahradniLocale() : QLocale::system();
}

void NastavLokalniNastaveni(const std::optional<QLocale>& locale)
{
    std::lock_guard<std::mutex> zamek(ZamekLocale());
    NahradniLocale() = locale;
}

bool LogPropusti(Word maska, Word uroven)
{
    if (maska == 0)
        return false;
    return maska == LogVse || (maska & uroven) != 0;
}

QString RadekLogu(const QDateTime& cas, const QString& text)
{
    const QLocale locale = LokalniNastaveni();
    const QString datum = locale.toString(cas.date(), locale.dateFormat(QLocale::ShortFormat));
    const QString hodiny = locale.toString(cas.time(), CasBezZony(locale.timeFormat(QLocale::LongFormat)));
    return u'[' + datum + u' ' + hodiny + u'.'
        + QStringLiteral("%1").arg(cas.time().msec(), 3, 10, QLatin1Char('0')) + QStringLiteral("] - ")
        + text;
}

void ZapisLog(Word maska, Word uroven, const QString& text)
{
    if (!LogPropusti(maska, uroven))
        return;
    try {
        // The clock is read under the lock, so the lines of the file follow their time stamps.
        std::lock_guard<std::mutex> zamek(ZamekLogu());
        const QByteArray radek = (RadekLogu(QDateTime::currentDateTime(), text) + QStringLiteral("\r\n")).toUtf8();
        QFile soubor(QStringLiteral("Q_fl.log"));
        if (!soubor.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        soubor.write(radek);
        soubor.close();
    } catch (...) {
        // A log line must never break the caller's work.
    }
}
