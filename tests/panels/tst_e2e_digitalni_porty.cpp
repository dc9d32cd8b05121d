// The FL-280 family, the 32-input, the 6- and 8-output and the 32-output digital panels
// against simulated modules, opened from the main window's list: which unit each type and
// firmware opens, hidden channels, counters, edge flags, the output buttons and the walking
// one, ".cfg" files, and closing while the panel is busy.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "Mrizka.h"
#include "Panel_FL280_v100.h"
#include "Panel_FL280_v300.h"
#include "Panel_FL437_v100.h"
#include "Panel_FL437_v300.h"
#include "Panel_FL641_v300.h"
#include "Panel_FL7405A_v300.h"
#include "Panel_FL7405A_v310.h"
#include "Panel_FL7405B_v300.h"
#include "Panel_FL7431A_v300.h"
#include "Panel_FL7431B_v300.h"
#include "Panely.h"
#include "models/SimDigitalInputs.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
// Opens digital-I/O panels through the shared simulator harness and checks them from outside by
// widget state, status text and the bus request log. `otevri` is the usual entry point: it creates
// the module at address `Adresa`, lets a test preset it, opens the panel and waits for the initial
// read. `prvek`, `zalozka` and `zapisyVystupu` then reach widgets by object name and decode output
// writes from the log. Each case clears the log right before the action it checks, and `cleanup`
// shuts the case down before the next one.
constexpr Byte Adresa = 11;

// Builds a predicate that is true only when the widget's dynamic type is T or derives from it.
template <class T>
std::function<bool(QWidget*)> je()
{
    return [](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; };
}

// Maps the unit names used in the data rows to type checks. The map is built once on first call. A
// name missing from it yields an empty std::function, and calling that throws
// std::bad_function_call.
const QMap<QString, std::function<bool(QWidget*)>>& jednotky()
{
    static const QMap<QString, std::function<bool(QWidget*)>> m{
        {QStringLiteral("FL280_v100"), je<TForm_FL280_v100>()},
        {QStringLiteral("FL280_v300"), je<TForm_FL280_v300>()},
        {QStringLiteral("FL437_v100"), je<TForm_FL437_v100>()},
        {QStringLiteral("FL437_v300"), je<TForm_FL437_v300>()},
        {QStringLiteral("FL641_v300"), je<TForm_FL641_v300>()},
        {QStringLiteral("FL7405A_v300"), je<TForm_FL7405A_v300>()},
        {QStringLiteral("FL7405A_v310"), je<TForm_FL7405A_v310>()},
        {QStringLiteral("FL7405B_v300"), je<TForm_FL7405B_v300>()},
        {QStringLiteral("FL7431A_v300"), je<TForm_FL7431A_v300>()},
        {QStringLiteral("FL7431B_v300"), je<TForm_FL7431B_v300>()},
    };
    return m;
}

// Reads the 32-bit value from bytes 1 to 4 of a request, least significant first, and skips byte
// 0. For example, {0, 0x03, 0, 0, 0} gives 3 and {0, 0, 0, 0x02, 0} gives 0x20000.
Cardinal hodnota(const std::vector<std::uint8_t>& d)
{
    return Cardinal(d[1]) | Cardinal(d[2]) << 8 | Cardinal(d[3]) << 16 | Cardinal(d[4]) << 24;
}
} // namespace

