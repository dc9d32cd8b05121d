// Checked ".cfg" key readers: what each reader takes, keeps and refuses, and that only the
// first refused key of a load is reported.
#include <QtTest>

#include "CfgKlice.h"

namespace {
// Tests TCfgKlice, which reads keys of a TIniSoubor into fields of the caller. Each reader returns
// whether it took the value and reports a refusal through an optional callback with the key and
// its range text. A missing key keeps its field, except under Maska, which by default clears the
// bit of a missing key. The ini helper wraps the given lines in a "[Sekce]" section, and S names
// that section for the reads. Only the first refusal is reported and kept as PrvniKlic and
// PrvniRozsah, and Odmitnuto tells whether any key was refused.
const QString S = QStringLiteral("Sekce");

// Prefixes the section header so each case lists only its key lines; an empty argument gives a
// section with no keys.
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
        // Bounds are 1-254 and the field starts at 7. Values outside the range are refused, not
        // clamped. Text, trailing words, decimals, an empty value and a number too large for any
        // integer are refused with "1-254". A missing key is neither taken nor reported, and a
        // leading plus is accepted.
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
        // The callback counts calls so each refusal is checked to be reported once, with the key
        // and the range text built from the bounds.
        TCfgKlice k(i, [&](const QString& klic, const QString& r) {
            ++hlaseni;
            QCOMPARE(klic, QStringLiteral("K"));
            QCOMPARE(r, rozsah);
        });
        unsigned char pole = 7;
        // The section is passed as "sekce" while the file says "Sekce", so the valid rows load
        // only if section lookup ignores case.
        const bool vzato = k.Cele(QStringLiteral("sekce"), QStringLiteral("K"), 1, 254, pole);
        QCOMPARE(int(pole), ocekavano);
        // Taken and changed coincide because no row expects 7 as a loaded value.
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
        // Here the range text is given as the last argument instead of being built from the
        // bounds.
        QVERIFY(!k.Cele(S, QStringLiteral("B"), 0, 4294967295LL, b, QStringLiteral("0-4294967295")));
        QCOMPARE(b, 5u);
        QCOMPARE(k.PrvniRozsah(), QStringLiteral("0-4294967295"));
    }

    void desetinne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("platne");
        QTest::addColumn<double>("hodnota");
        // Comma and dot both work as decimal separator, and an exponent is accepted. A thousands
        // separator, infinity, a value outside -100..100 and an empty value are refused.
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
            // Key 4 is absent, key 7 is "x", key 31 is "2", other odd keys are 1 and even keys 0.
            // Starting from 0xFFFFFFFF this gives the odd bits 0xAAAAAAAA: bit 7 keeps its 1 and
            // bit 31 is set by "2", bit 4 is cleared, and only DIN7 is reported, with range "0-1".
            const QString v = n == 7 ? QStringLiteral("x") : n == 31 ? QStringLiteral("2") : n % 2 ? QStringLiteral("1") : QStringLiteral("0");
            text += QStringLiteral("DIN%1 - bit = %2\n").arg(n).arg(v);
        }
        const TIniSoubor i = ini(text);
        QStringList hlaseni;
        TCfgKlice k(i, [&](const QString& klic, const QString& r) { hlaseni << klic + QLatin1Char('|') + r; });
        quint32 m = 0xFFFFFFFFu;
        // The lambda turns a bit number into its key name, and 32 is the number of bits read.
        k.Maska(S, [](int n) { return QStringLiteral("DIN%1 - bit").arg(n); }, 32, m);
        QCOMPARE(m, 0xAAAAAAAAu | 0x80u | 0x80000000u);
        QCOMPARE(hlaseni, QStringList{QStringLiteral("DIN7 - bit|0-1")});
        // Keeping missing keys where the panel wants it; a whole section missing.
        quint8 b = 0x5A;
        // With TChybi::Ponechat every bit of the missing section "Jina" is kept (0x5A stays); the
        // default clears them all, giving 0.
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
        // Text matches an item ignoring case and surrounding spaces, so "  modbus RTU " gives 1.
        // An unknown text keeps the field and is refused with all item names joined by ", ".
        QVERIFY(k.Kod(S, QStringLiteral("A"), seznam, a));
        QCOMPARE(a, 1);
        QVERIFY(!k.Kod(S, QStringLiteral("B"), seznam, b));
        QCOMPARE(b, 0);
        QCOMPARE(k.PrvniKlic(), QStringLiteral("B"));
        QCOMPARE(k.PrvniRozsah(), QStringLiteral("Linqo-2, Modbus RTU"));
        QVERIFY(!k.Kod(S, QStringLiteral("C"), seznam, c));
        QCOMPARE(c, 9);
    }

    // A list code: any byte loads (the list keeps what it has no item for); beyond a byte the
    // refusal names the items' codes.
    void kodSeznamu()
    {
        const TIniSoubor i = ini(QStringLiteral("A = 200\nB = 256\nC = -1\n"));
        TCfgKlice k(i);
        std::uint8_t a = 0, b = 1, c = 2;
        // 5 is the highest item code and only shapes the range text "0-5"; 200 still loads, while
        // 256 and -1 lie outside a byte and are refused.
        QVERIFY(k.KodSeznamu(S, QStringLiteral("A"), 5, a));
        QCOMPARE(a, std::uint8_t(200));
        QVERIFY(!k.KodSeznamu(S, QStringLiteral("B"), 5, b));
        QVERIFY(!k.KodSeznamu(S, QStringLiteral("C"), 5, c));
        QCOMPARE(b, std::uint8_t(1));
        QCOMPARE(c, std::uint8_t(2));
        QCOMPARE(k.PrvniKlic(), QStringLiteral("B"));
        QCOMPARE(k.PrvniRozsah(), QStringLiteral("0-5"));
    }

    // Keys checked together: all of them load, or none and the named key is refused; a key
    // refused on its own keeps its field while the group's check sees the current value.
    void spolecne_data()
    {
        QTest::addColumn<QString>("obsah");
        QTest::addColumn<int>("od");
        QTest::addColumn<int>("doHodnota");
        QTest::addColumn<QString>("odmitnuty");
        // Fields start at 10 and 20 and must keep Od < Do. Do = 30 alone passes. Od = 25 against
        // the current 20 fails, so both stay and "Od" is refused. With Od = x refused alone, Do =
        // 15 still loads, but Do = 5 would cross the kept 10, so Do goes back to 20.
        QTest::newRow("both load") << "Od = 5\nDo = 8\n" << 5 << 8 << "";
        QTest::newRow("one loads") << "Do = 30\n" << 10 << 30 << "";
        QTest::newRow("crossing") << "Od = 25\n" << 10 << 20 << "Od";
        QTest::newRow("crossing both") << "Od = 9\nDo = 3\n" << 10 << 20 << "Od";
        QTest::newRow("one refused alone") << "Od = x\nDo = 15\n" << 10 << 15 << "Od";
        QTest::newRow("refused alone, then crossing") << "Od = x\nDo = 5\n" << 10 << 20 << "Od";
    }
    void spolecne()
    {
        QFETCH(QString, obsah);
        QFETCH(int, od);
        QFETCH(int, doHodnota);
        QFETCH(QString, odmitnuty);
        struct TMez {
            int Od = 10, Do = 20;
        } m;
        const TIniSoubor i = ini(obsah);
        TCfgKlice k(i);
        // Spolecne takes the field struct, the reads, the check over the whole struct, the key to
        // report and that key's range text.
        k.Spolecne<TMez>(
            m,
            [&](TMez& n) {
                k.Cele(S, QStringLiteral("Od"), 0, 100, n.Od);
                k.Cele(S, QStringLiteral("Do"), 0, 100, n.Do);
            },
            [](const TMez& n) { return n.Od < n.Do; }, QStringLiteral("Od"), QStringLiteral("Od < Do"));
        QCOMPARE(m.Od, od);
        QCOMPARE(m.Do, doHodnota);
        QCOMPARE(k.PrvniKlic(), odmitnuty.isEmpty() ? QString() : odmitnuty);
    }

    void prvniOdmitnuty()
    {
        // Later refusals still keep their fields but are not reported again.
        const TIniSoubor i = ini(QStringLiteral("A = 500\nB = x\nC = 3\n"));
        int hlaseni = 0;
        TCfgKlice k(i, [&](const QString&, const QString&) { ++hlaseni; });
        int a = 1, b = 2, c = 0;
        // A = 500 is above 255 and refused first; B = "x" is refused without a second report and
        // keeps 2; C loads 3.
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

// The key readers need no widgets, so the GUI-less main with a core application is enough.
QTEST_GUILESS_MAIN(TestCfgKlice)
#include "tst_cfg_klice.moc"
