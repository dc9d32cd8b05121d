// The column of buttons beside a grid's rows: names, captions, each button level with its
// row at the row pitch in the default and a larger font, and the others keeping their
// places when one is hidden.
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "Mrizka.h"
#include "SloupecTlacitek.h"

class TestSloupecTlacitek : public QObject {
    Q_OBJECT
private slots:
    // Runs the test at the window's own font size and at 1.5 times it, so the alignment must hold
    // when the rows grow with the font.
    void tlacitkaURadku_data()
    {
        QTest::addColumn<double>("nasobek");
        QTest::newRow("default font") << 1.0;
        QTest::newRow("larger font") << 1.5;
    }
    void tlacitkaURadku()
    {
        QFETCH(double, nasobek);
        QWidget okno;
        QFont f = okno.font();
        f.setPointSizeF(f.pointSizeF() * nasobek);
        okno.setFont(f);
        auto* r = new QHBoxLayout(&okno);
        QTableWidget* m = VytvorMrizku(&okno, QStringLiteral("StringGrid9"), 4, 2);
        r->addWidget(m, 0, Qt::AlignTop);
        QVector<QPushButton*> tlacitka;
        // The lambda names the three buttons Button40, Button41 and Button42 (40 + n), all
        // captioned Start, and the vector is filled with them.
        r->addLayout(SloupecTlacitek(&okno, 3, QStringLiteral("Start"),
                                     [](int n) { return QStringLiteral("Button%1").arg(40 + n); }, tlacitka));
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));

        QCOMPARE(tlacitka.size(), 3);
        // Item rectangles are in viewport coordinates, so the row centre is mapped into okno's
        // coordinates to be compared with the buttons' geometry.
        const auto stredRadku = [&](int radek) {
            return m->viewport()->mapTo(&okno, m->visualItemRect(m->item(radek, 0)).center()).y();
        };
        QVector<int> polohy;
        for (int n = 0; n < 3; ++n) {
            QCOMPARE(tlacitka[n]->objectName(), QStringLiteral("Button%1").arg(40 + n));
            QCOMPARE(tlacitka[n]->text(), QStringLiteral("Start"));
            QCOMPARE(okno.findChild<QPushButton*>(QStringLiteral("Button%1").arg(40 + n)), tlacitka[n]);
            const int stred = tlacitka[n]->geometry().center().y();
            // Button n sits beside grid row n + 1, so row 0 gets no button; the centres may differ
            // by up to 2 pixels.
            QVERIFY2(std::abs(stred - stredRadku(n + 1)) <= 2,
                     qPrintable(QStringLiteral("%1: %2 / %3").arg(n).arg(stred).arg(stredRadku(n + 1))));
            polohy << tlacitka[n]->y();
            QCOMPARE(tlacitka[n]->height(), m->rowHeight(n + 1));
            QVERIFY(tlacitka[n]->height() >= tlacitka[n]->fontMetrics().height());
        }
        // Consecutive buttons are one row pitch apart: with rows 30 pixels high, button 2 lies 30
        // pixels below button 1.
        QCOMPARE(polohy[2] - polohy[1], m->rowHeight(2));

        tlacitka[0]->hide();
        QApplication::processEvents();
        // Recomputes the layout now, so the check sees positions after the hide, and the remaining
        // buttons must not close up.
        okno.layout()->activate();
        QCOMPARE(tlacitka[1]->y(), polohy[1]);
        QCOMPARE(tlacitka[2]->y(), polohy[2]);
    }
};

QTEST_MAIN(TestSloupecTlacitek)
#include "tst_sloupec_tlacitek.moc"
