// The module clock every panel with a clock shares, and the panel-chosen names of the status
// flags: the date and time texts, the button taking the computer's time from a replaceable
// source, the setting (253 then 254, its texts and log lines, the failure of either write)
// and the reads of 253-254 or 249-254, on a small clock panel against a simulated module.
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "Hodiny.h"
#include "Mrizka.h"
#include "PristupKonfigurace.h"
#include "PtyCarrier.h"
#include "SimBus.h"
#include "SimModule.h"
#include "StatusRegistr.h"
#include "Txxx090.h"
#include "panel_helper.h"
#include "primy_panel_helper.h"

namespace hodiny {

// The configuration part holds only the common header.
struct TModul_Cfg : TCfgHlava {};
// Live values: the common header plus the clock values that the clock part shows.
struct TModul_Aktual : TAktualHlava, THodinyAktual {};
struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};
// Panel state that joins the module copy with the clock state, including the fNastaveniRTC flag
// the tests set and read.
class TStav : public TStavModulu<TModul>, public TStavHodin {};

class TKomThread : public TKomThreadT<TStav> {
public:
    TKomThread(TFormPanelu* form, std::shared_ptr<TStav> stav, const TPopisPanelu& popis, const TPauzyPanelu& pauzy,
               std::shared_ptr<TRizeniVlakna> rizeni, TCteniHodin cteni)
        : TKomThreadT<TStav>(form, std::move(stav), popis, pauzy, std::move(rizeni),
                             std::make_unique<TPristupParametry<TModul>>(ParametrySHlavou<TModul_Cfg>(false, {}),
                                                                         ParametrySHlavou<TModul_Cfg>(false, {}))),
          cteni_(cteni)
    {
    }

protected:
    // The clock setting is this panel's only write of its own; nastaveniSelze starts it by setting
    // fNastaveniRTC.
    bool VlastniZapisy() override { return THodinyVlakno<TStav>::Nastaveni(*this, Stav); }
    // The status register is read first, and && skips the clock read when that fails. cteni_
    // decides whether 253-254 or 249-254 are read.
    bool CteniAktual() override { return CtiStatusRegistr() && THodinyVlakno<TStav>::Cteni(*this, Stav, cteni_); }

private:
    // The same choice as the form's, handed over in VytvorThread.
    TCteniHodin cteni_;
};

class TForm : public TFormPaneluT<TStav> {
public:
    TForm(const TPopisPanelu& popis, TCteniHodin cteni) : TFormPaneluT<TStav>(nullptr, popis), cteni_(cteni)
    {
        // With only StringGrid8, Hodiny().Vypnuti stays null, as nastaveni checks; the other mode
        // builds three grids.
        const QStringList mrizky = cteni == TCteniHodin::Aktualni
                                       ? QStringList{QStringLiteral("StringGrid8")}
                                       : QStringList{QStringLiteral("StringGrid6"), QStringLiteral("StringGrid7"),
                                                     QStringLiteral("StringGrid8")};
        // The clock widgets are built on TabSheet3 from the chosen grids and Button13.
        hodiny_ = std::make_unique<THodinyForm<TStav>>(this, Stav, VytvorHodiny(TabSheet3, mrizky, QStringLiteral("Button13")));
        PridejStatusRegistr(OblastOkamzitych);
        // The clock group is added to the live area after the status register.
        OblastOkamzitych->addWidget(hodiny_->Widgety().Skupina);
        VytvorFormu();
    }
    const THodinyWidgety& Hodiny() const { return hodiny_->Widgety(); }

protected:
    // Each live copy of the module is handed to the clock part to show.
    void Okamzite(const TModul& m) override { hodiny_->Vypis(m); }
    TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni) override
    {
        // The thread gets the same cteni_, so it reads the registers whose grids the form built.
        return new TKomThread(this, Stav, Popis(), Pauzy, std::move(rizeni), cteni_);
    }

private:
    TCteniHodin cteni_;
    std::unique_ptr<THodinyForm<TStav>> hodiny_;
};

} // namespace hodiny

namespace {
// Address of the simulated FL-998; init writes it back to parameter 63 before each test.
constexpr Byte Adresa = 7;
constexpr unsigned CisloCOM = 55;
using Zadost = std::pair<int, std::vector<std::uint8_t>>;  // sub-code of command 0 or 1, data bytes
} // namespace