class TestE2eDigitalniPorty : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    TSimPanel sim{51};

    // Null when no module exists or the current module is not a flsim::DigitalInputs, so `priprav`
    // is skipped in that case.
    flsim::DigitalInputs* modul() { return dynamic_cast<flsim::DigitalInputs*>(sim.Modul); }
    // Returns nullptr if the window does not open or the two "OK" texts do not arrive within 5 s.
    // `priprav` runs before the window opens, so the panel's first reads already see the preset
    // outputs, counters and parameters.
    TFormPanelu* otevri(const std::string& typ, const std::string& verze,
                        const std::function<void(flsim::DigitalInputs&)>& priprav = {})
    {
        sim.NovyModul(Adresa, typ, verze);
        if (priprav && modul())
            priprav(*modul());
        if (!sim.OtevriOkno())
            return nullptr;
        TFormPanelu* p = sim.OtevriANacti();
        // The initial read and the one-off live cycle follow the configuration read.
        if (p && !QTest::qWaitFor([&] { return sim.TextyPoSobe({QStringLiteral("OK"), QStringLiteral("OK")}); }, 5000))
            return nullptr;
        // A short settle time after the second "OK", before the test touches the widgets.
        QTest::qWait(50);
        return p;
    }
    template <class T = QPushButton>
    T* prvek(const QString& jmeno)
    {
        // Finds by object name among all descendants of the current panel; callers test a null
        // result to prove a button is absent.
        return sim.Panel ? sim.Panel->findChild<T*>(jmeno) : nullptr;
    }
    // Tab 2 is the one on which the live cycle polls counters and the output buttons act; other
    // tabs stop the walking one.
    void zalozka(int i) { sim.Panel->PageControl1->setCurrentIndex(i); }
    // The values written to register 64, in order.
    std::vector<Cardinal> zapisyVystupu() const
    {
        std::vector<Cardinal> v;
        // Keeps only entries whose first field is 1 and second is 64, and decodes each with
        // `hodnota`.
        for (const auto& [p, k, d] : sim.Zadosti())
            if (p == 1 && k == 64)
                v.push_back(hodnota(d));
        return v;
    }
    // The walking one from its start: the first `kolik` patterns written.
    std::vector<Cardinal> beziciJednicka(const QString& tlacitko, std::size_t kolik)
    {
        // The first click starts the walk and the second stops it. Clearing the log in between
        // makes the first write the walk's first step.
        zalozka(2);
        sim.Sbernice().clearLog();
        prvek(tlacitko)->click();
        // On a 20 s timeout an empty vector comes back, so the caller's comparison fails instead
        // of hanging.
        if (!QTest::qWaitFor([&] { return zapisyVystupu().size() >= kolik; }, 20000))
            return {};
        prvek(tlacitko)->click();
        std::vector<Cardinal> v = zapisyVystupu();
        // More writes may land between the wait and the stop click, so only the first `kolik` are
        // kept.
        v.resize(kolik);
        return v;
    }

