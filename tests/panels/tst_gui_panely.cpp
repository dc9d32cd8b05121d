// Every panel unit of the opening table as its user handles it: no grid on any tab is drawn
// disabled and no read-only grid lets a cell be edited; over the configuration tab, a wheel
// turn on a list without the focus leaves its item alone, while a focused list still takes it.
#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "TabulkaPanelu.h"
#include "jednotky_panelu_helper.h"
#include "kolecko_helper.h"
#include "panel_helper.h"

class TstGuiPanely : public QObject {
    Q_OBJECT

    TPanelFixture f;

    // The panel of the data row, shown, its first read failed (no interface is open).
    TFormPanelu* otevri()
    {
        QFETCH(QString, panel);
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        return f.OtevriBezLinky(panel, typ, verze);
    }
    QTabWidget* zalozky() const { return f.Form->findChild<QTabWidget*>(QStringLiteral("PageControl1")); }

    // One row per panel unit, with the first type and version that opens it.
    static void jednotky()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        for (const TJednotka& j : JednotkyPanelu())
            QTest::newRow(qPrintable(j.Panel)) << j.Panel << j.Typ << j.Verze;
    }

private slots:
    void initTestCase() { KratkePauzy(); }
    void cleanup() { KonecPripadu(f); }

    void mrizkyNejsouSede_data() { jednotky(); }
    void mrizkyNejsouSede()
    {
        QVERIFY(otevri());
        QTabWidget* z = zalozky();
        for (int i = 0; i < z->count(); ++i) {
            z->setCurrentIndex(i);
            for (QTableWidget* m : z->widget(i)->findChildren<QTableWidget*>()) {
                if (!m->isVisibleTo(f.Form.get()))
                    continue;
                const QString jmeno = QStringLiteral("tab %1, %2").arg(i).arg(m->objectName());
                QVERIFY2(m->isEnabled(), qPrintable(jmeno + QStringLiteral(" is disabled")));
                if (m->editTriggers() != QAbstractItemView::NoEditTriggers)
                    continue;  // a grid the user types into
                for (int r = 0; r < m->rowCount(); ++r)
                    for (int s = 0; s < m->columnCount(); ++s)
                        if (const QTableWidgetItem* it = m->item(r, s))
                            QVERIFY2(!(it->flags() & Qt::ItemIsEditable), qPrintable(jmeno));
            }
        }
    }

    void koleckoJenSFokusem_data() { jednotky(); }
    void koleckoJenSFokusem()
    {
        QVERIFY(otevri());
        QTabWidget* z = zalozky();
        z->setCurrentIndex(1);
        f.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
        z->setFocus();
        QComboBox* zkouseny = nullptr;
        for (QComboBox* c : z->widget(1)->findChildren<QComboBox*>()) {
            if (!c->isVisibleTo(f.Form.get()) || !c->isEnabled() || c->count() < 2)
                continue;
            QVERIFY2((c->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus, qPrintable(c->objectName()));
            QVERIFY(!c->hasFocus());
            const int pred = c->currentIndex();
            OtocKoleckem(c, -1);
            OtocKoleckem(c, 1);
            OtocKoleckem(c, 1);
            QVERIFY2(c->currentIndex() == pred, qPrintable(c->objectName()));
            if (!zkouseny && pred >= 0 && pred + 1 < c->count())
                zkouseny = c;
        }
        if (!zkouseny)
            return;  // nothing on this tab a turn could change
        zkouseny->setFocus();
        QTRY_VERIFY(zkouseny->hasFocus());
        const int pred = zkouseny->currentIndex();
        OtocKoleckem(zkouseny, -1);
        QVERIFY2(zkouseny->currentIndex() != pred, qPrintable(zkouseny->objectName()));
    }
};

QTEST_MAIN(TstGuiPanely)
#include "tst_gui_panely.moc"
