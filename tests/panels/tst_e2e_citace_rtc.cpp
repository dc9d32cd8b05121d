// The counter panels with a real-time clock against simulated modules, opened from the main
// window's list: the configuration read and write in memory areas 1, 3, 4 and their second
// copies, the repeat of a failed transfer, the live cycle and the buttons of the live tab,
// and every table row of the four units opening its own panel.
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "CitaceRTC.h"
#include "Mrizka.h"
#include "Panely.h"
#include "SimModule.h"
#include "TabulkaPanelu.h"
#include "models/SimCounters.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
constexpr Byte Adresa = 14;
constexpr unsigned CisloCOM = 54;

using TZadosti = std::vector<TZadost>;

TZadost blok(int k)
{
    return {202, k, {0, 0, 0, 0, 0}};
}
void nastav32(flsim::Module& m, int oblast, int adresa, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m.setMemory(std::uint16_t(oblast), std::uint16_t(adresa + i), std::uint8_t(v >> (8 * i)));
}
} // namespace

class TestE2eCitaceRtc : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    TSimPanel sim{CisloCOM};

    flsim::CounterModule& modul() { return sim.ModulJako<flsim::CounterModule>(); }
    citacertc::TFormCitace* panel() { return dynamic_cast<citacertc::TFormCitace*>(sim.Panel); }
    TZadosti pametoveZadosti() const
    {
        TZadosti v;
        for (const auto& z : sim.Zadosti())
            if (JePametovaZadost(z))
                v.push_back(z);
        return v;
    }
    citacertc::TFormCitace* otevri(const std::string& typ, const std::string& verze = "3.00")
    {
        sim.NovyModul(Adresa, typ, verze);
        if (!dynamic_cast<flsim::CounterModule*>(sim.Modul) || !sim.OtevriOkno())
            return nullptr;
        return dynamic_cast<citacertc::TFormCitace*>(sim.OtevriPanel());
    }
    // Opened, read, and the one live cycle after the read gone by.
    citacertc::TFormCitace* otevriAZtis(const std::string& typ)
    {
        sim.NovyModul(Adresa, typ, "3.00");
        if (!sim.OtevriOkno() || !sim.OtevriANacti())
            return nullptr;
        if (!QTest::qWaitFor([&] { return sim.Kolikrat(ZadostRegistru(254)) == 1; }, 8000))
            return nullptr;
        QTest::qWait(20);
        sim.Sbernice().clearLog();
        sim.Texty.clear();
        return panel();
    }
