/*
 * Finds texts in a widget tree that a user could not read in full and returns one message for
 * each. NecitelneTexty walks the visible widgets under a root and passes each to
 * TKontrola::Widget, which picks a measurer by widget type. Each measurer works out the rectangle
 * the text needs and the room the widget gives it, both in one widget's coordinates, and hands
 * them to Over. Over checks, in order, that the text fits that room, that the ancestors leave it
 * in view (viditelne), and that no later sibling is stacked over it (zakryva). The messages
 * collect in TKontrola::Chyby.
 */
#include "citelne_texty_helper.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace {

// Stands for "no limit": the width or height given to boundingRect when text may not wrap, and the
// top and bottom of a clip that scrolling can reach.
constexpr int Neomezene = 1000000;

// Names a widget for a message as its class name and object name, e.g. "QLabel in settingsPanel".
QString popis(const QWidget* w)
{
    QString jmeno = w->objectName();
    // Empty names and Qt's own "qt_" names say nothing, so the nearest ancestor with a real name
    // is used; with no such ancestor the widget's own name stays.
    if (jmeno.isEmpty() || jmeno.startsWith(QLatin1String("qt_"))) {
        for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget())
            if (!a->objectName().isEmpty() && !a->objectName().startsWith(QLatin1String("qt_"))) {
                jmeno = QStringLiteral("in ") + a->objectName();
                break;
            }
    }
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + jmeno;
}

