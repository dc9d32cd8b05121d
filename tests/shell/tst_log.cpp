// The log: mask rules, line format and whole lines from many threads.
#include <QtTest>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <set>
#include <thread>
#include <vector>

#include "Dekl.h"

namespace {

// Reads Q_fl.log from the current directory. A missing file gives an empty list. If the last line
// has no CR LF, the result is a single marker entry, which fails every size and content check.
QStringList RadkySouboru()
{
    QFile f("Q_fl.log");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (!text.endsWith("\r\n"))
        return {"<no line end>"};
    text.chop(2);
    return text.split("\r\n");
}

} // namespace

class TstLog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Working directory at start, set back in cleanupTestCase.
    QString m_puvodniAdresar;

private slots:
    // The log is written relative to the working directory, so tests run inside the temporary
    // directory.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_puvodniAdresar = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void cleanupTestCase()
    {
        QDir::setCurrent(m_puvodniAdresar);
        // Clears any locale override so later code uses the system setting again.
        NastavLokalniNastaveni(std::nullopt);
    }
    // Runs before every test function and data row, so each one counts lines from an empty log.
    void init() { QFile::remove("Q_fl.log"); }

    void maska_data()
    {
        QTest::addColumn<int>("maska");
        QTest::addColumn<int>("uroven");
        QTest::addColumn<bool>("zapsano");
        // Each entry gives a mask and whether levels 1, 2 and 4 pass it. A level passes when it
        // shares a bit with the mask, and 0x8000 alone passes everything. With 0x8001, only level
        // 1 passes: 0x8001 & 2 is 0.
        const struct {
            int maska;
            bool u1, u2, u4;
        } radky[] = {
            {0, false, false, false},
            {7, true, true, true},
            {0x8000, true, true, true},
            {0x8001, true, false, false},  // not the value that means everything
            {2, false, true, false},
            {4, false, false, true},
        };
        for (const auto& r : radky) {
            QTest::addRow("mask 0x%x level 1", r.maska) << r.maska << 1 << r.u1;
            QTest::addRow("mask 0x%x level 2", r.maska) << r.maska << 2 << r.u2;
            QTest::addRow("mask 0x%x level 4", r.maska) << r.maska << 4 << r.u4;
        }
    }
    void maska()
    {
        QFETCH(int, maska);
        QFETCH(int, uroven);
        QFETCH(bool, zapsano);
        ZapisLog(Word(maska), Word(uroven), "řádek");
        // A line that does not pass never creates the file.
        QCOMPARE(QFile::exists("Q_fl.log"), zapsano);
        if (zapsano) {
            const QStringList r = RadkySouboru();
            QCOMPARE(r.size(), 1);
            QVERIFY(r[0].endsWith("] - řádek"));
        }
    }

    void tvarRadku_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("cas");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("radek");
        // Times of 5 ms and 999 ms check that milliseconds are padded to three digits. Morning and
        // evening show the 12- and 24-hour forms.
        const QDateTime rano(QDate(2026, 3, 5), QTime(7, 8, 9, 5));
        const QDateTime vecer(QDate(2026, 12, 24), QTime(23, 0, 0, 999));
        QTest::newRow("Czech, 5 ms") << "cs_CZ" << rano << "Start programu" << "[05.03.26 7:08:09.005] - Start programu";
        QTest::newRow("Czech, empty text") << "cs_CZ" << vecer << "" << "[24.12.26 23:00:00.999] - ";
        // With en_US, the date has no leading zeros and the milliseconds follow AM/PM. The Czech
        // hour has no leading zero, while the German one has.
        QTest::newRow("English, 5 ms") << "en_US" << rano << "x" << "[3/5/26 7:08:09 AM.005] - x";
        QTest::newRow("English, evening") << "en_US" << vecer << "y" << "[12/24/26 11:00:00 PM.999] - y";
        QTest::newRow("German") << "de_DE" << rano << "z" << "[05.03.26 07:08:09.005] - z";
    }
    void tvarRadku()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, cas);
        QFETCH(QString, text);
        QFETCH(QString, radek);
        NastavLokalniNastaveni(QLocale(locale));
        QCOMPARE(RadekLogu(cas, text), radek);
        NastavLokalniNastaveni(std::nullopt);
    }

    void radekVSouboru()
    {
        NastavLokalniNastaveni(QLocale("cs_CZ"));
        // An empty text still gives a full line that ends in "] - ".
        ZapisLog(LogVse, LogOperace, "");
        ZapisLog(LogVse, LogOperace, "Start programu --------");
        NastavLokalniNastaveni(std::nullopt);
        const QStringList r = RadkySouboru();
        QCOMPARE(r.size(), 2);
        const QRegularExpression tvar(R"(^\[\d\d\.\d\d\.\d\d \d{1,2}:\d\d:\d\d\.\d\d\d\] - )");
        QVERIFY2(tvar.match(r[0]).hasMatch(), qPrintable(r[0]));
        QVERIFY(r[0].endsWith("] - "));
        QVERIFY(r[1].endsWith("] - Start programu --------"));

        // A deleted file is created again by the next line.
        QVERIFY(QFile::remove("Q_fl.log"));
        // The file was deleted after two lines, so the next line must create it again and be its
        // only line.
        ZapisLog(1, 1, "znovu");
        QCOMPARE(RadkySouboru().size(), 1);
    }

    // A log that cannot be written loses the line and nothing else happens.
    void nelzeZapsat()
    {
        // A directory named like the log makes writing fail. ZapisLog must return quietly and
        // leave the directory there.
        QVERIFY(QDir().mkdir("Q_fl.log"));
        ZapisLog(LogVse, LogChyby, "ztracený");
        QVERIFY(QFileInfo("Q_fl.log").isDir());
        QVERIFY(QDir().rmdir("Q_fl.log"));
    }

    void mnohoVlaken()
    {
        // 8 threads × 500 lines = 4000 lines. Each line carries 120 multi-byte 'ž' characters, so
        // a torn or interleaved write breaks the whole-line match below.
        constexpr int Vlaken = 8;
        constexpr int Radku = 500;
        const QString vypln(120, u'ž');
        std::vector<std::thread> vlakna;
        for (int t = 0; t < Vlaken; ++t)
            vlakna.emplace_back([t, &vypln] {
                for (int i = 0; i < Radku; ++i)
                    ZapisLog(LogVse, LogPodrobnosti, QStringLiteral("T%1 R%2 ").arg(t).arg(i) + vypln);
            });
        for (auto& v : vlakna)
            v.join();

        const QStringList r = RadkySouboru();
        QCOMPARE(r.size(), Vlaken * Radku);
        // The pattern must match the whole line. The set rejects a line that appears twice, and
        // posledni requires each thread's numbers to rise.
        const QRegularExpression tvar("^\\[[^\\]]+\\.\\d\\d\\d\\] - T(\\d+) R(\\d+) " + vypln + "$");
        std::set<std::pair<int, int>> videno;
        std::vector<int> posledni(Vlaken, -1);
        for (const QString& radek : r) {
            const auto m = tvar.match(radek);
            QVERIFY2(m.hasMatch(), qPrintable(radek.left(60)));
            const int t = m.captured(1).toInt();
            const int i = m.captured(2).toInt();
            QVERIFY(videno.insert({t, i}).second);
            QVERIFY(i > posledni[t]);  // each thread's lines in its own order
            posledni[t] = i;
        }
        QCOMPARE(int(videno.size()), Vlaken * Radku);
    }
};

QTEST_GUILESS_MAIN(TstLog)
#include "tst_log.moc"
