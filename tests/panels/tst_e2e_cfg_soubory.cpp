// Every unit of the panel-opening table and its ".cfg" files:
// - a file the panel saved, whatever its module reported, loads back without a refusal and
//   saves again to the same bytes. The module is first read as it comes from the factory; then
//   the parameters, memory cells, registers and blocks the panel read are given edge values
//   (zeros, maxima, codes most lists have no item for) and read again before each trip;
// - a file that loads, wholly or with a key refused, is one the tab accepts and writes back
//   with the numbers it gave;
// - keys checked together load together or not at all.
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "CfgKlice.h"
#include "IniSoubor.h"
#include "TabulkaPanelu.h"
#include "jednotky_panelu_helper.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {

// What the panel read from its module: parameters, memory cells (area << 16 | address),
// registers and block sub-codes.
struct TCtene {
    QSet<int> Parametry;
    QSet<quint32> Pamet;
    QSet<int> Registry;
    QSet<int> Bloky;
};

TCtene CteneZLogu(flsim::Bus& sbernice)
{
    TCtene c;
    for (const auto& e : sbernice.log()) {
        const auto& r = e.request;
        const auto& d = r.data;
        if (r.command == 102 && r.subCode == 0)
            c.Parametry.insert(d[1]);
        else if (r.command == 102 && r.subCode == 22)
            for (int i = 0; i < 4; ++i)
                c.Pamet.insert(quint32(d[3] | d[4] << 8) << 16 | quint32((d[1] | d[2] << 8) + i));
        else if (r.command == 0)
            c.Registry.insert(r.subCode);
        else if (r.command == 202)
            c.Bloky.insert(r.subCode);
    }
    return c;
}

// An edge set: the byte of a cell and the value of a register, by its place, given to the
// parameters, to the rest (memory areas, registers, blocks) or to both.
enum class TKam { Vse, Parametry, Ostatni };
struct TSada {
    const char* Jmeno;
    std::function<std::uint8_t(int oblast, int adresa)> Bajt;
    std::function<std::uint32_t(int misto)> Slovo;
    TKam Kam = TKam::Vse;
};

const QList<TSada>& Sady()
{
    static const QList<TSada> s{
        {"nuly", [](int, int) { return std::uint8_t(0); }, [](int) { return 0u; }},
        {"maxima", [](int, int) { return std::uint8_t(0xFF); }, [](int) { return 0xFFFFFFFFu; }},
        // Codes a little past every list and numbers with the sign bit set.
        {"vzor", [](int o, int a) { return std::uint8_t(a * 37 + o * 11 + 0x5A); },
         [](int m) { return 0x80000000u | std::uint32_t(m * 0x01010101u); }},
        // Neighbouring cells take different edges.
        {"stridave",
         [](int, int a) {
             static const std::uint8_t b[]{0, 1, 0xFF, 2, 0x80, 0x7F, 3};
             return b[a % 7];
         },
         [](int m) {
             static const std::uint32_t w[]{0, 1, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu};
             return w[m % 5];
         }},
        // The same in one kind of store only, so that a field the tab refuses in the other
        // does not keep every edge from reaching a file.
        {"vzor v parametrech", [](int o, int a) { return std::uint8_t(a * 37 + o * 11 + 0x5A); },
         [](int) { return 0u; }, TKam::Parametry},
        {"maxima mimo parametry", [](int, int) { return std::uint8_t(0xFF); }, [](int) { return 0xFFFFFFFFu; },
         TKam::Ostatni},
    };
    return s;
}

void Napln(flsim::Module& m, const TCtene& c, const TSada& s)
{
    // The address stays one the tab accepts, or no set would ever be saved.
    const bool parametry = s.Kam != TKam::Ostatni, ostatni = s.Kam != TKam::Parametry;
    for (int p : c.Parametry)
        if (p != flsim::kParamAddress && parametry)
            m.setParameter(std::uint8_t(p), s.Bajt(1, p));
    for (quint32 k : c.Pamet)
        if (k != (1u << 16 | flsim::kParamAddress) && ((k >> 16 == 1) ? parametry : ostatni))
            m.setMemory(std::uint16_t(k >> 16), std::uint16_t(k), s.Bajt(int(k >> 16), int(k & 0xFFFF)));
    if (!ostatni)
        return;
    for (int r : c.Registry)
        m.setRegisterValue(std::uint8_t(r), s.Slovo(r));
    for (int b : c.Bloky)
        m.setBlock(std::uint8_t(b), {s.Slovo(b), s.Slovo(b + 1), s.Slovo(b + 2), s.Slovo(b + 3)});
}

