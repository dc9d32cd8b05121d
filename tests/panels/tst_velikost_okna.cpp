// What the main window shows at its start size: every panel tab without sideways scrolling,
// an 8-channel panel's live tab whole, and
// grid cells that hold their longest text.
#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "Hlavni.h"
#include "VstupyCitace.h"
#include "Panely.h"
#include "RegistrPanelu.h"

class TstVelikostOkna : public QObject {
    Q_OBJECT

    // The main window with one found module (the interface counts as open) and its panel
    // opened on the live tab.
    struct Okno {
        TForm1 w;
        explicit Okno(const QString& typVerze)
        {
            w.show();
            TNalezeneFL& nf = w.Dat.NalezeneFL;
            nf.Rozhrani = 99;
            nf.Otevreno = true;
            nf.Pocet = 1;
            nf.TabFL[0] = TFL{Byte(3), typVerze.left(8), typVerze.mid(8)};
            nf.Zmena = true;
            w.Timer1Timer();
            auto* seznam = w.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
            seznam->setCurrentCell(0, 0);
            w.OtevritModul();
            auto* zalozky = panel()->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
            zalozky->setCurrentIndex(2);
            QCoreApplication::processEvents();
        }
        QWidget* panel() const { return w.AktualniPanel; }
    };

private slots:
    void initTestCase() { RegistrujVsechnyPanely(); }

    // FL-615: the status register, the eight counters and their buttons are all in view.
    void zivaZalozkaCela()
    {
        Okno o(QStringLiteral("FL-615  3.00"));
        QVERIFY(o.panel());
        auto* list = o.panel()->findChild<QWidget*>(QStringLiteral("TabSheet3"));
        QVERIFY(list);
        auto* plocha = qobject_cast<QScrollArea*>(list->parentWidget()->parentWidget());
        QVERIFY(plocha);
        QTRY_VERIFY(plocha->isVisible());
        QCOMPARE(plocha->verticalScrollBar()->maximum(), 0);
        QCOMPARE(plocha->horizontalScrollBar()->maximum(), 0);
        const QRect videt = plocha->viewport()->rect();
        QStringList jmena;
        for (int n = 0; n < 8; ++n)
            jmena << QStringLiteral("Button%1").arg(5 + n) << QStringLiteral("Button%1").arg(26 + n);
        for (const QString& jmeno : jmena) {
            auto* b = list->findChild<QAbstractButton*>(jmeno);
            QVERIFY2(b, qPrintable(jmeno));
            const QRect r(b->mapTo(plocha->viewport(), QPoint(0, 0)), b->size());
            QVERIFY2(videt.contains(r), qPrintable(jmeno));
        }
        for (const char* jmeno : {"StringGrid4", "StringGrid5", "StringGrid3"}) {
            auto* m = list->findChild<QTableWidget*>(QLatin1String(jmeno));
            QVERIFY2(m, jmeno);
            const QRect r(m->mapTo(plocha->viewport(), QPoint(0, 0)), m->size());
            QVERIFY2(videt.contains(r), jmeno);
        }
    }

    // Every tab of one panel per implementation (and the variants with more channels) fits
    // the window's width: nothing is reached only by scrolling sideways.
    void zalozkyBezPosunuDoStrany_data()
    {
        QTest::addColumn<QString>("typVerze");
        for (const char* t :
             {"FL-615  3.00", "FL-7405A3.10", "FL-7405A1.00", "FL-7402A3.10", "FL-280  3.00", "FL-437  3.00", "FL-641  3.00", "FL-7431A3.00", "FL-245  3.00",
              "FL-357  3.00", "FL-361  1.00", "FL-361  3.00", "FL-736  1.00", "FL-736  3.00", "FL-718  3.00",
              "FL-342  3.00", "FL-234  3.00", "FL-237  3.00", "FL-632  3.00", "FL-637  3.00", "FL-205  3.00", "FL-210  3.00", "FL-211  3.00", "FL-403  1.00",
              "FL-403  3.00", "FL-5121 3.00", "FL-5122 1.00", "FL-671  1.00", "FL-207  3.00", "FL-406  3.00",
              "FL-606  1.08", "FL-365  3.00", "FL-252  3.00", "FL-923  3.00", "FL-714  3.00"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void zalozkyBezPosunuDoStrany()
    {
        QFETCH(QString, typVerze);
        Okno o(typVerze);
        QVERIFY(o.panel());
        auto* zalozky = o.panel()->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        for (int i = 0; i < zalozky->count(); ++i) {
            zalozky->setCurrentIndex(i);
            auto* plocha = qobject_cast<QScrollArea*>(zalozky->widget(i));
            QVERIFY(plocha);
            QTRY_VERIFY(plocha->isVisible());
            QCoreApplication::processEvents();
            QVERIFY2(plocha->horizontalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("tab %1: %2 px").arg(i).arg(plocha->horizontalScrollBar()->maximum())));
        }
    }

    // FL-415: every state text of the input grid fits its column.
    void vstupyBezZkraceni()
    {
        Okno o(QStringLiteral("FL-415  3.00"));
        auto* m = o.panel()->findChild<QTableWidget*>(QStringLiteral("StringGrid2"));
        QVERIFY(m);
        auto* panel = static_cast<vstupy::TFormVstupy*>(o.panel());
        QFont tucne = m->font();
        tucne.setBold(true);
        const QFontMetrics fm(m->font()), fmTucne(tucne);
        // Both input states under both activation values: every text the cells can show.
        for (const Byte din : {Byte(0x00), Byte(0x3F)})
            for (const Byte negace : {Byte(0x00), Byte(0x3F)}) {
                panel->Stav->Uprav([&](vstupy::TModul& mod) {
                    mod.Aktual.DIN = din;
                    mod.Cfg.DIN_Negace = negace;
                });
                panel->VypisZalozkaOkamziteHodnoty();
                for (int r = 0; r < m->rowCount(); ++r)
                    for (int s = 0; s < m->columnCount(); ++s) {
                        const QString t = m->item(r, s)->text();
                        const int sirka = std::max(fm.horizontalAdvance(t), fmTucne.horizontalAdvance(t));
                        QVERIFY2(sirka + 4 <= m->columnWidth(s), qPrintable(t));
                    }
            }
        QVERIFY(m->item(1, 1)->text().contains(QStringLiteral("nezapojen")) ||
                m->item(1, 1)->text().contains(QStringLiteral("úrovně H")));
    }
};

QTEST_MAIN(TstVelikostOkna)
#include "tst_velikost_okna.moc"
