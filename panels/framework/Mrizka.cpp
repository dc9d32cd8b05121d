#include "Mrizka.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace {

// Characters a stretching last column keeps at least (it wraps what is longer).
constexpr int NejmensiRoztazeny = 16;

// Where a cell's text goes inside the cell the grid hands its delegate (the grid line is
// off it already): the item view's text margin on either side and one pixel above and below.
// The wrapped cells draw there and the row heights are worked out from it.
int OkrajTextu(const QWidget* w)
{
    return w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
}
QRect MistoTextu(const QWidget* w, const QRect& bunka)
{
    const int okraj = OkrajTextu(w);
    return bunka.adjusted(okraj, 1, -okraj, -1);
}

// The least width of a stretching last column, in the grid's font.
int nejmensiRoztazeny(const QTableWidget* m)
{
    return NejmensiRoztazeny * QFontMetrics(m->font()).averageCharWidth();
}

// The grid's last column takes the width left over and wraps its texts.
bool roztahuje(const QTableWidget* m, int sloupec)
{
    return sloupec == m->columnCount() - 1 && m->horizontalHeader()->stretchLastSection();
}

// A cell's text with its line breaks (CR LF, CR or LF) as LF, one break each.
QString SJednotnymiZlomy(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The width one cell's text needs on one line (the widest of its lines).
int sirkaTextu(const QTableWidget* m, const QTableWidgetItem* it)
{
    const QString text = SJednotnymiZlomy(it->text());
    const QFontMetrics fm(it->font());
    int sirka = 0;
    for (const QString& radek : text.split(QLatin1Char('\n')))
        sirka = std::max(sirka, fm.horizontalAdvance(radek));
    return sirka + OkrajBunky(m);
}

void radky(QTableWidget* m, int od, int po);

// Keeps a grid's columns as wide as every text put into them and its rows as high as the
// wrapped texts of a stretching column. Rows remember the height the panel gave them, so
// that a row whose text becomes shorter (or whose column wider) shrinks back to it.
class TObsahMrizky : public QObject {
public:
    explicit TObsahMrizky(QTableWidget* m) : QObject(m), m_(m)
    {
        connect(m->model(), &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& a, const QModelIndex& b) { Zmena(a, b); });
        connect(m->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int, int, int) {
            if (!meni_)
                Roztahni();
        });
        // The header is hidden and so never learns of the grid's width: the stretching
        // column follows the viewport here.
        m->viewport()->installEventFilter(this);
    }
    QVector<int> Vlastni;    // the height each row has of its own (without wrapping)
    QVector<int> Nastavene;  // the height wrapping gave it last
    bool meni_ = false;

    // The stretching last column takes the viewport's width that the others leave (known
    // once the grid is shown: it is laid out then).
    void Roztahni()
    {
        const int posledni = m_->columnCount() - 1;
        if (!roztahuje(m_, posledni) || !m_->isVisible())
            return;
        int zbyva = m_->viewport()->width();
        for (int s = 0; s < posledni; ++s)
            zbyva -= m_->columnWidth(s);
        const int sirka = std::max(zbyva, nejmensiRoztazeny(m_));
        if (sirka == m_->columnWidth(posledni))
            return;
        meni_ = true;
        m_->setColumnWidth(posledni, sirka);
        meni_ = false;
        radky(m_, 0, m_->rowCount() - 1);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && o == m_->viewport())
            Roztahni();
        return false;
    }

private:
    void Zmena(const QModelIndex& a, const QModelIndex& b)
    {
        if (meni_)
            return;
        bool sirsi = false;
        for (int s = a.column(); s <= b.column(); ++s) {
            if (roztahuje(m_, s))
                continue;
            for (int r = a.row(); r <= b.row(); ++r)
                if (const QTableWidgetItem* it = m_->item(r, s); it && !it->text().isEmpty())
                    if (const int sirka = sirkaTextu(m_, it); sirka > m_->columnWidth(s)) {
                        meni_ = true;
                        m_->setColumnWidth(s, sirka);
                        meni_ = false;
                        sirsi = true;
                    }
        }
        if (sirsi) {
            SirkaPodleSloupcu(m_);
            Roztahni();
            radky(m_, 0, m_->rowCount() - 1);
        } else {
            radky(m_, a.row(), b.row());
        }
    }
    QTableWidget* m_;
};

