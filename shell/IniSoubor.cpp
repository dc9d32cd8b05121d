/*
 * Reads, edits and writes INI text while keeping every line as it was. Loading decodes the bytes
 * as UTF-8, falling back to Windows-1250, and splits them into lines. Each line becomes a TRadek
 * record pointing into the shared m_text buffer, and Indexuj then files the first header of each
 * section and the first line of each key under hashes of case-folded names. Lookups go through
 * that index and confirm the names against the line text. Writes append new characters to m_text,
 * replace or insert records, and then either patch the index or rebuild it; saving joins the lines
 * and writes them through QSaveFile.
 */
#include "IniSoubor.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Codec name for both directions; when the Qt build lacks it, the decoder or encoder is invalid
// and the callers fall back to Latin-1.
const char* const JmenoCp1250 = "windows-1250";

// Optional sign and decimal digits, nothing else; false when out of the 64-bit range.
bool CeleCislo(QStringView text, qint64& vysledek)
{
    // Surrounding blanks are ignored, so " -12 " gives -12; an empty text or a lone sign is
    // rejected by the size check below.
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool zaporne = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        zaporne = t[i] == u'-';
        ++i;
    }
    if (i >= t.size())
        return false;
    qint64 hodnota = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        // Rejects once appending even the digit 9 could overflow; the magnitude therefore never
        // exceeds the positive maximum, so negating it at the end cannot overflow.
        if (hodnota > (std::numeric_limits<qint64>::max() - 9) / 10)
            return false;
        hodnota = hodnota * 10 + (c - u'0');
    }
    vysledek = zaporne ? -hodnota : hodnota;
    return true;
}

// A value or name written into the file must stay on its line.
QString JedenRadek(const QString& text)
{
    // CR and LF become blanks rather than vanishing, so "a\nb" is written as "a b".
    QString t = text;
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t.trimmed();
}

} // namespace

QString DekodujText(const QByteArray& data)
{
    // The decoder keeps its state over the whole input, so hasError reports an invalid sequence
    // anywhere in the data.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(data);
    if (!utf8.hasError())
        return text;
    // Windows-1250 accepts any bytes, so this only falls through when the codec is unavailable;
    // Latin-1 then maps each byte to one character.
    QStringDecoder cp1250(JmenoCp1250);
    if (cp1250.isValid())
        return cp1250(data);
    return QString::fromLatin1(data);
}

QByteArray KodujText(const QString& text, TKodovani kodovani)
{
    // Any value other than Utf8 takes the Windows-1250 path.
    if (kodovani == TKodovani::Utf8)
        return text.toUtf8();
    QStringEncoder cp1250(JmenoCp1250);
    if (!cp1250.isValid())
        return text.toLatin1();
    return cp1250(text);
}

