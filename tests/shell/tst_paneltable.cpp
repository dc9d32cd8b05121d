// The panel-opening table: lookups by type and version, its size and the supported-module
// list of the About form generated from it.
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QtTest>

#include "Panel_About.h"
#include "TabulkaPanelu.h"

class TstPanelTable : public QObject {
    Q_OBJECT
private slots:
    void lookup_data();
    void lookup();
    void shape();
    void aboutList();
};

// Types are given as 8 characters padded with blanks, the width shape() requires of every table
// entry.
void TstPanelTable::lookup_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("verze");
    QTest::addColumn<QString>("panel");  // empty: unsupported

    // Per these rows, 3.15 finds the 714 panel through an entry shorter than the version, while
    // beside the exact 1.00 the version 1.01 finds nothing; 715 is accepted only at exactly 3.10.
    QTest::newRow("714 prefix 3.1") << "FL-714  " << "3.15" << "FL714_v300";
    QTest::newRow("714 exact 1.00") << "FL-714  " << "1.00" << "FL714_v300";
    QTest::newRow("714 1.01 unsupported") << "FL-714  " << "1.01" << "";
    QTest::newRow("715 only exact 3.10") << "FL-715  " << "3.15" << "";
    QTest::newRow("715 3.10") << "FL-715  " << "3.10" << "FL714_v300";
    QTest::newRow("7405A 1.00") << "FL-7405A" << "1.00" << "FL7405A_v300";
    QTest::newRow("7405A 3.12") << "FL-7405A" << "3.12" << "FL7405A_v310";
    // When two entries would match, the one earlier in the table is returned.
    QTest::newRow("7405A 3.05 first row wins") << "FL-7405A" << "3.05" << "FL7405A_v300";
    QTest::newRow("7405B 3.00 unsupported") << "FL-7405B" << "3.00" << "";
    QTest::newRow("403 1.04 unsupported") << "FL-403  " << "1.04" << "";
    QTest::newRow("403 1.05") << "FL-403  " << "1.05" << "FL403_v105";
    QTest::newRow("403 1.02") << "FL-403  " << "1.02" << "FL403_v100";
    QTest::newRow("403 3.00") << "FL-403  " << "3.00" << "FL403_v300";
    QTest::newRow("223B 4.01") << "FL-223B " << "4.01" << "FL234_v300";
    QTest::newRow("223 4.01 unsupported") << "FL-223  " << "4.01" << "";
    QTest::newRow("736 1.01") << "FL-736  " << "1.01" << "FL736_v101";
    QTest::newRow("736 2.00 unsupported") << "FL-736  " << "2.00" << "";
    QTest::newRow("415 3.00") << "FL-415  " << "3.00" << "FL415_v300";
    QTest::newRow("616 3.02") << "FL-616  " << "3.02" << "FL615_v300";
    QTest::newRow("7433B 4.00") << "FL-7433B" << "4.00" << "FL7431B_v300";
    QTest::newRow("5122 1.03") << "FL-5122 " << "1.03" << "FL5122_v103";
    QTest::newRow("671 1.09") << "FL-671  " << "1.09" << "FL671_v100";
    // Matching is case-sensitive and nothing is trimmed: a type must be exactly eight characters
    // with its own blanks, or it finds nothing.
    QTest::newRow("lower case type") << "fl-714  " << "3.00" << "";
    QTest::newRow("missing trailing blank") << "FL-714 " << "3.00" << "";
    QTest::newRow("no trailing blanks") << "FL-714" << "3.00" << "";
    QTest::newRow("empty type") << "" << "3.00" << "";
    QTest::newRow("empty version") << "FL-714  " << "" << "";
    // "1.0" must not be taken as matching an entry it does not fully equal.
    QTest::newRow("short version matches no exact row") << "FL-714  " << "1.0" << "";
}

void TstPanelTable::lookup()
{
    QFETCH(QString, typ);
    QFETCH(QString, verze);
    QFETCH(QString, panel);
    // An empty result means the module is unsupported.
    QCOMPARE(PanelProModul(typ, verze), panel);
}

void TstPanelTable::shape()
{
    // The counts are pinned: 191 entries, 50 distinct panel names and 73 type texts; any change to
    // the table has to update them here.
    const auto t = TabulkaPanelu();
    QCOMPARE(t.size(), std::size_t(191));
    QSet<QString> panely;
    for (const auto& r : t) {
        // Typ and Verze are C strings, so qstrlen gives their lengths: every type has 8 characters
        // and every version 3 or 4.
        QCOMPARE(qstrlen(r.Typ), 8u);
        const auto n = qstrlen(r.Verze);
        QVERIFY2(n == 3 || n == 4, r.Verze);
        panely.insert(QLatin1String(r.Panel));
    }
    QCOMPARE(panely.size(), 50);
    // PodporovaneTypy must start with FL-714 and end with FL-7433B, the same order as the About
    // text below.
    const QStringList typy = PodporovaneTypy();
    QCOMPARE(typy.size(), 73);
    QCOMPARE(QSet<QString>(typy.begin(), typy.end()).size(), 73);  // each type text on one line
    QCOMPARE(typy.first(), QStringLiteral("FL-714"));
    QCOMPARE(typy.last(), QStringLiteral("FL-7433B"));
}

void TstPanelTable::aboutList()
{
    // An empty first line, then comma-separated types on lines indented by three blanks; only the
    // last type line has no trailing comma, and the text closes with a line of two blanks.
    const QStringList ocekavane{
        "",
        "   FL-714, FL-715, FL-718, FL-719, FL-736, FL-342, FL-344, FL-357, FL-361,",
        "   FL-365, FL-923, FL-205, FL-207, FL-208, FL-210, FL-211, FL-223, FL-223B,",
        "   FL-224, FL-224B, FL-226, FL-226B, FL-227, FL-227B, FL-233, FL-233B, FL-234,",
        "   FL-234B, FL-236, FL-236B, FL-237, FL-237B, FL-245, FL-252, FL-280, FL-281,",
        "   FL-282, FL-283, FL-284, FL-403, FL-406, FL-413, FL-415, FL-416, FL-437,",
        "   FL-605, FL-606, FL-615, FL-616, FL-631, FL-631B, FL-632, FL-632B, FL-636,",
        "   FL-636B, FL-637, FL-637B, FL-641, FL-643, FL-671, FL-5120, FL-5121, FL-5122,",
        "   FL-7402A, FL-7402B, FL-7405A, FL-7405B, FL-7406A, FL-7406B, FL-7431A,",
        "   FL-7431B, FL-7433A, FL-7433B",
        "  ",
    };
    // The split on '\n' makes every line break and every trailing blank part of the comparison.
    QCOMPARE(TextPodporovanychModulu().split(QLatin1Char('\n')), ocekavane);

    // The About form must show the same generated text in a read-only memo, along with its version
    // label.
    TForm_About about;
    auto* memo = about.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    QVERIFY(memo);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->toPlainText().split(QLatin1Char('\n')), ocekavane);
    auto* verze = about.findChild<QLabel*>(QStringLiteral("Label3"));
    QVERIFY(verze);
    QCOMPARE(verze->text(), QStringLiteral("verze 1.17.00"));
}

QTEST_MAIN(TstPanelTable)
#include "tst_paneltable.moc"
