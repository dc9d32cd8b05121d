// The panel framework with the parameter- and memory-style engines, on a small panel of the
// kind later modules get (its own records, one engine, a live read of the status register),
// against a simulated module on a pseudo-terminal: reads and writes, verification failures,
// the drop and repeat rules, and the copy a write takes when it starts.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "PristupKonfigurace.h"
#include "Vystupy.h"
#include "PtyCarrier.h"
#include "SimBus.h"
#include "SimModule.h"
#include "Txxx090.h"
#include "panel_helper.h"
#include "primy_panel_helper.h"

namespace zkusebni {

struct TModul_Cfg : TCfgHlava {
    Byte DOUT_Init = 0;
    Byte DOUT_Platnost = 10;
};
struct TModul_Aktual : TAktualHlava {
    Byte DOUT_R = 0;
    Byte DOUT_W = 0;
};
struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};
class TStav : public TStavModulu<TModul>, public TStavVystupu {};

using TVyrobaPristupu = std::function<std::unique_ptr<TPristupKonfigurace<TModul>>()>;

// Six outputs whose walking one restarts above 0x20, as the six-output modules have.
class TKomThread : public TKomThreadT<TStav> {
public:
    using TKomThreadT<TStav>::TKomThreadT;

protected:
    bool VlastniZapisy() override
    {
        vystupy_.Bezici1(*this, Stav);
        return vystupy_.ZapisDOUT(*this, Stav);
    }
    bool CteniInitAktual() override { return vystupy_.CteniInit(*this, Stav); }
    bool CteniAktual() override { return vystupy_.CtiVystupy(*this, Stav) && CtiStatusRegistr(); }

private:
    TVystupyVlakno<TStav> vystupy_{6, 0x20};
};

class TForm : public TFormPaneluT<TStav> {
public:
    TForm(const TPopisPanelu& popis, TVyrobaPristupu pristup)
        : TFormPaneluT<TStav>(nullptr, popis), pristup_(std::move(pristup))
    {
        VytvorFormu();
    }

protected:
    TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni) override
    {
        Rizeni = rizeni;
        return new TKomThread(this, Stav, Popis(), Pauzy, std::move(rizeni), pristup_());
    }

public:
    std::shared_ptr<TRizeniVlakna> Rizeni;  // of the thread last started

private:
    TVyrobaPristupu pristup_;
};

TTabulkaParametru<TModul_Cfg> vlastni()
{
    return {polozka::Bajt<TModul_Cfg>(32, &TModul_Cfg::DOUT_Init),
            polozka::Bajt<TModul_Cfg>(0x1034, &TModul_Cfg::DOUT_Platnost)};
}

std::unique_ptr<TPristupKonfigurace<TModul>> parametry(TPravidloChyby pravidlo)
{
    auto t = vlastni();
    return std::make_unique<TPristupParametry<TModul>>(
        ParametrySHlavou<TModul_Cfg>(false, {t[0], t[1]}), ParametrySHlavou<TModul_Cfg>(true, {t[0], t[1]}),
        pravidlo, pravidlo);
}

std::unique_ptr<TPristupKonfigurace<TModul>> pamet(TPravidloChyby pravidlo)
{
    TPametOblast<TModul_Cfg> oblast{1, KomunikacniPary<TModul_Cfg>(false)};
    oblast.Pary.push_back({32, [](const TModul_Cfg& c) { return std::pair<Byte, Byte>(c.DOUT_Init, c.DOUT_Platnost); },
                           [](TModul_Cfg& c, const std::array<Byte, 4>& b) {
                               c.DOUT_Init = b[0];
                               c.DOUT_Platnost = b[1];
                           }});
    return std::make_unique<TPristupPamet<TModul>>(std::vector<TPametOblast<TModul_Cfg>>{oblast}, pravidlo, pravidlo);
}

} // namespace zkusebni

namespace {
constexpr Byte Adresa = 9;
constexpr unsigned CisloCOM = 42;
} // namespace

class TestRamec : public QObject {
    Q_OBJECT

    TPrimyPanel sim;
    std::unique_ptr<zkusebni::TForm> form;

