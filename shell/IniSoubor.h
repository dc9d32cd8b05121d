// A small INI file reader and writer for the settings file and the ".cfg" files.
//
// - Sections "[name]" and "key=value" lines; section and key names are compared without
//   regard to case, keys and values are trimmed of blanks. The first occurrence of a
//   section or key counts.
// - A read of a missing key or of a value that does not convert gives the caller's default.
// - Writing updates a key in place and keeps every other line (unknown keys, comments,
//   blank lines) and its order; a new key goes after the last key of its section, a new
//   section at the end of the file.
// - Reading accepts UTF-8 (with or without a byte-order mark) and Windows-1250: bytes that
//   are valid UTF-8 are taken as UTF-8. Lines may end in CR LF, LF or CR.
// - Saving writes every line ended by CR LF in the chosen encoding, atomically: a failed
//   save leaves the old file as it was.
// - A file larger than MaxVelikostIni is refused before it is read: a real settings or ".cfg"
//   file has a few kilobytes, and a huge one would take the program's memory. The content is
//   held as one text with a small record per line, so its memory stays near the file's size.
// - The sections and their keys are indexed once per file (and kept up to date as keys are
//   written), so a read or write of one key does not scan the file.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

enum class TKodovani { Utf8, Windows1250 };

// Text of a file's bytes: UTF-8 when the bytes are valid UTF-8, else Windows-1250.
QString DekodujText(const QByteArray& data);
// Bytes of a text in the encoding; characters the encoding lacks become "?".
QByteArray KodujText(const QString& text, TKodovani kodovani);
// Writes the lines, each ended by CR LF, atomically. False when the file could not be written
// (the old file, if any, is then left as it was).
bool UlozTextovySoubor(const QString& cesta, const QStringList& radky, TKodovani kodovani);

class TIniSoubor {
public:
    enum class TNacteni {
        Nacteno,    // the file was read
        Chybi,      // there is no such file; the content is empty
        NelzeCist,  // the file exists but could not be read; the content is empty
        PrilisVelky,  // the file is larger than MaxVelikostIni and was not read; the content is empty
    };

    // The largest file Nacti reads, in bytes.
    static constexpr qint64 MaxVelikostIni = 1024 * 1024;

    TIniSoubor() = default;

    // Replaces the content by the file's lines.
    TNacteni Nacti(const QString& cesta);
    // Replaces the content by the lines of a text (used for data that did not come from a file).
    void NastavText(const QString& text);
    // The content as it would be saved (lines joined by CR LF, the last one ended too).
    QString Text() const;
    // Saves the content. False when the file could not be written; the old file is kept then.
    bool Uloz(const QString& cesta, TKodovani kodovani) const;

    // Text put between key and value in lines that this object writes: "=" by default,
    // " = " for files whose format asks for a blank on each side.
    void NastavOddelovac(const QString& oddelovac) { m_oddelovac = oddelovac; }

    bool ExistujeSekce(const QString& sekce) const;
    bool ExistujeKlic(const QString& sekce, const QString& klic) const;
    QStringList Sekce() const;
    QStringList Klice(const QString& sekce) const;

    // The trimmed value, or the default when the key is missing. An empty value is a value.
    QString CtiText(const QString& sekce, const QString& klic, const QString& vychozi = QString()) const;
    // A decimal integer (optional sign); the default when missing or not an integer.
    std::int32_t CtiInteger(const QString& sekce, const QString& klic, std::int32_t vychozi) const;
    // A decimal integer 0 .. 4294967295; a negative 32-bit value (as written by programs
    // that store unsigned values as signed ones) counts modulo 2^32.
    std::uint32_t CtiCardinal(const QString& sekce, const QString& klic, std::uint32_t vychozi) const;
    // A decimal number with "." or "," as the decimal separator (no thousands separators).
    double CtiReal(const QString& sekce, const QString& klic, double vychozi) const;
    // An integer, non-zero meaning true; the default when missing or not an integer.
    bool CtiBool(const QString& sekce, const QString& klic, bool vychozi) const;
    // One bit key: an integer, non-zero meaning set; a missing or unreadable key reads as 0.
    bool CtiBit(const QString& sekce, const QString& klic) const { return CtiBool(sekce, klic, false); }

    void ZapisText(const QString& sekce, const QString& klic, const QString& hodnota);
    void ZapisInteger(const QString& sekce, const QString& klic, std::int64_t hodnota);
    // Decimal text with "." as the separator, shortest form that reads back to the same value.
    void ZapisReal(const QString& sekce, const QString& klic, double hodnota);
    void ZapisBool(const QString& sekce, const QString& klic, bool hodnota);

    // Removes the section's header and every line up to the next section.
    void SmazSekci(const QString& sekce);
    void SmazKlic(const QString& sekce, const QString& klic);

private:
    // One line: where it stands in m_text, and where its name (section or key) and value
    // stand within the line.
    struct TRadek {
        qsizetype Zacatek = 0;
        qint32 Delka = 0;
        qint32 NazevZ = 0;
        qint32 NazevD = 0;
        qint32 HodnotaZ = 0;
        qint32 HodnotaD = 0;
        bool JeSekce = false;
        bool JeKlic = false;
    };

    // Appends a line's characters to m_text and gives its record.
    TRadek PridejRadek(QStringView radek);
    QStringView TextRadku(const TRadek& r) const { return QStringView(m_text).mid(r.Zacatek, r.Delka); }
    QStringView Nazev(const TRadek& r) const { return TextRadku(r).mid(r.NazevZ, r.NazevD); }
    QStringView Hodnota(const TRadek& r) const { return TextRadku(r).mid(r.HodnotaZ, r.HodnotaD); }
    // The index: the first header of each section and, within that section's block, the first
    // line of each key, filed under the hash of their case-folded names (a hash that two names
    // share is told apart by the names in the lines).
    struct TMistoKlice {
        int Hlavicka = 0;  // the line of the section's header
        int Radek = 0;     // the line of the key
    };

    void Vymaz();
    void Indexuj();                                             // builds the index from m_radky
    void VlozRadek(int kam, const TRadek& radek);               // inserts a line, keeping the index
    static QString Jmeno(QStringView nazev) { return nazev.toString().toCaseFolded(); }
    static size_t HashKlice(size_t sekce, const QString& klic) { return qHash(klic, sekce); }
    int NajdiSekci(const QString& sekce) const;                 // index of the header or -1
    int KonecSekce(int hlavicka) const;
    // The key's line in the section whose header is `hlavicka` (names case-folded), or -1.
    int NajdiKlicVSekci(int hlavicka, size_t hashSekce, const QString& klic) const;                         // index after the section's last line
    int NajdiKlic(const QString& sekce, const QString& klic) const;  // index of the key line or -1

    QString m_text;  // the characters of every line; a changed or added line is appended
    QList<TRadek> m_radky;
    QMultiHash<size_t, int> m_sekce;             // hash of the section's name -> header line
    QMultiHash<size_t, TMistoKlice> m_klice;     // HashKlice -> place of the key
    QString m_oddelovac = QStringLiteral("=");
};
