/*
 * Helpers that create named form controls and size or wrap them from their font. VytvorPole builds
 * an edit box and caps its width through SirkaPole, which measures a run of '0' characters and
 * lets the current style add its frame. ZalamujPopisky turns on word wrap after the labels exist.
 */
#include "PrvkyFormulare.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

QComboBox* VytvorSeznam(QWidget* rodic, const QString& jmeno, const QStringList& polozky)
{
    auto* c = new QComboBox(rodic);
    c->setObjectName(jmeno);
    c->addItems(polozky);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

void ZalamujPopisky(QWidget* oblast)
{
    // Only captions containing a space get word wrap, because a single word has nowhere to break.
    // Labels added after this call are not affected.
    for (QLabel* l : oblast->findChildren<QLabel*>())
        if (l->text().contains(QLatin1Char(' ')))
            l->setWordWrap(true);
}

QLineEdit* VytvorPole(QWidget* rodic, const QString& jmeno, int znaku)
{
    auto* e = new QLineEdit(rodic);
    e->setObjectName(jmeno);
    SirkaPole(e, znaku);
    return e;
}

void SirkaPole(QLineEdit* e, int znaku)
{
    // The text, the edit's own margins on both sides, and the frame the style draws around it.
    const QMargins okraje = e->textMargins();
    // The digit '0' is the sample character, so the width holds that many zeros. The fixed 4
    // pixels and the text margins on both sides are added before the style adds its frame.
    const int text = e->fontMetrics().horizontalAdvance(QString(znaku, QLatin1Char('0'))) + 4 + okraje.left() +
                     okraje.right();
    QStyleOptionFrame volby;
    volby.initFrom(e);
    volby.rect = QRect(0, 0, text, e->fontMetrics().height());
    volby.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &volby, e);
    // This sets only a maximum width, so a layout may still make the edit narrower. The style's
    // own line-edit size for this content gives the final width.
    e->setMaximumWidth(e->style()->sizeFromContents(QStyle::CT_LineEdit, &volby, volby.rect.size(), e).width());
}
