// The memory-plan engine and block reads on a small test panel against a simulated module on a
// pseudo-terminal: the order and bytes of a write plan (32-bit values and singles as two
// words, checksum and length words, an area closed that was never opened, compares of one,
// two, four and chosen bytes), the pause after opens and closes, a read whose area comes from
// a value read before it with a fix-up after it, the working copy committed only as a whole,
// the closing request after a failure and the drop and repeat rules.
#include <QTabWidget>
#include <QtTest>

#include "BlokoveCteni.h"
#include "PametovyPlan.h"
#include "PtyCarrier.h"
#include "SimBus.h"
#include "SimModule.h"
#include "Txxx090.h"
#include "panel_helper.h"
#include "primy_panel_helper.h"

namespace plan {

struct TModul_Cfg : TCfgHlava {
    Byte Zamek = 0;
    Cardinal Cislo = 0;
    float Konstanta = 0;
    Byte Rezim = 0;
};
struct TModul_Aktual : TAktualHlava {
    std::array<Cardinal, 4> Blok{};
    QString Verze2;
};
struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};
class TStav : public TStavModulu<TModul> {};

class TKomThread : public TKomThreadT<TStav> {
public:
    using TKomThreadT<TStav>::TKomThreadT;

protected:
    bool CteniAktual() override
    {
        std::array<Cardinal, 4> h{};
        if (!CtiBlok(*this, 7, h))
            return false;
        Stav.Uprav([&](TModul& m) { m.Aktual.Blok = h; });
        return true;
    }
};

class TForm : public TFormPaneluT<TStav> {
public:
    TForm(const TPopisPanelu& popis, TVolbyPlanu volby, bool predCtenim = false)
        : TFormPaneluT<TStav>(nullptr, popis), volby_(volby), predCtenim_(predCtenim)
    {
        VytvorFormu();
    }

protected:
    TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni) override
    {
        auto pristup = std::make_unique<TPristupPlan<TModul>>(planCteni, planZapisu, volby_);
        // A version query (200 / 3) ahead of every read phase.
        if (predCtenim_)
            pristup->PredCtenim([](TKomThreadZaklad& t, TStavModulu<TModul>& s) {
                std::array<Byte, 5> d{};
                if (!t.Prikaz(200, 3, d))
                    return false;
                s.Uprav([&](TModul& m) { m.Aktual.Verze2 = QString::fromLatin1(reinterpret_cast<const char*>(&d[1]), 4); });
                return true;
            });
        return new TKomThread(this, Stav, Popis(), Pauzy, std::move(rizeni), std::move(pristup));
    }

private:
    // The number comes from area 3 when the lock is set, else from area 257; a number above
    // 1000 reads as 0.
    static TPlanPameti<TModul_Cfg> planCteni(const TModul_Cfg&)
    {
        TPlanPameti<TModul_Cfg> p;
        p.Cti(1, 59, [](TModul_Cfg& c, const std::array<Byte, 4>& b) {
             c.UART_Protokol = b[0];
             c.UART_Parita = b[1];
         })
            .Cti(3, 255, [](TModul_Cfg& c, const std::array<Byte, 4>& b) { c.Zamek = b[0] & 1; })
            .Cti([](const TModul_Cfg& c) { return Word(c.Zamek ? 3 : 257); }, 0,
                 [](TModul_Cfg& c, const std::array<Byte, 4>& b) { c.Cislo = CardinalZBajtu(b); })
            .Uprav([](TModul_Cfg& c) {
                if (c.Cislo > 1000)
                    c.Cislo = 0;
            })
            .Cti(3, 8, [](TModul_Cfg& c, const std::array<Byte, 4>& b) { c.Konstanta = SingleZBajtu(b); })
            .Cti(3, 12, [](TModul_Cfg& c, const std::array<Byte, 4>& b) { c.Rezim = b[0]; });
        return p;
    }
    static TPlanPameti<TModul_Cfg> planZapisu(const TModul_Cfg& c)
    {
        TPlanPameti<TModul_Cfg> p;
        p.Otevri(1).Zapis(59, c.UART_Protokol, c.UART_Parita).Zavri(1).Over16(1, 59, Word(c.UART_Protokol | c.UART_Parita << 8));
        p.Otevri(3).Zapis(255, c.Zamek, 0).Zapis32(0, c.Cislo).ZapisSingle(8, c.Konstanta).Zapis(12, c.Rezim, 0);
        const Word soucet = p.Soucet();
        p.ZapisSouctu(100, 102, p.DelkaDat()).Zavri(3).Zavri(257);
        p.Over8(3, 255, c.Zamek)
            .Over32(3, 0, c.Cislo)
            .Over32(3, 8, CardinalZSingle(c.Konstanta))
            .Over(3, 12, {c.Rezim, 0, 0, 0}, 0x01)
            .Over(3, 100, {Byte(soucet), Byte(soucet >> 8), Byte(p.DelkaDat()), 0});
        return p;
    }
    TVolbyPlanu volby_;
    bool predCtenim_ = false;
};

} // namespace plan

