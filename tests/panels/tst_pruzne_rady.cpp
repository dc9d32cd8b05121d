// Rows of a tab stack in the order they were registered until the tab fits its width, and
// stand side by side again when the width returns.
#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "PruzneRady.h"

namespace {
QWidget* pevny(int sirka)
{
    auto* w = new QWidget;
    w->setFixedSize(sirka, 20);
    return w;
}
} // namespace

class TstPruzneRady : public QObject {
    Q_OBJECT
private slots:
    void radyPodleSirky_data()
    {
        QTest::addColumn<int>("sirka");
        QTest::addColumn<bool>("vnejsiNaSobe");
        QTest::addColumn<bool>("vnitrniNaSobe");
        // Outer row: two 100 wide (a column, a row when stacked) | inner row 150 | 150: 400 side
        // by side, 300 with the outer row stacked, 200 with both.
        QTest::newRow("all side by side") << 420 << false << false;
        QTest::newRow("outer row stacks first") << 350 << true << false;
        QTest::newRow("then the inner row") << 250 << true << true;
    }
    void radyPodleSirky()
    {
        QFETCH(int, sirka);
        QFETCH(bool, vnejsiNaSobe);
        QFETCH(bool, vnitrniNaSobe);
        auto* obsah = new QWidget;
        auto* vnejsi = new QHBoxLayout(obsah);
        vnejsi->setContentsMargins(0, 0, 0, 0);
        vnejsi->setSpacing(0);
        auto* protejsek = new QVBoxLayout;
        protejsek->addWidget(pevny(100));
        protejsek->addWidget(pevny(100));
        vnejsi->addLayout(protejsek);
        auto* vnitrni = new QHBoxLayout;
        vnitrni->setSpacing(0);
        vnitrni->addWidget(pevny(150));
        vnitrni->addWidget(pevny(150));
        vnejsi->addLayout(vnitrni);
        PridejPruznouRadu(obsah, vnejsi, protejsek);
        PridejPruznouRadu(obsah, vnitrni);
        QScrollArea* plocha = PosuvnaZalozka(obsah);
        const int pruh = plocha->verticalScrollBar()->sizeHint().width();
        plocha->resize(100, 400);
        plocha->show();
        plocha->resize(sirka + pruh, 400);
        QCOMPARE(vnejsi->direction(), vnejsiNaSobe ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        QCOMPARE(protejsek->direction(), vnejsiNaSobe ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        QCOMPARE(vnitrni->direction(), vnitrniNaSobe ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        QTRY_COMPARE(plocha->horizontalScrollBar()->maximum(), 0);
        delete plocha;
    }
};

QTEST_MAIN(TstPruzneRady)
#include "tst_pruzne_rady.moc"
