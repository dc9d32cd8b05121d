/*
 * Builds the counter group of the live-values tab in one row layout: a grid of current values with
 * a CNTn caption per counter, an editable grid of presets that start at "0", and three button
 * columns. PridejSloupecCitacu later adds columns to the value grid and fills its counter rows.
 */
#include "Citace.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QVBoxLayout>

#include "SloupecTlacitek.h"

TCitaceWidgety VytvorCitace(QWidget* rodic, int pocet, const QString& mrizkaHodnot, const QString& mrizkaNastaveni,
                            const QStringList& start, const QStringList& nastavit, const QStringList& vynulovat)
{
    TCitaceWidgety w;
    w.Skupina = new QGroupBox(QStringLiteral("Čítače"), rodic);
    auto* r = new QHBoxLayout(w.Skupina);
    // Row 0 holds the column captions, so counter n sits in row n + 1.
    w.Hodnoty = VytvorMrizku(w.Skupina, mrizkaHodnot, pocet + 1, 2);
    QStringList radky;
    for (int n = 0; n < pocet; ++n)
        radky << QStringLiteral("CNT%1").arg(n);
    NastavPopisy(w.Hodnoty, {QString(), QStringLiteral("Aktuální hodnota")}, radky);
    // Sized for the captions and the largest count; the grids grow with any wider text.
    const QString nejvetsi = QString::number(0xFFFFFFFFu);
    SirkaSloupce(w.Hodnoty, 0, radky);
    SirkaSloupce(w.Hodnoty, 1, {QStringLiteral("Aktuální hodnota"), nejvetsi});
    r->addWidget(w.Hodnoty, 0, Qt::AlignTop);
    w.Nastaveni = VytvorMrizku(w.Skupina, mrizkaNastaveni, pocet + 1, 1);
    NastavBunku(w.Nastaveni, 0, 0, QStringLiteral("Hodnota nastavení"));
    for (int n = 1; n <= pocet; ++n) {
        NastavBunku(w.Nastaveni, 0, n, QStringLiteral("0"));
        // Each preset cell is given a regular-weight font.
        if (QTableWidgetItem* it = w.Nastaveni->item(n, 0)) {
            QFont f = it->font();
            f.setBold(false);
            it->setFont(f);
        }
    }
    PovolEditaci(w.Nastaveni, 0);
    SirkaSloupce(w.Nastaveni, 0, {QStringLiteral("Hodnota nastavení"), nejvetsi});
    r->addWidget(w.Nastaveni, 0, Qt::AlignTop);
    // Each call adds one button column for one list. A list shorter than pocet gives empty names
    // through QStringList::value.
    const auto sloupec = [&](const QStringList& jmena, const QString& text, QVector<QPushButton*>& kam) {
        r->addLayout(SloupecTlacitek(w.Skupina, pocet, text, [&jmena](int n) { return jmena.value(n); }, kam));
    };
    sloupec(start, QStringLiteral("Start"), w.Start);
    sloupec(nastavit, QStringLiteral("Nastavit"), w.Nastavit);
    sloupec(vynulovat, QStringLiteral("Vynulovat"), w.Vynulovat);
    r->addStretch(1);
    return w;
}

int PridejSloupecCitacu(TCitaceWidgety& w, const QString& nadpis, int sirka)
{
    const int s = w.Hodnoty->columnCount();
    w.Hodnoty->setColumnCount(s + 1);
    NastavPocetRadku(w.Hodnoty, w.Hodnoty->rowCount());
    NastavBunku(w.Hodnoty, s, 0, nadpis);
    // Rows from 1 on are counters. An empty value cell in column 1 also gets "0", so a new column
    // never stands beside a blank value.
    for (int i = 1; i < w.Hodnoty->rowCount(); ++i) {
        if (TextBunky(w.Hodnoty, 1, i).isEmpty())
            NastavBunku(w.Hodnoty, 1, i, QStringLiteral("0"));
        NastavBunku(w.Hodnoty, s, i, QStringLiteral("0"));
    }
    SirkaSloupce(w.Hodnoty, s, {nadpis}, sirka);
    // The result is the new column's index, for example 2 on a grid that had two columns.
    return s;
}