namespace {
constexpr Byte Adresa = 11;
constexpr unsigned CisloCOM = 43;

bool jeOtevreniNeboZavreni(const flsim::Request& r) { return r.command == 101 && (r.subCode == 24 || r.subCode == 22); }
} // namespace

class TestPametovyPlan : public QObject {
    Q_OBJECT

    TPrimyPanel sim;
    std::unique_ptr<plan::TForm> form;

    plan::TForm* otevri(TVolbyPlanu volby, bool predCtenim = false)
    {
        TPopisPanelu popis;
        popis.Znacka = QStringLiteral("FL998");
        form = std::make_unique<plan::TForm>(popis, volby, predCtenim);
        sim.Zobraz(*form, QStringLiteral("FL-998 v.3.00"));
        return form.get();
    }
    // Opens the panel and lets its opening read and the one live cycle after it pass.
    plan::TForm* pripraven(TVolbyPlanu volby)
    {
        auto* f = otevri(volby);
        const auto blokPrecten = [this] {
            for (const auto& e : sim.Bus.log())
                if (e.request.command == 202)
                    return true;
            return false;
        };
        if (!QTest::qWaitFor(blokPrecten, 10000))
            return nullptr;
        QTest::qWait(20);
        sim.Bus.clearLog();
        sim.Texty.clear();
        return f;
    }
    std::vector<flsim::Bus::LogEntry> pametoveZadosti() const
    {
        std::vector<flsim::Bus::LogEntry> v;
        for (const auto& e : sim.Bus.log())
            if (e.request.command >= 101 && e.request.command <= 103 && e.request.subCode != 0)
                v.push_back(e);
        return v;
    }
    static QString popis(const flsim::Request& r)
    {
        return QString::fromStdString(r.toString()).section(QLatin1Char(' '), 1);
    }
    void nastavPamet(Word oblast, Word adresa, std::array<Byte, 4> b)
    {
        for (int i = 0; i < 4; ++i)
            sim.Modul->setMemory(oblast, Word(adresa + i), b[i]);
    }

private slots:
    void initTestCase()
    {
        KratkePauzy();
        QVERIFY(sim.Pripoj(Adresa, "FL-998", "3.00", CisloCOM));
    }
    void init()
    {
        sim.Modul->clearFaults();
        sim.Modul->setParameter(59, 0);
        sim.Modul->setParameter(60, 0);
        for (Word a = 0; a < 256; ++a)
            for (Word oblast : {3, 257})
                sim.Modul->setMemory(oblast, a, 0);
        sim.Texty.clear();
    }
    void cleanup()
    {
        form.reset();
        sim.Bus.clearLog();
    }

    // The write plan's requests in order with their bytes, the module's memory afterwards and
    // the pause after every open and close.
    void zapis()
    {
        auto* f = pripraven({.PauzaOblasti = true});
        QVERIFY(f);
        f->Stav->Uprav([](plan::TModul& m) {
            m.Cfg.UART_Protokol = 1;
            m.Cfg.UART_Parita = 2;
            m.Cfg.Zamek = 1;
            m.Cfg.Cislo = 0x12345678;
            m.Cfg.Konstanta = 1.0f;
            m.Cfg.Rezim = 3;
        });
        f->Stav->fZapisKonfigurace = true;
        QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Zápis konfigurace ...")));
        const auto z = pametoveZadosti();
        // area 3's data bytes 1 + 0x78 + 0x56 + 0x34 + 0x12 + 0x80 + 0x3F + 3 = 0x1D7, 12 of them
        const QStringList ocekavane{
            "101/24 [0 1 0 0 0]",   "103/20 [0 59 0 1 2]",    "101/22 [0 1 0 0 0]",    "102/22 [0 59 0 1 0]",
            "101/24 [0 3 0 0 0]",   "103/20 [0 255 0 1 0]",   "103/20 [0 0 0 120 86]", "103/20 [0 2 0 52 18]",
            "103/20 [0 8 0 0 0]",   "103/20 [0 10 0 128 63]", "103/20 [0 12 0 3 0]",   "103/20 [0 100 0 215 1]",
            "103/20 [0 102 0 12 0]", "101/22 [0 3 0 0 0]",    "101/22 [0 1 1 0 0]",    "102/22 [0 255 0 3 0]",
            "102/22 [0 0 0 3 0]",   "102/22 [0 8 0 3 0]",     "102/22 [0 12 0 3 0]",   "102/22 [0 100 0 3 0]",
        };
        QStringList skutecne;
        for (const auto& e : z)
            skutecne << popis(e.request);
        QCOMPARE(skutecne, ocekavane);
        QCOMPARE(int(sim.Modul->memory(3, 100)), 0xD7);
        QCOMPARE(int(sim.Modul->memory(3, 101)), 0x01);
        for (std::size_t i = 0; i + 1 < z.size(); ++i)
            if (jeOtevreniNeboZavreni(z[i].request))
                QVERIFY2(z[i + 1].when - z[i].when >= std::chrono::milliseconds(VychoziPauzyPanelu().Oblast), qPrintable(popis(z[i].request)));
    }

