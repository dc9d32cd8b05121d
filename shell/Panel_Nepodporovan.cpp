/*
 * Builds the panel for an unsupported module: one framed, centred label with a font 1.2 times the
 * default size. A margin-free layout makes the label fill the whole form, and the panel reacts to
 * nothing.
 */
#include "Panel_Nepodporovan.h"

#include <QLabel>
#include <QVBoxLayout>

TForm_Nepodporovan::TForm_Nepodporovan(QWidget* parent) : TFormDat(parent)
{
    setObjectName(QStringLiteral("Form_Nepodporovan"));
    resize(712, 488);
    setAutoFillBackground(true);

    auto* panel = new QLabel(QStringLiteral("Tento typ nebo verze modulu nejsou programem podporovány"), this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::StyledPanel);
    QFont f = panel->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    panel->setFont(f);

    auto* l = new QVBoxLayout(this);
    // With zero margins the framed label reaches every edge of the form.
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel);
}
