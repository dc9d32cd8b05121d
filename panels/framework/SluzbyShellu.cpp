/*
 * Converts between the codes the panels store and the texts they show or read back, and reads .cfg
 * files into records with lowercased section and key names. BaudKod and ParitaKod accept several
 * spellings. When nothing matches, they fall back to the same code that BaudText and ParitaText
 * show for an unknown code. TIniSoubor::Nacti must run before the lookups, and it discards
 * whatever an earlier call read.
 */
#include "SluzbyShellu.h"

#include <QFile>
#include <QStringDecoder>

namespace ramec {

void Log(Word, Word, const QString&)
{
}

namespace {
const char* const baudy[] = {"600 Bd",   "1200 Bd",  "2400 Bd",   "4800 Bd",   "9600 Bd",
                             "19200 Bd", "38400 Bd", "57600 Bd", "115200 Bd", "230400 Bd"};
}

QString BaudText(Byte kod)
{
    // Codes 10 and up show as the "9600 Bd" entry, which is the entry BaudKod falls back to.
    return QString::fromLatin1(kod < 10 ? baudy[kod] : baudy[4]);
}

Byte BaudKod(const QString& text)
{
    for (Byte k = 0; k < 10; ++k) {
        const QString s = QString::fromLatin1(baudy[k]);
        // The number before the space, so "9600 Bd", "9600" and "9600Bd" all give 4; the
        // comparison is exact and case-sensitive, with no trimming.
        const QString cislo = s.left(s.indexOf(QLatin1Char(' ')));
        if (text == s || text == cislo || text == cislo + QLatin1String("Bd"))
            return k;
    }
    return 4;
}

QString ProtokolText(Byte kod)
{
    return kod == 1 ? QStringLiteral("Modbus RTU") : QStringLiteral("Linqo-2");
}

namespace {
QString maleAscii(const QString& t)
{
    QString s = t;
    // Only ASCII letters are lowered and accented letters keep their case, so "LICHÁ PARITA"
    // becomes "lichÁ parita" and matches nothing.
    for (QChar& c : s)
        if (c.unicode() < 128)
            c = c.toLower();
    return s;
}
} // namespace

bool JeModbus(const QString& text)
{
    return maleAscii(text) == QLatin1String("modbus rtu");
}

QString ParitaText(Byte kod)
{
    switch (kod) {
    case 1: return QStringLiteral("lichá parita");
    case 2: return QStringLiteral("bez parity");
    default: return QStringLiteral("sudá parita");
    }
}

Byte ParitaKod(const QString& text)
{
    const QString s = maleAscii(text);
    for (const char* t : {"liché", "lichá parita", "parita lichá"})
        if (s == QString::fromUtf8(t))
            return 1;
    for (const char* t : {"žádná", "žádná parita", "parita žádná", "bez parity"})
        if (s == QString::fromUtf8(t))
            return 2;
    return 0;
}

QString ProtokolParitaText(Byte protokol, Byte parita)
{
    if (protokol != 1)
        return QStringLiteral("Linqo-2");
    return QStringLiteral("Modbus RTU (") + ParitaText(parita) + QLatin1Char(')');
}

QString StavText(Byte priznaky)
{
    static const char* const jmena[] = {"SMPL", "FN", "PRF", "bit3", "PWR", "RST", "ERR24", "bit7"};
    QStringList s;
    // Bit i names flag i, so 0x21 gives "SMPL, RST".
    for (int i = 0; i < 8; ++i)
        if (priznaky & (1u << i))
            s << QString::fromLatin1(jmena[i]);
    return s.isEmpty() ? QStringLiteral("žádné") : s.join(QLatin1String(", "));
}

Cardinal BajtyNaCislo(Byte b0, Byte b1, Byte b2, Byte b3)
{
    // Least significant byte first: 0x01, 0x02, 0, 0 give 0x0201 = 513.
    return Cardinal(b0) | Cardinal(b1) << 8 | Cardinal(b2) << 16 | Cardinal(b3) << 24;
}

bool TextNaCele(const QString& text, qint64 min, qint64 max, qint64& hodnota)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // The bounds are inclusive, and hodnota is left unchanged whenever false is returned.
    if (!ok || v < min || v > max)
        return false;
    hodnota = v;
    return true;
}

bool TIniSoubor::Nacti(const QString& nazevSouboru)
{
    radky_.clear();
    sekce_.clear();
    QFile f(nazevSouboru);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    // Decoded as UTF-8 first; a single invalid sequence makes the whole file decode as
    // windows-1250 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(data);
    if (utf8.hasError()) {
        QStringDecoder cp1250("windows-1250");
        text = cp1250(data);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString sekce;
    for (QString radek : text.split(QLatin1Char('\n'))) {
        radek = radek.trimmed();
        if (radek.isEmpty() || radek.startsWith(QLatin1Char(';')))
            continue;
        if (radek.startsWith(QLatin1Char('[')) && radek.endsWith(QLatin1Char(']'))) {
            sekce = radek.mid(1, radek.size() - 2).trimmed();
            // Sections are recorded even when they hold no keys, so SekceExistuje finds a bare
            // header; keys before any header fall under the empty section name.
            sekce_ << sekce.toLower();
            continue;
        }
        const int rovna = radek.indexOf(QLatin1Char('='));
        if (rovna < 0)
            continue;
        // Everything after the first '=' is the value, so "a=b=c" stores key "a" with value "b=c";
        // only the value keeps its case.
        radky_.append({sekce.toLower(), radek.left(rovna).trimmed().toLower(), radek.mid(rovna + 1).trimmed()});
    }
    return true;
}

bool TIniSoubor::SekceExistuje(const QString& sekce) const
{
    return sekce_.contains(sekce.toLower());
}

bool TIniSoubor::JeKlic(const QString& sekce, const QString& klic) const
{
    const QString s = sekce.toLower(), k = klic.toLower();
    for (const TRadek& r : radky_)
        if (r.sekce == s && r.klic == k)
            return true;
    return false;
}

QString TIniSoubor::Text(const QString& sekce, const QString& klic, const QString& vychozi) const
{
    const QString s = sekce.toLower(), k = klic.toLower();
    // The first matching record wins, so a key repeated in a section reads as its first
    // occurrence.
    for (const TRadek& r : radky_)
        if (r.sekce == s && r.klic == k)
            return r.hodnota;
    return vychozi;
}

} // namespace ramec
