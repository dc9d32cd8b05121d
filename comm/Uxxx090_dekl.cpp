/*
 * Provides the shared time helpers, the error-text lookup and the transaction diagnostics. Local
 * milliseconds come from the realtime clock plus an offset cached per minute. CasMs folds them
 * into the day and UplynuloMs measures across midnight, while waits use the monotonic helpers,
 * which never return a negative span. Date and time formats are taken once from the system locale.
 * TDiagnostika::Zacatek stamps a record with one LokalniCasMs value, Konec completes and files it,
 * and TTextCasu::str makes its texts only when read.
 */
#include "Uxxx090_dekl.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>

namespace {

constexpr Cardinal MsZaDen = 86'400'000;

// The locale's long time format without its time zone field, so that ".mmm" can follow the
// seconds. Quoted literals are kept as they are.
QString DlouhyFormatCasu()
{
    const QString f = QLocale::system().timeFormat(QLocale::LongFormat);
    QString vysledek;
    bool vUvozovkach = false;
    // For example, "HH:mm:ss t" becomes "HH:mm:ss". A 't' inside quotes stays, the quote marks are
    // kept for the formatter, and trimmed drops the space the zone field leaves.
    for (QChar c : f) {
        if (c == u'\'')
            vUvozovkach = !vUvozovkach;
        else if (!vUvozovkach && c == u't')
            continue;
        vysledek += c;
    }
    return vysledek.trimmed();
}

struct TFormaty {
    // locale is declared first, so it is constructed before datum uses it; reordering the members
    // would read an unconstructed locale.
    QLocale locale = QLocale::system();
    QString datum = locale.dateFormat(QLocale::ShortFormat);
    QString cas = DlouhyFormatCasu();
};

const TFormaty& Formaty()
{
    // Built on first use only; a function-local static is initialized once even when threads race.
    static const TFormaty f;
    return f;
}

} // namespace

std::int64_t LokalniCasMs()
{
    // The offset found for one minute holds for all of it. Threads that race here compute
    // the same values; each atomic is read and written whole.
    static std::atomic<std::int64_t> minutaPosunu{std::numeric_limits<std::int64_t>::min()};
    static std::atomic<std::int64_t> posunMs{0};
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const std::int64_t utcMs = std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
    // Floor division puts times before 1970 into the earlier minute: -1 ms gives minute -1, not 0.
    const std::int64_t minuta = utcMs >= 0 ? utcMs / 60'000 : (utcMs - 59'999) / 60'000;
    if (minutaPosunu.load(std::memory_order_acquire) != minuta) {
        tzset();  // a changed time zone is seen from the next minute on
        const time_t t = ts.tv_sec;
        tm mistni{};
        localtime_r(&t, &mistni);
        // tm_gmtoff is the offset east of UTC in seconds.
        posunMs.store(std::int64_t(mistni.tm_gmtoff) * 1000, std::memory_order_relaxed);
        minutaPosunu.store(minuta, std::memory_order_release);
    }
    return utcMs + posunMs.load(std::memory_order_relaxed);
}

Cardinal CasMs()
{
    // % keeps the sign, so a negative local time is moved up by one day: -1 gives 86'399'999.
    const std::int64_t ms = LokalniCasMs() % MsZaDen;
    return static_cast<Cardinal>(ms < 0 ? ms + MsZaDen : ms);
}

Cardinal UplynuloMs(Cardinal start, Cardinal now)
{
    now = std::min(now, MsZaDen);
    // Across midnight, start 86'399'000 and now 500 give 500 + 86'400'000 - 86'399'000 = 1500.
    if (now < start)
        return now + MsZaDen - start;
    return now - start;
}

Cardinal UplynuloMs(Cardinal start)
{
    return UplynuloMs(start, CasMs());
}

Cardinal IndexNaBaud(Cardinal index)
{
    static constexpr Cardinal rychlosti[] = {600,   1200,  2400,  4800,   9600,
                                             19200, 38400, 57600, 115200, 230400};
    return index < std::size(rychlosti) ? rychlosti[index] : 9600;
}

Cardinal UplynuloMsMono(MonoCas start)
{
    const auto d = std::chrono::duration_cast<std::chrono::milliseconds>(MonoHodiny::now() - start);
    // A negative span gives 0 rather than a wrapped unsigned value.
    return d.count() < 0 ? 0 : static_cast<Cardinal>(d.count());
}

Cardinal UplynuloDesetinMsMono(MonoCas start)
{
    const auto d = std::chrono::duration_cast<std::chrono::microseconds>(MonoHodiny::now() - start);
    // Microseconds divided by 100: 2'345 µs gives 23 tenths.
    return d.count() < 0 ? 0 : static_cast<Cardinal>(d.count() / 100);
}

// ---- Error texts -------------------------------------------------------------------------

