#include "DialogSouboru.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

void RozlozDialogSouboru(QFileDialog& dialog)
{
    // Qt's own dialog, so that its columns can be laid out (a desktop's dialog lays out its own).
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    int sloupce = 0;
    for (QTreeView* seznam : dialog.findChildren<QTreeView*>()) {
        QHeaderView* h = seznam->header();
        h->setStretchLastSection(false);
        h->setSectionResizeMode(QHeaderView::ResizeToContents);
        h->setSectionResizeMode(0, QHeaderView::Stretch);
        const QFontMetrics fm(seznam->font());
        // Name, size, type and a date with its time, each with its margins.
        sloupce = std::max(sloupce, fm.horizontalAdvance(QStringLiteral("Adresa254_FL-7405A.cfg")) +
                                        fm.horizontalAdvance(QStringLiteral("1023,99 KiB  cfg File  28.12.2099 23:59:59")) +
                                        12 * fm.averageCharWidth());
    }
    // The list stands beside the side bar of places, which keeps about a fifth of the width.
    dialog.resize(std::max(dialog.sizeHint().width(), sloupce * 5 / 4), dialog.sizeHint().height());
}