// Every line gets CR LF, the last one too: ["a","b"] gives "a\r\nb\r\n", and an empty list writes
// an empty file.
bool UlozTextovySoubor(const QString& cesta, const QStringList& radky, TKodovani kodovani)
{
    QString text;
    for (const QString& r : radky) {
        text += r;
        text += QStringLiteral("\r\n");
    }
    const QByteArray data = KodujText(text, kodovani);
    QSaveFile soubor(cesta);
    if (!soubor.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels the save, so the old file stays in place instead of being replaced by
    // partial content.
    if (soubor.write(data) != data.size()) {
        soubor.cancelWriting();
        return false;
    }
    return soubor.commit();
}

// The name and value offsets are relative to the line start. For "  Key = v ", the key is at
// offset 2 with length 3 and the value is at offset 8 with length 1.
TIniSoubor::TRadek TIniSoubor::PridejRadek(QStringView radek)
{
    TRadek r;
    // Taken before the append, so it is the offset of the line's first character in m_text.
    r.Zacatek = m_text.size();
    r.Delka = qint32(radek.size());
    m_text.append(radek);
    const QStringView t = radek.trimmed();
    // Works because every slice below is taken from a view of the same `radek`.
    const auto od = [&](QStringView cast) { return qint32(cast.data() - radek.data()); };
    // A header without "]" takes the rest of the line as its name, so "[abc" names "abc"; text
    // after "]" is ignored.
    if (t.startsWith(u'[')) {
        const qsizetype konec = t.indexOf(u']');
        const QStringView nazev = (konec < 0 ? t.mid(1) : t.mid(1, konec - 1)).trimmed();
        r.JeSekce = true;
        // An empty name is stored as offset 0 and length 0, so Nazev yields an empty view whatever
        // the empty slice points to.
        r.NazevZ = nazev.isEmpty() ? 0 : od(nazev);
        r.NazevD = qint32(nazev.size());
        return r;
    }
    // Comment lines are neither section nor key; they survive only as text.
    if (t.startsWith(u';') || t.startsWith(u'#'))
        return r;
    const qsizetype rovnitko = t.indexOf(u'=');
    // A line with no "=", or one that starts with "=", is kept as plain text.
    if (rovnitko <= 0)
        return r;
    const QStringView klic = t.left(rovnitko).trimmed();
    if (klic.isEmpty())
        return r;
    // The value is everything after the first "=", so "a=b=c" gives key "a" and value "b=c".
    const QStringView hodnota = t.mid(rovnitko + 1).trimmed();
    r.JeKlic = true;
    r.NazevZ = od(klic);
    r.NazevD = qint32(klic.size());
    r.HodnotaZ = hodnota.isEmpty() ? 0 : od(hodnota);
    r.HodnotaD = qint32(hodnota.size());
    return r;
}

void TIniSoubor::Vymaz()
{
    m_radky.clear();
    // Capacity is released too, not just the content, so a cleared object does not hold the memory
    // of a large earlier load.
    m_radky.squeeze();
    m_text.clear();
    m_text.squeeze();
    m_sekce.clear();
    m_klice.clear();
}

void TIniSoubor::Indexuj()
{
    m_sekce.clear();
    m_klice.clear();
    int hlavicka = -1;     // the header of the section being read, -1 in a repeated one
    size_t hashSekce = 0;
    for (int i = 0; i < m_radky.size(); ++i) {
        const TRadek& r = m_radky[i];
        if (r.JeSekce) {
            const QString jmeno = Jmeno(Nazev(r));
            // A header whose name is already filed starts a repeated block; its keys are skipped,
            // because lookups see only the first block.
            if (NajdiSekci(jmeno) >= 0) {
                hlavicka = -1;
                continue;
            }
            hlavicka = i;
            hashSekce = qHash(jmeno);
            m_sekce.insert(hashSekce, i);
        } else if (r.JeKlic && hlavicka >= 0) {
            const QString jmeno = Jmeno(Nazev(r));
            // Only the first line of a name in the block is filed, so with "a=1" followed by "a=2"
            // a read gives 1.
            if (NajdiKlicVSekci(hlavicka, hashSekce, jmeno) < 0)
                m_klice.insert(HashKlice(hashSekce, jmeno), TMistoKlice{hlavicka, i});
        }
    }
}

void TIniSoubor::VlozRadek(int kam, const TRadek& radek)
{
    // Lines from `kam` on move one place down; so do their places in the index.
    if (kam < m_radky.size()) {
        // Every stored line number at or after `kam` goes up by one: inserting at 5 turns a key at
        // 7 into 8 and leaves a header at 3 alone.
        for (int& h : m_sekce)
            if (h >= kam)
                ++h;
        for (TMistoKlice& k : m_klice) {
            if (k.Hlavicka >= kam)
                ++k.Hlavicka;
            if (k.Radek >= kam)
                ++k.Radek;
        }
    }
    m_radky.insert(kam, radek);
}

TIniSoubor::TNacteni TIniSoubor::Nacti(const QString& cesta)
{
    // Cleared first, so every failing return below leaves the content empty.
    Vymaz();
    QFile soubor(cesta);
    if (!soubor.exists())
        return TNacteni::Chybi;
    if (!soubor.open(QIODevice::ReadOnly))
        return TNacteni::NelzeCist;
    // The size is checked before any byte is read; the read itself is bounded too, in case
    // the file grows meanwhile or reports no size.
    if (soubor.size() > MaxVelikostIni)
        return TNacteni::PrilisVelky;
    // Reading one byte past the limit lets the check below detect a file that grew, without taking
    // more than that.
    const QByteArray data = soubor.read(MaxVelikostIni + 1);
    if (soubor.error() != QFileDevice::NoError)
        return TNacteni::NelzeCist;
    if (data.size() > MaxVelikostIni)
        return TNacteni::PrilisVelky;
    NastavText(DekodujText(data));
    return TNacteni::Nacteno;
}

void TIniSoubor::NastavText(const QString& text)
{
    Vymaz();
    const qsizetype n = text.size();
    m_text.reserve(n);
    // CR and LF are counted separately, so CR LF text over-reserves; the squeeze after the loop
    // returns the surplus.
    m_radky.reserve(text.count(u'\n') + text.count(u'\r') + 1);
    const QStringView v(text);
    qsizetype zacatek = 0;
    // A final line break adds no empty line: "a\r\nb\r\n" gives the lines "a" and "b", "a\n\nb"
    // gives "a", "" and "b", and an empty text gives none.
    while (zacatek < n) {
        qsizetype i = zacatek;
        while (i < n && v[i] != u'\r' && v[i] != u'\n')
            ++i;
        m_radky.append(PridejRadek(v.mid(zacatek, i - zacatek)));
        // CR followed by LF is one break; a lone CR or a lone LF also ends a line.
        if (i < n && v[i] == u'\r' && i + 1 < n && v[i + 1] == u'\n')
            ++i;
        zacatek = i + 1;
    }
    m_radky.squeeze();
    Indexuj();
}

QString TIniSoubor::Text() const
{
    QString text;
    for (const TRadek& r : m_radky) {
        text += TextRadku(r);
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool TIniSoubor::Uloz(const QString& cesta, TKodovani kodovani) const
{
    QStringList radky;
    radky.reserve(m_radky.size());
    for (const TRadek& r : m_radky)
        radky.append(TextRadku(r).toString());
    return UlozTextovySoubor(cesta, radky, kodovani);
}

int TIniSoubor::NajdiSekci(const QString& sekce) const
{
    const QString jmeno = Jmeno(sekce);
    // Names that share a hash are told apart by comparing the case-folded name in each header
    // line.
    for (auto [i, konec] = m_sekce.equal_range(qHash(jmeno)); i != konec; ++i)
        if (Jmeno(Nazev(m_radky[*i])) == jmeno)
            return *i;
    return -1;
}

int TIniSoubor::NajdiKlicVSekci(int hlavicka, size_t hashSekce, const QString& klic) const
{
    // Checking the header as well skips entries of other sections whose combined hash happens to
    // match.
    for (auto [i, konec] = m_klice.equal_range(HashKlice(hashSekce, klic)); i != konec; ++i)
        if (i->Hlavicka == hlavicka && Jmeno(Nazev(m_radky[i->Radek])) == klic)
            return i->Radek;
    return -1;
}

int TIniSoubor::KonecSekce(int hlavicka) const
{
    // Stops at the next header, or returns m_radky.size() for the last section.
    int i = hlavicka + 1;
    while (i < m_radky.size() && !m_radky[i].JeSekce)
        ++i;
    return i;
}

int TIniSoubor::NajdiKlic(const QString& sekce, const QString& klic) const
{
    const int h = NajdiSekci(sekce);
    // The section hash is derived from the case-folded name exactly as Indexuj derives it.
    return h < 0 ? -1 : NajdiKlicVSekci(h, qHash(Jmeno(sekce)), Jmeno(klic));
}

bool TIniSoubor::ExistujeSekce(const QString& sekce) const
{
    return NajdiSekci(sekce) >= 0;
}

bool TIniSoubor::ExistujeKlic(const QString& sekce, const QString& klic) const
{
    return NajdiKlic(sekce, klic) >= 0;
}

QStringList TIniSoubor::Sekce() const
{
    // In the order of their first headers.
    QList<int> hlavicky(m_sekce.cbegin(), m_sekce.cend());
    // m_sekce holds one header per name, the first; sorting the line numbers restores file order,
    // and the names are returned as written.
    std::sort(hlavicky.begin(), hlavicky.end());
    QStringList jmena;
    jmena.reserve(hlavicky.size());
    for (int h : hlavicky)
        jmena.append(Nazev(m_radky[h]).toString());
    return jmena;
}

QStringList TIniSoubor::Klice(const QString& sekce) const
{
    QStringList jmena;
    const int h = NajdiSekci(sekce);
    if (h < 0)
        return jmena;
    // A key's first line is the one the index holds.
    const size_t hashSekce = qHash(Jmeno(sekce));
    const int konec = KonecSekce(h);
    for (int i = h + 1; i < konec; ++i)
        if (m_radky[i].JeKlic && NajdiKlicVSekci(h, hashSekce, Jmeno(Nazev(m_radky[i]))) == i)
            jmena.append(Nazev(m_radky[i]).toString());
    return jmena;
}

QString TIniSoubor::CtiText(const QString& sekce, const QString& klic, const QString& vychozi) const
{
    const int i = NajdiKlic(sekce, klic);
    return i < 0 ? vychozi : Hodnota(m_radky[i]).toString();
}

std::int32_t TIniSoubor::CtiInteger(const QString& sekce, const QString& klic, std::int32_t vychozi) const
{
    const int i = NajdiKlic(sekce, klic);
    qint64 v = 0;
    // Parsed into 64 bits first, so "3000000000" gives the default instead of wrapping.
    if (i < 0 || !CeleCislo(Hodnota(m_radky[i]), v) || v < std::numeric_limits<std::int32_t>::min()
        || v > std::numeric_limits<std::int32_t>::max())
        return vychozi;
    return std::int32_t(v);
}

std::uint32_t TIniSoubor::CtiCardinal(const QString& sekce, const QString& klic, std::uint32_t vychozi) const
{
    const int i = NajdiKlic(sekce, klic);
    qint64 v = 0;
    // Accepts -2147483648 through 4294967295; "-1" becomes 4294967295 through the unsigned cast.
    if (i < 0 || !CeleCislo(Hodnota(m_radky[i]), v) || v < std::numeric_limits<std::int32_t>::min()
        || v > std::numeric_limits<std::uint32_t>::max())
        return vychozi;
    return std::uint32_t(v);
}

double TIniSoubor::CtiReal(const QString& sekce, const QString& klic, double vychozi) const
{
    const int i = NajdiKlic(sekce, klic);
    if (i < 0)
        return vychozi;
    QString t = Hodnota(m_radky[i]).toString();
    // A value holding both separators, such as "1.234,5", is refused; a lone comma becomes a
    // point, so "2,5" reads as 2.5.
    if (t.contains(u'.') && t.contains(u','))
        return vychozi;
    t.replace(u',', u'.');
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    // Infinity and NaN give the default.
    return ok && std::isfinite(v) ? v : vychozi;
}

bool TIniSoubor::CtiBool(const QString& sekce, const QString& klic, bool vychozi) const
{
    const int i = NajdiKlic(sekce, klic);
    qint64 v = 0;
    if (i < 0 || !CeleCislo(Hodnota(m_radky[i]), v))
        return vychozi;
    // Any non-zero integer reads as true, "-1" included; "yes" gives the default.
    return v != 0;
}

void TIniSoubor::ZapisText(const QString& sekce, const QString& klic, const QString& hodnota)
{
    const QString s = JedenRadek(sekce);
    const QString k = JedenRadek(klic);
    const QString h = JedenRadek(hodnota);
    // A key that is empty after trimming writes nothing.
    if (k.isEmpty())
        return;

    const int i = NajdiKlic(s, k);
    if (i >= 0) {
        TRadek& r = m_radky[i];
        // An unchanged value leaves the line and m_text untouched.
        if (Hodnota(r) == h)
            return;
        // Keep the line's key and its spacing around "=", replace only the value.
        const QStringView text = TextRadku(r);
        const qsizetype rovnitko = text.indexOf(u'=');
        // Keeps everything up to and including "=", plus one blank if the old line had one. The
        // line number stays, so the index stays valid, while the old characters remain unused in
        // m_text.
        QString novy = text.left(rovnitko + 1).toString();
        if (rovnitko + 1 < text.size() && text[rovnitko + 1] == u' ')
            novy += u' ';
        r = PridejRadek(QString(novy + h));
        return;
    }

    const TRadek radek = PridejRadek(QString(k + m_oddelovac + h));
    // A name that reads back as another one (it holds "=" or "]", or begins like a comment)
    // leaves the index to a full pass.
    const QString jmenoKlice = Jmeno(k);
    // Key "a=b" would read back as key "a", so only a name that parses back to itself is filed
    // directly.
    const bool klicJakZapsan = radek.JeKlic && Jmeno(Nazev(radek)) == jmenoKlice;
    const size_t hashSekce = qHash(Jmeno(s));
    const int hlavicka = NajdiSekci(s);
    if (hlavicka < 0) {
        // A new section is separated by a blank line from a non-blank last line; its header and
        // key are then appended at the end.
        if (!m_radky.isEmpty() && !TextRadku(m_radky.last()).trimmed().isEmpty())
            m_radky.append(PridejRadek(QStringView()));
        const int novaHlavicka = int(m_radky.size());
        const TRadek hlava = PridejRadek(QString(u'[' + s + u']'));
        m_radky.append(hlava);
        m_radky.append(radek);
        // The index is patched directly only when both the header and the key read back as
        // written; otherwise it is rebuilt.
        if (klicJakZapsan && hlava.JeSekce && Jmeno(Nazev(hlava)) == Jmeno(s)) {
            m_sekce.insert(hashSekce, novaHlavicka);
            m_klice.insert(HashKlice(hashSekce, jmenoKlice), TMistoKlice{novaHlavicka, novaHlavicka + 1});
        } else {
            Indexuj();
        }
        return;
    }
    // After the section's last line that is not blank.
    int za = hlavicka + 1;
    const int konec = KonecSekce(hlavicka);
    for (int j = hlavicka + 1; j < konec; ++j)
        if (!TextRadku(m_radky[j]).trimmed().isEmpty())
            za = j + 1;
    VlozRadek(za, radek);
    // The key is filed only if the block has no entry for that name yet; a name that reads back
    // differently forces a rebuild.
    if (klicJakZapsan && NajdiKlicVSekci(hlavicka, hashSekce, jmenoKlice) < 0)
        m_klice.insert(HashKlice(hashSekce, jmenoKlice), TMistoKlice{hlavicka, za});
    else if (!klicJakZapsan)
        Indexuj();
}

void TIniSoubor::ZapisInteger(const QString& sekce, const QString& klic, std::int64_t hodnota)
{
    ZapisText(sekce, klic, QString::number(hodnota));
}

void TIniSoubor::ZapisReal(const QString& sekce, const QString& klic, double hodnota)
{
    // C locale with the shortest round-trip form, so 0.1 is written as "0.1" whatever the user's
    // locale.
    ZapisText(sekce, klic, QLocale::c().toString(hodnota, 'g', QLocale::FloatingPointShortest));
}

void TIniSoubor::ZapisBool(const QString& sekce, const QString& klic, bool hodnota)
{
    ZapisText(sekce, klic, hodnota ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniSoubor::SmazSekci(const QString& sekce)
{
    // Every block of the section goes, repeated ones too.
    const QString jmeno = Jmeno(sekce);
    bool smazano = false;
    // After a removal i stays put, so a block that moved into place i is checked too.
    for (int i = 0; i < m_radky.size();) {
        if (m_radky[i].JeSekce && Jmeno(Nazev(m_radky[i])) == jmeno) {
            m_radky.remove(i, KonecSekce(i) - i);
            smazano = true;
        } else {
            ++i;
        }
    }
    // Later lines shifted, so the whole index is rebuilt.
    if (smazano)
        Indexuj();
}

void TIniSoubor::SmazKlic(const QString& sekce, const QString& klic)
{
    // Every line of the key within the section's first block, as the lookups see it.
    const int h = NajdiSekci(sekce);
    if (h < 0)
        return;
    const QString jmeno = Jmeno(klic);
    bool smazano = false;
    // Walks backward, so a removal never shifts lines still to be checked.
    for (int i = KonecSekce(h) - 1; i > h; --i)
        if (m_radky[i].JeKlic && Jmeno(Nazev(m_radky[i])) == jmeno) {
            m_radky.removeAt(i);
            smazano = true;
        }
    if (smazano)
        Indexuj();
}