// The file with some of its values replaced by edge values: each "key = value" line with
// probability 1/3, from a fixed generator.
QByteArray Pozmen(const QByteArray& soubor, QRandomGenerator& g)
{
    static const char* const hodnoty[]{"0",     "1",   "-1",     "2",       "3",       "7",          "13",
                                       "24",    "32",  "33",     "254",     "255",     "256",        "1000",
                                       "65535", "999999", "100000", "-100000", "0,5", "-999.5", "4294967295"};
    QList<QByteArray> radky = soubor.split('\n');
    for (QByteArray& r : radky) {
        const qsizetype i = r.indexOf(" = ");
        if (i < 0 || g.bounded(3) != 0)
            continue;
        r = r.left(i + 3) + hodnoty[g.bounded(int(std::size(hodnoty)))] + "\r";
    }
    return radky.join('\n');
}

// Keys (numbers in the factory file) whose number in `pozmeneny` did not come back in `ulozeny`.
QString ZmeneneHodnoty(const QByteArray& tovarni, const QByteArray& pozmeneny, const QByteArray& ulozeny)
{
    const auto hodnoty = [](const QByteArray& soubor) {
        QList<std::pair<QByteArray, QByteArray>> h;
        for (const QByteArray& r : soubor.split('\n'))
            if (const qsizetype i = r.indexOf(" = "); i >= 0)
                h.append({r.left(i), r.mid(i + 3).trimmed()});
            else
                h.append({r.trimmed(), {}});
        return h;
    };
    const auto cislo = [](const QByteArray& t) { return TCfgKlice::TextNaDesetinne(QString::fromLatin1(t)); };
    const auto t = hodnoty(tovarni), p = hodnoty(pozmeneny), u = hodnoty(ulozeny);
    QStringList jine;
    bool modul = false;  // "[Modul]" describes the module and is not loaded
    for (qsizetype i = 0; i < t.size() && i < p.size() && i < u.size(); ++i) {
        if (t[i].first.startsWith('['))
            modul = t[i].first == "[Modul]";
        // A bit line counts any number other than 0 as 1.
        const bool bit = p[i].first.contains(" - hodnota ") || p[i].first.contains(QByteArray("stav"));
        if (!modul && !t[i].second.isEmpty() && cislo(t[i].second) && t[i].second != p[i].second
            && cislo(p[i].second) && cislo(u[i].second) != cislo(p[i].second)
            && !(bit && *cislo(p[i].second) != 0 && *cislo(u[i].second) == 1))
            jine << QString::fromLocal8Bit(p[i].first + " = " + p[i].second + " saved as " + u[i].second);
    }
    return jine.isEmpty() ? QString() : QStringLiteral("read back otherwise: ") + jine.join(QStringLiteral(", "));
}

} // namespace

class TestE2eCfgSoubory : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    TSimPanel sim{57};

    QString Cesta(const QString& jmeno) const { return adresar.path() + QLatin1Char('/') + jmeno; }

    // Saves through the panel's button; the bytes, empty when nothing was saved.
    QByteArray Uloz(TFormPanelu* p, const QString& jmeno)
    {
        QFile::remove(Cesta(jmeno));
        OdpovediDialogu().Ulozit = Cesta(jmeno);
        p->Button24->click();
        return CtiSoubor(Cesta(jmeno));
    }
    // Loads through the panel's button; the status texts it gave.
    QStringList Nacti(TFormPanelu* p, const QString& jmeno)
    {
        sim.Texty.clear();
        OdpovediDialogu().Otevrit = Cesta(jmeno);
        p->Button23->click();
        return sim.Texty;
    }
    // A module of the type with its panel open and read; nullptr when that fails.
    TFormPanelu* Otevri(const QString& typ, const QString& verze)
    {
        sim.NovyModul(5, typ.toStdString(), verze.toStdString());
        return sim.OtevriOkno() ? sim.OtevriANacti() : nullptr;
    }

    // Reads the module's configuration again; false when the read did not finish.
    bool CtiZnovu(TFormPanelu* p)
    {
        sim.Texty.clear();
        p->Button1->click();
        return QTest::qWaitFor(
            [this] {
                const qsizetype i = sim.Texty.indexOf(QStringLiteral("Načítání konfigurace ..."));
                return i >= 0 && i + 1 < sim.Texty.size();
            },
            5000);
    }

    // Save, load, save: the same bytes and no refusal. The failure, empty when none.
    QString TamAZpet(TFormPanelu* p, bool musiUlozit)
    {
        sim.Texty.clear();
        const QByteArray a = Uloz(p, QStringLiteral("a.cfg"));
        if (a.isEmpty())
            // The tab refused what the module reported: there is no file to load.
            return musiUlozit ? QStringLiteral("nothing saved: ") + sim.Texty.join(u'|') : QString();
        const QStringList texty = Nacti(p, QStringLiteral("a.cfg"));
        if (!texty.filter(QStringLiteral("Chyba")).isEmpty())
            return QStringLiteral("load: ") + texty.join(u'|');
        sim.Texty.clear();
        const QByteArray b = Uloz(p, QStringLiteral("b.cfg"));
        if (b.isEmpty())
            return QStringLiteral("second save: ") + sim.Texty.join(u'|');
        if (a == b)
            return {};
        const QList<QByteArray> ra = a.split('\n'), rb = b.split('\n');
        QStringList rozdil;
        for (qsizetype i = 0; i < std::max(ra.size(), rb.size()); ++i)
            if (ra.value(i) != rb.value(i))
                rozdil << QString::fromLatin1(ra.value(i).trimmed() + " / " + rb.value(i).trimmed());
        return QStringLiteral("files differ: ") + rozdil.join(u'|');
    }

