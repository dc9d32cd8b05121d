#include "PruzneRady.h"

#include <QBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <utility>
#include <vector>

namespace {

// The rows of one tab, kept as a child of the tab's content widget.
class TRady : public QObject {
public:
    explicit TRady(QWidget* obsah) : QObject(obsah) {}
    std::vector<std::pair<QPointer<QBoxLayout>, QPointer<QBoxLayout>>> Rady;
};

TRady* rady(QWidget* obsah, bool vytvorit)
{
    for (QObject* o : obsah->children())
        if (auto* r = dynamic_cast<TRady*>(o))
            return r;
    return vytvorit ? new TRady(obsah) : nullptr;
}

void nastavSmer(const std::pair<QPointer<QBoxLayout>, QPointer<QBoxLayout>>& rada, bool naSobe)
{
    if (rada.first)
        rada.first->setDirection(naSobe ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (rada.second)
        rada.second->setDirection(naSobe ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// The width the controls of `obsah` need, every cached size measured anew.
int potrebnaSirka(QWidget* obsah)
{
    for (QLayout* l : obsah->findChildren<QLayout*>())
        l->invalidate();
    if (!obsah->layout())
        return obsah->minimumSizeHint().width();
    obsah->layout()->activate();
    return obsah->layout()->totalMinimumSize().width();
}

class TPosuvnaZalozka : public QScrollArea {
public:
    TPosuvnaZalozka()
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QScrollArea::resizeEvent(e);
        if (e->size().width() != e->oldSize().width())
            PrizpusobZalozku(this);
    }
    void showEvent(QShowEvent* e) override
    {
        QScrollArea::showEvent(e);
        PrizpusobZalozku(this);
    }
};

} // namespace

QScrollArea* PosuvnaZalozka(QWidget* obsah)
{
    auto* s = new TPosuvnaZalozka;
    s->setWidget(obsah);
    return s;
}

void PridejPruznouRadu(QWidget* obsah, QBoxLayout* rada, QBoxLayout* protejsek)
{
    rady(obsah, true)->Rady.emplace_back(rada, protejsek);
}

void PrizpusobRady(QWidget* obsah, int sirka)
{
    TRady* r = rady(obsah, false);
    if (!r || sirka <= 0)
        return;
    for (const auto& rada : r->Rady)
        nastavSmer(rada, false);
    for (const auto& rada : r->Rady) {
        if (potrebnaSirka(obsah) <= sirka)
            break;
        nastavSmer(rada, true);
    }
}

void PrizpusobZalozku(QScrollArea* plocha)
{
    if (!plocha->widget())
        return;
    // Room for a vertical scroll bar is kept whether one shows or not, so that stacking rows
    // (which makes the tab taller) never changes the width the decision was made for.
    const int sirka = plocha->width() - 2 * plocha->frameWidth() - plocha->verticalScrollBar()->sizeHint().width();
    PrizpusobRady(plocha->widget(), sirka);
}