    zkusebni::TForm* otevri(bool pamet, TPravidloChyby pravidlo = TPravidloChyby::Zahodit,
                            bool cteniPoRestartu = false)
    {
        TPopisPanelu popis;
        popis.CteniPoRestartu = cteniPoRestartu;
        popis.Znacka = QStringLiteral("FL999");
        popis.Modely = {{QStringLiteral("FL-999  "), QStringLiteral("FL-999")}};
        form = std::make_unique<zkusebni::TForm>(popis, [pamet, pravidlo] {
            return pamet ? zkusebni::pamet(pravidlo) : zkusebni::parametry(pravidlo);
        });
        sim.Zobraz(*form, QStringLiteral("FL-999   v.3.00"));
        return form.get();
    }

private slots:
    void initTestCase()
    {
        KratkePauzy();
        QVERIFY(sim.Pripoj(Adresa, "FL-999", "3.00", CisloCOM));
    }
    void init()
    {
        sim.Modul->clearFaults();
        for (Byte p : {57, 58, 59, 60, 62, 32, 33, 52})
            sim.Modul->setParameter(p, 0);
        sim.Modul->setParameter(62, 4);
        sim.Modul->setParameter(63, Adresa);
        sim.Texty.clear();
    }
    void cleanup()
    {
        form.reset();
        sim.Bus.clearLog();
    }

    void cteniAZapis_data()
    {
        QTest::addColumn<bool>("pamet");
        QTest::newRow("parametry") << false;
        QTest::newRow("pamet") << true;
    }
    void cteniAZapis()
    {
        QFETCH(bool, pamet);
        sim.Modul->setParameter(59, 1);
        sim.Modul->setParameter(60, 1);
        sim.Modul->setParameter(62, 6);
        sim.Modul->setParameter(32, 0x3C);
        sim.Modul->setParameter(52, 77);
        sim.Modul->setParameter(33, 77);  // the memory pair at 32 carries parameters 32 and 33
        const int restartu = sim.Modul->restartCount();
        auto* f = otevri(pamet);
        QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Načítání konfigurace ...")));
        auto c = f->Stav->Kopie();
        QCOMPARE(c.Aktual.Typ, QStringLiteral("FL-999"));
        QCOMPARE(int(c.Cfg.UART_Adresa), int(Adresa));
        QCOMPARE(int(c.Cfg.UART_Rychlost), 6);
        QCOMPARE(int(c.Cfg.UART_Protokol), 1);
        QCOMPARE(int(c.Cfg.UART_Parita), 1);
        QCOMPARE(int(c.Cfg.DOUT_Init), 0x3C);
        QCOMPARE(int(c.Cfg.DOUT_Platnost), 77);
        QCOMPARE(f->Edit1->text(), QString::number(Adresa));

        // A write works from the configuration as it was when it started.
        sim.Texty.clear();
        sim.Bus.clearLog();
        f->Stav->Uprav([](zkusebni::TModul& m) {
            m.Cfg.DOUT_Init = 0x11;
            m.Cfg.UART_Rychlost = 5;
        });
        f->Stav->fZapisKonfigurace = true;
        QTRY_VERIFY(sim.Texty.contains(QStringLiteral("Zápis konfigurace ...")));
        f->Stav->Uprav([](zkusebni::TModul& m) { m.Cfg.DOUT_Init = 0x22; });
        QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Restart modulu ...")));
        QCOMPARE(int(sim.Modul->parameter(32)), 0x11);
        QCOMPARE(int(sim.Modul->parameter(62)), 5);
        QCOMPARE(sim.Modul->restartCount(), restartu + 1);
        // The restart follows the last configuration write (the live read that was still
        // pending from the configuration read may come after it).
        const auto log = sim.Bus.log();
        const auto jeRestart = [](const flsim::Bus::LogEntry& e) {
            return e.request.command == 1 && e.request.subCode == 255;
        };
        const auto restart = std::find_if(log.begin(), log.end(), jeRestart);
        QVERIFY(restart != log.end());
        QVERIFY(std::none_of(restart, log.end(), [](const flsim::Bus::LogEntry& e) {
            return e.request.command == 103;
        }));
        if (!pamet) {
            // The parameter 0x1034 reaches the module as 52.
            QCOMPARE(int(sim.Modul->parameter(52)), 77);
            QVERIFY(std::any_of(log.begin(), log.end(), [](const flsim::Bus::LogEntry& e) {
                return e.request.command == 103 && e.request.data[1] == 52 && e.request.data[2] == 52;
            }));
        } else {
            // The write begins by opening its memory area (a live read still pending from the
            // configuration read may come first).
            const auto prvniZapis = std::find_if(log.begin(), log.end(), [](const flsim::Bus::LogEntry& e) {
                return e.request.command != 0 && e.request.command != 100;
            });
            QVERIFY(prvniZapis != log.end());
            QCOMPARE(int(prvniZapis->request.command), 101);
            QCOMPARE(int(prvniZapis->request.subCode), 24);
        }
    }

