// The panel units of the opening table, as the tests open them.
#pragma once

#include <QList>
#include <QString>

struct TRadekTabulkyPanelu;

// The version a row of the opening table opens with: a three-digit prefix gets the fourth
// digit "0".
QString VerzeRadku(const TRadekTabulkyPanelu& r);

// Every panel of the opening table once, with the type and version of its first row.
struct TJednotka {
    QString Panel, Typ, Verze;
};
QList<TJednotka> JednotkyPanelu();
