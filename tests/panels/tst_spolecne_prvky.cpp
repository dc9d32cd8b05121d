// The common controls of every panel the opening table names, as the panel's variant gives
// them: the baud list (seven items, or eight with "230400 Bd"), the protocol list (both
// protocols; "Linqo-2" alone with the parity list hidden; or protocol and parity hidden) and the
// restart button (hidden and disabled where the module restarts only after a write). Each unit
// is one row, so a unit added to the table or changed in its variant cannot drift unseen.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "RegistrPanelu.h"
#include "TabulkaPanelu.h"
#include "jednotky_panelu_helper.h"
#include "panel_helper.h"

namespace {
enum TProtokol { Volba, JenLinqo, Skryty };

const QSet<QString> baud8{"FL718_v300", "FL342_v300", "FL357_v300", "FL361_v100", "FL361_v300", "FL365_v100",
                          "FL365_v300", "FL207_v300", "FL208_v300", "FL245_v300", "FL252_v100", "FL252_v300",
                          "FL280_v100", "FL280_v300", "FL406_v300", "FL415_v300", "FL437_v100", "FL437_v300",
                          "FL605_v300", "FL606_v300", "FL641_v300"};
const QSet<QString> jenLinqo{"FL365_v100", "FL211_v100", "FL252_v100"};
const QSet<QString> bezProtokolu{"FL736_v101", "FL280_v100", "FL403_v100", "FL437_v100",
                                 "FL5120_v103", "FL5121_v103", "FL5122_v103"};
const QSet<QString> restartSkryty{"FL361_v100", "FL361_v300"};

const QStringList baudy7{"2400 Bd", "4800 Bd", "9600 Bd", "19200 Bd", "38400 Bd", "57600 Bd", "115200 Bd"};

} // namespace

class TestSpolecnePrvky : public QObject {
    Q_OBJECT

    TPanelFixture f;
    QTemporaryDir adresar;

private slots:
    void initTestCase() { KratkePauzy(); }
    void cleanup() { KonecPripadu(f); }

    // The table names fifty panels and every one of them is built.
    void vsechnyJednotky()
    {
        const QList<TJednotka> j = JednotkyPanelu();
        QCOMPARE(j.size(), 50);
        f.Modul(5, QStringLiteral("FL-714  "), QStringLiteral("3.00"));
        QVERIFY(f.Otevri(QStringLiteral("FL714_v300"), false));  // registers every panel
        for (const TJednotka& u : j)
            QVERIFY2(PanelExistuje(u.Panel), qPrintable(u.Panel));
        for (const QSet<QString>* s : {&baud8, &jenLinqo, &bezProtokolu, &restartSkryty})
            for (const QString& panel : *s)
                QVERIFY2(std::any_of(j.begin(), j.end(), [&](const TJednotka& u) { return u.Panel == panel; }),
                         qPrintable(panel));
    }

    // The controls as the panel is created, and a module at 230400 Bd (code 9): a panel with
    // the eight-item list shows it, the others show no selection; either way the code is kept
    // through the tab and saved back as it came.
    void variantaPrvku_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<bool>("osmRychlosti");
        QTest::addColumn<int>("protokol");
        QTest::addColumn<bool>("bezRestartu");
        for (const TJednotka& u : JednotkyPanelu()) {
            const int protokol = jenLinqo.contains(u.Panel) ? JenLinqo : bezProtokolu.contains(u.Panel) ? Skryty : Volba;
            QTest::newRow(qPrintable(u.Panel)) << u.Panel << u.Typ << u.Verze << baud8.contains(u.Panel) << protokol
                                               << restartSkryty.contains(u.Panel);
        }
    }
    void variantaPrvku()
    {
        QFETCH(QString, panel);
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(bool, osmRychlosti);
        QFETCH(int, protokol);
        QFETCH(bool, bezRestartu);
        f.Modul(5, typ, verze);
        TFormPanelu* p = f.Otevri(panel, false);
        QVERIFY(p);

        // What the unit declares.
        QCOMPARE(p->Popis().Baud230400, osmRychlosti);
        QCOMPARE(int(p->Popis().Protokol), protokol == Volba      ? int(TPopisPanelu::ProtokolVolba)
                                           : protokol == JenLinqo ? int(TPopisPanelu::ProtokolJenLinqo)
                                                                  : int(TPopisPanelu::ProtokolSkryty));
        QCOMPARE(p->Popis().RestartSkryty, bezRestartu);

        // What the user gets.
        QStringList baudy = baudy7;
        if (osmRychlosti)
            baudy << QStringLiteral("230400 Bd");
        QStringList polozky;
        for (int i = 0; i < p->ComboBox1->count(); ++i)
            polozky << p->ComboBox1->itemText(i);
        QCOMPARE(polozky, baudy);
        QCOMPARE(p->ComboBox1->currentText(), QStringLiteral("9600 Bd"));
        QCOMPARE(p->Label11->isHidden(), protokol == Skryty);
        QCOMPARE(p->ComboBox2->isHidden(), protokol == Skryty);
        QCOMPARE(p->Label12->isHidden(), protokol != Volba);
        QCOMPARE(p->ComboBox3->isHidden(), protokol != Volba);
        if (protokol != Skryty) {
            QCOMPARE(p->ComboBox2->itemText(0), QStringLiteral("Linqo-2"));
            QCOMPARE(p->ComboBox2->count(), protokol == Volba ? 2 : 1);
            if (protokol == Volba)
                QCOMPARE(p->ComboBox2->itemText(1), QStringLiteral("Modbus RTU"));
        }
        QCOMPARE(p->Button3->isHidden(), bezRestartu);
        QCOMPARE(p->Button3->isEnabled(), !bezRestartu);

        // A module at 230400 Bd.
        const QString vstup = ZapisSoubor(adresar.filePath(QStringLiteral("vstup.cfg")),
                                          Cp1250(QStringLiteral("[Modul]\r\nTyp = %1\r\nVerze = %2\r\n\r\n"
                                                                "[Komunikační parametry]\r\nAdresa = 5\r\n"
                                                                "Rychlost = 230400 Bd\r\n")
                                                     .arg(typ.trimmed(), verze)));
        QVERIFY(p->NactiCFG(vstup));
        p->VypisZalozkaKonfiguraceModulu();
        QCOMPARE(p->ComboBox1->currentIndex(), osmRychlosti ? 7 : -1);
        QVERIFY2(p->NacteniZalozkaKonfiguraceModulu(), qPrintable(p->TextStavu()));
        const QString vystup = adresar.filePath(QStringLiteral("vystup.cfg"));
        QVERIFY(p->UlozCFG(vystup));
        QVERIFY(CtiSoubor(vystup).contains("\r\nRychlost = 230400 Bd\r\n"));
        // The user's choice of another rate replaces it.
        p->ComboBox1->setCurrentIndex(6);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QVERIFY(p->UlozCFG(vystup));
        QVERIFY(CtiSoubor(vystup).contains("\r\nRychlost = 115200 Bd\r\n"));
    }
};

QTEST_MAIN(TestSpolecnePrvky)
#include "tst_spolecne_prvky.moc"
