// What a user cannot read in a shown window: a text drawn cut, elided or covered by a
// neighbour, and content reached only by scrolling sideways (scrolling up and down is fine).
// Measured from the widgets' geometry, fonts and style once the layouts have settled, the
// way the style paints them.
#pragma once

#include <QStringList>

class QWidget;

// One line per fault among the visible widgets under `koren` (itself included): the widget
// (class and name, with the cell of a grid), the text, and the room it needs against the
// room it has. Empty when every text can be read whole.
//
// Labels, buttons, check boxes, group box titles and tabs show their whole text inside their
// visible part; an edit box holds its text; a list's every item fits its field (and so its
// drop-down); a grid cell's text fits its column, or wraps within its row where the grid
// wraps; header captions fit their sections; no scroll area has a sideways range.
QStringList NecitelneTexty(QWidget* koren);