    void hodnotaNeprilne_data()
    {
        QTest::addColumn<bool>("pamet");
        QTest::newRow("parametry") << false;
        QTest::newRow("pamet") << true;
    }
    void hodnotaNeprilne()
    {
        QFETCH(bool, pamet);
        const int restartu = sim.Modul->restartCount();
        auto* f = otevri(pamet);
        QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Načítání konfigurace ...")));
        sim.Modul->freezeParameter(32);
        f->Stav->Uprav([](zkusebni::TModul& m) { m.Cfg.DOUT_Init = 0x5A; });
        f->Stav->fZapisKonfigurace = true;
        QTRY_VERIFY(sim.Texty.contains(QStringLiteral("Chyba zápisu dat do paměti")));
        QTest::qWait(50);
        QTRY_VERIFY(!f->Stav->fZapisKonfigurace);
        QCOMPARE(sim.Modul->restartCount(), restartu);
        sim.Modul->freezeParameter(32, false);
    }

    // A panel that reads its configuration after every restart does so in the pass after
    // the restart, also when the restart came from the button; other panels do not.
    void restartANacteni_data()
    {
        QTest::addColumn<bool>("cteniPoRestartu");
        QTest::newRow("cteni po restartu") << true;
        QTest::newRow("bez cteni") << false;
    }
    void restartANacteni()
    {
        QFETCH(bool, cteniPoRestartu);
        auto* f = otevri(true, TPravidloChyby::Zahodit, cteniPoRestartu);
        QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Načítání konfigurace ...")));
        // The module comes back from its restart with other settings.
        sim.Modul->setParameter(32, 0x21);
        sim.Texty.clear();
        f->Button3Click();
        QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Restart modulu ...")));
        if (cteniPoRestartu) {
            QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Načítání konfigurace ...")));
            QVERIFY(sim.Texty.indexOf(QStringLiteral("Restartováno")) <
                    sim.Texty.indexOf(QStringLiteral("Načítání konfigurace ...")));
            QCOMPARE(int(f->Stav->Kopie().Cfg.DOUT_Init), 0x21);
        } else {
            QTest::qWait(200);
            QVERIFY(!sim.Texty.contains(QStringLiteral("Načítání konfigurace ...")));
            QCOMPARE(int(f->Stav->Kopie().Cfg.DOUT_Init), 0);
        }
    }

    // Under "repeat" a failed read runs again from its first parameter until it succeeds;
    // under "drop" it is reported once and abandoned.
    void pravidloChyby_data()
    {
        QTest::addColumn<bool>("opakovat");
        QTest::newRow("zahodit") << false;
        QTest::newRow("opakovat") << true;
    }
    void pravidloChyby()
    {
        QFETCH(bool, opakovat);
        sim.Modul->setParameter(32, 0x42);
        sim.Modul->failRequests(2, 2);  // the second and third request go unanswered
        auto* f = otevri(false, opakovat ? TPravidloChyby::Opakovat : TPravidloChyby::Zahodit);
        QTRY_VERIFY(sim.Texty.filter(QStringLiteral("Chyba komunikace - ")).size() >= 1);
        if (opakovat) {
            QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Načítání konfigurace ...")));
            QCOMPARE(sim.Texty.filter(QStringLiteral("Chyba komunikace - ")).size(), 2);
            QCOMPARE(int(f->Stav->Kopie().Cfg.DOUT_Init), 0x42);
            // Each attempt began with parameter 63.
            const auto log = sim.Bus.log();
            int zacatky = 0;
            for (const auto& e : log)
                zacatky += e.request.command == 102 && e.request.data[1] == 63;
            QCOMPARE(zacatky, 3);
        } else {
            QTest::qWait(300);
            QCOMPARE(sim.Texty.filter(QStringLiteral("Chyba komunikace - ")).size(), 1);
            QVERIFY(!f->Stav->fNacteniKonfigurace);
            QCOMPARE(int(f->Stav->Kopie().Cfg.DOUT_Init), 0);
        }
    }

