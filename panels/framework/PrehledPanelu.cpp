/*
 * Prepares and fills the module panel's overview grid. NastavRadkyPrehledu sizes the grid and
 * creates read-only cells with captions. VypisKomunikaciPrehledu then writes the communication
 * values into rows 1-3.
 */
#include "PrehledPanelu.h"

#include <QTableWidget>

#include "Mrizka.h"

void NastavRadkyPrehledu(QTableWidget* m, const QStringList& vlastni)
{
    const QStringList radky = QStringList{QStringLiteral("Adresa"), QStringLiteral("Rychlost"),
                                          QStringLiteral("Komunikační protokol"), QString()} +
                              vlastni;
    // The extra row is row 0, which the loop below skips and which holds the column captions. For
    // example, two own rows give 4 + 2 + 1 = 7 rows.
    const int pocet = int(radky.size()) + 1;
    m->setRowCount(pocet);
    VyskaPodleRadku(m);
    for (int r = 1; r < pocet; ++r)
        for (int s = 0; s < m->columnCount(); ++s)
            if (!m->item(r, s)) {
                auto* it = new QTableWidgetItem;
                // With only ItemIsEnabled set, the cells can be neither selected nor edited.
                it->setFlags(Qt::ItemIsEnabled);
                m->setItem(r, s, it);
            }
    NastavPopisy(m, {QStringLiteral("Parametr"), QStringLiteral("Hodnota")}, radky);
}

void VypisKomunikaciPrehledu(QTableWidget* m, const TCfgHlava& c)
{
    NastavBunku(m, 1, 1, QString::number(c.UART_Adresa));
    NastavBunku(m, 1, 2, BaudNaText(c.UART_Rychlost));
    NastavBunku(m, 1, 3, ProtokolParitaNaText(c.UART_Protokol, c.UART_Parita));
}
