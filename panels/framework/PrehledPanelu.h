// The overview grid StringGrid1 as the module panels fill it: rows 1-3 the communication
// settings ("Adresa", "Rychlost", "Komunikační protokol"), an empty row 4, then the panel's
// own rows from row 5 on.
#pragma once

#include <QStringList>

#include "RamecPanelu.h"

class QTableWidget;

// Sizes the grid for the communication rows and `vlastni`, and writes the fixed captions.
void NastavRadkyPrehledu(QTableWidget* m, const QStringList& vlastni);
// Column 1 of rows 1-3.
void VypisKomunikaciPrehledu(QTableWidget* m, const TCfgHlava& c);