    // The initial read takes the module's outputs over; the walking one then moves on from
    // them one output per pass while the live-values tab is shown, and stops with the tab.
    void vystupyABeziciJednicka()
    {
        sim.Modul->setRegisterValue(65, 0x0C);
        auto* f = otevri(false);
        QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Načítání konfigurace ...")));
        QTRY_COMPARE(int(f->Stav->Kopie().Aktual.DOUT_W), 0x0C);
        sim.Bus.clearLog();
        f->Stav->fBezici1 = true;
        f->PageControl1->setCurrentIndex(2);
        QTRY_VERIFY(sim.Bus.logSize() > 40);
        f->PageControl1->setCurrentIndex(0);
        // A pass already under way when the tab went may still finish; after that the bus
        // stays quiet.
        const auto ticho = [this] {
            const std::size_t pred = sim.Bus.logSize();
            QTest::qWait(250);
            return sim.Bus.logSize() == pred;
        };
        QTRY_VERIFY_WITH_TIMEOUT(ticho(), 10000);
        std::vector<int> zapsano;
        for (const auto& e : sim.Bus.log())
            if (e.request.command == 1 && e.request.subCode == 64)
                zapsano.push_back(e.request.data[1]);
        QVERIFY(zapsano.size() >= 4);
        const std::vector<int> rada{0x18, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x01, 0x02};
        for (std::size_t i = 0; i < zapsano.size() && i < rada.size(); ++i)
            QCOMPARE(zapsano[i], rada[i]);
        const std::size_t po = sim.Bus.logSize();
        QTest::qWait(300);
        QCOMPARE(sim.Bus.logSize(), po);
    }

    // An open panel with nothing to do sleeps: no request, hardly a pass in half a second.
    // A raised request, and the live-values tab shown, wake it at once; closing it is prompt.
    void spanekAProbuzeni_data()
    {
        QTest::addColumn<int>("akce");
        QTest::addColumn<int>("prikaz");  // the first request the module hears
        QTest::addColumn<int>("subkod");
        QTest::newRow("Smazat") << 0 << 101 << 0;
        QTest::newRow("Restartovat modul") << 1 << 1 << 255;
        QTest::newRow("Nacist konfiguraci") << 2 << 102 << 0;
        QTest::newRow("zalozka okamzitych hodnot") << 3 << 0 << 65;
        QTest::newRow("zapis vystupu") << 4 << 1 << 64;
    }
    void spanekAProbuzeni()
    {
        QFETCH(int, akce);
        QFETCH(int, prikaz);
        QFETCH(int, subkod);
        auto* f = otevri(false);
        QVERIFY(CekejNa([&] { return sim.Dokonceno(QStringLiteral("Načítání konfigurace ...")); }));
        // The initial read and its live cycle follow the configuration read.
        QVERIFY(CekejNa([&] { return sim.Bus.logSize() > 0 && sim.Texty.last() == QStringLiteral("OK") &&
                                     sim.Bus.log().back().request.subCode == 0 &&
                                     sim.Bus.log().back().request.command == 100; }));
        QTest::qWait(50);
        sim.Bus.clearLog();
        const quint64 spanky = f->Rizeni->Spanky();
        QTest::qWait(500);
        QCOMPARE(sim.Bus.logSize(), std::size_t(0));
        QVERIFY2(f->Rizeni->Spanky() - spanky <= 3, qPrintable(QString::number(f->Rizeni->Spanky() - spanky)));

        const auto t0 = std::chrono::steady_clock::now();
        switch (akce) {
        case 0: f->Button4->click(); break;
        case 1: f->Button3->click(); break;
        case 2: f->Button1->click(); break;
        case 3: f->PageControl1->setCurrentIndex(2); break;
        case 4: f->Stav->fZapisDOUT = true; break;
        }
        QVERIFY(CekejNa([&] { return sim.Bus.logSize() > 0; }, 3000));
        const auto prvni = sim.Bus.log().front();
        QCOMPARE(int(prvni.request.command), prikaz);
        QCOMPARE(int(prvni.request.subCode), subkod);
        // The announcement of a read and the pause before a live cycle come first; a thread
        // that were not woken would take its whole sleep (a second) to notice.
        const double ms = std::chrono::duration<double, std::milli>(prvni.when - t0).count();
        QVERIFY2(ms < 200, qPrintable(QString::number(ms)));

        f->PageControl1->setCurrentIndex(0);
        QVERIFY(CekejNa([&] { return sim.Texty.last() == QStringLiteral("OK"); }, 3000));
        QTest::qWait(20);
        QElapsedTimer t;
        t.start();
        f->Zavrit();
        QVERIFY2(t.elapsed() < 300, qPrintable(QString::number(t.elapsed())));
    }

