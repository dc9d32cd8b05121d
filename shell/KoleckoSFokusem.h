// The mouse wheel changes a setting only where the user is typing: a list, spin box or edit
// box without the keyboard focus never takes a wheel turn, which scrolls the page under it
// (the nearest scroll area) instead. A click or the tab key gives such a control the focus,
// and then the wheel works on it as usual; the wheel itself never gives it the focus.
#pragma once

class QWidget;

// Applies the rule to every control inside `koren`, also to those created later.
void KoleckoJenSFokusem(QWidget* koren);
