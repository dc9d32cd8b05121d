// Every opening-table row of the output module panels, listed in the main window against a
// simulated module of that type and firmware, opens its own unit and reads its module.
#include <QTemporaryDir>
#include <QtTest>

#include "Panel_FL245_v300.h"
#include "Panel_FL252_v100.h"
#include "Panel_FL252_v300.h"
#include "Panel_FL357_v300.h"
#include "Panel_FL361_v100.h"
#include "Panel_FL361_v300.h"
#include "Panel_FL365_v100.h"
#include "Panel_FL365_v300.h"
#include "Panel_FL736_v101.h"
#include "Panel_FL736_v300.h"
#include "Panely.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

// Checks, for each row of the output panels' opening table, which panel class the main window
// creates for a simulated module of that type and firmware version.
class TestE2eVystupyTabulka : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    // The simulated bus and main window on port 55, shared by all rows.
    TSimPanel sim{55};

private slots:
    void initTestCase() { ZacatekTestuPanelu(adresar.path()); }
    void cleanupTestCase() { KonecTestuPanelu(); }

    void radkyTabulky_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("jednotka");
        // All three FL-245 firmware versions, 1.00 included, are expected to open the FL245_v300
        // unit.
        QTest::newRow("FL-245 1.00") << "FL-245" << "1.00" << "FL245_v300";
        QTest::newRow("FL-245 1.01") << "FL-245" << "1.01" << "FL245_v300";
        QTest::newRow("FL-245 3.00") << "FL-245" << "3.00" << "FL245_v300";
        QTest::newRow("FL-357 1.00") << "FL-357" << "1.00" << "FL357_v300";
        QTest::newRow("FL-357 3.00") << "FL-357" << "3.00" << "FL357_v300";
        QTest::newRow("FL-361 1.01") << "FL-361" << "1.01" << "FL361_v100";
        QTest::newRow("FL-361 3.02") << "FL-361" << "3.02" << "FL361_v300";
        QTest::newRow("FL-736 1.01") << "FL-736" << "1.01" << "FL736_v101";
        QTest::newRow("FL-736 3.00") << "FL-736" << "3.00" << "FL736_v300";
        QTest::newRow("FL-365 1.00") << "FL-365" << "1.00" << "FL365_v100";
        QTest::newRow("FL-365 3.01") << "FL-365" << "3.01" << "FL365_v300";
        QTest::newRow("FL-252 1.00") << "FL-252" << "1.00" << "FL252_v100";
        QTest::newRow("FL-252 3.00") << "FL-252" << "3.00" << "FL252_v300";
    }
    void radkyTabulky()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QString, jednotka);
        // Each row adds a module at address 3 with its type and version before the window lists
        // it.
        sim.NovyModul(3, typ.toStdString(), verze.toStdString());
        TFormPanelu* p = sim.OtevriOknoAPanel();
        QVERIFY(p);
        // Maps each unit name to whether the opened panel is of that class.
        const QHash<QString, bool> je{
            {QStringLiteral("FL245_v300"), dynamic_cast<TForm_FL245_v300*>(p) != nullptr},
            {QStringLiteral("FL357_v300"), dynamic_cast<TForm_FL357_v300*>(p) != nullptr},
            {QStringLiteral("FL361_v100"), dynamic_cast<TForm_FL361_v100*>(p) != nullptr},
            {QStringLiteral("FL361_v300"), dynamic_cast<TForm_FL361_v300*>(p) != nullptr},
            {QStringLiteral("FL736_v101"), dynamic_cast<TForm_FL736_v101*>(p) != nullptr},
            {QStringLiteral("FL736_v300"), dynamic_cast<TForm_FL736_v300*>(p) != nullptr},
            {QStringLiteral("FL365_v100"), dynamic_cast<TForm_FL365_v100*>(p) != nullptr},
            {QStringLiteral("FL365_v300"), dynamic_cast<TForm_FL365_v300*>(p) != nullptr},
            {QStringLiteral("FL252_v100"), dynamic_cast<TForm_FL252_v100*>(p) != nullptr},
            {QStringLiteral("FL252_v300"), dynamic_cast<TForm_FL252_v300*>(p) != nullptr}};
        // The expected unit must match and every other must not, so a row that opens a wrong
        // class, or one matching two classes, fails.
        for (auto i = je.begin(); i != je.end(); ++i)
            QCOMPARE(i.value(), i.key() == jednotka);
        // Joining with '|' lets one contains call cover every status text; no text may carry
        // Chyba.
        QVERIFY(!sim.Texty.join(QLatin1Char('|')).contains(QStringLiteral("Chyba")));
        // Closed at the end of each row, since this class has no cleanup slot.
        sim.Zavri();
    }
};

QTEST_MAIN(TestE2eVystupyTabulka)
#include "tst_e2e_vystupy_tabulka.moc"