class TestHodiny : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    QString puvodni;
    TPrimyPanel sim;
    std::unique_ptr<hodiny::TForm> form;

    // The mark FL998 also prefixes the thread's log lines that radkyLogu picks out.
    hodiny::TForm* otevri(TCteniHodin cteni, TPriznakyStatusu priznaky = TPriznakyStatusu::Zakladni)
    {
        TPopisPanelu popis;
        popis.Znacka = QStringLiteral("FL998");
        popis.PriznakyStatusu = priznaky;
        form = std::make_unique<hodiny::TForm>(popis, cteni);
        sim.Zobraz(*form, QStringLiteral("FL-998 v.3.00"));
        return form.get();
    }
    // Opens the panel, lets its configuration read pass and forgets the requests so far.
    hodiny::TForm* otevriAZtis(TCteniHodin cteni)
    {
        auto* f = otevri(cteni);
        // On failure QTRY_VERIFY returns from the enclosing function, which a pointer-returning
        // function cannot do. The lambda takes that return, and currentTestFailed below turns it
        // into null.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(sim.Dokonceno(QStringLiteral("Načítání konfigurace ...")), 5000); }();
        QTest::qWait(50);
        sim.Bus.clearLog();
        sim.Texty.clear();
        return QTest::currentTestFailed() ? nullptr : f;
    }
    // Requests of commands 0 and 1 to the clock registers.
    std::vector<Zadost> zadostiHodin(int prikaz) const
    {
        // Keeps only requests with the given command to registers 249-254, as register and data
        // bytes, in bus order.
        std::vector<Zadost> z;
        for (const auto& e : sim.Bus.log())
            if (e.request.command == prikaz && e.request.subCode >= 249 && e.request.subCode <= 254)
                z.emplace_back(e.request.subCode, std::vector<std::uint8_t>(e.request.data.begin(), e.request.data.end()));
        return z;
    }
    QStringList radkyLogu() const { return RadkyLoguThreadu(QStringLiteral("FL998")); }

