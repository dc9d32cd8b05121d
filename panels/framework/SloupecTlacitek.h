// A column of buttons standing beside the rows of a grid made by VytvorMrizku: one button of
// the row height per data row, below a gap as high as the caption row. A hidden button keeps
// its place, so the others stay beside their rows.
#pragma once

#include <QString>
#include <QVector>
#include <functional>

class QPushButton;
class QVBoxLayout;
class QWidget;

// `pocet` buttons with the caption `text`, named jmeno(0..pocet-1), appended to `kam`; the
// column's layout, to be put beside the grid.
QVBoxLayout* SloupecTlacitek(QWidget* rodic, int pocet, const QString& text,
                             const std::function<QString(int)>& jmeno, QVector<QPushButton*>& kam);
