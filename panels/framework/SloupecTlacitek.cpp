#include "SloupecTlacitek.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "Mrizka.h"

QVBoxLayout* SloupecURadku(QWidget* rodic, const QVector<QWidget*>& prvky)
{
    // The grid's frame, then its caption row: each control then stands at its row's height
    // and pitch, in the font the grid has.
    const int radek = VyskaRadku(rodic);
    auto* s = new QVBoxLayout;
    s->setSpacing(0);
    s->setContentsMargins(0, 1, 0, 0);
    s->addSpacing(radek);
    for (QWidget* w : prvky) {
        w->setFixedHeight(radek);
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
        s->addWidget(w);
    }
    s->addStretch(1);
    return s;
}

QVBoxLayout* SloupecTlacitek(QWidget* rodic, int pocet, const QString& text,
                             const std::function<QString(int)>& jmeno, QVector<QPushButton*>& kam)
{
    QVector<QWidget*> prvky;
    for (int n = 0; n < pocet; ++n) {
        auto* b = new QPushButton(text, rodic);
        b->setObjectName(jmeno(n));
        b->setCursor(Qt::PointingHandCursor);
        prvky << b;
        kam << b;
    }
    return SloupecURadku(rodic, prvky);
}
