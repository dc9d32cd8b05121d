// ".cfg" keys of the digital input and output bits, written alike by every module's panel.
#pragma once

#include <QString>

QString KlicAktivaceVstupu(int n);      // "DIN<n> - hodnota pro aktivaci vstupu"
QString KlicAktivovanehoVstupu(int n);  // "DIN<n> - hodnota aktivovaného vstupu"
QString KlicAktivaceVystupu(int n);     // "DOUT<n> - hodnota pro aktivaci výstupu"
QString KlicPocatecnihoStavu(int n);    // "DOUT<n> - počáteční stav"
