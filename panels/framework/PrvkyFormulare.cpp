#include "PrvkyFormulare.h"

#include <QComboBox>
#include <QLineEdit>

QComboBox* VytvorSeznam(QWidget* rodic, const QString& jmeno, const QStringList& polozky)
{
    auto* c = new QComboBox(rodic);
    c->setObjectName(jmeno);
    c->addItems(polozky);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

QLineEdit* VytvorPole(QWidget* rodic, const QString& jmeno, int sirka)
{
    auto* e = new QLineEdit(rodic);
    e->setObjectName(jmeno);
    e->setMaximumWidth(sirka);
    return e;
}
