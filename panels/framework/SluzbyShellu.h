// The shell services the panels use: log lines, the texts of baud, protocol and parity
// codes, the status-flag text, the range-limited text conversions and the INI reading of
// ".cfg" files. Panels call them only through here.
#pragma once

#include <QString>
#include <QStringList>

#include "Uxxx090_dekl.h"

namespace ramec {

void Log(Word maska, Word uroven, const QString& text);

QString BaudText(Byte kod);
Byte BaudKod(const QString& text);
QString ProtokolText(Byte kod);
bool JeModbus(const QString& text);
QString ParitaText(Byte kod);
Byte ParitaKod(const QString& text);
QString ProtokolParitaText(Byte protokol, Byte parita);
QString StavText(Byte priznaky);
Cardinal BajtyNaCislo(Byte b0, Byte b1, Byte b2, Byte b3);
// Range-limited conversions: on success store into hodnota and return true.
bool TextNaCele(const QString& text, qint64 min, qint64 max, qint64& hodnota);

// A ".cfg" file read as an INI file: case-insensitive section and key names, trimmed values.
class TIniSoubor {
public:
    // False when the file cannot be read.
    bool Nacti(const QString& nazevSouboru);
    bool SekceExistuje(const QString& sekce) const;
    // nullopt-like: ok=false when the key is missing.
    QString Text(const QString& sekce, const QString& klic, const QString& vychozi) const;
    bool JeKlic(const QString& sekce, const QString& klic) const;

private:
    struct TRadek { QString sekce, klic, hodnota; };
    QList<TRadek> radky_;
    QStringList sekce_;
};

} // namespace ramec