private slots:
    void initTestCase() { ZacatekTestuPanelu(adresar.path()); }
    void cleanupTestCase() { KonecTestuPanelu(); }
    void cleanup() { KonecPripadu(sim); }

    // A file that loads, wholly or with a key refused, leaves the panel with a configuration
    // its tab accepts: the file saves, and what it saved loads back unchanged.
    void nactenyJdeUlozit_data() { ulozenyNactenyUlozeny_data(); }
    void nactenyJdeUlozit()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        TFormPanelu* p = Otevri(typ, verze);
        QVERIFY(p);
        const QByteArray tovarni = Uloz(p, QStringLiteral("tovarni.cfg"));
        QVERIFY(!tovarni.isEmpty());
        QRandomGenerator g(qHash(typ + verze));
        QStringList chyby;
        for (int kolo = 0; kolo < 12 && chyby.size() < 3; ++kolo) {
            const QByteArray pozmeneny = Pozmen(tovarni, g);
            ZapisSoubor(Cesta(QStringLiteral("pozmeneny.cfg")), pozmeneny);
            const QStringList texty = Nacti(p, QStringLiteral("pozmeneny.cfg"));
            const QString c = TamAZpet(p, true);
            // With no key refused, every number the file gave comes back as that number.
            const QString zmeneno = texty.filter(QStringLiteral("Chyba")).isEmpty()
                                        ? ZmeneneHodnoty(tovarni, pozmeneny, CtiSoubor(Cesta(QStringLiteral("a.cfg"))))
                                        : QString();
            if (!c.isEmpty() || !zmeneno.isEmpty())
                chyby << c + zmeneno + QStringLiteral("\n      after loading (") + texty.join(u'|')
                             + QStringLiteral(")\n") + QString::fromLocal8Bit(pozmeneny);
            // Back to the factory values for the next round.
            QVERIFY(Nacti(p, QStringLiteral("tovarni.cfg")).filter(QStringLiteral("Chyba")).isEmpty());
        }
        QVERIFY2(chyby.isEmpty(), qPrintable(chyby.join(QStringLiteral("\n    "))));
    }

    // Keys checked together load only together, as the tab would write them; a refused one
    // names its key and keeps every current value. Values only a module gives load as well.
    void viceKlicu_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QStringList>("radky");  // "key = value" lines put into the factory file
        QTest::addColumn<QString>("chyba");      // empty: the lines load
        const QString prekryti = QStringLiteral("Chyba parametru KOMP - horní mez (překrývání komparačních mezí)");
        QTest::newRow("FL-718 upper limit under the lower one")
            << "FL-718" << "3.00" << QStringList{"KOMP - horní mez = 500"} << prekryti;
        QTest::newRow("FL-719 bands touching")
            << "FL-719" << "3.00"
            << QStringList{"KOMP - horní mez = 1000", "KOMP - horní hystereze = 20", "KOMP - dolní mez = 990",
                           "KOMP - dolní hystereze = 0"}
            << prekryti;
        QTest::newRow("FL-719 bands apart")
            << "FL-719" << "3.00"
            << QStringList{"KOMP - horní mez = 1000", "KOMP - horní hystereze = 20", "KOMP - dolní mez = 989.9",
                           "KOMP - dolní hystereze = 0"}
            << QString();
        QTest::newRow("FL-5120 1.03 current code") << "FL-5120" << "1.03" << QStringList{"AIN3 - rozsah = 6"}
                                                    << "Chyba parametru AIN3 - rozsah (0-5, 7-12)";
        QTest::newRow("FL-5120 3.00 current code") << "FL-5120" << "3.00" << QStringList{"AIN0 - rozsah = 13"}
                                                    << "Chyba parametru AIN0 - rozsah (0-5, 7-12)";
        QTest::newRow("FL-5121 voltage code on a current input")
            << "FL-5121" << "3.00" << QStringList{"AIN6 - rozsah = 0"} << "Chyba parametru AIN6 - rozsah (6, 13)";
        QTest::newRow("FL-5122 current code") << "FL-5122" << "1.03" << QStringList{"AIN11 - rozsah = 13"}
                                               << QString();
        QTest::newRow("FL-637 day 0 unused by the capture type")
            << "FL-637" << "3.00" << QStringList{"Typ zachycení = 0", "Den = 0", "Rok = 0"} << QString();
        QTest::newRow("FL-637 day 0 used by the capture type")
            << "FL-637" << "3.00" << QStringList{"Den = 0", "Typ zachycení = 1"} << "Chyba parametru Den (1-31)";
        QTest::newRow("FL-714 mode without an item") << "FL-714" << "3.00" << QStringList{"CNT0 - režim = 6"}
                                                      << QString();
    }
    void viceKlicu()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QStringList, radky);
        QFETCH(QString, chyba);
        TFormPanelu* p = Otevri(typ, verze);
        QVERIFY(p);
        const QByteArray tovarni = Uloz(p, QStringLiteral("tovarni.cfg"));
        QString text = DekodujText(tovarni);
        for (const QString& r : radky) {
            const QString klic = r.section(QStringLiteral(" = "), 0, 0);
            const qsizetype i = text.indexOf(QStringLiteral("\r\n") + klic + QStringLiteral(" = "));
            QVERIFY2(i >= 0, qPrintable(klic));
            text.replace(i + 2, text.indexOf(u'\r', i + 2) - i - 2, r);
        }
        ZapisSoubor(Cesta(QStringLiteral("zmeneny.cfg")), KodujText(text, TKodovani::Windows1250));
        const QStringList texty = Nacti(p, QStringLiteral("zmeneny.cfg"));
        const QByteArray ulozeny = Uloz(p, QStringLiteral("ulozeny.cfg"));
        if (chyba.isEmpty()) {
            QVERIFY2(texty.filter(QStringLiteral("Chyba")).isEmpty(), qPrintable(texty.join(u'|')));
            QCOMPARE(DekodujText(ulozeny), text);
        } else {
            // The refused key, and every key checked with it, keeps its value; the lines after
            // the first one load unless the check spans them.
            QVERIFY2(texty.contains(chyba), qPrintable(texty.join(u'|')));
            const QString radek = [&] {
                const QString t = DekodujText(ulozeny);
                const qsizetype i = t.indexOf(QStringLiteral("\r\n") + radky[0].section(QStringLiteral(" = "), 0, 0));
                return t.mid(i + 2, t.indexOf(u'\r', i + 2) - i - 2);
            }();
            QVERIFY2(DekodujText(tovarni).contains(QStringLiteral("\r\n") + radek + QStringLiteral("\r\n")),
                     qPrintable(radek));
            if (radky.size() > 1 && !chyba.contains(QStringLiteral("KOMP")))
                QVERIFY(DekodujText(ulozeny).contains(radky[1]));
            if (chyba.contains(QStringLiteral("KOMP")))
                QCOMPARE(ulozeny, tovarni);
        }
    }

    void ulozenyNactenyUlozeny_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        for (const TJednotka& j : JednotkyPanelu())
            QTest::newRow(qPrintable(j.Panel)) << j.Typ.trimmed() << j.Verze;
    }
    void ulozenyNactenyUlozeny()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        TFormPanelu* p = Otevri(typ, verze);
        QVERIFY(p);
        flsim::Module& m = *sim.Modul;
        const TCtene ctene = CteneZLogu(sim.Sbernice());
        QStringList chyby;
        if (const QString c = TamAZpet(p, true); !c.isEmpty())
            chyby << QStringLiteral("factory: ") + c;
        for (const TSada& s : Sady()) {
            Napln(m, ctene, s);
            QVERIFY2(CtiZnovu(p), qPrintable(QString::fromLatin1(s.Jmeno) + QLatin1Char(' ') + sim.Texty.join(u'|')));
            if (const QString c = TamAZpet(p, false); !c.isEmpty())
                chyby << QString::fromLatin1(s.Jmeno) + QStringLiteral(": ") + c;
        }
        QVERIFY2(chyby.isEmpty(), qPrintable(chyby.join(QStringLiteral("\n    "))));
    }
};

QTEST_MAIN(TestE2eCfgSoubory)
#include "tst_e2e_cfg_soubory.moc"