private slots:
    // Shared panel-test setup, given the temporary directory used for files.
    void initTestCase() { ZacatekTestuPanelu(adresar.path()); }
    // Runs after every case, including failed ones, so an open panel or running walk does not leak
    // into the next case.
    void cleanup() { KonecPripadu(sim); }
    void cleanupTestCase() { KonecTestuPanelu(); }

    // Each FL-280 to FL-284 row with versions 1.00 to 1.02 expects the v100 unit and with 3.04 the
    // v300 unit, giving 20 rows. For the A models of FL-7402, FL-7405 and FL-7406, versions 1.00
    // and 3.02 both expect FL7405A_v300 and only 3.15 expects v310.
    void jednotkaPodleTypuAVerze_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("jednotka");
        for (const char* t : {"FL-280", "FL-281", "FL-282", "FL-283", "FL-284"}) {
            for (const char* v : {"1.00", "1.01", "1.02"})
                QTest::addRow("%s %s", t, v) << t << v << "FL280_v100";
            QTest::addRow("%s 3.04", t) << t << "3.04" << "FL280_v300";
        }
        for (const char* v : {"1.00", "1.01", "1.02"})
            QTest::addRow("FL-437 %s", v) << "FL-437" << v << "FL437_v100";
        QTest::newRow("FL-437 3.00") << "FL-437" << "3.00" << "FL437_v300";
        QTest::newRow("FL-641 3.01") << "FL-641" << "3.01" << "FL641_v300";
        QTest::newRow("FL-643 3.00") << "FL-643" << "3.00" << "FL641_v300";
        for (const char* t : {"FL-7402", "FL-7405", "FL-7406"}) {
            const QString a = QString::fromLatin1(t) + QLatin1Char('A');
            const QString b = QString::fromLatin1(t) + QLatin1Char('B');
            QTest::addRow("%sA 1.00", t) << a << "1.00" << "FL7405A_v300";
            QTest::addRow("%sA 3.02", t) << a << "3.02" << "FL7405A_v300";
            QTest::addRow("%sA 3.15", t) << a << "3.15" << "FL7405A_v310";
            QTest::addRow("%sB 4.00", t) << b << "4.00" << "FL7405B_v300";
        }
        for (const char* t : {"FL-7431", "FL-7433"}) {
            const QString a = QString::fromLatin1(t) + QLatin1Char('A');
            QTest::addRow("%sA 3.00", t) << a << "3.00" << "FL7431A_v300";
            QTest::addRow("%sA 3.10", t) << a << "3.10" << "FL7431A_v300";
            QTest::addRow("%sB 4.02", t) << QString::fromLatin1(t) + QLatin1Char('B') << "4.02" << "FL7431B_v300";
        }
    }
    void jednotkaPodleTypuAVerze()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QString, jednotka);
        sim.NovyModul(Adresa, typ.toStdString(), verze.toStdString());
        QVERIFY(sim.OtevriOkno());
        // Uses OtevriPanel rather than OtevriANacti, so only the panel's type and name are
        // checked, with no wait for the first read.
        TFormPanelu* p = sim.OtevriPanel();
        QVERIFY2(p, "the unsupported panel or none opened");
        QVERIFY2(jednotky()[jednotka](p), qPrintable(QStringLiteral("not ") + jednotka));
        // The model is recognised: the title and the name offered for its ".cfg".
        QVERIFY(p->NavrhNazvuSouboru().contains(typ));
    }

    // ------------------------------------------------------------ FL-280 family

    void fl282SkryteKanalyAVystupy()
    {
        // Output bit 0 is preset so the later write can show whether DOUT0 is kept.
        auto* p = otevri("FL-282", "3.00", [](flsim::DigitalInputs& m) { m.setOutputs(0x1); });
        QVERIFY(p);
        auto* vstupy = prvek<QTableWidget>(QStringLiteral("StringGrid2"));
        auto* citace = prvek<QTableWidget>(QStringLiteral("StringGrid4"));
        auto* vystupy = prvek<QTableWidget>(QStringLiteral("StringGrid6"));
        // Column 2 is filled and column 3 is empty, showing that channels beyond this model's
        // count are blanked rather than shown with zeros.
        QVERIFY(TextBunky(vstupy, 1, 2).startsWith(QStringLiteral("0 - vstupní napětí")));
        QCOMPARE(TextBunky(vstupy, 1, 3), QString());
        QCOMPARE(TextBunky(citace, 1, 4), QString());
        QCOMPARE(TextBunky(vystupy, 1, 1), QStringLiteral("1 - výstupní tranzistor sepnut"));
        QCOMPARE(TextBunky(vystupy, 1, 3), QString());
        for (const char* b : {"Button6", "Button27", "Button34", "Button11", "Button16"})
            QVERIFY2(prvek(QString::fromLatin1(b))->isHidden() == false, b);
        for (const char* b : {"Button7", "Button8", "Button28", "Button35", "Button12", "Button18", "Button20"})
            QVERIFY2(prvek(QString::fromLatin1(b))->isHidden(), b);
        // "Zapsat "1"" on DOUT1 keeps DOUT0 as the module reported it.
        sim.Sbernice().clearLog();
        // The written value is the reported 0x1 with the DOUT1 bit added: 0x1 | 0x2 = 0x3.
        prvek(QStringLiteral("Button16"))->click();
        QTRY_COMPARE(zapisyVystupu().size(), std::size_t(1));
        QCOMPARE(zapisyVystupu()[0], 0x3u);
        QTRY_COMPARE(modul()->outputs(), 0x3u);

        // The presets of the counters the model has start as "0" (the model is known only
        // after the tab was first filled); "Nastavit" sends that 0 to the counter.
        auto* predvolby = prvek<QTableWidget>(QStringLiteral("StringGrid5"));
        // Row 0 columns 1 and 2 read "0" while column 3 stays empty, matching the model's counter
        // count.
        QCOMPARE(TextBunky(predvolby, 0, 1), QStringLiteral("0"));
        QCOMPARE(TextBunky(predvolby, 0, 2), QStringLiteral("0"));
        QCOMPARE(TextBunky(predvolby, 0, 3), QString());
        zalozka(2);
        sim.Sbernice().clearLog();
        prvek(QStringLiteral("Button27"))->click();
        // Exactly one write of zero to register 81 must come from one click.
        QTRY_VERIFY(sim.Kolikrat(TZadost{1, 81, {0, 0, 0, 0, 0}}) == 1);
    }

    void fl280CitaceABeziciJednicka()
    {
        auto* p = otevri("FL-281", "1.01");
        QVERIFY(p);
        // Counter registers 80-87 in turn, two per cycle, though three counters are shown.
        zalozka(2);
        sim.Sbernice().clearLog();
        QVERIFY(QTest::qWaitFor([&] { return sim.Zadosti().size() > 40; }, 10000));
        std::vector<int> citace;
        // Collects reads, entries whose first field is 0, in registers 80 to 111. The loop below
        // then requires each to follow the previous one in the order 80, 81 … 87, 80, so a read of
        // 88 or above would fail the check.
        for (const auto& [k, s, d] : sim.Zadosti())
            if (k == 0 && s >= 80 && s < 112)
                citace.push_back(s);
        QVERIFY(citace.size() >= 10);
        for (std::size_t i = 1; i < citace.size(); ++i)
            QCOMPARE(citace[i], citace[i - 1] == 87 ? 80 : citace[i - 1] + 1);
        // The walking one over all four bits; none advances on another tab.
        QCOMPARE(beziciJednicka(QStringLiteral("Button33"), 5), (std::vector<Cardinal>{1, 2, 4, 8, 1}));
        zalozka(0);
        sim.Sbernice().clearLog();
        // Started on tab 0, the walk must write nothing within 200 ms; the second click stops it
        // again.
        prvek(QStringLiteral("Button33"))->click();
        QTest::qWait(200);
        QCOMPARE(zapisyVystupu().size(), std::size_t(0));
        prvek(QStringLiteral("Button33"))->click();
    }

    void fl280BezVystupu()
    {
        auto* p = otevri("FL-280", "3.00");
        QVERIFY(p);
        // FL-280 has no outputs, so the walk button is disabled and the output state cell stays
        // empty.
        QVERIFY(!prvek(QStringLiteral("Button33"))->isEnabled());
        QCOMPARE(TextBunky(prvek<QTableWidget>(QStringLiteral("StringGrid6")), 1, 1), QString());
        // The configuration tab still carries all four outputs.
        QVERIFY(!prvek<QComboBox>(QStringLiteral("ComboBox11"))->isHidden());
    }

    void dobaPlatnosti255()
    {
        // Parameter 52 is the value shown in Edit3 and written back. Here it is 255, which the
        // panel treats as inactive.
        auto* p = otevri("FL-283", "3.00", [](flsim::DigitalInputs& m) { m.setParameter(52, 255); });
        QVERIFY(p);
        QCOMPARE(TextBunky(p->StringGrid1, 1, 14), QStringLiteral("neaktivní"));
        auto* seznam = prvek<QComboBox>(QStringLiteral("ComboBox24"));
        auto* edit = prvek<QLineEdit>(QStringLiteral("Edit3"));
        QCOMPARE(seznam->currentIndex(), 0);
        QCOMPARE(edit->text(), QStringLiteral("255"));
        QVERIFY(!edit->isEnabled());
        // A write sends 0.
        sim.Sbernice().clearLog();
        p->Button2->click();
        // The "Restart" text marks the end of the write, so ZapsaneParametry is complete when
        // read.
        QTRY_VERIFY(sim.PocetTextu(QStringLiteral("Restart")) > 0);
        const auto zapsane = sim.ZapsaneParametry();
        QVERIFY(std::find(zapsane.begin(), zapsane.end(), std::pair<int, int>(52, 0)) != zapsane.end());
    }

    // ------------------------------------------------------------ 32 inputs

    void zivyCyklus32_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        // The cyklus column lists one cycle's expected requests as first/second field, with each
        // counter read written as "C".
        QTest::addColumn<QString>("cyklus");  // one live cycle after its first request, counters as "C"
        QTest::newRow("FL-7405A v300") << "FL-7405A" << "3.00" << "0/112 C C 100/0";
        QTest::newRow("FL-7402A v300") << "FL-7402A" << "1.00" << "100/0";
        QTest::newRow("FL-7406A v310") << "FL-7406A" << "3.11" << "0/66 0/67 0/112 C C 100/0";
        QTest::newRow("FL-7402B") << "FL-7402B" << "4.00" << "0/66 0/67 100/0";
    }
    void zivyCyklus32()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QString, cyklus);
        sim.NovyModul(Adresa, typ.toStdString(), verze.toStdString());
        QVERIFY(sim.OtevriOkno());
        QVERIFY(sim.OtevriANacti());
        // The initial read of the run mask goes out for every model.
        QTRY_VERIFY(sim.Kolikrat({0, 112, {0, 0, 0, 0, 0}}) >= 1);
        zalozka(2);
        QTest::qWait(50);
        sim.Sbernice().clearLog();
        QVERIFY(QTest::qWaitFor([&] { return sim.Zadosti().size() > 30; }, 10000));
        QStringList s;
        for (const auto& [k, sub, d] : sim.Zadosti())
            s << (k == 0 && sub >= 80 && sub <= 111 ? QStringLiteral("C") : QStringLiteral("%1/%2").arg(k).arg(sub));
        const QString vse = s.join(QLatin1Char(' '));
        // For FL-7405A, `jeden` is "0/64 0/112 C C 100/0 " and the log must contain it twice in a
        // row. The trailing space added to `vse` lets a pair that ends the log still match.
        const QString jeden = QStringLiteral("0/64 ") + cyklus + QLatin1Char(' ');
        QVERIFY2((vse + QLatin1Char(' ')).contains(jeden + jeden), qPrintable(vse));
        // The live cycle must never write register 66.
        QVERIFY(!vse.contains(QStringLiteral("1/66")));
    }

    void citace32()
    {
        auto* p = otevri("FL-7405B", "4.00", [](flsim::DigitalInputs& m) {
            // Counter 5 holds the largest 32-bit value, to check that it is shown without sign or
            // overflow.
            m.setCounter(5, 4294967295u);
            m.setParameter(33, 1);
            m.setParameter(36, 2);
            m.setParameter(39, 4);
            m.setParameter(42, 8);
        });
        QVERIFY(p);
        // DIN0, DIN9, DIN18 and DIN27 active at 24 V, the others not.
        for (int n = 0; n < 32; ++n)
            QCOMPARE(prvek<QComboBox>(QStringLiteral("ComboBox%1").arg(4 + n))->currentIndex(), n % 9 == 0 ? 1 : 0);
        zalozka(2);
        auto* hodnoty = prvek<QTableWidget>(QStringLiteral("StringGrid4"));
        // Counter 5 appears in column 6, one past its number. The 10 s limit allows the cycle to
        // reach it.
        QTRY_COMPARE_WITH_TIMEOUT(TextBunky(hodnoty, 1, 6), QStringLiteral("4294967295"), 10000);
        // Counter 31 is followed by counter 0.
        sim.Sbernice().clearLog();
        QVERIFY(QTest::qWaitFor([&] { return sim.Zadosti().size() > 120; }, 15000));
        std::vector<int> registry;
        for (const auto& [k, s, d] : sim.Zadosti())
            if (k == 0 && s >= 80 && s <= 111)
                registry.push_back(s);
        const auto i = std::find(registry.begin(), registry.end(), 111);
        // Needs at least one entry after 111 so that the wrap to 80 can be observed.
        QVERIFY(i != registry.end() && i + 1 != registry.end());
        QCOMPARE(*(i + 1), 80);
        // Run mask and clear mask in four bytes.
        sim.Sbernice().clearLog();
        prvek(QStringLiteral("Button131"))->click();
        // Read with `hodnota`'s byte order, {0, 0, 0, 0, 0x80} is 0x80000000, which is bit 31
        // only.
        QTRY_VERIFY(sim.Kolikrat({1, 112, {0, 0, 0, 0, 0x80}}) == 1);
        prvek(QStringLiteral("Button320"))->click();
        // In the same order, 0x10 in byte 3 is 0x100000, which is bit 20 only.
        QTRY_VERIFY(sim.Kolikrat({1, 113, {0, 0, 0, 0x10, 0}}) == 1);
        // The edge flags are cleared all at once.
        prvek(QStringLiteral("Button5"))->click();
        // Each of registers 66 and 67 receives all 32 bits set, each exactly once.
        QTRY_VERIFY(sim.Kolikrat({1, 66, {0, 255, 255, 255, 255}}) == 1);
        QTRY_VERIFY(sim.Kolikrat({1, 67, {0, 255, 255, 255, 255}}) == 1);
    }

    void fl7402BezCitacu()
    {
        auto* p = otevri("FL-7402A", "3.12");
        QVERIFY(p);
        QVERIFY(prvek<QWidget>(QStringLiteral("Panel7"))->isHidden());
        QVERIFY(prvek(QStringLiteral("Button5")));
        // The unit without edge flags has no edge button.
        auto* q = otevri("FL-7405A", "3.00");
        QVERIFY(q);
        QVERIFY(!prvek(QStringLiteral("Button5")));
        QVERIFY(!prvek<QWidget>(QStringLiteral("Panel7"))->isHidden());
        // This unit's input grid has just two columns.
        QCOMPARE(prvek<QTableWidget>(QStringLiteral("StringGrid2"))->columnCount(), 2);
    }

    // ------------------------------------------------------------ outputs

    void beziciJednickaVystupu_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        // For FL-437, six steps give 1, 2, 4, 8, 16, 32 and then 1 again.
        QTest::addColumn<int>("kroku");  // steps until it starts again at 1
        QTest::newRow("FL-641") << "FL-641" << "3.00" << 8;
        QTest::newRow("FL-437") << "FL-437" << "1.00" << 6;
        QTest::newRow("FL-7431B") << "FL-7431B" << "4.00" << 32;
    }
    void beziciJednickaVystupu()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(int, kroku);
        // Outputs preset to 0x5 show that the walk starts from 1 whatever the previous state was.
        QVERIFY(otevri(typ.toStdString(), verze.toStdString(), [](flsim::DigitalInputs& m) { m.setOutputs(0x5); }));
        // Two extra values are fetched. The first must be 1 again, and the second only ensures the
        // walk went past the wrap.
        const std::vector<Cardinal> v = beziciJednicka(QStringLiteral("Button21"), std::size_t(kroku + 2));
        QCOMPARE(v.size(), std::size_t(kroku + 2));
        for (int i = 0; i < kroku; ++i)
            QCOMPARE(v[std::size_t(i)], Cardinal(1) << i);
        QCOMPARE(v[std::size_t(kroku)], 1u);
        // Stopping writes nothing; the buttons are back.
        sim.Sbernice().clearLog();
        // `beziciJednicka` has already stopped the walk, so no further writes may arrive within
        // 150 ms.
        QTest::qWait(150);
        QCOMPARE(zapisyVystupu().size(), std::size_t(0));
        QVERIFY(prvek(QStringLiteral("Button6"))->isEnabled());
    }

    void zapsatVystup_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("tlacitko");
        // Each expected value has exactly one bit set, the bit of the output the button writes.
        QTest::addColumn<Cardinal>("zapsano");
        QTest::newRow("DOUT3 na 1") << "FL-641" << "Button12" << Cardinal(0x08);
        QTest::newRow("DOUT17 na 1") << "FL-7431A" << "Button44" << Cardinal(0x20000);
    }
    void zapsatVystup()
    {
        QFETCH(QString, typ);
        QFETCH(QString, tlacitko);
        QFETCH(Cardinal, zapsano);
        QVERIFY(otevri(typ.toStdString(), "3.00"));
        zalozka(2);
        sim.Sbernice().clearLog();
        prvek(tlacitko)->click();
        QTRY_COMPARE(zapisyVystupu().size(), std::size_t(1));
        QCOMPARE(zapisyVystupu()[0], zapsano);
        QTRY_COMPARE(modul()->outputs(), zapsano);
        // The state text follows the read-back: switched with the factory active values.
        int n = 0;
        // Finds the set bit: 0x08 gives n = 3 and 0x20000 gives n = 17. The state grid has that
        // output in column n + 1.
        while (!(zapsano & (1u << n)))
            ++n;
        QTRY_COMPARE(TextBunky(prvek<QTableWidget>(QStringLiteral("StringGrid2")), 1, n + 1),
                     QStringLiteral("1 - výstupní tranzistor sepnut"));
        // The neighbouring output is open, since only one bit was written.
        QCOMPARE(TextBunky(prvek<QTableWidget>(QStringLiteral("StringGrid2")), 1, n + 2),
                 QStringLiteral("0 - výstupní tranzistor rozepnut"));
    }

    void fl437AktivaceDobyAProtokol()
    {
        auto* p = otevri("FL-437", "1.02", [](flsim::DigitalInputs& m) {
            m.setParameter(59, 1);
            m.setParameter(60, 2);
        });
        QVERIFY(p);
        // With version 1.02, the control in ComboBox2 is hidden.
        QVERIFY(p->ComboBox2->isHidden());
        auto* seznam = prvek<QComboBox>(QStringLiteral("ComboBox20"));
        seznam->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, which only user interaction raises, so
        // the signal is emitted by hand to run the panel's handler.
        emit seznam->activated(1);
        QCOMPARE(prvek<QLineEdit>(QStringLiteral("Edit3"))->text(), QStringLiteral("120"));
        QCOMPARE(TextBunky(prvek<QTableWidget>(QStringLiteral("StringGrid2")), 1, 1),
                 QStringLiteral("0 - výstupní relé rozepnuto"));
        // The hidden protocol and parity are written back as read.
        sim.Sbernice().clearLog();
        p->Button2->click();
        QTRY_VERIFY(sim.PocetTextu(QStringLiteral("Restart")) > 0);
        const auto z = sim.ZapsaneParametry();
        // The write must include parameters 60 and 59 as preset before opening, and parameter 52
        // as the 120 set through ComboBox20.
        for (const auto& ocekavany : {std::pair<int, int>(60, 2), {59, 1}, {52, 120}})
            QVERIFY(std::find(z.begin(), z.end(), ocekavany) != z.end());
    }

    // ------------------------------------------------------------ ".cfg"

    void cfgTamAZpet_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("vlastni");
        // FL-280 sections: the input activation values alternate 0, 1, 0, 1. DOUT2 alone has
        // activation 0, and DOUT3 alone starts in state 1.
        QString fl280 = QStringLiteral("[Digitální vstupy]\r\n");
        for (int n = 0; n < 4; ++n)
            fl280 += QStringLiteral("DIN%1 - hodnota pro aktivaci vstupu = %2\r\n").arg(n).arg(n % 2);
        fl280 += QStringLiteral("\r\n[Digitální výstupy]\r\n");
        for (int n = 0; n < 4; ++n)
            fl280 += QStringLiteral("DOUT%1 - hodnota pro aktivaci výstupu = %2\r\n").arg(n).arg(n == 2 ? 0 : 1);
        for (int n = 0; n < 4; ++n)
            fl280 += QStringLiteral("DOUT%1 - počáteční stav = %2\r\n").arg(n).arg(n == 3 ? 1 : 0);
        fl280 += QStringLiteral("Doba platnosti [s] = 77\r\n");
        QString v32 = QStringLiteral("[Digitální vstupy]\r\n");
        for (int n = 0; n < 32; ++n)
            v32 += QStringLiteral("DIN%1%2- hodnota pro aktivaci vstupu = %3\r\n")
                       .arg(n)
                       .arg(n < 10 ? QStringLiteral("  ") : QStringLiteral(" "))
                       .arg(n == 9 || n == 31 ? 1 : 0);
        // Activation is 0 where n % 3 == 0 and the initial state is 1 where n % 5 == 0. `zarovnat`
        // pads the one-digit keys as in the 32-input text.
        auto vystupy = [](int pocet, bool zarovnat) {
            QString s = QStringLiteral("[Digitální výstupy]\r\n");
            auto klic = [&](int n) {
                return QStringLiteral("DOUT%1").arg(n) +
                       (zarovnat && n < 10 ? QStringLiteral("  ") : QStringLiteral(" "));
            };
            for (int n = 0; n < pocet; ++n)
                s += klic(n) + QStringLiteral("- hodnota pro aktivaci výstupu = %1\r\n").arg(n % 3 ? 1 : 0);
            for (int n = 0; n < pocet; ++n)
                s += klic(n) + QStringLiteral("- počáteční stav = %1\r\n").arg(n % 5 ? 0 : 1);
            return s + QStringLiteral("Doba platnosti [s] = 254\r\n");
        };
        QTest::newRow("FL-280 v100") << "FL-280" << "1.00" << fl280;
        QTest::newRow("FL-282 v300") << "FL-282" << "3.00" << fl280;
        QTest::newRow("FL-7405A") << "FL-7405A" << "3.10" << v32;
        QTest::newRow("FL-437") << "FL-437" << "3.00" << vystupy(6, false);
        QTest::newRow("FL-7431A") << "FL-7431A" << "3.00" << vystupy(32, true);
    }
    void cfgTamAZpet()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QString, vlastni);
        auto* p = otevri(typ.toStdString(), verze.toStdString());
        QVERIFY(p);
        // Only FL-28x units with a 1.xx version omit the protocol and parity lines.
        const bool v100 = verze.startsWith(QLatin1Char('1')) && typ.startsWith(QStringLiteral("FL-28"));
        const QString obsah = QStringLiteral("[Modul]\r\nTyp = ") + typ + QStringLiteral("\r\nVerze = ") + verze +
                              QStringLiteral("\r\n\r\n[Komunikační parametry]\r\nAdresa = 17\r\nRychlost = 19200 Bd\r\n") +
                              (v100 ? QString()
                                    : QStringLiteral("Protokol = Modbus RTU\r\nParita Modbus RTU = lichá parita\r\n")) +
                              QStringLiteral("\r\n") + vlastni;
        // Both checks must hold. The saved file has to match the loaded text exactly, including
        // key padding and CRLF line ends, and also byte for byte in Cp1250.
        const QByteArray ulozeno = CfgTamAZpet(p, adresar.path(), Cp1250(obsah));
        QCOMPARE(DekodujText(ulozeno), obsah);
        QCOMPARE(ulozeno, Cp1250(obsah));
    }

    void cfgChybneHodnoty_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("sekce");
        QTest::newRow("FL-284") << "FL-284" << "[Modul]\r\n[Digitální výstupy]";
        QTest::newRow("FL-641") << "FL-641" << "[Modul]\r\n[Digitální výstupy]";
    }
    void cfgChybneHodnoty()
    {
        QFETCH(QString, typ);
        QFETCH(QString, sekce);
        // Parameter 52 is preset to 30 so the refused validity time below can be seen to leave
        // Edit3 unchanged.
        auto* p = otevri(typ.toStdString(), "3.00", [](flsim::DigitalInputs& m) { m.setParameter(52, 30); });
        QVERIFY(p);
        // A bit key that is not a number keeps its bit, a missing one clears it.
        NactiCfgObsah(p, adresar.path(),
                      Cp1250(sekce + QStringLiteral("\r\nDOUT0 - hodnota pro aktivaci výstupu = x\r\n")));
        // The status names the refused key together with its allowed range.
        QCOMPARE(sim.Panel->TextStavu(), QStringLiteral("Chyba parametru DOUT0 - hodnota pro aktivaci výstupu (0-1)"));
        // DOUT0's combo keeps index 1 despite the unreadable value, while DOUT1's key is missing
        // from the file and its combo drops to 0.
        QCOMPARE(prvek<QComboBox>(QStringLiteral("ComboBox12"))->currentIndex(), 1);
        QCOMPARE(prvek<QComboBox>(QStringLiteral("ComboBox13"))->currentIndex(), 0);
        // 300 s is not cut to 44 s.
        NactiCfgObsah(p, adresar.path(), Cp1250(sekce + QStringLiteral("\r\nDoba platnosti [s] = 300\r\n")));
        QCOMPARE(sim.Panel->TextStavu(), QStringLiteral("Chyba parametru Doba platnosti [s] (0-254)"));
        QCOMPARE(prvek<QLineEdit>(QStringLiteral("Edit3"))->text(), QStringLiteral("30"));
        // The first refused key of the file is named.
        NactiCfgObsah(p, adresar.path(),
                      Cp1250(QStringLiteral("[Komunikační parametry]\r\nAdresa = 0\r\n") + sekce +
                             QStringLiteral("\r\nDoba platnosti [s] = abc\r\n")));
        QCOMPARE(sim.Panel->TextStavu(), QStringLiteral("Chyba parametru Adresa (1-254)"));
        QCOMPARE(p->Edit1->text(), QString::number(Adresa));
    }

    // ------------------------------------------------------------ closing

    void zavreniBehem_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("bezici");
        QTest::newRow("FL-284 bezici 1") << "FL-284" << "3.00" << "Button33";
        // An empty button name makes this row test closing during the live cycle alone.
        QTest::newRow("FL-7406B zivy cyklus") << "FL-7406B" << "4.00" << "";
        QTest::newRow("FL-7433A bezici 1") << "FL-7433A" << "3.10" << "Button21";
    }
    void zavreniBehem()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QString, bezici);
        QVERIFY(otevri(typ.toStdString(), verze.toStdString()));
        zalozka(2);
        if (!bezici.isEmpty())
            prvek(bezici)->click();
        // Lets the walk or the live cycle get under way before the close is timed.
        QTest::qWait(100);
        QElapsedTimer t;
        t.start();
        sim.Zavri();
        // Closing must finish within one second even with requests in progress.
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    }
};

// The moc output is included because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestE2eDigitalniPorty)
#include "tst_e2e_digitalni_porty.moc"
