/*
 * Builds and drives the validity-time controls: an inactive/active list and a digit-only edit,
 * either inside a labelled group box or bare under the caller's widget. Vypis fills them from the
 * module's byte, and Nacti reads back 0 or 1-254. A user's pick in the list enables the edit and,
 * in the Nastavit120a0 mode, also resets its text.
 */
#include "DobaPlatnosti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "PrvkyFormulare.h"

TDobaPlatnosti::TDobaPlatnosti(QWidget* rodic, const QString& jmenoSeznamu, const QString& jmenoEditu,
                               TRucniZmena zmena)
    : QObject(rodic), zmena_(zmena)
{
    Skupina = new QGroupBox(QStringLiteral("Doba platnosti digitálních výstupů"), rodic);
    Vytvor(Skupina, jmenoSeznamu, jmenoEditu);
    auto* g = new QGridLayout(Skupina);
    g->addWidget(new QLabel(QStringLiteral("Aktivace doby"), Skupina), 0, 0);
    g->addWidget(Seznam, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Doba platnosti [s] (1-254)"), Skupina), 1, 0);
    g->addWidget(Edit, 1, 1);
    // Column 2 takes the spare width, so the labels and controls keep their natural size.
    g->setColumnStretch(2, 1);
}

TDobaPlatnosti::TDobaPlatnosti(QWidget* rodic, const QString& jmenoSeznamu, const QString& jmenoEditu,
                               TRucniZmena zmena, TBezSkupiny)
    : QObject(rodic), zmena_(zmena)
{
    Vytvor(rodic, jmenoSeznamu, jmenoEditu);
}

void TDobaPlatnosti::Vytvor(QWidget* rodic, const QString& jmenoSeznamu, const QString& jmenoEditu)
{
    Seznam = new QComboBox(rodic);
    Seznam->setObjectName(jmenoSeznamu);
    Seznam->addItems({QStringLiteral("neaktivní"), QStringLiteral("aktivní")});
    Edit = new QLineEdit(rodic);
    Edit->setObjectName(jmenoEditu);
    // The validator accepts digits only, empty text included. Nacti checks the range.
    Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit));
    SirkaPole(Edit, 5);
    // Only the user's choice changes the edit; filling the tab does not.
    connect(Seznam, &QComboBox::activated, this, [this] { ZmenaSeznamu(); });
}

void TDobaPlatnosti::Vypis(Cardinal doba)
{
    Edit->setText(QString::number(doba));
    const bool aktivni = Aktivni(doba);
    Seznam->setCurrentIndex(aktivni ? 1 : 0);
    Edit->setEnabled(aktivni);
}

bool TDobaPlatnosti::Nacti(Cardinal& doba) const
{
    // An inactive list gives 0, whatever the edit holds.
    if (Seznam->currentIndex() != 1) {
        doba = 0;
        return true;
    }
    std::int32_t v = 0;
    // Text such as "255" or an empty edit fails here and leaves doba unchanged.
    if (!TextNaInteger(Edit->text(), 1, 254, v)) {
        // The edit may have been disabled by Vypis, so it is enabled before it takes the focus.
        Edit->setEnabled(true);
        Edit->setFocus();
        return false;
    }
    doba = Cardinal(v);
    return true;
}

void TDobaPlatnosti::ZmenaSeznamu()
{
    const bool aktivni = Seznam->currentIndex() == 1;
    Edit->setEnabled(aktivni);
    if (zmena_ == TRucniZmena::Nastavit120a0)
        Edit->setText(aktivni ? QStringLiteral("120") : QStringLiteral("0"));
}

QString TDobaPlatnosti::TextPrehledu(Cardinal doba)
{
    // 255 reads as inactive, just as 0 does.
    return Aktivni(doba) ? QString::number(doba) + QStringLiteral(" s") : QStringLiteral("neaktivní");
}
