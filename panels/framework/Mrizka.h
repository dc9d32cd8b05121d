// String grids as the panels use them: row 0 and column 0 carry the fixed captions, the
// other cells the values; cells are addressed column first, as Cells[col][row].
#pragma once

#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

// A grid keeps every column as wide as the texts put into it (the fixed captions and every
// value, in the cell's font): a column grows when a wider text arrives and the grid with it.
// A grid whose last section stretches (horizontalHeader()->setStretchLastSection) gives that
// column the width left over instead and wraps its longer texts onto more lines, its rows
// growing to them and shrinking back when the column widens.
QTableWidget* VytvorMrizku(QWidget* rodic, const QString& jmeno, int radku, int sloupcu);
// The height of one grid row in the font of `w`.
int VyskaRadku(const QWidget* w);
// The grid as wide as its columns (a stretching last column counts with room for a few
// words and the grid may grow wider), or as high as its rows.
void SirkaPodleSloupcu(QTableWidget* m);
void VyskaPodleRadku(QTableWidget* m);
void NastavBunku(QTableWidget* m, int sloupec, int radek, const QString& text);
QString TextBunky(const QTableWidget* m, int sloupec, int radek);
// Column 0 gets the row captions from row 1 on; row 0 the column captions.
void NastavPopisy(QTableWidget* m, const QStringList& sloupce, const QStringList& radky);
// Gives the grid `radku` rows, each cell with an item (new cells as VytvorMrizku makes them),
// and the height that shows them all.
void NastavPocetRadku(QTableWidget* m, int radku);
// Makes a column wide enough for the longest of the texts it can show (in the grid's font,
// bold or not), never narrower than `nejmene`, and gives the grid the width of its columns.
void SirkaSloupce(QTableWidget* m, int sloupec, const QStringList& texty, int nejmene = 0);
// Room a cell needs beside its text.
int OkrajBunky(const QTableWidget* m);
// Lets the user type into the cells of one column (rows 1 and below).
void PovolEditaci(QTableWidget* m, int sloupec);
// Cells of the grid draw their text wrapped at word boundaries and at the line breaks it
// holds (CR LF or LF), inside the cell shrunk by 2 pixels on every side; rows that are to
// show several lines get their height from the panel.
void ZalamujBunky(QTableWidget* m);
// Rows holding a text longer than its column (or with line breaks) grow to the height of the
// wrapped lines, the cells draw wrapped (ZalamujBunky) and the grid takes the height of its
// rows; a row never becomes lower than the height the panel gave it. Grids made by
// VytvorMrizku do this by themselves whenever a text changes or a stretching column resizes.
void ZalomDlouheRadky(QTableWidget* m);