    // A difference in any compared byte fails the write; bytes outside the mask do not.
    // Under "repeat" the whole plan runs again from its first open.
    void overeni_data()
    {
        QTest::addColumn<Word>("adresa");
        QTest::addColumn<bool>("chyba");
        QTest::newRow("32 bitu, nejvyssi bajt") << Word(3) << true;
        QTest::newRow("single, nizsi slovo") << Word(8) << true;
        QTest::newRow("jeden bajt") << Word(12) << true;
        QTest::newRow("bajt mimo masku") << Word(13) << false;
        QTest::newRow("soucet") << Word(101) << true;
    }
    void overeni()
    {
        QFETCH(Word, adresa);
        QFETCH(bool, chyba);
        sim.Modul->setMemory(3, adresa, 0x77);
        sim.Modul->freezeMemory(3, adresa);
        auto* f = pripraven({.PravidloZapisu = TPravidloChyby::Opakovat});
        QVERIFY(f);
        f->Stav->Uprav([](plan::TModul& m) {
            m.Cfg.Cislo = 5;
            m.Cfg.Konstanta = 0.5f;
            m.Cfg.Rezim = 3;
        });
        f->Stav->fZapisKonfigurace = true;
        if (!chyba) {
            QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Zápis konfigurace ...")));
            QVERIFY(!sim.Texty.contains(QStringLiteral("Chyba zápisu dat do paměti")));
        } else {
            QTRY_VERIFY(sim.Texty.count(QStringLiteral("Chyba zápisu dat do paměti")) >= 2);
            QVERIFY(f->Stav->fZapisKonfigurace);
            sim.Modul->freezeMemory(3, adresa, false);
            QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Zápis konfigurace ...")));
            int otevreni1 = 0;
            for (const auto& e : pametoveZadosti())
                otevreni1 += e.request.command == 101 && e.request.subCode == 24 && e.request.data[1] == 1;
            QVERIFY(otevreni1 >= 3);
        }
        sim.Modul->freezeMemory(3, adresa, false);
    }

    // The number's area follows the lock read before it; the fix-up applies to what was read.
    void cteniZvoleneOblasti_data()
    {
        QTest::addColumn<Byte>("zamek");
        QTest::addColumn<Cardinal>("v3");
        QTest::addColumn<Cardinal>("v257");
        QTest::addColumn<Cardinal>("cislo");
        QTest::newRow("odemceno: 257") << Byte(0xFE) << 7u << 9u << 9u;
        QTest::newRow("zamceno: 3") << Byte(1) << 7u << 9u << 7u;
        QTest::newRow("nad mez: 0") << Byte(1) << 1001u << 9u << 0u;
    }
    void cteniZvoleneOblasti()
    {
        QFETCH(Byte, zamek);
        QFETCH(Cardinal, v3);
        QFETCH(Cardinal, v257);
        QFETCH(Cardinal, cislo);
        sim.Modul->setMemory(3, 255, zamek);
        nastavPamet(3, 0, BajtyCardinalu(v3));
        nastavPamet(257, 0, BajtyCardinalu(v257));
        nastavPamet(3, 8, BajtyCardinalu(CardinalZSingle(0.1f)));
        auto* f = otevri({});
        QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Načítání konfigurace ...")));
        const auto c = f->Stav->Kopie().Cfg;
        QCOMPARE(c.Zamek, Byte(zamek & 1));
        QCOMPARE(c.Cislo, cislo);
        QCOMPARE(c.Konstanta, 0.1f);
    }

