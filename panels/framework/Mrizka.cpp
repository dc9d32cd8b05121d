#include "Mrizka.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

QTableWidget* VytvorMrizku(QWidget* rodic, const QString& jmeno, int radku, int sloupcu)
{
    auto* m = new QTableWidget(radku, sloupcu, rodic);
    m->setObjectName(jmeno);
    m->horizontalHeader()->hide();
    m->verticalHeader()->hide();
    m->verticalHeader()->setDefaultSectionSize(22);
    JenProCteni(m);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NastavPocetRadku(m, radku);
    return m;
}

void NastavPocetRadku(QTableWidget* m, int radku)
{
    m->setRowCount(radku);
    m->setFixedHeight(radku * 22 + 2);
    for (int r = 0; r < radku; ++r)
        for (int s = 0; s < m->columnCount(); ++s) {
            if (!m->item(r, s))
                m->setItem(r, s, BunkaJenProCteni(r == 0 || s == 0));
        }
}

QTableWidgetItem* BunkaJenProCteni(bool tucne)
{
    auto* it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (tucne) {
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
    }
    return it;
}

void JenProCteni(QTableWidget* m)
{
    m->setEnabled(true);
    m->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m->setSelectionMode(QAbstractItemView::SingleSelection);
    m->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A click gives the grid the focus, so that the selected cell's text can be copied;
    // the tab key passes it by.
    m->setFocusPolicy(Qt::ClickFocus);
    for (int r = 0; r < m->rowCount(); ++r)
        for (int s = 0; s < m->columnCount(); ++s)
            if (QTableWidgetItem* it = m->item(r, s))
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
}

int OkrajBunky(const QTableWidget* m)
{
    // The view's text margin on each side, the grid line and a little air.
    const int okraj = m->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m) + 1;
    return 2 * okraj + 6;
}

void SirkaSloupce(QTableWidget* m, int sloupec, const QStringList& texty, int nejmene)
{
    QFont tucne = m->font();
    tucne.setBold(true);
    const QFontMetrics normalni(m->font());
    const QFontMetrics tucnych(tucne);
    int sirka = nejmene;
    for (const QString& t : texty)
        sirka = std::max({sirka, normalni.horizontalAdvance(t) + OkrajBunky(m),
                          tucnych.horizontalAdvance(t) + OkrajBunky(m)});
    m->setColumnWidth(sloupec, sirka);
    int celkem = 2 * m->frameWidth();
    for (int s = 0; s < m->columnCount(); ++s)
        celkem += m->columnWidth(s);
    m->setFixedWidth(celkem);
}

void NastavBunku(QTableWidget* m, int sloupec, int radek, const QString& text)
{
    if (QTableWidgetItem* it = m->item(radek, sloupec); it && it->text() != text)
        it->setText(text);
}

QString TextBunky(const QTableWidget* m, int sloupec, int radek)
{
    const QTableWidgetItem* it = m->item(radek, sloupec);
    return it ? it->text() : QString();
}

void NastavPopisy(QTableWidget* m, const QStringList& sloupce, const QStringList& radky)
{
    for (int s = 0; s < sloupce.size(); ++s)
        NastavBunku(m, s, 0, sloupce[s]);
    for (int r = 0; r < radky.size(); ++r)
        NastavBunku(m, 0, r + 1, radky[r]);
}

void PovolEditaci(QTableWidget* m, int sloupec)
{
    m->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m->setFocusPolicy(Qt::StrongFocus);
    for (int r = 1; r < m->rowCount(); ++r)
        if (QTableWidgetItem* it = m->item(r, sloupec))
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable);
    m->setSelectionMode(QAbstractItemView::SingleSelection);
}

namespace {
class TZalomenaBunka : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& volby, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = volby;
        initStyleOption(&o, index);
        // The cell's own text: the item view's display text has its line feeds turned into
        // line separators already, which would leave a CR LF as two breaks.
        QString text = index.data(Qt::DisplayRole).toString();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // The cell as the grid prepares it (background, grid state), then the text.
        o.text.clear();
        const QWidget* w = o.widget;
        QStyle* styl = w ? w->style() : QApplication::style();
        styl->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        p->save();
        p->setFont(o.font);
        p->setPen(o.palette.color(o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                  o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        p->setClipRect(o.rect);
        p->drawText(o.rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        p->restore();
    }
};
} // namespace

void ZalamujBunky(QTableWidget* m)
{
    m->setItemDelegate(new TZalomenaBunka(m));
    m->setWordWrap(true);
}

void ZalomDlouheRadky(QTableWidget* m)
{
    bool zmena = false;
    for (int r = 0; r < m->rowCount(); ++r) {
        int potreba = m->rowHeight(r);
        for (int s = 0; s < m->columnCount(); ++s) {
            const QTableWidgetItem* it = m->item(r, s);
            if (!it || it->text().isEmpty())
                continue;
            QString text = it->text();
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            const QFontMetrics fm(it->font());
            if (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) + OkrajBunky(m) <= m->columnWidth(s))
                continue;
            // As the wrapped cell draws it: inside the cell shrunk by 2 pixels on every side.
            const QRect r2 = fm.boundingRect(QRect(0, 0, std::max(1, m->columnWidth(s) - 4), 100000),
                                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            potreba = std::max(potreba, r2.height() + 4);
        }
        if (potreba > m->rowHeight(r)) {
            m->setRowHeight(r, potreba);
            zmena = true;
        }
    }
    if (!zmena)
        return;
    if (!dynamic_cast<TZalomenaBunka*>(m->itemDelegate()))
        ZalamujBunky(m);
    int vyska = 2 * m->frameWidth();
    for (int r = 0; r < m->rowCount(); ++r)
        vyska += m->rowHeight(r);
    m->setFixedHeight(vyska);
}