const char* const SpolecneTexty[PocetSpolecnychTextu] = {
    "OK",
    "Baudrate error",
    "Timeout error",
    "TX error",
    "Timeout - no reply",
    "Timeout - incorrect reply",
    "Reply interrupted",
    "Reply parity error",
    "Reply header error",
    "Reply CRC error",
    "Memory allocation error",
    "Input parameters error",
    "Handle error",
    "File access error",
};

const char* const NeznamyKodText = "Unknown error code";
const char* const NeznamyKodFasadyText = "neznámý chybový kód";

const char* TextChyby(Cardinal kod, Cardinal baze, std::span<const char* const> vlastni)
{
    // With baze 300, codes 5 and 305 both give common text 5 and 313 gives vlastni[0]. Codes
    // 14-299 and codes past the own texts give the unknown text. i - 13 is unsigned, but i is at
    // least 13 at that point.
    if (kod < PocetSpolecnychTextu)
        return SpolecneTexty[kod];
    if (kod >= baze) {
        const Cardinal i = kod - baze;
        if (i <= 12)
            return SpolecneTexty[i];
        if (i - 13 < vlastni.size())
            return vlastni[i - 13];
    }
    return NeznamyKodText;
}

// ---- Diagnostics -------------------------------------------------------------------------

const std::string& TTextCasu::str() const
{
    if (!m_nastaveno || m_hotovo)
        return m_text;
    // Floor division keeps stamps before 1970 on the right day. For example, 90'061'005 gives day
    // 1 after the epoch and msDne 3'661'005, that is 01:01:01, and ms 5 is written ".005".
    const std::int64_t den = m_ms >= 0 ? m_ms / MsZaDen : (m_ms - MsZaDen + 1) / MsZaDen;
    const int msDne = static_cast<int>(m_ms - den * MsZaDen);
    const TFormaty& f = Formaty();
    if (m_druh == TDruh::Datum) {
        m_text = f.locale.toString(QDate(1970, 1, 1).addDays(den), f.datum).toStdString();
    } else {
        const int ms = msDne % 1000;
        m_text = f.locale.toString(QTime::fromMSecsSinceStartOfDay(msDne), f.cas).toStdString() + '.'
                 + char('0' + ms / 100) + char('0' + ms / 10 % 10) + char('0' + ms % 10);
    }
    // The text stays cached until Nastav sets a new stamp.
    m_hotovo = true;
    return m_text;
}

void TDiagnostika::Zacatek(const Byte* pozadavek)
{
    ZacatekMono = MonoHodiny::now();
    // Index is the count before this transaction, so numbering starts at 0.
    Diag_AktualniZ.Index = Diag_CelkemSend;
    ++Diag_CelkemSend;
    ++Diag_SendSek1;

    // One stamp for date, time and Znacka; the texts are made when they are read.
    const std::int64_t ted = LokalniCasMs();
    Diag_AktualniZ.Datum.Nastav(ted);
    Diag_AktualniZ.Cas.Nastav(ted);
    // Znacka takes the same stamp as date and time, folded into the day the way CasMs does.
    const std::int64_t msDne = ted % MsZaDen;
    Diag_AktualniZ.Znacka = static_cast<Cardinal>(msDne < 0 ? msDne + MsZaDen : msDne);
    if (pozadavek)
        std::memcpy(Diag_AktualniZ.Vyslano.data(), pozadavek, 8);
}

void TDiagnostika::Konec(Cardinal status, Cardinal statusR, Cardinal opak, Cardinal doba485,
                         Cardinal dobaRoz, const Byte* buffer)
{
    TZprava& z = Diag_AktualniZ;
    z.StatusP = status;
    // A failed transaction records StatusR 0 whatever the transport passed.
    z.StatusR = status == 0 ? statusR : 0;
    z.Opak = opak;
    z.Doba485 = doba485;
    z.DobaRoz = dobaRoz;
    if (buffer)
        std::memcpy(z.Prijato.data(), buffer, z.Prijato.size());
    else
        z.Prijato.fill(0);

    if (status != 0)
        ++Diag_CelkemChyb;
    // Percentage of failed transactions: 3 of 200 gives 1.5.
    Diag_Chybovost = Diag_CelkemSend == 0
                         ? 0.0
                         : static_cast<double>(Diag_CelkemChyb) / Diag_CelkemSend * 100.0;

    // The current record is copied into the ring; Diag_AktualniZ keeps it until the next Zacatek
    // overwrites it.
    Diag_PosledniZ.Pridej(z);
    if (status != 0)
        Diag_ChyboveZ.Pridej(z);
}

std::string DatumCasText()
{
    const TFormaty& f = Formaty();
    const QDateTime ted = QDateTime::currentDateTime();
    // Uses the same formats as the transaction texts, but without milliseconds.
    return (f.locale.toString(ted.date(), f.datum) + u' ' + f.locale.toString(ted.time(), f.cas))
        .toStdString();
}