private slots:
    void initTestCase()
    {
        KratkePauzy();
        puvodni = QDir::currentPath();
        QVERIFY(adresar.isValid());
        // The temporary directory becomes the current one, so Q_fl.log is read and removed there;
        // cleanupTestCase restores the original path.
        QDir::setCurrent(adresar.path());
        QVERIFY(sim.Pripoj(Adresa, "FL-998", "3.00", CisloCOM));
        // Full logging, so the Start and Stop lines of the clock setting appear.
        sim.Dat.StupenLOG = LogVse;
    }
    void init()
    {
        sim.Modul->clearFaults();
        // Parameter 63 goes back to Adresa, so the panel finds the module at the address it uses.
        sim.Modul->setParameter(63, Adresa);
        sim.Texty.clear();
        QFile::remove(QStringLiteral("Q_fl.log"));
    }
    void cleanup()
    {
        form.reset();
        sim.Bus.clearLog();
        // nastaveni replaces the time source; the real clock is put back here.
        ZdrojCasu() = [] { return QDateTime::currentDateTime(); };
    }
    void cleanupTestCase()
    {
        QDir::setCurrent(puvodni);
    }

    void textHodin_data()
    {
        QTest::addColumn<QByteArray>("datum");
        QTest::addColumn<QByteArray>("cas");
        QTest::addColumn<QString>("text");
        // The date bytes are day, month and the year low byte first: E9 07 is 0x07E9, 2025. The
        // time bytes are seconds, minutes and hours. The text pads minutes and seconds to two
        // digits but not the hour.
        QTest::newRow("1.3.2025") << QByteArray("\x01\x03\xE9\x07", 4) << QByteArray("\x09\x05\x08\x00", 4)
                                  << QStringLiteral("1.3.2025   8:05:09");
        QTest::newRow("silvestr") << QByteArray("\x1F\x0C\xE7\x07", 4) << QByteArray("\x3B\x3B\x17\x00", 4)
                                  << QStringLiteral("31.12.2023   23:59:59");
        // The fourth time byte is not shown; a clock never set reads as zeros.
        QTest::newRow("ctvrty bajt") << QByteArray("\x0A\x0B\xD0\x07", 4) << QByteArray("\x00\x00\x00\xFF", 4)
                                     << QStringLiteral("10.11.2000   0:00:00");
        // Zeros are printed as they are, giving day, month and year 0, not rejected.
        QTest::newRow("nuly") << QByteArray(4, '\0') << QByteArray(4, '\0') << QStringLiteral("0.0.0   0:00:00");
    }
    void textHodin()
    {
        QFETCH(QByteArray, datum);
        QFETCH(QByteArray, cas);
        QFETCH(QString, text);
        const auto bajty = [](const QByteArray& b) {
            return TBajtyHodin{Byte(b[0]), Byte(b[1]), Byte(b[2]), Byte(b[3])};
        };
        QCOMPARE(HodinyNaText(bajty(datum), bajty(cas)), text);
    }

    void priznakyStatusu_data()
    {
        QTest::addColumn<int>("varianta");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("text");
        const int zakl = int(TPriznakyStatusu::Zakladni), enk = int(TPriznakyStatusu::Enkoder),
                  cfg = int(TPriznakyStatusu::ErrCfg);
        // In the basic variant 0x89 is bits 0, 3 and 7, and the second byte is ignored.
        QTest::newRow("zakladni") << zakl << QByteArray("\x89\x01\x00\x00", 4) << QStringLiteral("SMPL, bit3, bit7");
        // 0x41 is bits 0 and 6; here bit 6 is ERR24.
        QTest::newRow("zakladni ERR24") << zakl << QByteArray("\x41\x00\x00\x00", 4) << QStringLiteral("SMPL, ERR24");
        // 0xC8 is bits 3, 6 and 7, named VALUE, ERR24 and DEV_ERR in the encoder variant.
        QTest::newRow("enkoder") << enk << QByteArray("\xC8\x00\x00\x00", 4) << QStringLiteral("VALUE, ERR24, DEV_ERR");
        QTest::newRow("enkoder vse") << enk << QByteArray("\xFF\x00\x00\x00", 4)
                                     << QStringLiteral("SMPL, FN, PRF, VALUE, PWR, RST, ERR24, DEV_ERR");
        // In the ErrCfg variant, bit 6 of the first byte is not shown, and bit 0 of the second
        // byte is ErrCFG.
        QTest::newRow("errcfg sam") << cfg << QByteArray("\x40\x01\x00\x00", 4) << QStringLiteral("ErrCFG");
        QTest::newRow("errcfg s bity") << cfg << QByteArray("\xB1\x03\x00\x00", 4)
                                       << QStringLiteral("SMPL, PWR, RST, bit7, ErrCFG");
        // Other bits of the second byte do not count: 0xFE, which lacks bit 0, gives none.
        QTest::newRow("errcfg nic") << cfg << QByteArray("\x40\xFE\x00\x00", 4) << QStringLiteral("žádné");
        // The encoder variant ignores the second byte.
        QTest::newRow("enkoder nic") << enk << QByteArray("\x00\x01\x00\x00", 4) << QStringLiteral("žádné");
    }
    void priznakyStatusu()
    {
        QFETCH(int, varianta);
        QFETCH(QByteArray, status);
        QFETCH(QString, text);
        const std::array<Byte, 4> s{Byte(status[0]), Byte(status[1]), Byte(status[2]), Byte(status[3])};
        QCOMPARE(StatusRegistrNaText(s, TPriznakyStatusu(varianta)), text);
    }

    // The panel's choice reaches the live tab's flag cell.
    void priznakyNaZalozce()
    {
        // 0x88 is bits 3 and 7; tab 2 is the live tab.
        sim.Modul->setStatusRegister({0x88, 0, 0, 0});
        auto* f = otevri(TCteniHodin::Aktualni, TPriznakyStatusu::Enkoder);
        f->PageControl1->setCurrentIndex(2);
        QTRY_COMPARE_WITH_TIMEOUT(TextBunky(f->StringGrid3, 0, 0), QStringLiteral("VALUE, DEV_ERR"), 5000);
    }

    // The button takes the computer's time when pressed; the thread sends the time to 253,
    // then the date to 254, and the next live cycle shows the clock as the module keeps it.
    void nastaveni()
    {
        auto* f = otevriAZtis(TCteniHodin::Aktualni);
        QVERIFY(f);
        // The press time is 8:05:09 and 750 ms; the milliseconds are dropped.
        ZdrojCasu() = [] { return QDateTime(QDate(2025, 3, 1), QTime(8, 5, 9, 750)); };
        f->Hodiny().Nastavit->click();
        // Replacing the source after the click shows that the time is taken at the press, not when
        // the thread sends it.
        ZdrojCasu() = [] { return QDateTime(QDate(2030, 1, 1), QTime(0, 0, 0)); };  // later than the press
        QTRY_VERIFY_WITH_TIMEOUT(sim.Dokonceno(QStringLiteral("Nastaveno")), 5000);
        // After the leading 0, the 253 request carries seconds, minutes, hours and a zero byte.
        // The 254 request carries day, month and the year as 233 plus 7 times 256, which is 2025.
        const std::vector<Zadost> ocekavane{{253, {0, 9, 5, 8, 0}}, {254, {0, 1, 3, 233, 7}}};
        QCOMPARE(zadostiHodin(1), ocekavane);
        // The four time bytes read back as one register, 0x00080509.
        QCOMPARE(sim.Modul->registerValue(253), 0x00080509u);
        QVERIFY(!f->Stav->fNastaveniRTC);
        const QStringList log = radkyLogu();
        const int start = log.indexOf(QStringLiteral("Start nastaveni RTC"));
        QVERIFY(start >= 0);
        QCOMPARE(log.value(start + 1), QStringLiteral("Stop nastaveni RTC"));
        f->PageControl1->setCurrentIndex(2);
        QTRY_COMPARE_WITH_TIMEOUT(TextBunky(f->Hodiny().Aktualni, 0, 0), QStringLiteral("1.3.2025   8:05:09"), 5000);
        // In this reading mode the off-time grid does not exist.
        QVERIFY(!f->Hodiny().Vypnuti);
    }

    // A failed time write leaves the date unwritten and logs its stop line before the error;
    // a failed date write reports only the error. Neither is tried again.
    void nastaveniSelze_data()
    {
        QTest::addColumn<int>("selhava");
        QTest::newRow("cas") << 253;
        QTest::newRow("datum") << 254;
    }
    void nastaveniSelze()
    {
        QFETCH(int, selhava);
        auto* f = otevriAZtis(TCteniHodin::Aktualni);
        QVERIFY(f);
        sim.Modul->failRequests(selhava == 253 ? 1 : 2);
        // Setting the flag directly starts the setting without the button or the time source.
        f->Stav->fNastaveniRTC = true;
        QTRY_VERIFY_WITH_TIMEOUT(!sim.Texty.filter(QStringLiteral("Chyba komunikace - ")).isEmpty(), 5000);
        QTest::qWait(100);
        QVERIFY(!sim.Texty.contains(QStringLiteral("Nastaveno")));
        const auto z = zadostiHodin(1);
        // There is no retry: one request when 253 fails, two when 254 fails, and the last one is
        // the failed register.
        QCOMPARE(int(z.size()), selhava == 253 ? 1 : 2);
        QCOMPARE(z.back().first, selhava);
        const QStringList log = radkyLogu();
        const int start = log.indexOf(QStringLiteral("Start nastaveni RTC"));
        QVERIFY(start >= 0);
        if (selhava == 253) {
            // The time write logs its Stop line before the error line.
            QCOMPARE(log.value(start + 1), QStringLiteral("Stop nastaveni RTC"));
            QVERIFY(log.value(start + 2).startsWith(QLatin1String("Chyba komunikace - ")));
        } else {
            QVERIFY(log.value(start + 1).startsWith(QLatin1String("Chyba komunikace - ")));
            QVERIFY(!log.mid(start).contains(QStringLiteral("Stop nastaveni RTC")));
        }
    }

    // A live cycle reads 253, 254 or 249 to 254 in increasing order and shows each time.
    void cteni()
    {
        sim.Modul->setRegisterValue(249, 0x00000102);  // 0:01:02
        sim.Modul->setRegisterValue(250, 0x07E80C1F);  // 31.12.2024
        sim.Modul->setRegisterValue(251, 0x00173B3B);  // 23:59:59
        sim.Modul->setRegisterValue(252, 0x07E90101);  // 1.1.2025
        sim.Modul->setRegisterValue(253, 0x000C1E00);  // 12:30:00
        sim.Modul->setRegisterValue(254, 0x07E9060F);  // 15.6.2025
        // This mode reads 249 to 254. The off grid shows 250's date with 249's time, and the on
        // grid shows 252's date with 251's time.
        auto* f = otevriAZtis(TCteniHodin::SVypnutimAZapnutim);
        QVERIFY(f);
        f->PageControl1->setCurrentIndex(2);
        QTRY_COMPARE_WITH_TIMEOUT(TextBunky(f->Hodiny().Aktualni, 0, 0), QStringLiteral("15.6.2025   12:30:00"), 5000);
        QCOMPARE(TextBunky(f->Hodiny().Vypnuti, 0, 0), QStringLiteral("31.12.2024   0:01:02"));
        QCOMPARE(TextBunky(f->Hodiny().Zapnuti, 0, 0), QStringLiteral("1.1.2025   23:59:59"));
        QTRY_VERIFY_WITH_TIMEOUT(zadostiHodin(0).size() >= 6, 5000);
        // Going back to tab 0 ends the live reads before the log is examined.
        f->PageControl1->setCurrentIndex(0);
        const auto z = zadostiHodin(0);
        // The first six clock reads are 249 to 254 in increasing order.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(z[i].first, 249 + i);
        form.reset();
        sim.Bus.clearLog();
        // A second panel in the other mode, opened on a cleared log.
        f = otevriAZtis(TCteniHodin::Aktualni);
        QVERIFY(f);
        f->PageControl1->setCurrentIndex(2);
        QTRY_VERIFY_WITH_TIMEOUT(zadostiHodin(0).size() >= 2, 5000);
        f->PageControl1->setCurrentIndex(0);
        for (const auto& [registr, data] : zadostiHodin(0))
            QVERIFY(registr == 253 || registr == 254);
        // 253 is read before 254.
        QCOMPARE(zadostiHodin(0)[0].first, 253);
    }
};

QTEST_MAIN(TestHodiny)
#include "tst_hodiny.moc"