// Formats a size as width x height, e.g. "120x18".
QString rozmer(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The text with its mnemonic marks as the style draws it.
QString bezMnemoniky(QString t)
{
    // A doubled "&&" is a literal ampersand and a single "&" marks a mnemonic, so the doubles are
    // parked as \x01 before the singles are removed; "Save && &Quit" becomes "Save & Quit".
    // Without the placeholder both ampersands of "&&" would be removed.
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// True only when `w` is the viewport of the scroll area that is its parent; a null `w` gives
// false.
bool jeViewport(const QWidget* w)
{
    const auto* plocha = w ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return plocha && plocha->viewport() == w;
}

// The part of `w` (in its own coordinates) that its ancestors leave in view. The viewport of
// a scroll area (a tab) clips only sideways: what lies above or below it is reached by scrolling.
QRect viditelne(const QWidget* w)
{
    QRect r = w->rect();
    QPoint pocatek;  // w's origin in the coordinates of `c`'s parent
    bool posuvne = false;  // inside a tab that scrolls up and down
    // Climbs from `w` up to its window, cutting `r` down by each ancestor's rectangle in turn.
    for (const QWidget* c = w; !c->isWindow() && c->parentWidget(); c = c->parentWidget()) {
        pocatek += c->pos();
        const QWidget* p = c->parentWidget();
        // The parent's rectangle shifted by -pocatek lies in w's coordinates. E.g. `w` at x = 90
        // in a parent 100 px wide: the clip's right edge falls at x = 9 of `w`, so a 30 px wide
        // `w` keeps 10 px.
        QRect klip = p->rect().translated(-pocatek);
        // Once the climb passes a QScrollArea's viewport, the flag stays set, so that clip and
        // every clip above it are opened up and down.
        posuvne = posuvne || (jeViewport(p) && qobject_cast<const QScrollArea*>(p->parentWidget()));
        if (posuvne) {
            klip.setTop(-Neomezene);
            klip.setBottom(Neomezene);
        }
        r &= klip;
    }
    return r;
}

// A widget stacked above `text` (a rectangle of `w`) in `w`'s window, or nullptr. Plain
// containers that paint nothing of their own do not count; within a tab that scrolls up and
// down only the tab's own widgets count, for scrolling brings the text into its view.
const QWidget* zakryva(const QWidget* w, const QRect& text)
{
    // `r` is moved into each parent's coordinates as the climb goes up, so it can be compared with
    // the siblings' geometry.
    QRect r = text;
    for (const QWidget* c = w; !c->isWindow() && c->parentWidget(); c = c->parentWidget()) {
        const QWidget* p = c->parentWidget();
        // The climb stops at a QScrollArea's viewport: widgets outside the tab do not hide a text
        // that scrolling can bring into view.
        if (jeViewport(p) && qobject_cast<const QScrollArea*>(p->parentWidget()))
            break;
        r.translate(c->pos());
        const QObjectList& deti = p->children();
        // Only siblings after `c` in the parent's child list are looked at, as Qt paints later
        // children over earlier ones.
        for (qsizetype k = deti.indexOf(const_cast<QWidget*>(c)) + 1; k < deti.size(); ++k) {
            const auto* s = qobject_cast<const QWidget*>(deti[k]);
            if (!s || s->isWindow() || !s->isVisible())
                continue;
            // A plain QWidget that does not fill its background is only a container and paints
            // nothing over the text.
            if (s->metaObject() == &QWidget::staticMetaObject && !s->autoFillBackground())
                continue;
            if (s->geometry().intersects(r))
                return s;
        }
    }
    return nullptr;
}

// Measures one widget at a time; the Over calls write the problems they find into Chyby.
class TKontrola {
public:
    // One readable message per problem; empty when nothing was found.
    QStringList Chyby;

    // `text` is drawn at `kde` (in w's coordinates) inside the room `prostor` the widget gives it.
    void Over(const QWidget* w, const QString& co, const QString& text, const QRect& kde, const QRect& prostor)
    {
        const QString popisTextu = co + QStringLiteral(": \"") + text + QStringLiteral("\"");
        // The three checks end at the first failure, so each text gets at most one message.
        if (!prostor.contains(kde)) {
            Chyby << popisTextu + QStringLiteral(" needs ") + rozmer(kde.size()) + QStringLiteral(" px, has ") +
                         rozmer(prostor.size());
            return;
        }
        // A text that fits its widget can still be cut off by an ancestor's edge.
        const QRect videt = viditelne(w);
        if (!videt.contains(kde)) {
            Chyby << popisTextu + QStringLiteral(" is cut by what holds it: ") + rozmer((videt & kde).size()) +
                         QStringLiteral(" of ") + rozmer(kde.size()) + QStringLiteral(" px in view");
            return;
        }
        // Runs last, once the text is known to fit and to be in view.
        if (const QWidget* s = zakryva(w, kde))
            Chyby << popisTextu + QStringLiteral(" lies under ") + popis(s);
    }

    // Measures a label's text; labels showing a pixmap, or with no text, are left out.
    void Stitek(const QLabel* l)
    {
        const QString text = l->text();
        if (text.isEmpty() || !l->pixmap().isNull())
            return;
        QRect prostor = l->contentsRect();
        prostor.adjust(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QFontMetrics fm(l->font());
        const int zalom = l->wordWrap() ? int(Qt::TextWordWrap) : 0;
        // With word wrap the text is laid out in the room's width and grows downwards; otherwise
        // it stays on its lines, so a long line makes the rectangle wider than the room.
        const QSize velikost = fm.boundingRect(QRect(0, 0, l->wordWrap() ? prostor.width() : Neomezene, Neomezene),
                                               int(Qt::AlignLeft | Qt::AlignTop) | zalom, text)
                                   .size();
        // Places the measured size in the room the way the label aligns it; a text wider than the
        // room sticks out of it and fails Over's first check.
        const QRect kde = QStyle::alignedRect(l->layoutDirection(), l->alignment(), velikost, prostor);
        Over(l, popis(l), text, kde, prostor);
    }

    // Measures a push button's caption, centred inside the button less its frame.
    void Tlacitko(const QPushButton* b)
    {
        const QString text = bezMnemoniky(b->text());
        if (text.isEmpty())
            return;
        QStyleOptionButton o;
        o.initFrom(b);
        QStyle* st = b->style();
        // Default and auto-default buttons give up more of their edge to the default indicator,
        // which leaves less room.
        int ramecek = st->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, b);
        if (b->autoDefault() || b->isDefault())
            ramecek += st->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &o, b);
        const QRect prostor = b->rect().adjusted(ramecek, ramecek, -ramecek, -ramecek);
        const QFontMetrics fm(b->font());
        // The size is taken from the text with its mnemonic marks, with the button margin added
        // and, for a button with an icon, the icon's width plus 4 px.
        QSize velikost = fm.size(Qt::TextShowMnemonic, b->text());
        velikost.rwidth() += st->pixelMetric(QStyle::PM_ButtonMargin, &o, b);
        if (!b->icon().isNull())
            velikost.rwidth() += b->iconSize().width() + 4;
        Over(b, popis(b), text, QStyle::alignedRect(b->layoutDirection(), Qt::AlignCenter, velikost, prostor), prostor);
    }

    void Zaskrtavatko(const QAbstractButton* b)
    {
        const QString text = bezMnemoniky(b->text());
        if (text.isEmpty())
            return;
        // A check box or radio button is measured by its size hint, which covers both indicator
        // and text, placed at the left edge of the button.
        const QRect kde = QStyle::alignedRect(b->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, b->sizeHint(), b->rect());
        Over(b, popis(b), text, kde, b->rect());
    }

    void Seznam(const QComboBox* c)
    {
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        o.frame = c->hasFrame();
        o.subControls = QStyle::SC_All;
        o.rect = c->rect();
        // The edit field of the combo box as its style lays it out, one pixel narrower on either
        // side.
        const QRect pole =
            c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).adjusted(1, 0, -1, 0);
        const QFontMetrics fm(c->font());
        int nejdelsi = -1;
        int sirka = 0;
        for (int i = 0; i < c->count(); ++i)
            if (const int s = fm.horizontalAdvance(c->itemText(i)); s > sirka) {
                sirka = s;
                nejdelsi = i;
            }
        if (nejdelsi < 0)
            return;
        // The text is centred in the field's height, e.g. a 16 px font in a 22 px field starts 3
        // px below its top.
        const QRect kde(pole.left(), pole.top() + (pole.height() - fm.height()) / 2, sirka, fm.height());
        Over(c, popis(c) + QStringLiteral(" item"), c->itemText(nejdelsi), kde, pole);
    }

    void Pole(const QLineEdit* e)
    {
        const QString text = e->displayText();
        if (text.isEmpty())
            return;
        QStyleOptionFrame o;
        o.initFrom(e);
        o.rect = e->rect();
        // The style is given the frame the edit really draws, so the contents rectangle it returns
        // matches the painted one.
        o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        o.midLineWidth = 0;
        o.state |= QStyle::State_Sunken;
        // The edit's own margin of 2 pixels on either side of its text.
        const QRect prostor =
            e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).marginsRemoved(e->textMargins()).adjusted(2, 0, -2, 0);
        const QFontMetrics fm(e->font());
        const QSize velikost(fm.horizontalAdvance(text), fm.height());
        Over(e, popis(e), text, QStyle::alignedRect(e->layoutDirection(), e->alignment(), velikost, prostor), prostor);
    }

    // Measures a group box title; the room for it is the whole box.
    void Skupina(const QGroupBox* g)
    {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.lineWidth = 1;
        o.midLineWidth = 0;
        o.textAlignment = Qt::Alignment(g->alignment());
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            o.subControls |= QStyle::SC_GroupBoxCheckBox;
        o.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        o.rect = g->rect();
        QRect kde = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        // Titles may be drawn bold: the room for the bold text at least.
        QFont tucne = g->font();
        tucne.setBold(true);
        // Keeps the style's label width unless the bold title needs more.
        kde.setWidth(std::max(kde.width(), QFontMetrics(tucne).size(Qt::TextShowMnemonic, g->title()).width()));
        Over(g, popis(g) + QStringLiteral(" title"), bezMnemoniky(g->title()), kde, g->rect());
    }

    // Measures each visible tab's caption against that tab's own rectangle.
    void Zalozky(const QTabBar* t)
    {
        const QFontMetrics fm(t->font());
        QStyleOptionTab o;
        o.initFrom(t);
        const int okraj = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &o, t);
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i))
                continue;
            const QRect zalozka = t->tabRect(i);
            QSize velikost = fm.size(Qt::TextShowMnemonic, t->tabText(i));
            // Adds half of the style's horizontal tab spacing to the text width as the padding a
            // tab keeps.
            velikost.rwidth() += okraj / 2;
            const QRect kde = QStyle::alignedRect(t->layoutDirection(), Qt::AlignCenter, velikost, zalozka);
            // The room is cut to the tab bar's rectangle, so a tab that lies partly past the bar's
            // edge counts as too small.
            Over(t, popis(t) + QStringLiteral(" tab"), bezMnemoniky(t->tabText(i)), kde, zalozka & t->rect());
        }
    }

    // A grid or a list of files: every cell's text (after its icon) and every header caption.
    void Pohled(const QAbstractItemView* v)
    {
        // Only table and tree views are measured; other item views, and views without a model, are
        // skipped.
        const auto* tabulka = qobject_cast<const QTableView*>(v);
        const auto* strom = qobject_cast<const QTreeView*>(v);
        const QAbstractItemModel* model = v->model();
        if (!model || (!tabulka && !strom))
            return;
        QWidget* vp = v->viewport();
        // Rows beyond the viewport are reached by scrolling when the grid can scroll.
        const bool posunSvisle = v->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        const int okraj = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
        // Only the rows directly under the root index are checked; a tree's child rows are not
        // visited.
        for (int r = 0; r < model->rowCount(v->rootIndex()); ++r) {
            if (tabulka ? tabulka->isRowHidden(r) : strom->isRowHidden(r, v->rootIndex()))
                continue;
            for (int s = 0; s < model->columnCount(v->rootIndex()); ++s) {
                if (tabulka ? tabulka->isColumnHidden(s) : strom->isColumnHidden(s))
                    continue;
                const QModelIndex i = model->index(r, s, v->rootIndex());
                QString text = i.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
                // The cell as its delegate gets it (a grid's visual rectangle leaves out the line).
                QRect bunka = v->visualRect(i);
                // Cells with an icon lose the icon's width plus 4 px at their left.
                if (i.data(Qt::DecorationRole).isValid())
                    bunka.setLeft(bunka.left() + v->iconSize().width() + 4);
                // When the view may scroll up and down, rows outside the viewport are left out, as
                // scrolling can reach them; with the scroll bar turned off they are measured and
                // fail the view check.
                if (posunSvisle && (bunka.top() < 0 || bunka.bottom() > vp->height() - 1))
                    continue;
                const QVariant pismo = i.data(Qt::FontRole);
                // A font from the model fills its unset properties from the view's font.
                const QFont f = pismo.isValid() ? qvariant_cast<QFont>(pismo).resolve(v->font()) : v->font();
                const QFontMetrics fm(f);
                const QVariant zarovnani = i.data(Qt::TextAlignmentRole);
                const Qt::Alignment a =
                    zarovnani.isValid() ? Qt::Alignment(zarovnani.toInt()) : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
                // Insets the cell by the focus frame margin plus one pixel on each side and by one
                // pixel at top and bottom; cells are reported in the viewport's coordinates.
                const QRect prostor = bunka.adjusted(okraj, 1, -okraj, -1);
                const bool zalamuje = tabulka ? tabulka->wordWrap() : strom->wordWrap();
                const int zalom = zalamuje ? int(Qt::TextWordWrap) : 0;
                const QSize velikost =
                    fm.boundingRect(QRect(0, 0, zalamuje ? prostor.width() : Neomezene, Neomezene),
                                    int(Qt::AlignLeft | Qt::AlignTop) | zalom, text)
                        .size();
                const QString kde = popis(v) + QStringLiteral(" cell [%1,%2]").arg(r).arg(s);
                Over(vp, kde, text, QStyle::alignedRect(v->layoutDirection(), a, velikost, prostor), prostor);
            }
        }
        // A table has two headers and a tree one; headers that are not visible are skipped below.
        const QList<const QHeaderView*> hlavicky =
            tabulka ? QList<const QHeaderView*>{tabulka->horizontalHeader(), tabulka->verticalHeader()}
                    : QList<const QHeaderView*>{strom->header()};
        for (const QHeaderView* h : hlavicky) {
            if (!h->isVisible())
                continue;
            const Qt::Orientation smer = h->orientation();
            for (int s = 0; s < h->count(); ++s) {
                if (h->isSectionHidden(s))
                    continue;
                const QString text = model->headerData(s, smer).toString();
                if (text.isEmpty())
                    continue;
                const int pozice = h->sectionViewportPosition(s);
                // The section's size hint is the length the caption needs; the rectangle of that
                // length starting where the section starts fails Over when the section is shorter.
                const int nutne = h->sectionSizeHint(s);
                const bool vodorovne = smer == Qt::Horizontal;
                const QRect sekce = vodorovne ? QRect(pozice, 0, h->sectionSize(s), h->height())
                                              : QRect(0, pozice, h->width(), h->sectionSize(s));
                const QRect kde = vodorovne ? QRect(sekce.topLeft(), QSize(nutne, sekce.height()))
                                            : QRect(sekce.topLeft(), QSize(sekce.width(), nutne));
                Over(h->viewport(), popis(v) + QStringLiteral(" header"), text, kde, sekce);
            }
        }
    }

    // Reports a scroll area whose contents are wider than its view; header views are left out.
    void Posun(const QAbstractScrollArea* a)
    {
        if (qobject_cast<const QHeaderView*>(a))
            return;
        // The horizontal scroll bar's maximum is how many pixels of content lie beyond the view, 0
        // when everything fits.
        const int navic = a->horizontalScrollBar()->maximum();
        if (navic > 0)
            Chyby << popis(a) + QStringLiteral(": needs sideways scrolling by %1 px").arg(navic);
    }

    // Picks at most one measurer by type, then also checks the cells of an item view and the
    // sideways scrolling of any scroll area, so a table view gets both Pohled and Posun.
    void Widget(const QWidget* w)
    {
        if (const auto* l = qobject_cast<const QLabel*>(w))
            Stitek(l);
        else if (const auto* b = qobject_cast<const QPushButton*>(w))
            Tlacitko(b);
        else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
            Zaskrtavatko(static_cast<const QAbstractButton*>(w));
        else if (const auto* c = qobject_cast<const QComboBox*>(w))
            Seznam(c);
        else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            // The line edit inside a combo box or spin box is left out; a combo box's items are
            // measured by Seznam.
            if (!qobject_cast<const QComboBox*>(e->parentWidget()) && !qobject_cast<const QAbstractSpinBox*>(e->parentWidget()))
                Pole(e);
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            Skupina(g);
        else if (const auto* t = qobject_cast<const QTabBar*>(w))
            Zalozky(t);
        // Headers are item views too, but their captions are measured with the view they belong
        // to.
        if (const auto* v = qobject_cast<const QAbstractItemView*>(w); v && !qobject_cast<const QHeaderView*>(w))
            Pohled(v);
        if (const auto* a = qobject_cast<const QAbstractScrollArea*>(w))
            Posun(a);
    }
};

} // namespace

// Checks `koren` and every widget under it, returning one message per unreadable text; an empty
// list means none was found.
QStringList NecitelneTexty(QWidget* koren)
{
    TKontrola k;
    QList<QWidget*> widgety{koren};
    widgety += koren->findChildren<QWidget*>();
    // Hidden widgets are skipped, and so is everything while `koren` is not shown, as isVisible is
    // then false; widgets that are windows of their own are skipped, except `koren`.
    for (const QWidget* w : std::as_const(widgety)) {
        if (!w->isVisible() || (w != koren && w->isWindow()))
            continue;
        // A grid's cells are measured with the grid; what lies inside item views is theirs.
        bool vPohledu = false;
        // Any widget with an item view as an ancestor below `koren`, such as a view's viewport or
        // an open cell editor, belongs to that view and is not measured on its own.
        for (const QWidget* a = w->parentWidget(); a && a != koren; a = a->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(a)) {
                vPohledu = true;
                break;
            }
        if (!vPohledu)
            k.Widget(w);
    }
    return k.Chyby;
}
