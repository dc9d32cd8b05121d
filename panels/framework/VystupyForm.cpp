/*
 * Builds the outputs group box: a grid with one row per output under a caption row, two button
 * columns kept level with those rows by SloupecTlacitek, and the walking-one button below them
 * when it is given a name. TVystupyForm shares these texts and tells start from stop by comparing
 * the button's caption with TextStartBezici.
 */
#include "VystupyForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QVBoxLayout>

#include "SloupecTlacitek.h"

TSlovaVystupu SlovaTranzistoru()
{
    return {QStringLiteral("výstupní tranzistor "), QStringLiteral("sepnut"), QStringLiteral("rozepnut")};
}

TSlovaVystupu SlovaRele()
{
    return {QStringLiteral("výstupní relé "), QStringLiteral("sepnuto"), QStringLiteral("rozepnuto")};
}

QString TextVystupu(bool stav, bool aktivniHodnota, const TSlovaVystupu& slova)
{
    // State 1 with active value 1 gives "1 - výstupní relé sepnuto"; state 0 with active value 0
    // also reads as switched on.
    return (stav ? QStringLiteral("1 - ") : QStringLiteral("0 - ")) + slova.Vystup +
           (stav == aktivniHodnota ? slova.Sepnut : slova.Rozepnut);
}

QString TextStartBezici()
{
    return QStringLiteral("Start \"běžící 1\"");
}

QString TextStopBezici()
{
    return QStringLiteral("Stop \"běžící 1\"");
}

TVystupyWidgety VytvorVystupy(QWidget* rodic, int pocet, const QString& mrizka,
                              const std::function<QString(int)>& jmenoNula,
                              const std::function<QString(int)>& jmenoJedna, const QString& jmenoBezici)
{
    TVystupyWidgety w;
    w.Skupina = new QGroupBox(QStringLiteral("Digitální výstupy"), rodic);
    auto* svisle = new QVBoxLayout(w.Skupina);
    auto* r = new QHBoxLayout;
    // pocet + 1 rows: row 0 holds the captions and row n + 1 holds output n, matching the gap
    // SloupecURadku leaves above the buttons.
    w.Stavy = VytvorMrizku(w.Skupina, mrizka, pocet + 1, 2);
    QStringList radky;
    for (int n = 0; n < pocet; ++n)
        radky << QStringLiteral("DOUT%1").arg(n);
    NastavPopisy(w.Stavy, {QString(), QStringLiteral("Stav výstupu")}, radky);
    // The state texts widen their column as they are shown.
    SirkaSloupce(w.Stavy, 0, radky);
    SirkaSloupce(w.Stavy, 1, {QStringLiteral("Stav výstupu")});
    r->addWidget(w.Stavy, 0, Qt::AlignTop);
    r->addLayout(SloupecTlacitek(w.Skupina, pocet, QStringLiteral("Zapsat \"0\""), jmenoNula, w.Nula));
    r->addLayout(SloupecTlacitek(w.Skupina, pocet, QStringLiteral("Zapsat \"1\""), jmenoJedna, w.Jedna));
    r->addStretch(1);
    svisle->addLayout(r);
    // An empty name leaves Bezici null, and TVystupyForm checks for that before connecting or
    // enabling it.
    if (!jmenoBezici.isEmpty()) {
        w.Bezici = new QPushButton(TextStartBezici(), w.Skupina);
        w.Bezici->setObjectName(jmenoBezici);
        w.Bezici->setCursor(Qt::PointingHandCursor);
        auto* b = new QHBoxLayout;
        b->addWidget(w.Bezici);
        b->addStretch(1);
        svisle->addLayout(b);
    }
    return w;
}