private slots:
    void initTestCase() { ZacatekTestuPanelu(adresar.path()); }
    void cleanup() { sim.Zavri(); }
    void cleanupTestCase() { KonecTestuPanelu(); }

    // Lock 0: impulse numbers and intervals from area 257, mode bytes from area 3; the read
    // fix-ups; the requests in the order of the phase.
    void cteni_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::newRow("FL-637") << QStringLiteral("FL-637");
        QTest::newRow("FL-234") << QStringLiteral("FL-234");
    }
    void cteni()
    {
        QFETCH(QString, typ);
        sim.NovyModul(Adresa, typ.toStdString(), "3.00");
        auto& m = modul();
        const bool odber = m.consumption();
        m.setMemory(3, 255, 0xFE);                 // lock bit clear
        nastav32(m, 3, 4, 5);                      // area 3 differs from the copy
        nastav32(m, 257, 4, 7);
        nastav32(m, 257, 0, 250000000);
        nastav32(m, 257, 8, 0);                    // interval 0 -> 1
        nastav32(m, 257, 32 + 8, 700);             // 700 -> 600
        nastav32(m, 257, 64 + 4, 10000);           // whole part 10000 -> both 0
        nastav32(m, 257, 64 + 0, 3);
        nastav32(m, 3, 12, 0x07030301);            // extra bits masked
        QVERIFY(sim.OtevriOkno());
        QVERIFY(sim.OtevriANacti());
        const auto c = panel()->Stav->Kopie().Cfg;
        QCOMPARE(c.CNT[0].AktivniHrana, 1);
        QCOMPARE(c.CNT[0].Filtr, 1);
        QCOMPARE(c.CNT[0].CitacPoZapnuti, 1);
        QCOMPARE(c.CNT[0].CitaniPoZapnuti, 3);
        TZadosti ocekavane{ZadostCteniPameti(1, 59), ZadostCteniPameti(1, 62), ZadostCteniPameti(1, 33)};
        const int n = odber ? 8 : 4;
        if (odber) {
            QCOMPARE(c.UzamceniCNT, Byte(0));
            QCOMPARE(c.CNT[0].ImpulsniCisloJ, 7u);
            QCOMPARE(c.CNT[0].ImpulsniCisloD, 250000000u);
            QCOMPARE(c.CNT[0].IntervalVypoctu, 1u);
            QCOMPARE(c.CNT[1].IntervalVypoctu, 600u);
            QCOMPARE(c.CNT[2].ImpulsniCisloJ, 0u);
            QCOMPARE(c.CNT[2].ImpulsniCisloD, 0u);
            ocekavane.push_back(ZadostCteniPameti(3, 255));
            for (int i = 0; i < n; ++i)
                for (auto [o, a] : {std::pair{257, 0}, {257, 4}, {257, 8}, {3, 12}})
                    ocekavane.push_back(ZadostCteniPameti(o, 32 * i + a));
            for (auto [o, a] : {std::pair{4, 0}, {258, 4}, {258, 8}})
                ocekavane.push_back(ZadostCteniPameti(o, a));
        } else {
            for (int i = 0; i < n; ++i)
                ocekavane.push_back(ZadostCteniPameti(3, 32 * i + 12));
        }
        const auto z = pametoveZadosti();
        QVERIFY2(TZadosti(z.begin(), z.begin() + std::min(z.size(), ocekavane.size())) == ocekavane,
                 qPrintable(TSimPanel::Popis(z)));
    }

    // The write: pairs, 257/258 closed unopened after their area, each copy read back before
    // its area, 30 ms after every open and close, then the restart; both copies hold the values.
    void zapis_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::newRow("FL-637") << QStringLiteral("FL-637");
        QTest::newRow("FL-234") << QStringLiteral("FL-234");
    }
    void zapis()
    {
        QFETCH(QString, typ);
        auto* p = otevriAZtis(typ.toStdString());
        QVERIFY(p);
        const bool odber = modul().consumption();
        p->Rezimy[1][3]->setCurrentIndex(2);
        if (odber) {
            p->ComboBox44->setCurrentIndex(1);
            p->ImpulsniCisla[0]->setText(QStringLiteral("12,5"));
            p->Intervaly[0]->setText(QStringLiteral("60"));
            p->CasoveEdity[5]->setText(QStringLiteral("2031"));
        }
        sim.Sbernice().clearLog();
        p->Button2->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({1, 255, {0, 255, 1, 0, 255}}) == 1; }, 15000));
        const auto log = sim.Sbernice().log();
        std::vector<flsim::Bus::LogEntry> pamet;
        for (const auto& e : log)
            if (JePametovaZadost({e.request.command, e.request.subCode, {e.request.data.begin(), e.request.data.end()}}))
                pamet.push_back(e);
        TZadosti z;
        for (const auto& e : pamet)
            z.push_back({e.request.command, e.request.subCode, {e.request.data.begin(), e.request.data.end()}});
        for (std::size_t i = 0; i + 1 < pamet.size(); ++i)
            if (pamet[i].request.command == 101)
                QVERIFY(pamet[i + 1].when - pamet[i].when >= std::chrono::milliseconds(30));
        const auto najdi = [&](const TZadost& hledana) {
            return int(std::find(z.begin(), z.end(), hledana) - z.begin());
        };
        QCOMPARE(najdi(ZadostOblasti(24, 1)), 0);
        QCOMPARE(najdi(ZadostOblasti(22, 257)), najdi(ZadostOblasti(22, 3)) + 1);
        QVERIFY(najdi(ZadostOblasti(24, 257)) == int(z.size()));
        QVERIFY(najdi(ZadostCteniPameti(257, 12)) < najdi(ZadostCteniPameti(3, 12)));
        QVERIFY(najdi(ZadostZapisuPameti(32 + 14, 0, 2)) < najdi(ZadostOblasti(22, 3)));
        QCOMPARE(modul().memory(257, 32 + 15), std::uint8_t(2));
        QCOMPARE(modul().memory(3, 32 + 15), std::uint8_t(2));
        if (odber) {
            // 12.5: D = 500000000 in two words, J, a zero word, the interval, a zero word.
            const int i0 = najdi(ZadostZapisuPameti(0, 0x00, 0x65));
            QVERIFY(i0 < int(z.size()));
            const TZadosti par{ZadostZapisuPameti(0, 0x00, 0x65), ZadostZapisuPameti(2, 0xCD, 0x1D), ZadostZapisuPameti(4, 12, 0), ZadostZapisuPameti(6, 0, 0),
                               ZadostZapisuPameti(8, 60, 0),      ZadostZapisuPameti(10, 0, 0),      ZadostZapisuPameti(12, 0, 0), ZadostZapisuPameti(14, 0, 1)};
            QVERIFY2(TZadosti(z.begin() + i0, z.begin() + i0 + 8) == par, qPrintable(TSimPanel::Popis(z)));
            QCOMPARE(najdi(ZadostOblasti(22, 258)), najdi(ZadostOblasti(22, 4)) + 1);
            QVERIFY(najdi(ZadostCteniPameti(258, 8)) < najdi(ZadostCteniPameti(4, 0)));
            QCOMPARE(modul().memory(258, 10) | modul().memory(258, 11) << 8, 2031);
        } else {
            QCOMPARE(najdi(ZadostOblasti(24, 4)), int(z.size()));
        }
    }

    // A copy that does not take the area's content fails the write, which runs again whole.
    void zrcadloNezmeneno()
    {
        auto* p = otevriAZtis("FL-234");
        QVERIFY(p);
        modul().freezeMirror(257);
        p->Rezimy[0][0]->setCurrentIndex(1);
        p->Button2->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.PocetTextu(QStringLiteral("Chyba zápisu dat do paměti")) >= 2; }, 15000));
        QVERIFY(p->Stav->fZapisKonfigurace);
        modul().freezeMirror(257, false);
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({1, 255, {0, 255, 1, 0, 255}}) == 1; }, 15000));
        QVERIFY(sim.Kolikrat(ZadostOblasti(24, 1)) >= 3);
        QCOMPARE(modul().memory(257, 12), std::uint8_t(1));
    }

    // A silent module: the read repeats back to back and nothing else goes out.
    void tichyModul()
    {
        sim.NovyModul(Adresa, "FL-632", "3.00");
        modul().setFaults(flsim::NoReply);
        QVERIFY(sim.OtevriOkno());
        QVERIFY(sim.OtevriPanel());
        QVERIFY(QTest::qWaitFor([&] { return sim.PocetTextu(QStringLiteral("Chyba komunikace - ")) >= 3; }, 10000));
        for (const auto& z : sim.Zadosti())
            QCOMPARE(z, ZadostCteniPameti(1, 59));
        modul().clearFaults();
        QVERIFY(QTest::qWaitFor([&] { return sim.TextyPoSobe({QStringLiteral("OK")}); }, 10000));
        QCOMPARE(int(panel()->Stav->Kopie().Cfg.UART_Adresa), int(Adresa));
    }

    // After a read the run mask seeds both masks and one live cycle runs on the
    // configuration tab, in the order of the cycle.
    void zivyCyklus_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::newRow("FL-637") << QStringLiteral("FL-637");
        QTest::newRow("FL-632") << QStringLiteral("FL-632");
    }
    void zivyCyklus()
    {
        QFETCH(QString, typ);
        sim.NovyModul(Adresa, typ.toStdString(), "3.00");
        auto& m = modul();
        m.setRunMask(0x05);
        QVERIFY(sim.OtevriOkno());
        auto* p = dynamic_cast<citacertc::TFormCitace*>(sim.OtevriPanel());
        QVERIFY(p);
        p->PageControl1->setCurrentIndex(1);
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat(ZadostRegistru(254)) == 1; }, 10000));
        QTest::qWait(100);
        auto z = sim.Zadosti();
        const auto prvni = std::find(z.begin(), z.end(), ZadostRegistru(112));
        QVERIFY(prvni != z.end());
        TZadosti cyklus(prvni + 1, z.end());
        TZadosti ocekavane;
        if (m.consumption()) {
            for (int i = 0; i < 8; ++i)
                for (int k : {128, 136, 144, 152, 160})
                    ocekavane.push_back(blok(k + i));
            // registers 224+i, 216+i close each counter's group
            TZadosti s;
            for (int i = 0; i < 8; ++i) {
                for (int k : {128, 136, 144, 152, 160})
                    s.push_back(blok(k + i));
                s.push_back(ZadostRegistru(224 + i));
                s.push_back(ZadostRegistru(216 + i));
            }
            ocekavane = s;
            for (int r : {64, 78, 112, 79})
                ocekavane.push_back(ZadostRegistru(r));
            ocekavane.push_back({100, 0, {0, 0, 0, 0, 0}});
            for (int r : {245, 246, 249, 250, 251, 252, 253, 254})
                ocekavane.push_back(ZadostRegistru(r));
            QCOMPARE(int(ocekavane.size()), 69);
        } else {
            ocekavane = {ZadostRegistru(64), ZadostRegistru(112), blok(0), blok(1), ZadostRegistru(79), {100, 0, {0, 0, 0, 0, 0}}};
            for (int r : {249, 250, 251, 252, 253, 254})
                ocekavane.push_back(ZadostRegistru(r));
        }
        QVERIFY2(cyklus == ocekavane, qPrintable(TSimPanel::Popis(cyklus)));
        const auto a = p->Stav->Kopie().Aktual;
        QCOMPARE(a.CNT_Ctrl_R, 0x05u);
        QCOMPARE(a.CNT_Ctrl_W, 0x05u);
        QTest::qWait(200);
        QCOMPARE(sim.Kolikrat(ZadostRegistru(254)), 1L);  // no second cycle on this tab
    }

    // Buttons of the live tab: one preset index, masks gathered, the echo rule, the clock.
    void tlacitka()
    {
        auto* p = otevriAZtis("FL-637");
        QVERIFY(p);
        auto& m = modul();
        m.holdClear(true);
        // Both before the thread looks: only the second preset, both clear bits in one write.
        auto* nast = p->Citace().Widgety().Nastaveni;
        NastavBunku(nast, 0, 1, QStringLiteral("11"));
        NastavBunku(nast, 0, 3, QStringLiteral("-1"));
        // The thread waits in a slow request meanwhile: the buttons only store and raise, and
        // the thread serves them all on its next pass.
        m.setReplyDelayMs(300);
        p->Button4->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({101, 0, {0, 0, 0, 0, 0}}) == 1; }, 5000));
        {
            p->Citace().Widgety().Nastavit[0]->click();
            p->Citace().Widgety().Nastavit[2]->click();
            p->Citace().Widgety().Vynulovat[1]->click();
            p->Citace().Widgety().Vynulovat[3]->click();
            p->VynulovatOdber[2]->click();
            p->Button320->click();
        }
        m.setReplyDelayMs(0);
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({1, 78, {0, 255, 0, 0, 0}}) == 1; }, 8000));
        QCOMPARE(sim.Kolikrat({1, 80, {0, 11, 0, 0, 0}}), 0L);
        QCOMPARE(sim.Kolikrat({1, 82, {0, 255, 255, 255, 255}}), 1L);
        QCOMPARE(sim.Kolikrat({1, 113, {0, 0x0A, 0, 0, 0}}), 1L);
        QCOMPARE(sim.Kolikrat({1, 113, {0, 0, 0x04, 0, 0}}), 1L);
        // The module confirmed nothing: the bits go again with the next clear.
        QCOMPARE(p->Stav->Kopie().Aktual.CNT_Clr, 0x0Au);
        QCOMPARE(p->Stav->Kopie().Aktual.Odber_Clr, 0x04u);
        m.holdClear(false);
        p->Citace().Widgety().Vynulovat[0]->click();
        p->VynulovatOdber[0]->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({1, 113, {0, 0, 0x05, 0, 0}}) == 1; }, 8000));
        QCOMPARE(sim.Kolikrat({1, 113, {0, 0x0B, 0, 0, 0}}), 1L);
        QTRY_COMPARE(p->Stav->Kopie().Aktual.CNT_Clr, 0u);
        QTRY_COMPARE(p->Stav->Kopie().Aktual.Odber_Clr, 0u);

        // Consumption preset: 128+i before 136+i.
        NastavBunku(p->StringGrid10, 0, 2, QStringLiteral("7,25"));
        p->NastavitOdber[1]->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({1, 137, {0, 7, 0, 0, 0}}) == 1; }, 8000));
        auto z = sim.Zadosti();
        const auto d = std::find(z.begin(), z.end(), TZadost{1, 129, {0, 0x80, 0xB2, 0xE6, 0x0E}});
        QVERIFY(d != z.end() && std::next(d) != z.end() && *std::next(d) == TZadost({1, 137, {0, 7, 0, 0, 0}}));

        // The clock: time, then date; a failed time write leaves the date unwritten.
        ZdrojCasu() = [] { return QDateTime(QDate(2027, 3, 4), QTime(5, 6, 7, 890)); };
        sim.Sbernice().clearLog();
        p->Hodiny().Widgety().Nastavit->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({1, 254, {0, 4, 3, 0xEB, 0x07}}) == 1; }, 8000));
        z = sim.Zadosti();
        const auto cas = std::find(z.begin(), z.end(), TZadost{1, 253, {0, 7, 6, 5, 0}});
        QVERIFY(cas != z.end() && *std::next(cas) == TZadost({1, 254, {0, 4, 3, 0xEB, 0x07}}));
        QCOMPARE(m.clockDate()[2] | m.clockDate()[3] << 8, 2027);
        sim.Sbernice().clearLog();
        m.failRequests(1, 1);
        p->Hodiny().Widgety().Nastavit->click();
        QVERIFY(QTest::qWaitFor([&] { return sim.PocetTextu(QStringLiteral("Chyba komunikace - ")) >= 1; }, 8000));
        QTest::qWait(100);
        QCOMPARE(sim.Kolikrat({1, 254, {0, 4, 3, 0xEB, 0x07}}), 0L);
        ZdrojCasu() = [] { return QDateTime::currentDateTime(); };
    }

    // A refused preset shows its message for the whole pause without holding the GUI or the
    // bus: the live cycle goes on, its texts wait for the end of the pause, nothing is written.
    void odmitnutaHodnota_data()
    {
        QTest::addColumn<bool>("odber");
        QTest::addColumn<QString>("text");
        QTest::newRow("citac") << false << QStringLiteral("Chyba Hodnoty nastavení čítače");
        QTest::newRow("odber") << true << QStringLiteral("Chyba Hodnoty nastavení odběru");
    }
    void odmitnutaHodnota()
    {
        QFETCH(bool, odber);
        QFETCH(QString, text);
        auto* p = otevriAZtis("FL-637");
        QVERIFY(p);
        constexpr int Pauza = 600;
        p->Pauzy.ChybaHodnoty = Pauza;
        p->PageControl1->setCurrentIndex(2);
        QVERIFY(CekejNa([&] { return sim.Zadosti().size() > 20; }));
        if (odber)
            NastavBunku(p->StringGrid10, 0, 2, QStringLiteral("x"));
        else
            NastavBunku(p->Citace().Widgety().Nastaveni, 0, 1, QStringLiteral("abc"));
        sim.Sbernice().clearLog();
        QElapsedTimer t;
        t.start();
        const auto t0 = std::chrono::steady_clock::now();
        (odber ? p->NastavitOdber[1] : p->Citace().Widgety().Nastavit[0])->click();
        QVERIFY2(t.elapsed() < 200, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(p->TextStavu(), text);
        QVERIFY(CekejNa([&] { return p->TextStavu() != text; }, Pauza + 2000));
        const qint64 drzeno = t.elapsed();
        QVERIFY2(drzeno >= Pauza - 20, qPrintable(QString::number(drzeno)));
        QCOMPARE(p->TextStavu(), QStringLiteral("OK"));
        // The bus never fell silent for long during the pause.
        double mezera = 0;
        auto pred = t0;
        int behemPauzy = 0;
        for (const auto& e : sim.Sbernice().log()) {
            if (e.when - t0 > std::chrono::milliseconds(Pauza))
                break;
            mezera = std::max(mezera, std::chrono::duration<double, std::milli>(e.when - pred).count());
            pred = e.when;
            ++behemPauzy;
        }
        QVERIFY2(behemPauzy > 10 && mezera < 300,
                 qPrintable(QStringLiteral("%1 requests, gap %2 ms").arg(behemPauzy).arg(mezera)));
        for (const auto& [prikaz, subkod, d] : sim.Zadosti())
            QVERIFY(prikaz != 1);
    }

    // Closing during the 69-request live cycle returns within a second.
    void zavreniBehemCyklu()
    {
        QVERIFY(otevriAZtis("FL-637"));
        const qint64 ms = ZavriBehemZiveKarty(sim, 30);
        QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QString::number(ms)));
    }

    // Every row of the four units' table opens its own panel with its model name.
    void tabulka_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("jmeno");
        const QStringList panely{"FL234_v300", "FL237_v300", "FL632_v300", "FL637_v300"};
        const QStringList vychozi{"FL-234", "FL-237", "FL-632", "FL-637"};
        for (const TRadekTabulkyPanelu& r : TabulkaPanelu()) {
            const int i = panely.indexOf(QString::fromLatin1(r.Panel));
            if (i < 0)
                continue;
            const QString typ = QString::fromLatin1(r.Typ);
            QString verze = QString::fromLatin1(r.Verze);
            if (verze.size() == 3)
                verze += QLatin1Char('0');
            const QString t = typ.trimmed();
            const QString jmeno = t.endsWith(QLatin1Char('B')) ? vychozi[i] : t;
            QTest::newRow(qPrintable(t + QLatin1Char(' ') + verze)) << typ << verze << jmeno;
        }
    }
    void tabulka()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QString, jmeno);
        auto* p = otevri(typ.toStdString(), verze.toStdString());
        QVERIFY(p);
        QCOMPARE(p->Stav->Kopie().Aktual.Typ, jmeno);
        QCOMPARE(p->Stav->Kopie().Aktual.Verze, verze);
    }
};

QTEST_MAIN(TestE2eCitaceRtc)
#include "tst_e2e_citace_rtc.moc"
