// The PWM output panels (FL-365 with inputs and counters, FL-252 with four blocks) against a
// simulated module, opened from the main window's list: periods read high byte first, initial
// values in the module number form read most significant byte first and written truncated and
// limited, PWM set values by the unit of the configuration as last checked, outputs written
// from the state read, the walking one, the counters, transfer failures, ".cfg" files and a
// configuration tab that fits the window's width.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Mrizka.h"
#include "Panely.h"
#include "PwmVystupy.h"
#include "models/SimPwmOutputs.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
// The address of the simulated module; the write sequence sends it back as the value of parameter
// 63, which is why the expected list starts with {63, 11}.
constexpr Byte Adresa = 11;
// The configuration read (26), the initial read of the run mask and one live cycle (6).
constexpr std::size_t PoOtevreni = 33;
// FL-252: the configuration read (43) and one live cycle (outputs, status register).
constexpr std::size_t PoOtevreni252 = 45;

// What the two models have: blocks (= outputs) and the two counting inputs.
struct TPwmModel {
    // Number of PWM blocks; this also sets the run mask written to 34 and the number of outputs
    // the walking one must pass through.
    int bloku;
    // Only a model with inputs reads and writes register 33.
    bool vstupy;
    // Request count that OtevriOknoAPanelAZtis waits for, so a test starts only after the first
    // pass is complete.
    std::size_t poOtevreni;
    int prvniRadekDOUT;  // overview row of DOUT0
};
// Any type other than "FL-252" gets the FL-365 shape, so a misspelled type silently tests the
// two-block model.
TPwmModel model(const QString& typ)
{
    return typ == QStringLiteral("FL-252") ? TPwmModel{4, false, PoOtevreni252, 5} : TPwmModel{2, true, PoOtevreni, 8};
}

// Copies the four bytes of an encoded value into a QByteArray so QCOMPARE can compare them with
// the expected byte strings and print them on failure.
QByteArray bajty(const std::array<Byte, 4>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), 4);
}
} // namespace

class TestE2ePwm : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    // Shared simulator for the live cases; cleanup() calls KonecPripadu on it after each case, so
    // every case that needs a module starts it again with NovyModul.
    TSimPanel sim{54};

    // Starts a fresh FL-365 module and waits until the PoOtevreni requests of the first pass have
    // gone out.
    pwm::TFormPwm* otevri(const std::string& verze = "3.00")
    {
        sim.NovyModul(Adresa, "FL-365", verze);
        // The wait count must match the FL-365 first pass; with a different model the test would
        // wait for the wrong number of requests.
        return sim.OtevriOknoAPanelAZtis<pwm::TFormPwm>(PoOtevreni);
    }
    // Some buttons have no member on the form and are found by object name, so renaming them in
    // the panel breaks these lookups, returns null and fails the test.
    QPushButton* tlacitko(QWidget* p, const QString& jmeno) { return p->findChild<QPushButton*>(jmeno); }

