/*
 * Builds the ".cfg" key text for digital input or output number n by putting n into a fixed Czech
 * label.
 */
#include "KliceVstupuVystupu.h"

QString KlicAktivaceVstupu(int n)
{
    return QStringLiteral("DIN%1 - hodnota pro aktivaci vstupu").arg(n);
}

QString KlicAktivovanehoVstupu(int n)
{
    return QStringLiteral("DIN%1 - hodnota aktivovaného vstupu").arg(n);
}

QString KlicAktivaceVystupu(int n)
{
    return QStringLiteral("DOUT%1 - hodnota pro aktivaci výstupu").arg(n);
}

QString KlicPocatecnihoStavu(int n)
{
    return QStringLiteral("DOUT%1 - počáteční stav").arg(n);
}
