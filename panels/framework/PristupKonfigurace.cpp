/*
 * Lets a shell phase poll its thread for a stop and yield while it waits, and turns the phase's
 * result into TKrok, reporting failures.
 */
#include "PristupKonfigurace.h"

TRizeniFaze RizeniFaze(TKomThreadZaklad& t)
{
    return {[&t] { return t.Ukonceno(); }, [] { QThread::yieldCurrentThread(); }};
}

TKrok VysledekFaze(TKomThreadZaklad& t, int vysledek, int status, const QString& textOvereni)
{
    // A stop outranks any result, even success.
    if (vysledek == FazeUkoncena || t.Ukonceno())
        return TKrok::Ukonceno;
    if (vysledek == FazeHotova)
        return TKrok::Hotovo;
    if (status == ChybaOvereni)
        t.ChybaZapisu(textOvereni);
    else
        t.ChybaKomunikace(Cardinal(status));
    return TKrok::Chyba;
}
