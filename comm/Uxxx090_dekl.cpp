#include "Uxxx090_dekl.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstring>

namespace {

constexpr Cardinal MsZaDen = 86'400'000;

// The locale's long time format without its time zone field, so that ".mmm" can follow the
// seconds. Quoted literals are kept as they are.
QString DlouhyFormatCasu()
{
    const QString f = QLocale::system().timeFormat(QLocale::LongFormat);
    QString vysledek;
    bool vUvozovkach = false;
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
    QLocale locale = QLocale::system();
    QString datum = locale.dateFormat(QLocale::ShortFormat);
    QString cas = DlouhyFormatCasu();
};

const TFormaty& Formaty()
{
    static const TFormaty f;
    return f;
}

} // namespace

Cardinal CasMs()
{
    return static_cast<Cardinal>(QTime::currentTime().msecsSinceStartOfDay());
}

Cardinal UplynuloMs(Cardinal start, Cardinal now)
{
    now = std::min(now, MsZaDen);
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
    return d.count() < 0 ? 0 : static_cast<Cardinal>(d.count());
}

Cardinal UplynuloDesetinMsMono(MonoCas start)
{
    const auto d = std::chrono::duration_cast<std::chrono::microseconds>(MonoHodiny::now() - start);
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

void TDiagnostika::Zacatek(const Byte* pozadavek)
{
    ZacatekMono = MonoHodiny::now();
    Diag_AktualniZ.Index = Diag_CelkemSend;
    ++Diag_CelkemSend;
    ++Diag_SendSek1;

    const QDateTime ted = QDateTime::currentDateTime();
    const TFormaty& f = Formaty();
    const int ms = ted.time().msec();
    Diag_AktualniZ.Datum = f.locale.toString(ted.date(), f.datum).toStdString();
    Diag_AktualniZ.Cas = f.locale.toString(ted.time(), f.cas).toStdString() + '.'
                         + char('0' + ms / 100) + char('0' + ms / 10 % 10) + char('0' + ms % 10);
    Diag_AktualniZ.Znacka = static_cast<Cardinal>(ted.time().msecsSinceStartOfDay());
    if (pozadavek)
        std::memcpy(Diag_AktualniZ.Vyslano.data(), pozadavek, 8);
}

void TDiagnostika::Konec(Cardinal status, Cardinal statusR, Cardinal opak, Cardinal doba485,
                         Cardinal dobaRoz, const Byte* buffer)
{
    TZprava& z = Diag_AktualniZ;
    z.StatusP = status;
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
    Diag_Chybovost = Diag_CelkemSend == 0
                         ? 0.0
                         : static_cast<double>(Diag_CelkemChyb) / Diag_CelkemSend * 100.0;

    std::move_backward(Diag_PosledniZ.begin(), Diag_PosledniZ.end() - 1, Diag_PosledniZ.end());
    Diag_PosledniZ[0] = z;
    if (status != 0) {
        std::move_backward(Diag_ChyboveZ.begin(), Diag_ChyboveZ.end() - 1, Diag_ChyboveZ.end());
        Diag_ChyboveZ[0] = z;
    }
}

std::string DatumCasText()
{
    const TFormaty& f = Formaty();
    const QDateTime ted = QDateTime::currentDateTime();
    return (f.locale.toString(ted.date(), f.datum) + u' ' + f.locale.toString(ted.time(), f.cas))
        .toStdString();
}
