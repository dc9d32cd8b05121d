// The module search of the main window over the LAN: the UDP converter (interface 3), the
// FL-2090M converter (4) and a Modbus TCP gateway (5), each simulated on 127.0.0.1 with the
// simulated bus behind it. The search lists the modules, the interface stays open: a
// configuration parameter is read over it, and a module panel runs over it until the window closes.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "Dekl.h"
#include "Hlavni.h"
#include "Panel_FL615_v300.h"
#include "Panel_Vyhledat.h"
#include "Panely.h"
#include "SimModbusTcp.h"
#include "SimModule.h"
#include "SimUdp.h"
#include "Txxx090.h"
#include "lan_helper.h"

class TstE2eLanSearch : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    QString m_puvodni;

private slots:
    void initTestCase()
    {
        m_puvodni = QDir::currentPath();
        QVERIFY(m_adresar.isValid());
        QDir::setCurrent(m_adresar.path());
        QFile::remove(CestaINI());
        NastavZobrazeniZpravy([](QWidget*, const QString&) {});
        RegistrujVsechnyPanely();
    }
    void cleanupTestCase()
    {
        QFile::remove(CestaINI());
        NastavZobrazeniZpravy({});
        QDir::setCurrent(m_puvodni);
    }

    void hledani_data()
    {
        QTest::addColumn<int>("rozhrani");
        QTest::addColumn<QString>("rozhraniS");
        QTest::addColumn<QString>("baudS");
        QTest::newRow("FL-2090 over UDP") << 3 << "FL-2090  (127.0.0.1)" << "9600 Bd";
        QTest::newRow("FL-2090M over Modbus TCP") << 4 << "FL-2090M  (127.0.0.1)" << "---";
        QTest::newRow("Modbus TCP gateway") << 5 << "ModbusTCP  (127.0.0.1)" << "---";
    }
    void hledani()
    {
        QFETCH(int, rozhrani);
        QFETCH(QString, rozhraniS);
        QFETCH(QString, baudS);

        flsim::Bus bus;
        bus.add(3, "FL-403", "1.04");
        bus.add(5, "FL-615", "3.00");
        bus.add(7, "FL-714", "3.15").setParameter(20, 0x2C);
        lantest::LanNosic nosic;
        QVERIFY(nosic.start(rozhrani, bus));
        const std::uint16_t port = nosic.port();

        auto okno = std::make_unique<TForm1>();
        okno->show();
        auto* panel1 = okno->findChild<QLabel*>(QStringLiteral("Panel1"));
        panel1->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        TForm_Vyhledat* f = okno->PosledniVyhledat();
        QVERIFY(f);
        f->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(rozhrani);
        f->ComboBox1Change();
        // Never the settings' default address: the simulated converter is on 127.0.0.1.
        f->findChild<QLineEdit*>(QStringLiteral("Edit5"))->setText(QStringLiteral("127.0.0.1"));
        f->findChild<QLineEdit*>(QStringLiteral("Edit6"))->setText(QString::number(port));
        f->findChild<QLineEdit*>(QStringLiteral("Edit7"))->setText(QStringLiteral("500"));
        if (rozhrani == 3) {
            f->findChild<QComboBox*>(QStringLiteral("ComboBox2"))->setCurrentIndex(4);
            f->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("50"));
        }
        f->findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->setChecked(true);
        f->findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("0 - 10"));
        f->findChild<QPushButton*>(QStringLiteral("Button1"))->click();

        TNalezeneFL& nf = okno->Dat.NalezeneFL;
        QVERIFY2(nf.ProbihaHledani, qPrintable(f->StavovyText()));
        QTRY_VERIFY_WITH_TIMEOUT(!nf.ProbihaHledani, 20000);
        QCOMPARE(f->StavovyText(), QStringLiteral("Vyhledávání dokončeno") + TextPoctuModulu(3));
        QVERIFY(nf.Otevreno);
        QCOMPARE(int(nf.Rozhrani), rozhrani);
        QCOMPARE(nf.RozhraniS, rozhraniS);
        QCOMPARE(nf.BaudS, baudS);

        okno->Timer1Timer();
        auto* seznam = panel1->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        QCOMPARE(seznam->rowCount(), 3);
        QCOMPARE(seznam->item(0, 0)->text(), QStringLiteral("3"));
        QCOMPARE(seznam->item(0, 1)->text(), QStringLiteral("FL-403   v.1.04"));
        QCOMPARE(seznam->item(1, 0)->text(), QStringLiteral("5"));
        QCOMPARE(seznam->item(1, 1)->text(), QStringLiteral("FL-615   v.3.00"));
        QCOMPARE(seznam->item(2, 0)->text(), QStringLiteral("7"));
        QCOMPARE(seznam->item(2, 1)->text(), QStringLiteral("FL-714   v.3.15"));

        // The interface stays open for the panels: a configuration parameter is read over it.
        Byte hodnota = 0;
        QCOMPARE(CtiBajt(nf.Rozhrani, nf.HNDL, 7, 20, hodnota), 0);
        QCOMPARE(hodnota, Byte(0x2C));

        // The FL-615 panel talks to its module over the same interface.
        seznam->setCurrentCell(1, 0);
        okno->OtevritModul();
        QPointer<TFormDat> panel = okno->AktualniPanel;
        QVERIFY(dynamic_cast<TForm_FL615_v300*>(panel.data()));
        bus.clearLog();
        QTRY_VERIFY_WITH_TIMEOUT(bus.logSize() >= 3, 10000);
        for (const auto& e : bus.log())
            QCOMPARE(int(e.request.address), 5);

        // Exit: the panel stops, the interface closes, nothing more reaches the bus.
        okno->close();
        QVERIFY(panel.isNull());
        QVERIFY(!nf.Otevreno);
        const auto pocet = bus.logSize();
        QTest::qWait(100);
        QCOMPARE(bus.logSize(), pocet);
        okno.reset();
    }
};

QTEST_MAIN(TstE2eLanSearch)
#include "tst_e2e_lan_search.moc"
