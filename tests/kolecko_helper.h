// Widget tests: a mouse wheel turn sent to a widget.
#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

// One notch of a mouse wheel over the middle of `w` (down when `kroku` is negative).
inline void OtocKoleckem(QWidget* w, int kroku)
{
    const QPointF bod(w->rect().center());
    QWheelEvent e(bod, w->mapToGlobal(bod), QPoint(), QPoint(0, 120 * kroku), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}
