// Rows of a tab that turn into columns when the tab is too narrow for their controls side by
// side, so that the panel never needs sideways scrolling at the window's width.
//
// Each tab of a panel sits in a scroll area made by PosuvnaZalozka. Whenever that area is
// resized or shown it lays every registered row of its tab out from left to right and then,
// in the order the rows were registered, stacks them one by one (top to bottom) until the
// tab's controls fit the width (a vertical scroll bar counted in). A row's counterpart, when
// given, takes the other direction (a column inside a row becomes a row once the row stacks).
#pragma once

class QBoxLayout;
class QScrollArea;
class QWidget;

// The scroll area of a tab showing `obsah`.
QScrollArea* PosuvnaZalozka(QWidget* obsah);
// Registers `rada` (a layout inside `obsah`) as a row that may be stacked.
void PridejPruznouRadu(QWidget* obsah, QBoxLayout* rada, QBoxLayout* protejsek = nullptr);
// Lays the rows of `obsah` out for `sirka` pixels; PosuvnaZalozka calls it by itself.
void PrizpusobRady(QWidget* obsah, int sirka);
// The same for the tab of a scroll area made by PosuvnaZalozka, at its current width.
void PrizpusobZalozku(QScrollArea* plocha);
