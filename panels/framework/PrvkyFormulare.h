// Input controls of the panel forms, named as the panel's component names go.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QWidget;

// A list named `jmeno` offering `polozky`, as wide as its longest item.
QComboBox* VytvorSeznam(QWidget* rodic, const QString& jmeno, const QStringList& polozky);
// The labels inside `oblast` (captions of rows and columns) wrap at word boundaries where the
// tab is too narrow for them on one line; where there is room they stay on one line.
void ZalamujPopisky(QWidget* oblast);
// An edit box named `jmeno`, at most as wide as `znaku` digits in its font need.
QLineEdit* VytvorPole(QWidget* rodic, const QString& jmeno, int znaku = 12);
// Limits an edit box to the width `znaku` digits need in its font, frame and margins included.
void SirkaPole(QLineEdit* e, int znaku);