    // A held text stays for its time while the live cycle goes on; the thread's texts of
    // that time wait, and the last shows when the time is up.
    void drzenyText()
    {
        auto* f = otevri(false);
        QVERIFY(CekejNa([&] { return sim.Dokonceno(QStringLiteral("Načítání konfigurace ...")); }));
        f->PageControl1->setCurrentIndex(2);
        QVERIFY(CekejNa([&] { return sim.Bus.logSize() > 10; }));
        sim.Texty.clear();
        QElapsedTimer t;
        t.start();
        f->PodrzText(QStringLiteral("Pozor"), 300);
        const std::size_t pred = sim.Bus.logSize();
        QVERIFY(CekejNa([&] { return f->TextStavu() != QStringLiteral("Pozor"); }, 2000));
        QVERIFY2(t.elapsed() >= 290, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(f->TextStavu(), QStringLiteral("OK"));
        QCOMPARE(sim.Texty.first(), QStringLiteral("Pozor"));
        QCOMPARE(sim.Texty.value(1), QStringLiteral("OK"));
        QVERIFY(sim.Bus.logSize() > pred + 10);
    }

    void beziciJednicka_data()
    {
        QTest::addColumn<Cardinal>("start");
        QTest::addColumn<int>("sirka");
        QTest::addColumn<Cardinal>("nejvyssi");
        QTest::addColumn<QList<Cardinal>>("rada");
        QTest::newRow("2 vystupy") << 1u << 8 << 3u << QList<Cardinal>{2, 1, 2};
        QTest::newRow("4 vystupy do 8") << 1u << 8 << 8u << QList<Cardinal>{2, 4, 8, 1};
        QTest::newRow("6 vystupu do 32") << 8u << 8 << 32u << QList<Cardinal>{16, 32, 1};
        QTest::newRow("8 vystupu") << 1u << 8 << 255u << QList<Cardinal>{2, 4, 8, 16, 32, 64, 128, 1};
        QTest::newRow("dva bity") << 3u << 8 << 255u << QList<Cardinal>{6, 12, 24, 48, 96, 192, 128, 1};
        QTest::newRow("32 vystupu") << 0x40000000u << 32 << 0xFFFFFFFFu << QList<Cardinal>{0x80000000u, 1};
    }
    void beziciJednicka()
    {
        QFETCH(Cardinal, start);
        QFETCH(int, sirka);
        QFETCH(Cardinal, nejvyssi);
        QFETCH(QList<Cardinal>, rada);
        Cardinal v = start;
        for (Cardinal ocekavana : rada) {
            v = DalsiBeziciJednicka(v, sirka, nejvyssi);
            QCOMPARE(v, ocekavana);
        }
    }
};

QTEST_MAIN(TestRamec)
#include "tst_ramec.moc"
