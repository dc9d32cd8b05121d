#include "SloupecTlacitek.h"

#include <QPushButton>
#include <QVBoxLayout>

QVBoxLayout* SloupecTlacitek(QWidget* rodic, int pocet, const QString& text,
                             const std::function<QString(int)>& jmeno, QVector<QPushButton*>& kam)
{
    auto* s = new QVBoxLayout;
    s->setSpacing(0);
    s->setContentsMargins(0, 1, 0, 0);
    s->addSpacing(22);
    for (int n = 0; n < pocet; ++n) {
        auto* b = new QPushButton(text, rodic);
        b->setObjectName(jmeno(n));
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedHeight(22);
        QSizePolicy p = b->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        b->setSizePolicy(p);
        s->addWidget(b);
        kam << b;
    }
    s->addStretch(1);
    return s;
}
