#include "PrehledPanelu.h"

#include <QEvent>
#include <QTableWidget>
#include <algorithm>

#include "Mrizka.h"

void NastavRadkyPrehledu(QTableWidget* m, const QStringList& vlastni)
{
    const QStringList radky = QStringList{QStringLiteral("Adresa"), QStringLiteral("Rychlost"),
                                          QStringLiteral("Komunikační protokol"), QString()} +
                              vlastni;
    const int pocet = int(radky.size()) + 1;
    m->setRowCount(pocet);
    m->setFixedHeight(pocet * 22 + 2);
    for (int r = 1; r < pocet; ++r)
        for (int s = 0; s < m->columnCount(); ++s)
            if (!m->item(r, s)) {
                auto* it = new QTableWidgetItem;
                it->setFlags(Qt::ItemIsEnabled);
                m->setItem(r, s, it);
            }
    NastavPopisy(m, {QStringLiteral("Parametr"), QStringLiteral("Hodnota")}, radky);
}

namespace {
// Gives the last column of a grid the width its viewport leaves beside the other columns,
// whenever the viewport's size changes, and wraps the rows anew for it.
class TPosledniSloupec : public QObject {
public:
    explicit TPosledniSloupec(QTableWidget* m) : QObject(m), m_(m)
    {
        m->installEventFilter(this);
        m->viewport()->installEventFilter(this);
    }
    void Prizpusob()
    {
        const int posledni = m_->columnCount() - 1;
        int zbytek = m_->viewport()->width();
        for (int s = 0; s < posledni; ++s)
            zbytek -= m_->columnWidth(s);
        if (posledni < 0 || zbytek <= 0 || zbytek == m_->columnWidth(posledni))
            return;
        m_->setColumnWidth(posledni, zbytek);
        ZalomDlouheRadky(m_);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // At once, and again once the view has laid out its viewport for the new size.
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show) {
            Prizpusob();
            QMetaObject::invokeMethod(this, &TPosledniSloupec::Prizpusob, Qt::QueuedConnection);
        }
        return QObject::eventFilter(o, e);
    }

private:
    QTableWidget* m_;
};
} // namespace

void SloupcePrehledu(QTableWidget* m)
{
    QFont tucne = m->font();
    tucne.setBold(true);
    const QFontMetrics fm(tucne);
    int sirka = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        sirka = std::max(sirka, fm.horizontalAdvance(TextBunky(m, 0, r)) + OkrajBunky(m));
    m->setColumnWidth(0, sirka);
    // Room for the captions and for values of some 24 characters per line beside them.
    m->setMinimumWidth(sirka + 24 * m->fontMetrics().averageCharWidth() + 2 * m->frameWidth());
    m->setMaximumWidth(QWIDGETSIZE_MAX);
    (new TPosledniSloupec(m))->Prizpusob();
}

void VypisKomunikaciPrehledu(QTableWidget* m, const TCfgHlava& c)
{
    NastavBunku(m, 1, 1, QString::number(c.UART_Adresa));
    NastavBunku(m, 1, 2, BaudNaText(c.UART_Rychlost));
    NastavBunku(m, 1, 3, ProtokolParitaNaText(c.UART_Protokol, c.UART_Parita));
}
