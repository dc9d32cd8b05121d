// Checked ".cfg" key readers: what each reader takes, keeps and refuses, and that only the
// first refused key of a load is reported.
#include <QtTest>

#include "CfgKlice.h"

namespace {
const QString S = QStringLiteral("Sekce");

TIniSoubor ini(const QString& hodnoty)
{
    TIniSoubor i;
    i.NastavText(QStringLiteral("[Sekce]\n") + hodnoty);
    return i;
}
} // namespace

class TestCfgKlice : public QObject {
    Q_OBJECT
private slots:
    void cele_data()
    {
        QTest::addColumn<QString>("radek");  // "" = key missing
        QTest::addColumn<int>("ocekavano");
        QTest::addColumn<QString>("rozsah");  // "" = not refused
        QTest::newRow("v rozsahu") << "K = 254" << 254 << "";
        QTest::newRow("dolni mez") << "K = 1" << 1 << "";
        QTest::newRow("nad rozsahem, neorezano") << "K = 300" << 7 << "1-254";
        QTest::newRow("pod rozsahem") << "K = 0" << 7 << "1-254";
        QTest::newRow("zaporne") << "K = -1" << 7 << "1-254";
        QTest::newRow("neni cislo") << "K = abc" << 7 << "1-254";
        QTest::newRow("cislo s textem") << "K = 12 s" << 7 << "1-254";
        QTest::newRow("prazdne") << "K =" << 7 << "1-254";
        QTest::newRow("desetinne") << "K = 1.5" << 7 << "1-254";
        QTest::newRow("obrovske") << "K = 99999999999999999999" << 7 << "1-254";
        QTest::newRow("chybi") << "" << 7 << "";
        QTest::newRow("znamenko plus") << "K = +12" << 12 << "";
    }
    void cele()
    {
        QFETCH(QString, radek);
        QFETCH(int, ocekavano);
        QFETCH(QString, rozsah);
        const TIniSoubor i = ini(radek);
        int hlaseni = 0;
        TCfgKlice k(i, [&](const QString& klic, const QString& r) {
            ++hlaseni;
            QCOMPARE(klic, QStringLiteral("K"));
            QCOMPARE(r, rozsah);
        });
        unsigned char pole = 7;
        const bool vzato = k.Cele(QStringLiteral("sekce"), QStringLiteral("K"), 1, 254, pole);
        QCOMPARE(int(pole), ocekavano);
        QCOMPARE(vzato, ocekavano != 7);
        QCOMPARE(hlaseni, rozsah.isEmpty() ? 0 : 1);
        QCOMPARE(k.Odmitnuto(), !rozsah.isEmpty());
    }

    void celeCardinal()
    {
        // The whole unsigned 32-bit range fits, one beyond does not.
        const TIniSoubor i = ini(QStringLiteral("A = 4294967295\nB = 4294967296\n"));
        TCfgKlice k(i);
        quint32 a = 0, b = 5;
        QVERIFY(k.Cele(S, QStringLiteral("A"), 0, 4294967295LL, a));
        QCOMPARE(a, 4294967295u);
        QVERIFY(!k.Cele(S, QStringLiteral("B"), 0, 4294967295LL, b, QStringLiteral("0-4294967295")));
        QCOMPARE(b, 5u);
        QCOMPARE(k.PrvniRozsah(), QStringLiteral("0-4294967295"));
    }