private slots:
    // The number form returned by CeskaCisla() is why the rows accept a comma as the decimal
    // separator and why read values show as "12,500".
    void initTestCase() { ZacatekTestuPanelu(adresar.path(), CeskaCisla()); }
    void cleanup() { KonecPripadu(sim); }
    void cleanupTestCase() { KonecTestuPanelu(); }

    // Each row encodes text either as a live set value or as an initial value in the given unit;
    // the byte results can be compared across rows.
    void kodovani_data()
    {
        QTest::addColumn<bool>("zadana");  // a live set value, else an initial value
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("jednotka");
        QTest::addColumn<QByteArray>("ocekavane");  // empty: refused
        // The comma row and the dot row expect the same bytes, so both separators are accepted for
        // an initial value.
        QTest::newRow("init 12,5 %") << false << "12,5" << 1 << QByteArray("\xD4\x30\x00\x83", 4);
        QTest::newRow("init 12.5 %") << false << "12.5" << 1 << QByteArray("\xD4\x30\x00\x83", 4);
        // 150 % expects the same bytes as "init 500 %" and "live 150 %": an initial value over 100
        // % is limited, and so is a live one.
        QTest::newRow("init 150 %") << false << "150" << 1 << QByteArray("\xA0\x86\x01\x83", 4);
        // In unit 0 the fraction is cut off: 1000,7 goes out as 1000, the same E8 03 that
        // cteniAZapis expects in registers 68 and 69.
        QTest::newRow("init 1000,7 ms") << false << "1000,7" << 0 << QByteArray("\xE8\x03\x00\x80", 4);
        QTest::newRow("live 50 %") << true << "50" << 1 << QByteArray("\x50\xC3\x00\x83", 4);
        QTest::newRow("live 2,5 ms") << true << "2,5" << 0 << QByteArray("\x02\x00\x00\x00", 4);
        QTest::newRow("live 150 %") << true << "150" << 1 << QByteArray("\xA0\x86\x01\x83", 4);
        // Unit 2 takes the percent coding: 1 in unit 2 ends in 0x83 like the "live 50 %" row, not
        // in 0x00 like the millisecond rows.
        QTest::newRow("live unit 2 is %") << true << "1" << 2 << QByteArray("\xE8\x03\x00\x83", 4);
        QTest::newRow("init 500 % is 100 %") << false << "500" << 1 << QByteArray("\xA0\x86\x01\x83", 4);
        // Digits past what the number form keeps are dropped, not rounded.
        QTest::newRow("init 12,3456 %") << false << "12,3456" << 1 << QByteArray("\x39\x30\x00\x83", 4);
        QTest::newRow("init 70000 ms is 65535") << false << "65535" << 0 << QByteArray("\xFF\xFF\x00\x80", 4);
        // A live millisecond value is truncated as well: 1234.9 becomes 1234, which
        // vystupyCtyriBloky reads back from the model as pwm(0) == 0x4D2.
        QTest::newRow("live 1234.9 ms") << true << "1234.9" << 0 << QByteArray("\xD2\x04\x00\x00", 4);
        QTest::newRow("live 2,5 %") << true << "2,5" << 1 << QByteArray("\xC4\x09\x00\x83", 4);
        // Refused live values: 70000 in percent, a negative number, a value one past 65535, an
        // empty cell and text with no digits.
        QTest::newRow("live 70000") << true << "70000" << 1 << QByteArray();
        QTest::newRow("live -1") << true << "-1" << 0 << QByteArray();
        QTest::newRow("live 65536") << true << "65536" << 0 << QByteArray();
        QTest::newRow("live empty") << true << "" << 0 << QByteArray();
        QTest::newRow("live abc") << true << "abc" << 1 << QByteArray();
    }
    void kodovani()
    {
        QFETCH(bool, zadana);
        QFETCH(QString, text);
        QFETCH(int, jednotka);
        QFETCH(QByteArray, ocekavane);
        // Live values go through KodujZadanou, whose optional result is empty when the value is
        // refused; refusal is signalled by an empty expected array.
        if (zadana) {
            const auto b = pwm::KodujZadanou(text, Byte(jednotka));
            QCOMPARE(b.has_value(), !ocekavane.isEmpty());
            if (b)
                QCOMPARE(bajty(*b), ocekavane);
        } else {
            double v = 0;
            // Initial values are parsed first with the 0 to 65535 limit that the panel also
            // applies, so KodujInit never receives text outside that range.
            QVERIFY(TextNaReal(text, 0, 65535, v));
            QCOMPARE(bajty(pwm::KodujInit(v, Byte(jednotka))), ocekavane);
        }
    }

    void cteniAZapis_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::newRow("FL-365") << "FL-365";
        QTest::newRow("FL-252") << "FL-252";
    }
    void cteniAZapis()
    {
        QFETCH(QString, typ);
        // The model shape selects the read order, the expected write list and the overview rows
        // checked below.
        const TPwmModel t = model(typ);
        sim.NovyModul(Adresa, typ.toStdString(), "3.00");
        flsim::Module& m = *sim.Modul;
        // Registers 72 to 79 belong to block 1 (offsets 64 + 8 * n); its period is 0x2710 = 10000
        // ms, stored low byte first.
        m.setParameter(73, 0x10);  // block 1: period 10000 ms
        m.setParameter(74, 0x27);
        m.setParameter(75, 1);     // %
        m.setParameter(76, 0xD4);  // 12.5 %
        m.setParameter(77, 0x30);
        m.setParameter(79, 0x83);
        // Block 0 validity 255 must show as inactive, both in the overview and as the first list
        // entry with the edit left at 120.
        m.setParameter(48, 255);
        auto* p = sim.OtevriOknoAPanel<pwm::TFormPwm>();
        QVERIFY(p);
        // Waits for the first pass by count only, so extra requests beyond poOtevreni would not
        // fail this wait but would fail the order check below.
        QTRY_VERIFY(sim.Zadosti().size() >= t.poOtevreni);
        // Expected read order: the six head registers, then 33 only for a model with inputs, then
        // 52.
        std::vector<int> cteni{63, 62, 59, 60, 32, 34};
        if (t.vstupy)
            cteni.push_back(33);
        cteni.push_back(52);
        // Within a block the period is read high byte first (66 before 65), then the unit (67),
        // then the initial value most significant byte first (71 down to 68), then the block's
        // validity register 48 + n.
        for (int n = 0; n < t.bloku; ++n) {
            for (int r : {64, 66, 65, 67, 71, 70, 69, 68})
                cteni.push_back(r + 8 * n);
            cteni.push_back(48 + n);
        }
        // CteneParametry lists only reads, so live-cycle requests after the configuration read do
        // not disturb this comparison.
        QCOMPARE(sim.CteneParametry(), cteni);
        QCOMPARE(p->Periody[1]->text(), QStringLiteral("10000"));
        QCOMPARE(p->Inity[1]->text(), QStringLiteral("12,500"));
        QCOMPARE(p->Jednotky[1]->currentText(), QStringLiteral("%"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, t.prvniRadekDOUT + 4),
                 QStringLiteral("perioda PWM = 10000ms,  init hodnota = 12,500 %"));
        // Validity 255 is inactive everywhere.
        QCOMPARE(TextBunky(p->StringGrid1, 1, t.prvniRadekDOUT + 2), QStringLiteral("platnost výstupu neaktivní"));
        QCOMPARE(p->PlatnostPWM[0]->Seznam->currentIndex(), 0);
        QCOMPARE(p->PlatnostPWM[0]->Edit->text(), QStringLiteral("120"));

        sim.Sbernice().clearLog();
        sim.Texty.clear();
        // 65535,5 exceeds the 0 to 65535 limit, so the write stops at validation with this message
        // and nothing is sent.
        p->Inity[0]->setText(QStringLiteral("65535,5"));
        p->Button2->click();
        QCOMPARE(p->TextStavu(), QStringLiteral("Chyba parametru Počáteční hodnota (0-65535)"));
        // Typed: digits, and one decimal separator in an initial value.
        p->Inity[0]->clear();
        // The field's input filter keeps digits and one decimal separator, so the second comma and
        // the x are dropped.
        QTest::keyClicks(p->Inity[0], QStringLiteral("1000,7,x"));
        QCOMPARE(p->Inity[0]->text(), QStringLiteral("1000,7"));
        p->Inity[1]->setText(QStringLiteral("150"));
        p->Periody[0]->clear();
        // The period field takes no separator at all, so "3,00" becomes 300 ms.
        QTest::keyClicks(p->Periody[0], QStringLiteral("3,00"));
        QCOMPARE(p->Periody[0]->text(), QStringLiteral("300"));
        p->Button2->click();
        QTRY_VERIFY_WITH_TIMEOUT(sim.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("OK"),
                                                  QStringLiteral("Restart modulu ..."), QStringLiteral("Restartováno")}),
                                 5000);
        // The response delay goes out as 0 to 57 and 58; a block's initial value low byte first.
        std::vector<std::pair<int, int>> ocekavane{{63, 11}, {62, 4}, {59, 0}, {60, 0}, {57, 0}, {58, 0},
                                                   {32, 0},  {34, (1 << t.bloku) - 1}};
        if (t.vstupy)
            ocekavane.push_back({33, 3});
        ocekavane.push_back({52, 0});
        // Block 0: period 300 = 0x012C low byte first in 65 and 66, initial value 1000 in 68 to
        // 71, validity 255 written as 0; block 1 keeps its 10000 ms period and its 150 % limited
        // to the 100 % bytes.
        const std::vector<std::pair<int, int>> bloky{
            {64, 1}, {65, 0x2C}, {66, 0x01}, {67, 0}, {68, 0xE8}, {69, 0x03}, {70, 0}, {71, 0x80}, {48, 0},
            {72, 1}, {73, 0x10}, {74, 0x27}, {75, 1}, {76, 0xA0}, {77, 0x86}, {78, 0x01}, {79, 0x83}, {49, 0}};
        ocekavane.insert(ocekavane.end(), bloky.begin(), bloky.end());
        // Blocks 2 and 3 exist only on FL-252, so the loop adds nothing for FL-365; they carry the
        // module's factory values read at opening.
        for (int n = 2; n < t.bloku; ++n) {  // factory values
            for (auto [r, v] : std::vector<std::pair<int, int>>{
                     {64, 1}, {65, 0xE8}, {66, 0x03}, {67, 0}, {68, 0}, {69, 0}, {70, 0}, {71, 0x80}})
                ocekavane.push_back({r + 8 * n, v});
            ocekavane.push_back({48 + n, 0});
        }
        // On a mismatch, Popis prints every request that went out, which shows where the sequence
        // differs.
        QVERIFY2(sim.ZapsaneParametry() == ocekavane, qPrintable(TSimPanel::Popis(sim.Zadosti())));
        // 150 % goes out as 100 % and reads back as 100.
        QTRY_VERIFY(sim.Texty.endsWith(QStringLiteral("OK")));
        p->Button1->click();
        // The read after the write proves the module holds the limited value: 150 % typed, 100
        // read back.
        QTRY_COMPARE(p->Stav->Kopie().Cfg.PWM_Init[1], 100.0);
    }

    // A value that does not stick ends the write without a restart or a second attempt; a
    // silent module gives one communication error and no new read until the user asks.
    void chybyPrenosu_data()
    {
        QTest::addColumn<bool>("zapis");
        QTest::newRow("value does not stick") << true;
        QTest::newRow("silent module") << false;
    }
    void chybyPrenosu()
    {
        QFETCH(bool, zapis);
        // Both variants use FL-252, so the wait count is PoOtevreni252.
        sim.NovyModul(Adresa, "FL-252", "3.00");
        auto* p = sim.OtevriOknoAPanelAZtis<pwm::TFormPwm>(PoOtevreni252);
        QVERIFY(p);
        if (zapis) {
            // A frozen register ignores writes, so the read-back of the block 1 unit differs from
            // the value sent.
            sim.Modul->freezeParameter(75);
            // Changing the unit makes the value written to 75 differ from the frozen one, so the
            // read-back must fail.
            p->Jednotky[1]->setCurrentIndex(1);
            p->Button2->click();
            QTRY_VERIFY(sim.Texty.contains(QStringLiteral("Chyba zápisu dat do paměti")));
        } else {
            sim.Modul->setFaults(flsim::NoReply);
            p->Button1->click();
            QTRY_VERIFY_WITH_TIMEOUT(sim.PocetTextu(QStringLiteral("Chyba komunikace - ")) == 1, 10000);
        }
        // From here on the panel must be idle: no request for 300 ms, exactly one text containing
        // "Chyba", and no restart.
        const std::size_t pred = sim.Zadosti().size();
        QTest::qWait(300);
        QCOMPARE(sim.Zadosti().size(), pred);
        QCOMPARE(sim.PocetTextu(QStringLiteral("Chyba")), 1);
        QCOMPARE(sim.Modul->restartCount(), 0);
        if (zapis) {
            const auto z = sim.ZapsaneParametry();
            // Register 75 is written once and is the last write: the panel neither retries nor
            // continues with later registers.
            QCOMPARE(std::count_if(z.begin(), z.end(), [](const auto& w) { return w.first == 75; }), 1L);
            QCOMPARE(z.back().first, 75);
        } else {
            // Once the faults are cleared, a read started by the user completes with OK, so the
            // panel is not left stuck after the error.
            sim.Modul->clearFaults();
            p->Button1->click();
            QTRY_VERIFY(sim.Texty.endsWith(QStringLiteral("OK")));
        }
    }

    void zivaKarta()
    {
        sim.NovyModul(Adresa, "FL-365", "3.00");
        // Parameter 67 is block 0's unit; 1 selects percent, so the live value 50 below is coded
        // as percent.
        sim.Modul->setParameter(67, 1);  // block 0 in %
        // Register 65 holds the outputs as read; value 2 means only output 1 is on.
        sim.Modul->setRegisterValue(65, 2);
        // Register 112 with value 2 shows counter 1 running, which is why Button12 shows "Stop"
        // below.
        sim.Modul->setRegisterValue(112, 2);
        auto* p = sim.OtevriOknoAPanelAZtis<pwm::TFormPwm>(PoOtevreni);
        QVERIFY(p);
        NastavBunku(p->StringGrid4, 1, 1, QStringLiteral("50"));
        p->ZapsatPWM[0]->click();
        // The same bytes as the "live 50 %" row of kodovani, so the live tab uses that coding.
        QTRY_COMPARE(sim.Kolikrat({1, 0, {0, 0x50, 0xC3, 0x00, 0x83}}), 1L);
        // The unit chosen but not checked does not change the conversion.
        p->Jednotky[1]->setCurrentIndex(1);
        NastavBunku(p->StringGrid4, 1, 2, QStringLiteral("2,5"));
        p->ZapsatPWM[1]->click();
        QTRY_COMPARE(sim.Kolikrat({1, 1, {0, 2, 0, 0, 0}}), 1L);
        // Each refused value shows the same message and leaves the write flag of block 1 cleared,
        // so nothing is queued.
        for (const QString& spatna : {QStringLiteral("-1"), QStringLiteral("65536"), QString()}) {
            NastavBunku(p->StringGrid4, 1, 2, spatna);
            p->ZapsatPWM[1]->click();
            QCOMPARE(p->TextStavu(), QStringLiteral("Chyba Hodnoty"));
            QVERIFY(!p->Stav->fZapisPWM[1]);
        }
        // "Zapsat "1"" of output 0 starts from the outputs as read.
        p->PageControl1->setCurrentIndex(2);
        // Waits for the live read to fill DOUT_R before the click, since the written value is
        // built from it.
        QTRY_COMPARE(p->Stav->Kopie().Aktual.DOUT_R, Byte(2));
        tlacitko(p, QStringLiteral("Button6"))->click();
        // The outputs read as 2 with bit 0 added give 3, written to register 64.
        QTRY_COMPARE(sim.Kolikrat({1, 64, {0, 3, 0, 0, 0}}), 1L);
        // "Start" of counter 0 while counter 1 runs writes 3.
        QTRY_COMPARE(tlacitko(p, QStringLiteral("Button12"))->text(), QStringLiteral("Stop"));
        tlacitko(p, QStringLiteral("Button9"))->click();
        // Starting counter 0 keeps the running counter 1 bit, so 2 becomes 3 in register 112.
        QTRY_COMPARE(sim.Kolikrat({1, 112, {0, 3, 0, 0, 0}}), 1L);
        QTRY_COMPARE(TextBunky(p->StringGrid8, 0, 1), QStringLiteral("%"));
        // Output 1 of the state read shows as switched on in the table of output states.
        QCOMPARE(TextBunky(p->Vystupy().Widgety().Stavy, 1, 1), QStringLiteral("1 - výstupní tranzistor sepnut"));

        // The walking one: 1, 2, 1, 2 ... while the live-values tab is shown.
        OverBeziciJednu(sim, p, 2);
    }

    // FL-252: Zapsat "1" of DOUT2 starts from the outputs as read; writes raised while the
    // thread is busy go out in its next pass, the outputs first, then the blocks from 0 on;
    // the walking one covers all four outputs and only while the live-values tab is shown.
    void vystupyCtyriBloky()
    {
        sim.NovyModul(Adresa, "FL-252", "3.00");
        // Parameter 91 is block 3's unit (64 + 8 * 3 + 3); 1 makes its live value percent.
        sim.Modul->setParameter(91, 1);  // block 3 in %
        // Only output 0 reads as on, so switching on DOUT2 must write 0x01 | 0x04 = 0x05.
        sim.Modul->setRegisterValue(65, 0x01);
        auto* p = sim.OtevriOknoAPanelAZtis<pwm::TFormPwm>(PoOtevreni252);
        QVERIFY(p);
        QCOMPARE(p->Stav->Kopie().Aktual.DOUT_R, Byte(0x01));
        QCOMPARE(TextBunky(p->StringGrid8, 0, 4), QStringLiteral("%"));
        QCOMPARE(TextBunky(p->Vystupy().Widgety().Stavy, 1, 1), QStringLiteral("1 - výstupní tranzistor sepnut"));

        // Block 3 keeps the thread in a slow request while the other writes are raised.
        sim.Modul->setReplyDelayMs(150);
        NastavBunku(p->StringGrid4, 1, 4, QStringLiteral("2,5"));
        p->ZapsatPWM[3]->click();
        // The first write goes out on its own; the later ones must wait for the next pass.
        QTRY_COMPARE(sim.Kolikrat({1, 3, {0, 0xC4, 0x09, 0x00, 0x83}}), 1L);
        NastavBunku(p->StringGrid4, 1, 1, QStringLiteral("1234.9"));
        p->ZapsatPWM[1]->click();
        p->ZapsatPWM[0]->click();
        tlacitko(p, QStringLiteral("Button12"))->click();
        // Four requests are enough to check the order; the delay is then removed so the rest of
        // the test runs at normal speed.
        QTRY_VERIFY_WITH_TIMEOUT(sim.Zadosti().size() >= 4, 5000);
        sim.Modul->setReplyDelayMs(0);
        const auto z = sim.Zadosti();
        // Expected order: block 3 first, then in the next pass the outputs (0x05), then block 0
        // with 1234.9 truncated to 0x04D2, then block 1 with all-zero bytes.
        const std::vector<TZadost> ocekavane{{1, 3, {0, 0xC4, 0x09, 0x00, 0x83}},
                                             {1, 64, {0, 0x05, 0, 0, 0}},
                                             {1, 0, {0, 0xD2, 0x04, 0x00, 0x00}},
                                             {1, 1, {0, 0, 0, 0, 0}}};
        QVERIFY2(std::vector<TZadost>(z.begin(), z.begin() + 4) == ocekavane, qPrintable(TSimPanel::Popis(z)));
        // The model must end up holding 1234 for block 0, the truncated 1234.9.
        QTRY_COMPARE(sim.ModulJako<flsim::PwmOutputs>().pwm(0), 0x000004D2u);
        QCOMPARE(int(sim.ModulJako<flsim::PwmOutputs>().outputs()), 0x05);

        // The walking one: 1, 2, 4, 8, 1 ... while the live-values tab is shown.
        QTRY_VERIFY(sim.Texty.endsWith(QStringLiteral("OK")));
        // Four outputs this time, so the walking one must run 1, 2, 4, 8 and back to 1.
        OverBeziciJednu(sim, p, 4);
    }

    // Firmware 1 offers "Linqo-2" alone and keeps the module's protocol and parity; the FL-252
    // file carries both keys all the same.
    void firmware1_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<bool>("paritaVSouboru");
        QTest::newRow("FL-365") << "FL-365" << false;
        QTest::newRow("FL-252") << "FL-252" << true;
    }
    void firmware1()
    {
        QFETCH(QString, typ);
        QFETCH(bool, paritaVSouboru);
        sim.NovyModul(Adresa, typ.toStdString(), "1.00");
        // Protocol 1 and parity 2 set in the module must survive even though firmware 1 does not
        // offer them for editing.
        sim.Modul->setParameter(59, 1);
        sim.Modul->setParameter(60, 2);
        auto* p = sim.OtevriOknoAPanelAZtis<pwm::TFormPwm>(model(typ).poOtevreni);
        QVERIFY(p);
        // Firmware 1 offers one protocol entry and hides the parity list.
        QCOMPARE(p->ComboBox2->count(), 1);
        QVERIFY(p->ComboBox3->isHidden());
        const QString soubor = adresar.filePath(QStringLiteral("fw1.cfg"));
        QVERIFY(p->UlozCFG(soubor));
        const QString text = QString::fromUtf8(CtiSoubor(soubor));
        // The saved file still names the protocol, while the parity line appears only for FL-252.
        QVERIFY(text.contains(QStringLiteral("\r\nProtokol = Modbus RTU\r\n")));
        QCOMPARE(text.contains(QStringLiteral("\r\nParita Modbus RTU = bez parity\r\n")), paritaVSouboru);
        p->Button2->click();
        // The same request the FL-245 write test expects once beside the module's restart; waiting
        // for it ensures the write list is complete.
        QTRY_VERIFY(sim.Kolikrat({1, 255, {0, 255, 1, 0, 255}}) == 1);
        const auto z = sim.ZapsaneParametry();
        // The read protocol and parity values are written back unchanged, even though the lists do
        // not show them.
        QVERIFY(std::find(z.begin(), z.end(), std::pair<int, int>{59, 1}) != z.end());
        QVERIFY(std::find(z.begin(), z.end(), std::pair<int, int>{60, 2}) != z.end());
    }

    void cfgSoubor_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("obsah");
        // Only the FL-252 content carries a parity line; each content must come back byte for
        // byte, so every key's order and spacing matters.
        QTest::newRow("FL-365") << "FL365_v300" << "FL-365  "
                                << "[Modul]\r\nTyp = FL-365\r\nVerze = 3.00\r\n\r\n"
                                   "[Komunikační parametry]\r\nAdresa = 6\r\nRychlost = 230400 Bd\r\nProtokol = Modbus RTU\r\n\r\n"
                                   "[Digitální vstupy]\r\nDIN0 - hodnota aktivovaného vstupu = 0\r\nDIN1 - hodnota aktivovaného vstupu = 1\r\n\r\n"
                                   "[Režim digitálních výstupů]\r\nDOUT0 - režim = 0\r\nDOUT0 - hodnota pro aktivaci výstupu = 1\r\n"
                                   "DOUT1 - režim = 1\r\nDOUT1 - hodnota pro aktivaci výstupu = 0\r\n\r\n"
                                   "[Digitální výstupy]\r\nDOUT0 - počáteční stav = 1\r\nDOUT1 - počáteční stav = 0\r\n"
                                   "DOUT - doba platnosti [s] = 30\r\n\r\n"
                                   "[PWM výstupy]\r\nPWM0 - perioda [ms] = 65535\r\nPWM0 - počáteční hodnota = 1000,000\r\nPWM0 - jednotka = 0\r\n"
                                   "PWM0 - doba platnosti [s] = 0\r\nPWM1 - perioda [ms] = 20\r\nPWM1 - počáteční hodnota = 12,500\r\n"
                                   "PWM1 - jednotka = 1\r\nPWM1 - doba platnosti [s] = 254\r\n";
        QTest::newRow("FL-252") << "FL252_v300" << "FL-252  "
                                << "[Modul]\r\nTyp = FL-252\r\nVerze = 3.00\r\n\r\n"
                                   "[Komunikační parametry]\r\nAdresa = 254\r\nRychlost = 2400 Bd\r\nProtokol = Modbus RTU\r\n"
                                   "Parita Modbus RTU = lichá parita\r\n\r\n"
                                   "[Režim digitálních výstupů]\r\nDOUT0 - režim = 0\r\nDOUT0 - hodnota pro aktivaci výstupu = 1\r\n"
                                   "DOUT1 - režim = 1\r\nDOUT1 - hodnota pro aktivaci výstupu = 0\r\n"
                                   "DOUT2 - režim = 1\r\nDOUT2 - hodnota pro aktivaci výstupu = 1\r\n"
                                   "DOUT3 - režim = 0\r\nDOUT3 - hodnota pro aktivaci výstupu = 0\r\n\r\n"
                                   "[Digitální výstupy]\r\nDOUT0 - počáteční stav = 1\r\nDOUT1 - počáteční stav = 0\r\n"
                                   "DOUT2 - počáteční stav = 0\r\nDOUT3 - počáteční stav = 1\r\n"
                                   "DOUT - doba platnosti [s] = 254\r\n\r\n"
                                   "[PWM výstupy]\r\nPWM0 - perioda [ms] = 1\r\nPWM0 - počáteční hodnota = 1000,000\r\nPWM0 - jednotka = 0\r\n"
                                   "PWM0 - doba platnosti [s] = 0\r\nPWM1 - perioda [ms] = 20\r\nPWM1 - počáteční hodnota = 12,500\r\n"
                                   "PWM1 - jednotka = 1\r\nPWM1 - doba platnosti [s] = 1\r\n"
                                   "PWM2 - perioda [ms] = 65535\r\nPWM2 - počáteční hodnota = 65535,000\r\nPWM2 - jednotka = 0\r\n"
                                   "PWM2 - doba platnosti [s] = 7\r\nPWM3 - perioda [ms] = 500\r\nPWM3 - počáteční hodnota = 0,001\r\n"
                                   "PWM3 - jednotka = 2\r\nPWM3 - doba platnosti [s] = 120\r\n";
    }
    void cfgSoubor()
    {
        QFETCH(QString, panel);
        QFETCH(QString, typ);
        QFETCH(QString, obsah);
        TPanelFixture f;
        auto* p = static_cast<pwm::TFormPwm*>(f.OtevriBezLinky(panel, typ, QStringLiteral("3.00")));
        QVERIFY(p);
        // Contents are compared in Cp1250 bytes, so the round trip must keep the accented section
        // and key names in that encoding.
        const QByteArray bajty = Cp1250(obsah);
        QCOMPARE(CfgTamAZpet(p, adresar.path(), bajty), bajty);
        // Any status starting with "Chyba p" would mean a key was refused during the load.
        QVERIFY(!f.Stav().startsWith(QStringLiteral("Chyba p")));
    }

    // FL-252 files: a refused value keeps the field and names the key; missing activation and
    // initial-state keys give 0, other missing keys keep the current values.
    void cfgFL252_data()
    {
        QTest::addColumn<QString>("sekce");
        QTest::addColumn<QString>("radek");
        QTest::addColumn<QString>("chyba");
        QTest::newRow("address 300") << "Komunikační parametry" << "Adresa = 300" << "Chyba parametru Adresa (1-254)";
        QTest::newRow("period abc") << "PWM výstupy" << "PWM3 - perioda [ms] = abc" << "Chyba parametru PWM3 - perioda [ms] (1-65535)";
        QTest::newRow("mode 256") << "Režim digitálních výstupů" << "DOUT3 - režim = 256" << "Chyba parametru DOUT3 - režim (0-1)";
        QTest::newRow("all good") << "PWM výstupy" << "PWM3 - jednotka = 1" << "";
    }
    void cfgFL252()
    {
        QFETCH(QString, sekce);
        QFETCH(QString, radek);
        QFETCH(QString, chyba);
        TPanelFixture f;
        auto* p = static_cast<pwm::TFormPwm*>(
            f.OtevriBezLinky(QStringLiteral("FL252_v300"), QStringLiteral("FL-252  "), QStringLiteral("3.00")));
        QVERIFY(p);
        // Values set before the load show which fields a missing key keeps (period 777) and which
        // it resets (DOUT_Init 0x0F).
        p->Stav->Uprav([](pwm::TModul& m) {
            m.Cfg.DOUT_Init = 0x0F;
            m.Cfg.PWM_Perioda[1] = 777;
        });
        const pwm::TModul_Cfg pred = p->Stav->Kopie().Cfg;
        // The negation bits start all set, so the later 0x04 proves missing activation keys become
        // 0 rather than being kept.
        QCOMPARE(int(pred.DOUT_Negace), 0xFF);
        const QList<QPair<QString, QString>> soubor{
            {QStringLiteral("Modul"), QStringLiteral("Typ = FL-252")},
            {QStringLiteral("Komunikační parametry"), QStringLiteral("Rychlost = 19200 Bd")},
            {QStringLiteral("Režim digitálních výstupů"), QStringLiteral("DOUT2 - hodnota pro aktivaci výstupu = 1")},
            {QStringLiteral("PWM výstupy"), QStringLiteral("PWM3 - počáteční hodnota = 2.5")}};
        QString text;
        for (const auto& [s, r] : soubor)
            text += QStringLiteral("[%1]\r\n%2\r\n").arg(s, r) + (s == sekce ? radek + QStringLiteral("\r\n") : QString());
        NactiCfgObsah(p, adresar.path(), Cp1250(text));
        // The good row must load without any "Chyba parametru" status; the other rows must show
        // exactly their message.
        if (chyba.isEmpty())
            QVERIFY(!f.Stav().startsWith(QStringLiteral("Chyba parametru")));
        else
            QCOMPARE(f.Stav(), chyba);
        const pwm::TModul_Cfg c = p->Stav->Kopie().Cfg;
        // A refused address keeps the current one, and an address absent from the file keeps it
        // too.
        QCOMPARE(int(c.UART_Adresa), int(pred.UART_Adresa));
        // 19200 Bd from the file must be stored as speed index 5.
        QCOMPARE(int(c.UART_Rychlost), 5);
        // Only DOUT2's activation key is present, so its bit 2 is set and DOUT0, DOUT1 and DOUT3
        // become 0.
        QCOMPARE(int(c.DOUT_Negace & 0x0F), 0x04);
        QCOMPARE(int(c.DOUT_Init & 0x0F), 0);
        QCOMPARE(c.DOUT_Rezim, pred.DOUT_Rezim);
        // "2.5" with a dot loads although the file's number form uses a comma.
        QCOMPARE(c.PWM_Init[3], 2.5);
        QCOMPARE(c.PWM_Perioda, pred.PWM_Perioda);  // 777 of block 1 kept
        // Only the good row carries a unit line for PWM3, so only there does the unit become 1.
        QCOMPARE(int(c.PWM_Jednotka[3]), chyba.isEmpty() ? 1 : 0);
    }

    // The configuration tab needs no sideways scrolling at the main window's start size.
    void konfiguraceNaSirku_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::newRow("FL-365") << "FL-365";
        QTest::newRow("FL-252") << "FL-252";
    }
    void konfiguraceNaSirku()
    {
        QFETCH(QString, typ);
        sim.NovyModul(Adresa, typ.toStdString(), "3.00");
        auto* p = sim.OtevriOknoAPanel<pwm::TFormPwm>();
        QVERIFY(p);
        p->PageControl1->setCurrentIndex(1);
        // The configuration tab must be a scroll area; the cast returns null otherwise and the
        // test fails.
        auto* plocha = qobject_cast<QScrollArea*>(p->PageControl1->currentWidget());
        QVERIFY(plocha);
        QTRY_VERIFY(plocha->isVisible());
        // A horizontal scroll maximum of 0 means the content fits the width with no sideways
        // scrolling.
        QCOMPARE(plocha->horizontalScrollBar()->maximum(), 0);
        // The validity edit of the last block must be visible, so fitting the width did not hide
        // the last column.
        QVERIFY(p->PlatnostPWM[model(typ).bloku - 1]->Edit->isVisibleTo(p));
    }

    void zavreniBehemZiveKarty()
    {
        QVERIFY(otevri());
        // ZavriBehemZiveKarty reports in milliseconds how long closing took while the live tab was
        // running; a negative value fails the check just as 1000 ms or more does.
        const qint64 ms = ZavriBehemZiveKarty(sim, 10);
        QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QString::number(ms)));
    }
};

QTEST_MAIN(TestE2ePwm)
#include "tst_e2e_pwm.moc"
