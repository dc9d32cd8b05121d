// Controls standing beside the rows of a grid made by VytvorMrizku: a column with one
// control of the row height per data row, below a gap as high as the caption row, so that
// each stands level with its row at the grid's row pitch in every font. A hidden control
// keeps its place, so the others stay beside their rows.
#pragma once

#include <QString>
#include <QVector>
#include <functional>

class QPushButton;
class QVBoxLayout;
class QWidget;

// The column's layout holding `prvky` (one per data row), to be put beside the grid.
QVBoxLayout* SloupecURadku(QWidget* rodic, const QVector<QWidget*>& prvky);
// `pocet` buttons with the caption `text`, named jmeno(0..pocet-1), appended to `kam`, in a
// column made by SloupecURadku.
QVBoxLayout* SloupecTlacitek(QWidget* rodic, int pocet, const QString& text,
                             const std::function<QString(int)>& jmeno, QVector<QPushButton*>& kam);
