#include "KoleckoSFokusem.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QWheelEvent>

namespace {

bool JeOvladac(const QObject* o)
{
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
           qobject_cast<const QLineEdit*>(o);
}

// The control a turn over `w` would change: the outermost of `w` and the controls around it
// (the edit inside a spin box or an editable list belongs to that box); none when `w` is not
// part of a control.
QWidget* Ovladac(QWidget* w)
{
    QWidget* ovladac = nullptr;
    for (QWidget* p = w; p && JeOvladac(p); p = p->parentWidget())
        ovladac = p;
    return ovladac;
}

// Lists and spin boxes take the focus from the wheel by default; only a click or the tab key
// gives it to them here.
void BezFokusuKoleckem(QWidget* w)
{
    if (JeOvladac(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        w->setFocusPolicy(Qt::StrongFocus);
}

class TKolecko : public QObject {
public:
    using QObject::QObject;

    // Watches `w` and everything inside it. A widget still being built is watched at once
    // and its focus rule set when it is polished, before it can be shown.
    void Sleduj(QWidget* w)
    {
        Pridej(w);
        for (QWidget* d : w->findChildren<QWidget*>())
            Pridej(d);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ChildAdded:
        case QEvent::ChildPolished:
            if (QObject* c = static_cast<QChildEvent*>(e)->child(); c && c->isWidgetType())
                Sleduj(static_cast<QWidget*>(c));
            break;
        case QEvent::Polish:
            BezFokusuKoleckem(static_cast<QWidget*>(o));
            break;
        case QEvent::Wheel:
            return Otoceni(static_cast<QWidget*>(o), static_cast<QWheelEvent*>(e));
        default:
            break;
        }
        return false;
    }

private:
    void Pridej(QWidget* w)
    {
        w->installEventFilter(this);  // a second install only moves the filter to the front
        BezFokusuKoleckem(w);
    }

    // True when the turn was taken from a control without the focus: the nearest scroll area
    // around it that can still move takes it instead.
    static bool Otoceni(QWidget* w, QWheelEvent* e)
    {
        QWidget* ovladac = Ovladac(w);
        if (!ovladac)
            return false;
        const QWidget* fokus = QApplication::focusWidget();
        if (fokus && (fokus == ovladac || ovladac->isAncestorOf(fokus)))
            return false;
        for (QWidget* p = ovladac->parentWidget(); p; p = p->parentWidget()) {
            if (auto* plocha = qobject_cast<QAbstractScrollArea*>(p)) {
                QWidget* vp = plocha->viewport();
                QWheelEvent posun(vp->mapFromGlobal(e->globalPosition()), e->globalPosition(), e->pixelDelta(),
                                  e->angleDelta(), e->buttons(), e->modifiers(), e->phase(), e->inverted(),
                                  Qt::MouseEventNotSynthesized, e->pointingDevice());
                posun.setAccepted(false);
                QCoreApplication::sendEvent(vp, &posun);
                if (posun.isAccepted())
                    break;
            }
            if (p->isWindow())
                break;
        }
        e->accept();
        return true;
    }
};

} // namespace

void KoleckoJenSFokusem(QWidget* koren)
{
    const QString jmeno = QStringLiteral("KoleckoJenSFokusem");
    if (koren->findChild<QObject*>(jmeno, Qt::FindDirectChildrenOnly))
        return;
    auto* k = new TKolecko(koren);
    k->setObjectName(jmeno);
    k->Sleduj(koren);
}