    void desetinne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("platne");
        QTest::addColumn<double>("hodnota");
        QTest::newRow("carka") << "12,5" << true << 12.5;
        QTest::newRow("tecka") << "12.5" << true << 12.5;
        QTest::newRow("zaporne") << "-0,25" << true << -0.25;
        QTest::newRow("cele") << "3" << true << 3.0;
        QTest::newRow("exponent") << "1E-6" << true << 1e-6;
        QTest::newRow("dva oddelovace") << "1.000,5" << false << 0.0;
        QTest::newRow("text") << "abc" << false << 0.0;
        QTest::newRow("nekonecno") << "inf" << false << 0.0;
        QTest::newRow("mimo rozsah") << "100,5" << false << 0.0;
        QTest::newRow("prazdne") << "" << false << 0.0;
    }
    void desetinne()
    {
        QFETCH(QString, text);
        QFETCH(bool, platne);
        QFETCH(double, hodnota);
        const TIniSoubor i = ini(QStringLiteral("Offset = ") + text + QLatin1Char('\n'));
        TCfgKlice k(i);
        double pole = 42;
        QCOMPARE(k.Desetinne(S, QStringLiteral("Offset"), -100, 100, pole, QStringLiteral("+/-100")), platne);
        QCOMPARE(pole, platne ? hodnota : 42.0);
        QCOMPARE(k.Odmitnuto(), !platne);
        if (!platne)
            QCOMPARE(k.PrvniRozsah(), QStringLiteral("+/-100"));
    }

    void maska()
    {
        // Bits 0-31 from 32 keys: missing keys clear their bit, numbers other than 0 set it,
        // a key that is not a number is refused and keeps its bit.
        QString text;
        for (int n = 0; n < 32; ++n) {
            if (n == 4)
                continue;  // missing
            const QString v = n == 7 ? QStringLiteral("x") : n == 31 ? QStringLiteral("2") : n % 2 ? QStringLiteral("1") : QStringLiteral("0");
            text += QStringLiteral("DIN%1 - bit = %2\n").arg(n).arg(v);
        }
        const TIniSoubor i = ini(text);
        QStringList hlaseni;
        TCfgKlice k(i, [&](const QString& klic, const QString& r) { hlaseni << klic + QLatin1Char('|') + r; });
        quint32 m = 0xFFFFFFFFu;
        k.Maska(S, [](int n) { return QStringLiteral("DIN%1 - bit").arg(n); }, 32, m);
        QCOMPARE(m, 0xAAAAAAAAu | 0x80u | 0x80000000u);
        QCOMPARE(hlaseni, QStringList{QStringLiteral("DIN7 - bit|0-1")});
        // Keeping missing keys where the panel wants it; a whole section missing.
        quint8 b = 0x5A;
        TCfgKlice(i).Maska(QStringLiteral("Jina"), [](int n) { return QString::number(n); }, 8, b,
                           TCfgKlice::TChybi::Ponechat);
        QCOMPARE(int(b), 0x5A);
        TCfgKlice(i).Maska(QStringLiteral("Jina"), [](int n) { return QString::number(n); }, 8, b);
        QCOMPARE(int(b), 0);
    }

    void kod()
    {
        const TIniSoubor i = ini(QStringLiteral("A =  modbus RTU \nB = jiny\n"));
        const QList<QPair<QString, int>> seznam{{QStringLiteral("Linqo-2"), 0}, {QStringLiteral("Modbus RTU"), 1}};
        TCfgKlice k(i);
        int a = 0, b = 0, c = 9;
        QVERIFY(k.Kod(S, QStringLiteral("A"), seznam, a));
        QCOMPARE(a, 1);
        QVERIFY(!k.Kod(S, QStringLiteral("B"), seznam, b));
        QCOMPARE(b, 0);
        QCOMPARE(k.PrvniKlic(), QStringLiteral("B"));
        QCOMPARE(k.PrvniRozsah(), QStringLiteral("Linqo-2, Modbus RTU"));
        QVERIFY(!k.Kod(S, QStringLiteral("C"), seznam, c));
        QCOMPARE(c, 9);
    }

    void prvniOdmitnuty()
    {
        // Later refusals still keep their fields but are not reported again.
        const TIniSoubor i = ini(QStringLiteral("A = 500\nB = x\nC = 3\n"));
        int hlaseni = 0;
        TCfgKlice k(i, [&](const QString&, const QString&) { ++hlaseni; });
        int a = 1, b = 2, c = 0;
        k.Cele(S, QStringLiteral("A"), 0, 255, a);
        k.Cele(S, QStringLiteral("B"), 0, 255, b);
        k.Cele(S, QStringLiteral("C"), 0, 255, c);
        QCOMPARE(hlaseni, 1);
        QCOMPARE(k.PrvniKlic(), QStringLiteral("A"));
        QCOMPARE(a, 1);
        QCOMPARE(b, 2);
        QCOMPARE(c, 3);
    }
};

QTEST_GUILESS_MAIN(TestCfgKlice)
#include "tst_cfg_klice.moc"