TObsahMrizky* obsah(QTableWidget* m)
{
    for (QObject* o : m->children())
        if (auto* x = dynamic_cast<TObsahMrizky*>(o))
            return x;
    return new TObsahMrizky(m);
}

} // namespace

QTableWidget* VytvorMrizku(QWidget* rodic, const QString& jmeno, int radku, int sloupcu)
{
    auto* m = new QTableWidget(radku, sloupcu, rodic);
    m->setObjectName(jmeno);
    m->horizontalHeader()->hide();
    m->verticalHeader()->hide();
    m->verticalHeader()->setDefaultSectionSize(VyskaRadku(m));
    JenProCteni(m);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NastavPocetRadku(m, radku);
    obsah(m);
    return m;
}

int VyskaRadku(const QWidget* w)
{
    return QFontMetrics(w->font()).height() + 8;
}

void NastavPocetRadku(QTableWidget* m, int radku)
{
    m->setRowCount(radku);
    VyskaPodleRadku(m);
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
    return 2 * OkrajTextu(m) + 6;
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
    SirkaPodleSloupcu(m);
}

void SirkaPodleSloupcu(QTableWidget* m)
{
    int celkem = 2 * m->frameWidth();
    for (int s = 0; s < m->columnCount(); ++s)
        celkem += roztahuje(m, s) ? nejmensiRoztazeny(m) : m->columnWidth(s);
    if (roztahuje(m, m->columnCount() - 1))
        m->setMinimumWidth(celkem);
    else
        m->setFixedWidth(celkem);
}

void VyskaPodleRadku(QTableWidget* m)
{
    int vyska = 2 * m->frameWidth();
    for (int r = 0; r < m->rowCount(); ++r)
        vyska += m->rowHeight(r);
    m->setFixedHeight(vyska);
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
        const QString text = SJednotnymiZlomy(index.data(Qt::DisplayRole).toString());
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
        const QWidget* mrizka = w ? w : qobject_cast<const QWidget*>(parent());
        p->drawText(MistoTextu(mrizka, o.rect), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        p->restore();
    }
};
} // namespace

void ZalamujBunky(QTableWidget* m)
{
    m->setItemDelegate(new TZalomenaBunka(m));
    m->setWordWrap(true);
}

namespace {
void radky(QTableWidget* m, int od, int po)
{
    TObsahMrizky* o = obsah(m);
    const int n = m->rowCount();
    while (o->Vlastni.size() < n) {
        o->Vlastni.append(m->rowHeight(int(o->Vlastni.size())));
        o->Nastavene.append(-1);
    }
    o->Vlastni.resize(n);
    o->Nastavene.resize(n);
    bool zmena = false;
    bool zalomit = false;
    for (int r = std::max(0, od); r <= std::min(po, n - 1); ++r) {
        if (m->rowHeight(r) != o->Nastavene[r])
            o->Vlastni[r] = m->rowHeight(r);  // the panel gave the row this height
        int potreba = o->Vlastni[r];
        for (int s = 0; s < m->columnCount(); ++s) {
            const QTableWidgetItem* it = m->item(r, s);
            if (!it || it->text().isEmpty())
                continue;
            const QString text = SJednotnymiZlomy(it->text());
            const QFontMetrics fm(it->font());
            if (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) + OkrajBunky(m) <= m->columnWidth(s))
                continue;
            // Drawn by the wrapping cells (the plain ones would cut it with "..."), in the
            // place they give the text; the row takes the height of the wrapped lines.
            zalomit = true;
            const int grid = m->showGrid() ? 1 : 0;
            const QRect misto = MistoTextu(m, QRect(0, 0, m->columnWidth(s) - grid, 100000));
            const QRect r2 = fm.boundingRect(QRect(0, 0, std::max(1, misto.width()), 100000),
                                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            potreba = std::max(potreba, r2.height() + 2 + grid);
        }
        if (zalomit && !dynamic_cast<TZalomenaBunka*>(m->itemDelegate()))
            ZalamujBunky(m);
        o->Nastavene[r] = potreba;
        if (potreba == m->rowHeight(r))
            continue;
        o->meni_ = true;
        m->setRowHeight(r, potreba);
        o->meni_ = false;
        zmena = true;
    }
    if (zmena)
        VyskaPodleRadku(m);
}
} // namespace

void ZalomDlouheRadky(QTableWidget* m)
{
    radky(m, 0, m->rowCount() - 1);
}