    // A read that fails part-way keeps what it took (values at once) or nothing (whole copy).
    void cteniPoChybe_data()
    {
        QTest::addColumn<bool>("naKonci");
        QTest::newRow("hned") << false;
        QTest::newRow("na konci") << true;
    }
    void cteniPoChybe()
    {
        QFETCH(bool, naKonci);
        sim.Modul->setParameter(59, 1);
        sim.Modul->setMemory(3, 255, 1);
        sim.Modul->failRequests(4, 1);  // the read of area 3 at 8 (the fourth memory read)
        auto* f = otevri({.CteniNaKonci = naKonci});
        QTRY_VERIFY(sim.Texty.filter(QStringLiteral("Chyba komunikace - ")).size() == 1);
        QTRY_VERIFY(!f->Stav->fNacteniKonfigurace);
        const auto c = f->Stav->Kopie().Cfg;
        QCOMPARE(int(c.UART_Protokol), naKonci ? 0 : 1);
        QCOMPARE(int(c.Zamek), naKonci ? 0 : 1);
        sim.Modul->setParameter(59, 0);
        sim.Modul->setMemory(3, 255, 0);
    }

    // After a failed request with an area open one closing request follows, and its own
    // failure is not reported.
    void zavritPoChybe_data()
    {
        QTest::addColumn<bool>("zavrit");
        QTest::newRow("bez zavreni") << false;
        QTest::newRow("se zavrenim") << true;
    }
    void zavritPoChybe()
    {
        QFETCH(bool, zavrit);
        auto* f = pripraven({.ZavritPoChybe = zavrit});
        QVERIFY(f);
        sim.Modul->failRequests(6, 2);  // the first write to area 3 and what follows it
        f->Stav->fZapisKonfigurace = true;
        QTRY_VERIFY(!f->Stav->fZapisKonfigurace);
        QTest::qWait(100);
        QStringList skutecne;
        for (const auto& e : pametoveZadosti())
            skutecne << popis(e.request);
        QStringList ocekavane{"101/24 [0 1 0 0 0]", "103/20 [0 59 0 0 0]", "101/22 [0 1 0 0 0]",
                              "102/22 [0 59 0 1 0]", "101/24 [0 3 0 0 0]", "103/20 [0 255 0 0 0]"};
        if (zavrit)
            ocekavane << "101/22 [0 3 0 0 0]";
        QCOMPARE(skutecne, ocekavane);
        QCOMPARE(sim.Texty.filter(QStringLiteral("Chyba komunikace - ")).size(), 1);
    }

    // A request ahead of the read plan goes first; when it fails the plan is not started and
    // the phase fails under its rule (here: repeated, again from that request).
    void predCtenim_data()
    {
        QTest::addColumn<bool>("selhani");
        QTest::newRow("odpovi") << false;
        QTest::newRow("selze poprve") << true;
    }
    void predCtenim()
    {
        QFETCH(bool, selhani);
        sim.Modul->setFpgaVersion("A1B2");
        if (selhani)
            sim.Modul->failRequests(1, 1);
        auto* f = otevri({.PravidloCteni = TPravidloChyby::Opakovat}, true);
        QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Načítání konfigurace ...")));
        QCOMPARE(f->Stav->Kopie().Aktual.Verze2, QStringLiteral("A1B2"));
        QStringList skutecne;
        for (const auto& e : sim.Bus.log())
            if (e.request.command != 202 && e.request.command != 100)
                skutecne << popis(e.request);
        QStringList ocekavane{"200/3 [0 0 0 0 0]"};
        if (selhani)
            ocekavane << "200/3 [0 0 0 0 0]";
        ocekavane << "102/22 [0 59 0 1 0]";
        QCOMPARE(skutecne.mid(0, ocekavane.size()), ocekavane);
        QCOMPARE(sim.Texty.filter(QStringLiteral("Chyba komunikace - ")).size(), selhani ? 1 : 0);
    }

    // Block values are taken from the reply buffer least significant byte first.
    void blok()
    {
        sim.Modul->setBlock(7, {1, 0x01020304, 0xFFFFFFFF, 0});
        auto* f = otevri({});
        QTRY_VERIFY(sim.Dokonceno(QStringLiteral("Načítání konfigurace ...")));
        f->PageControl1->setCurrentIndex(2);
        const std::array<Cardinal, 4> ocekavane{1, 0x01020304, 0xFFFFFFFF, 0};
        QTRY_COMPARE(f->Stav->Kopie().Aktual.Blok, ocekavane);
    }
};

QTEST_MAIN(TestPametovyPlan)
#include "tst_pametovy_plan.moc"
