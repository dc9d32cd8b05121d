// Input controls of the panel forms, named as the panel's component names go.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QWidget;

// A list named `jmeno` offering `polozky`, as wide as its longest item.
QComboBox* VytvorSeznam(QWidget* rodic, const QString& jmeno, const QStringList& polozky);
// An edit box named `jmeno`, at most `sirka` pixels wide.
QLineEdit* VytvorPole(QWidget* rodic, const QString& jmeno, int sirka = 90);
