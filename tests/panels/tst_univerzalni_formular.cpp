// The universal input panels' form without a module: the records and memory map, the
// configuration tab's rules and validation, the overview and live-value texts, the output
// and walking-one buttons, and the ".cfg" file of every member.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Mrizka.h"
#include "Panel_FL207_v300.h"
#include "Panel_FL208_v300.h"
#include "Panel_FL406_v300.h"
#include "Panel_FL605_v300.h"
#include "Panel_FL606_v300.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

using namespace univerzalni;

// Each test opens one or more panels through otevri, edits the module state through Stav->Uprav
// and reads it back through Stav->Kopie. Dialogs are redirected, so file names come from
// OdpovediDialogu and its calls can be counted.
class TestUniverzalniFormular : public QObject {
    Q_OBJECT

    TPanelFixture f;
    // Holds the .cfg files written and read in cfgTamAZpet and cfgChyby.
    QTemporaryDir dir;
    // Every status text emitted by the panel last opened through otevri, in order; poSobe checks
    // sequences in it.
    QStringList texty;

    // Turns a model such as "FL-208" into the panel name "FL208_v300" and opens it for a module at
    // address 3, whose type text is the model padded with two spaces. Returns null when the opened
    // panel is not a TFormUniverzalni, so callers check the result before use.
    TFormUniverzalni* otevri(const QString& model)
    {
        f.Modul(3, model + QStringLiteral("  "), QStringLiteral("3.00"));
        auto* p = dynamic_cast<TFormUniverzalni*>(f.Otevri(QString(model).remove(QLatin1Char('-')) + QStringLiteral("_v300"), false));
        if (p) {
            // Cleared and reconnected on each opening, so texty holds only the new panel's texts.
            texty.clear();
            connect(p, &TFormPanelu::TextStavuZmenen, this, [this](const QString& t) { texty << t; });
            // Aktual.Typ is set to the bare model, without the padding given to the module.
            p->Stav->Uprav([&](TModul& m) { m.Aktual.Typ = model; });
        }
        return p;
    }

private slots:
    void initTestCase()
    {
        KratkePauzy();
        // Without this, the file and message dialogs would block; tests instead fill in the
        // answers and read the call count.
        PresmerujDialogy();
    }
    void cleanup()
    {
        KonecPripadu(f);
        // A locale set by one test is not passed on to the next.
        NastavLokalniNastaveni(std::nullopt);
    }

    // The scaled numbers of the memory map, rounded halves to even.
    void skalovaneHodnoty_data()
    {
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<Cardinal>("meritko");
        QTest::addColumn<Cardinal>("citatel");
        QTest::newRow("K 1.0") << 1.0 << MeritkoKonstant << Cardinal(0x000F4240);
        QTest::newRow("Q -2.5") << -2.5 << MeritkoKonstant << Cardinal(0xFFD9DA60);
        QTest::newRow("vedeni 12.3456") << 12.3456 << MeritkoVedeni << Cardinal(0x0001E240);
        QTest::newRow("svorky -1.5") << -1.5 << Cardinal(10) << Cardinal(0xFFFFFFF1);
        QTest::newRow("svorky 0.25") << 0.25 << Cardinal(10) << Cardinal(2);
        QTest::newRow("svorky 0.35") << 0.35 << Cardinal(10) << Cardinal(4);
    }
    void skalovaneHodnoty()
    {
        QFETCH(double, hodnota);
        QFETCH(Cardinal, meritko);
        QFETCH(Cardinal, citatel);
        // A denominator of 10 goes through Desetiny, any other through Citatel. Negative results
        // are compared as their 32-bit two's-complement pattern, so -1.5 in tenths, -15, is
        // 0xFFFFFFF1. The values 0.25 and 0.35 make 2.5 and 3.5 tenths, which round to the even 2
        // and 4.
        QCOMPARE(Cardinal(meritko == 10 ? Desetiny(hodnota) : Citatel(hodnota, meritko)), citatel);
        QCOMPARE(Podil(3, 2), 1.5);
        // A zero denominator gives 0.0 here, whereas ZeSkalovaneho counts 0 as 1.
        QCOMPARE(Podil(12345, 0), 0.0);
    }

    // Factory configuration in both records; "Tovární nastavení" touches only Cfg.
    void tovarniNastaveni_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("pocet");
        QTest::addColumn<int>("rozsah");
        QTest::newRow("FL-208") << "FL-208" << 4 << 4;
        QTest::newRow("FL-605") << "FL-605" << 8 << 4;
        QTest::newRow("FL-406") << "FL-406" << 6 << 5;
    }
    void tovarniNastaveni()
    {
        QFETCH(QString, model);
        QFETCH(int, pocet);
        QFETCH(int, rozsah);
        auto* p = otevri(model);
        QVERIFY(p);
        // When the panel opens, the factory setting fills Cfg and AktualCfg alike.
        auto m = p->Stav->Kopie();
        QCOMPARE(int(m.Cfg.AIN_Pocet), pocet);
        QCOMPARE(int(m.Cfg.AIN[pocet - 1].Rozsah), rozsah);
        QVERIFY(m.Cfg == m.AktualCfg);
        QCOMPARE(p->Edit28->text(), QString::number(pocet));
        QCOMPARE(p->Vstupy.size(), pocet);
        // Resistive variants show the zero cell with three decimals and the locale's separator;
        // the others show a bare 0.
        const QString nula = p->Varianta().Odporovy ? QStringLiteral("0") + LokalniNastaveni().decimalPoint() +
                                                          QStringLiteral("000")
                                                    : QStringLiteral("0");
        QCOMPARE(TextBunky(p->StringGrid2, 1, pocet), nula);
        // The address is set in both records first, so the reset is seen to touch only Cfg: Cfg
        // drops to 1, while AktualCfg keeps 44.
        p->Stav->Uprav([](TModul& mm) { mm.AktualCfg.UART_Adresa = 44; mm.Cfg.UART_Adresa = 44; });
        p->Button22Click();
        m = p->Stav->Kopie();
        QCOMPARE(int(m.Cfg.UART_Adresa), 1);
        QCOMPARE(int(m.AktualCfg.UART_Adresa), 44);
    }

    // Choosing a range decides which connection list shows and whether the lead compensation
    // can be edited.
    void pravidloRozsahu()
    {
        auto* p = otevri(QStringLiteral("FL-208"));
        QVERIFY(p);
        // The panel is shown and the configuration tab made current because isVisible is true only
        // for a widget whose parents are all shown.
        p->show();
        p->PageControl1->setCurrentIndex(1);
        const TOvladaceVstupu& o = p->Vstupy[0];
        QCOMPARE(o.Rozsah->itemText(6), QStringLiteral("120 Ω"));
        // Index 6 is a resistive range, so the voltage-connection list hides and the
        // resistor-wiring list shows. Wiring index 0 allows lead compensation and index 1 forbids
        // it.
        o.Rozsah->setCurrentIndex(6);
        QVERIFY(!o.Napeti->isVisible());
        QVERIFY(o.Zapojeni->isVisible());
        o.Zapojeni->setCurrentIndex(0);
        QVERIFY(o.Vedeni->isEnabled());
        o.Zapojeni->setCurrentIndex(1);
        QVERIFY(!o.Vedeni->isEnabled());
        // Index 15 is a thermocouple range: the voltage list returns and compensation is disabled
        // whatever the wiring.
        o.Rozsah->setCurrentIndex(15);
        QCOMPARE(o.Rozsah->currentText(), QStringLiteral("TC typ K"));
        QVERIFY(o.Napeti->isVisible());
        QVERIFY(!o.Zapojeni->isVisible());
        QVERIFY(!o.Vedeni->isEnabled());
        // FL-605: the lead compensation follows the range alone; FL-406: the wiring alone.
        auto* q = otevri(QStringLiteral("FL-605"));
        // q and r are never shown, so only isEnabled is checked for them.
        q->Vstupy[0].Rozsah->setCurrentIndex(20);
        QVERIFY(q->Vstupy[0].Vedeni->isEnabled());
        q->Vstupy[0].Rozsah->setCurrentIndex(3);
        QVERIFY(!q->Vstupy[0].Vedeni->isEnabled());
        auto* r = otevri(QStringLiteral("FL-406"));
        // The sixth input's range list is ComboBox11, with 19 items.
        QCOMPARE(r->Vstupy[5].Rozsah->objectName(), QStringLiteral("ComboBox11"));
        QCOMPARE(r->Vstupy[5].Rozsah->count(), 19);
        r->Vstupy[5].Zapojeni->setCurrentIndex(2);
        QVERIFY(!r->Vstupy[5].Vedeni->isEnabled());
        r->Vstupy[5].Zapojeni->setCurrentIndex(0);
        QVERIFY(r->Vstupy[5].Vedeni->isEnabled());
    }

    // Validation: bounds of every field, the first bad field named, Cfg untouched; a bad
    // value in a disabled edit is made editable.
    void validace_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("pole");  // object name
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chyba");  // "" = accepted
        const QString vedeni = QStringLiteral("Chyba parametru Kompenzace vedení (0.0-10000.0)");
        const QString q = QStringLiteral("Chyba parametru Konstanta Q (+/-1000.0)");
        const QString k = QStringLiteral("Chyba parametru Konstanta K (+/-1000.0)");
        const QString svorky = QStringLiteral("Chyba parametru Kompenzace K (+/-10.0)");
        // Both bounds are inclusive: 10000, 1000, -1000 and -10 pass, and the rows just past them
        // fail with the field's message.
        QTest::newRow("vedeni 10000") << "FL-208" << "Edit4" << "10000" << "";
        // A comma is read as the separator here. A point is read too, since 10000.1 below is
        // refused only for its bound.
        QTest::newRow("vedeni 12,5") << "FL-208" << "Edit5" << "12,5" << "";
        QTest::newRow("vedeni 10000.1") << "FL-208" << "Edit4" << "10000.1" << vedeni;
        // An empty text counts as an error, not as zero.
        QTest::newRow("vedeni prazdne") << "FL-406" << "Edit9" << "" << vedeni;
        QTest::newRow("Q 1000") << "FL-208" << "Edit12" << "1000" << "";
        QTest::newRow("Q 1000.5") << "FL-605" << "Edit19" << "1000.5" << q;
        QTest::newRow("K -1000") << "FL-208" << "Edit20" << "-1000" << "";
        QTest::newRow("K -1000.5") << "FL-406" << "Edit17" << "-1000.5" << k;
        QTest::newRow("svorky -10") << "FL-208" << "Edit8" << "-10" << "";
        QTest::newRow("svorky 10.5") << "FL-606" << "Edit36" << "10.5" << svorky;
        QTest::newRow("pocet 4") << "FL-208" << "Edit28" << "4" << "";
        // The limit on the input count follows the variant: 4 for FL-208, 8 for FL-605 and 6 for
        // FL-406.
        QTest::newRow("pocet 5") << "FL-208" << "Edit28" << "5" << "Chyba parametru Počet měřených vstupů (1-4)";
        QTest::newRow("pocet 8") << "FL-605" << "Edit28" << "8" << "";
        QTest::newRow("pocet 9") << "FL-605" << "Edit28" << "9" << "Chyba parametru Počet měřených vstupů (1-8)";
        QTest::newRow("pocet 0") << "FL-406" << "Edit28" << "0" << "Chyba parametru Počet měřených vstupů (1-6)";
        QTest::newRow("pocet 7") << "FL-406" << "Edit28" << "7" << "Chyba parametru Počet měřených vstupů (1-6)";
        QTest::newRow("adresa 255") << "FL-208" << "Edit1" << "255" << "Chyba parametru Adresa (1-254)";
    }
    void validace()
    {
        QFETCH(QString, model);
        QFETCH(QString, pole);
        QFETCH(QString, text);
        QFETCH(QString, chyba);
        auto* p = otevri(model);
        QVERIFY(p);
        p->show();
        p->PageControl1->setCurrentIndex(1);
        auto* e = p->findChild<QLineEdit*>(pole);
        QVERIFY(e);
        e->setText(text);
        // The edit is disabled before validation so the test can see that a refused field is
        // enabled again; this is not checked for the address edit, Edit1.
        e->setEnabled(false);
        // Copied before validation to prove that a refused page leaves Cfg as it was.
        const TModul pred = p->Stav->Kopie();
        const bool ok = p->NacteniZalozkaKonfiguraceModulu();
        QCOMPARE(ok, chyba.isEmpty());
        if (ok)
            return;
        QCOMPARE(f.Stav(), chyba);
        QVERIFY(p->Stav->Kopie().Cfg == pred.Cfg);
        if (pole != QLatin1String("Edit1"))
            QVERIFY(e->isEnabled());
        // Nothing is requested and no dialog opens.
        p->Button2Click();
        QVERIFY(!p->Stav->fZapisKonfigurace);
        p->Button24Click();
        QCOMPARE(OdpovediDialogu().Volani, 0);
    }

    // Bits of the output lists, the validity pair, codes with no list item.
    void validaceBituADoby()
    {
        auto* p = otevri(QStringLiteral("FL-208"));
        QVERIFY(p);
        for (int i = 0; i < 4; ++i)
            p->PocatecniDOUT[i]->setCurrentIndex(i == 2 ? 1 : 0);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.DOUT_Init), 4);
        for (int i = 0; i < 4; ++i)
            p->PocatecniDOUT[i]->setCurrentIndex(1);
        // List index 0 for the second output and the second input sets bit 1 of each negation
        // byte, giving 2. All four initial states at 1 give a DOUT_Init of 15.
        p->AktivaceDOUT[1]->setCurrentIndex(0);
        p->AktivniDIN[1]->setCurrentIndex(0);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.DOUT_Init), 15);
        QCOMPARE(int(p->Stav->Kopie().Cfg.DOUT_Negace), 2);
        QCOMPARE(int(p->Stav->Kopie().Cfg.DIN_Negace), 2);

        p->ComboBox34->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand. Choosing
        // index 1 fills in 120 and enables the edit.
        emit p->ComboBox34->activated(1);
        QCOMPARE(p->Edit3->text(), QStringLiteral("120"));
        QVERIFY(p->Edit3->isEnabled());
        // Empty, 0 and 255 lie outside 1-254 and are refused with the same message.
        for (const char* spatne : {"", "0", "255"}) {
            p->Edit3->setText(QString::fromLatin1(spatne));
            QVERIFY(!p->NacteniZalozkaKonfiguraceModulu());
            QCOMPARE(f.Stav(), QStringLiteral("Chyba parametru Doba platnosti (1-254)"));
        }
        p->ComboBox34->setCurrentIndex(0);
        emit p->ComboBox34->activated(0);
        QCOMPARE(p->Edit3->text(), QStringLiteral("0"));
        // With index 0 the edit's text is ignored: even "abc" passes, and the stored validity is
        // 0.
        p->Edit3->setText(QStringLiteral("abc"));
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.DOUT_Platnost), 0);

        // A stored 255 shows "neaktivní" beside a disabled "255"; a range code 40 and a
        // wiring code 7 leave their lists empty and are kept by validation.
        p->Stav->Uprav([](TModul& m) {
            m.Cfg.DOUT_Platnost = 255;
            m.Cfg.AIN[1].Rozsah = 40;
            m.Cfg.AIN[1].PripojeniOdporu = 7;
        });
        // VypisZalozkaKonfiguraceModulu refills the page from Cfg. Codes with no list item leave
        // their list at index -1, and validation writes them back unchanged.
        p->VypisZalozkaKonfiguraceModulu();
        QCOMPARE(p->ComboBox34->currentIndex(), 0);
        QCOMPARE(p->Edit3->text(), QStringLiteral("255"));
        QVERIFY(!p->Edit3->isEnabled());
        QCOMPARE(p->Vstupy[1].Rozsah->currentIndex(), -1);
        QCOMPARE(p->Vstupy[1].Zapojeni->currentIndex(), -1);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.AIN[1].Rozsah), 40);
        QCOMPARE(int(p->Stav->Kopie().Cfg.AIN[1].PripojeniOdporu), 7);
    }

    // Overview texts from AktualCfg, with their line breaks and codes beyond the lists.
    void prehled()
    {
        // The Czech locale gives the commas expected in the numbers below.
        NastavLokalniNastaveni(QLocale(QLocale::Czech));
        auto* p = otevri(QStringLiteral("FL-208"));
        QVERIFY(p);
        p->Stav->Uprav([](TModul& m) {
            // As these rows and the file lines in cfgTamAZpet show, a TVstup holds the range code,
            // the filter flag (1 means on), the resistor wiring and the voltage connection,
            // followed by the lead compensation, K and Q.
            m.AktualCfg.AIN[0] = TVstup{20, 1, 0, 0, 0.0, 1.0, 0.0};
            m.AktualCfg.AIN[1] = TVstup{15, 0, 0, 0, 0.0, 2.5, -1.0};
            m.AktualCfg.AIN[2] = TVstup{5, 1, 0, 1, 0.0, 1.0, 0.0};
            // Range 40 and the wiring and connection codes 9 have no list item; the overview still
            // names the range code.
            m.AktualCfg.AIN[3] = TVstup{40, 3, 9, 9, 0.0, 1.0, 0.0};
            // Bit 0 of DIN_Negace makes the first input active at 0. Bit 1 of DOUT_Init and bit 2
            // of DOUT_Negace show in the second and third output rows checked below.
            m.AktualCfg.DIN_Negace = 1;
            m.AktualCfg.DOUT_Negace = 4;
            m.AktualCfg.DOUT_Init = 2;
            m.AktualCfg.DOUT_Platnost = 255;
            m.Cfg.UART_Adresa = 99;  // edited, not read: the overview does not show it
        });
        p->VypisZalozkaPrehled();
        QCOMPARE(TextBunky(p->StringGrid1, 1, 1), QStringLiteral("1"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 6),
                 QStringLiteral("rozsah Pt100 (3850 ppm/°C),  filtr zapnut\r\npřipojení dvouvodičové,  kompenzace 0,0000 Ω"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 7), QStringLiteral("rozsah TC typ K,  filtr vypnut\r\npřipojení S.E. vstup"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 8), QStringLiteral("rozsah +/- 1.2 V,  filtr zapnut\r\npřipojení diferenciální vstup"));
        QVERIFY(TextBunky(p->StringGrid1, 1, 9).contains(QStringLiteral("40")));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 12), QStringLiteral("Q = -1,000000,  K = 2,500000"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 16), QStringLiteral("0,0"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 21), QStringLiteral("aktivní vstup indikován hodnotou 0"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 25), QStringLiteral("počáteční stav = 1,  výstup aktivován hodnotou 1"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 26), QStringLiteral("počáteční stav = 0,  výstup aktivován hodnotou 0"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 28), QStringLiteral("neaktivní"));  // 255: inactive, as on the tab
        QCOMPARE(p->StringGrid1->rowCount(), 29);
        // Two lines of the grid's font at the least.
        QVERIFY(p->StringGrid1->rowHeight(6) >= 2 * p->StringGrid1->fontMetrics().lineSpacing() + 4);
        // FL-606: one line, the compensation for a resistive range whatever the wiring.
        auto* q = otevri(QStringLiteral("FL-606"));
        q->Stav->Uprav([](TModul& m) {
            m.AktualCfg.AIN[0] = TVstup{5, 1, 0, 1, 0.0, 1.0, 0.0};
            // Wiring code 2 does not change the one-line text; the compensation shows because
            // range 6 is resistive.
            m.AktualCfg.AIN[1] = TVstup{6, 1, 2, 0, 1.5, 1.0, 0.0};
            // A validity of 0 also reads "neaktivní", just as 255 does.
            m.AktualCfg.DOUT_Platnost = 0;
        });
        q->VypisZalozkaPrehled();
        // The row count follows the variant: 41, 29, 27, 39 and 26 rows for FL-606, FL-208,
        // FL-207, FL-605 and FL-406.
        QCOMPARE(q->StringGrid1->rowCount(), 41);
        QCOMPARE(TextBunky(q->StringGrid1, 1, 6), QStringLiteral("rozsah +/- 1.2 V,  filtr zapnut"));
        QCOMPARE(TextBunky(q->StringGrid1, 1, 7), QStringLiteral("rozsah 120 Ω,  filtr zapnut,  kompenzace 1,5000 Ω"));
        QCOMPARE(TextBunky(q->StringGrid1, 1, 40), QStringLiteral("neaktivní"));
        QCOMPARE(otevri(QStringLiteral("FL-207"))->StringGrid1->rowCount(), 27);
        QCOMPARE(otevri(QStringLiteral("FL-605"))->StringGrid1->rowCount(), 39);
        auto* r = otevri(QStringLiteral("FL-406"));
        QCOMPARE(r->StringGrid1->rowCount(), 26);
        // On FL-406, range code 0 is the 120 Ω range, and wiring 1 reads as three-wire.
        r->Stav->Uprav([](TModul& m) { m.AktualCfg.AIN[0] = TVstup{0, 1, 1, 0, 0.0, 1.0, 0.0}; });
        r->VypisZalozkaPrehled();
        QCOMPARE(TextBunky(r->StringGrid1, 1, 6), QStringLiteral("rozsah 120 Ω,  filtr zapnut\r\npřipojení třívodičové"));
    }

    // Input and output state texts from the bits and the negation of AktualCfg.
    void stavoveTexty_data()
    {
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("din");
        QTest::addColumn<QString>("dout");
        QTest::newRow("1 0") << 1 << 0 << "1 - vstupní napětí 24V" << "1 - výstupní tranzistor sepnut";
        QTest::newRow("1 1") << 1 << 1 << "1 - vstupní napětí 0V nebo vstup nezapojen" << "1 - výstupní tranzistor rozepnut";
        QTest::newRow("0 0") << 0 << 0 << "0 - vstupní napětí 0V nebo vstup nezapojen" << "0 - výstupní tranzistor rozepnut";
        QTest::newRow("0 1") << 0 << 1 << "0 - vstupní napětí 24V" << "0 - výstupní tranzistor sepnut";
    }
    void stavoveTexty()
    {
        QFETCH(int, b);
        QFETCH(int, n);
        QFETCH(QString, din);
        QFETCH(QString, dout);
        TModul m;
        // The input's state is bit 1 and the output's is bit 2. The text follows the bit XORed
        // with the negation bit in AktualCfg, so a 1 with negation reads like a 0 without it.
        m.Aktual.DIN = Byte(b << 1);
        m.AktualCfg.DIN_Negace = Byte(n << 1);
        m.Cfg.DIN_Negace = Byte(!n << 1);  // the edited copy does not count
        m.Aktual.DOUT_R = Byte(b << 2);
        m.AktualCfg.DOUT_Negace = Byte(n << 2);
        QCOMPARE(DINNaText(1, m), din);
        QCOMPARE(DOUTNaText(2, m), dout);
    }

    // Output buttons start from DOUT_R; the walking-one button disables them and starts from 0.
    void tlacitkaVystupu()
    {
        auto* p = otevri(QStringLiteral("FL-208"));
        QVERIFY(p);
        QCOMPARE(p->Zapsat1.size(), 4);
        QCOMPARE(p->Zapsat1[1]->objectName(), QStringLiteral("Button12"));
        QCOMPARE(p->Zapsat1[1]->text(), QStringLiteral("Zapsat \"1\""));
        // DOUT_R is 5, bits 0 and 2. Setting bit 1 gives 7. The next button starts again from
        // DOUT_R, not from the 7 just written, so clearing bit 0 gives 4.
        p->Stav->Uprav([](TModul& m) { m.Aktual.DOUT_R = 5; });
        p->Zapsat1[1]->click();
        QCOMPARE(int(p->Stav->Kopie().Aktual.DOUT_W), 7);
        QVERIFY(p->Stav->fZapisDOUT);
        p->Zapsat0[0]->click();
        QCOMPARE(int(p->Stav->Kopie().Aktual.DOUT_W), 4);
        // Starting the walking one clears DOUT_W and disables every write button; a second click
        // stops it, restores the caption and enables the buttons again.
        p->Button29->click();
        QVERIFY(p->Stav->fBezici1);
        QCOMPARE(int(p->Stav->Kopie().Aktual.DOUT_W), 0);
        for (QPushButton* b : p->Zapsat1 + p->Zapsat0)
            QVERIFY(!b->isEnabled());
        p->Button29->click();
        QVERIFY(!p->Stav->fBezici1);
        QCOMPARE(p->Button29->text(), QStringLiteral("Start \"běžící 1\""));
        QVERIFY(p->Zapsat0[3]->isEnabled());
        auto* q = otevri(QStringLiteral("FL-207"));
        // FL-207 has two outputs, so buttons beyond them, such as Button14, are not created.
        QCOMPARE(q->Zapsat1.size(), 2);
        QVERIFY(!q->findChild<QPushButton*>(QStringLiteral("Button14")));
    }

    // Saved and loaded again byte for byte, in Windows-1250 with CR LF, Doubles unchanged.
    void cfgTamAZpet_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("radku");
        // The line counts differ with each variant's inputs and options; they include the last
        // line's CR LF.
        QTest::newRow("FL-207") << "FL-207" << 59;
        QTest::newRow("FL-208") << "FL-208" << 63;
        QTest::newRow("FL-605") << "FL-605" << 75;
        QTest::newRow("FL-606") << "FL-606" << 79;
        QTest::newRow("FL-406") << "FL-406" << 61;
    }
    void cfgTamAZpet()
    {
        QFETCH(QString, model);
        QFETCH(int, radku);
        NastavLokalniNastaveni(QLocale(QLocale::Czech));
        auto* p = otevri(model);
        QVERIFY(p);
        // Starts from the factory setting so that every field holds a value the variant accepts,
        // then changes one field of each kind.
        TModul_Cfg c = p->Varianta().TovarniNastaveni();
        c.UART_Adresa = 12;
        c.AIN[0] = TVstup{2, 0, 1, 1, 12.3456, -2.5, 0.1};
        c.AIN[1].KonstantaK = 1.234567;
        // Connection codes are cleared where the variant has no such list, and the terminal
        // compensation is set only where the variant has it, so that the loaded Cfg can compare
        // equal to c.
        if (!p->Varianta().PripojeniOdporu)
            c.AIN[0].PripojeniOdporu = 0;
        if (!p->Varianta().PripojeniNapeti)
            c.AIN[0].PripojeniNapeti = 0;
        c.IT_KompSV[0] = p->Varianta().Kompenzace() ? -1.5 : 0.0;
        c.DIN_Negace = 2;
        c.DOUT_Init = 1;
        c.DOUT_Negace = 2;
        c.DOUT_Platnost = 30;
        p->Stav->Uprav([&](TModul& m) { m.Cfg = c; });
        p->VypisZalozkaKonfiguraceModulu();
        const QString cesta = dir.filePath(model + QStringLiteral(".cfg"));
        OdpovediDialogu().Ulozit = cesta;
        p->Button24Click();
        // The suggested file name is built from the address and the model.
        QCOMPARE(OdpovediDialogu().NavrhUlozeni, QStringLiteral("Adresa12_") + model + QStringLiteral(".cfg"));
        // poSobe looks for these texts in order and allows other texts between them.
        QVERIFY(poSobe(texty, {QStringLiteral("Soubor zapsán"), QStringLiteral("OK")}));
        const QByteArray data = CtiSoubor(cesta);
        QCOMPARE(data.count("\r\n"), radku);
        // The file ends on a single CR LF, with the validity line last.
        QVERIFY(!data.endsWith("\r\n\r\n"));
        QVERIFY(data.contains(Cp1250(QStringLiteral("AIN0 - konstanta K = -2,5\r\n"))));
        QVERIFY(data.contains(Cp1250(QStringLiteral("AIN0 - kompenzace vedení = 12,3456\r\n"))));
        QVERIFY(data.endsWith(Cp1250(QStringLiteral("Doba platnosti [s] = 30\r\n"))));

        auto* q = otevri(model);
        texty.clear();
        OdpovediDialogu().Otevrit = cesta;
        q->Button23Click();
        QVERIFY(poSobe(texty, {QStringLiteral("Soubor načten"), QStringLiteral("OK")}));
        const TModul_Cfg nactena = q->Stav->Kopie().Cfg;
        // The whole Cfg, Doubles included, survives the text round trip, and saving it again gives
        // the same bytes.
        QVERIFY(nactena == c);
        QCOMPARE(q->Edit1->text(), QStringLiteral("12"));
        const QString znovu = dir.filePath(model + QStringLiteral("-2.cfg"));
        OdpovediDialogu().Ulozit = znovu;
        q->Button24Click();
        QCOMPARE(CtiSoubor(znovu), data);
    }

    // Bit lines rebuild their bytes; other keys keep their values when missing; refused
    // values keep the current one and are named; an unreadable file changes nothing.
    void cfgChyby()
    {
        auto* p = otevri(QStringLiteral("FL-208"));
        QVERIFY(p);
        p->Stav->Uprav([](TModul& m) {
            m.Cfg.DOUT_Negace = 0x0F;
            m.Cfg.DOUT_Init = 0x0F;
            m.Cfg.DOUT_Platnost = 20;
            m.Cfg.AIN[0].Rozsah = 9;
            m.Cfg.AIN[1].KonstantaK = 3.0;
        });
        // The file gives only a few keys. Bit lines that are missing leave their bits 0, so
        // DOUT_Negace and DOUT_Init become 0, and the DIN1 line sets only bit 1 of DIN_Negace.
        // Other missing keys, such as the validity, keep the values set above.
        NactiCfgObsah(p, dir.path(), Cp1250(QStringLiteral(
            "[Modul]\r\nTyp = FL-208\r\n\r\n[Komunikační parametry]\r\nAdresa = 4\r\n\r\n"
            "[Analogové vstupy]\r\nAIN0 - rozsah = 260\r\nAIN1 - rozsah = abc\r\nAIN2 - rozsah = 15\r\n\r\n"
            "[Uživatelský přepočet]\r\nAIN1 - konstanta K = abc\r\nAIN2 - konstanta K = 1.5\r\n\r\n"
            "[Digitální vstupy]\r\nDIN1 - hodnota aktivovaného vstupu = 5\r\n")));
        auto m = p->Stav->Kopie();
        QCOMPARE(int(m.Cfg.UART_Adresa), 4);
        QCOMPARE(int(m.Cfg.DOUT_Negace), 0);
        QCOMPARE(int(m.Cfg.DOUT_Init), 0);
        QCOMPARE(int(m.Cfg.DOUT_Platnost), 20);
        QCOMPARE(int(m.Cfg.DIN_Negace), 2);
        // 260 is above the 0-32 range and "abc" is not a number, so AIN0 and AIN1 both keep their
        // ranges, while AIN2 takes 15. The status ends on the AIN0 message.
        QCOMPARE(int(m.Cfg.AIN[0].Rozsah), 9);
        QCOMPARE(int(m.Cfg.AIN[1].Rozsah), 4);
        QCOMPARE(int(m.Cfg.AIN[2].Rozsah), 15);
        // The K text "abc" keeps 3.0, and "1.5" is read with a point.
        QCOMPARE(m.Cfg.AIN[1].KonstantaK, 3.0);
        QCOMPARE(m.Cfg.AIN[2].KonstantaK, 1.5);
        // The load still reports success while the refused values are named in the status.
        QVERIFY(texty.contains(QStringLiteral("Soubor načten")));
        QCOMPARE(f.Stav(), QStringLiteral("Chyba parametru AIN0 - rozsah (0-32)"));

        // A file that cannot be read: the failure shows and Cfg stays.
        const TModul_Cfg pred = p->Stav->Kopie().Cfg;
        texty.clear();
        // A missing file fails to open: the status texts follow in this order, and Cfg is
        // unchanged.
        OdpovediDialogu().Otevrit = dir.filePath(QStringLiteral("neni.cfg"));
        p->Button23Click();
        QVERIFY(poSobe(texty, {QStringLiteral("Chybný soubor"), QStringLiteral("OK"),
                               QStringLiteral("Chyba při načítání souboru")}));
        QVERIFY(p->Stav->Kopie().Cfg == pred);
        // A save that cannot be written.
        texty.clear();
        // The directory neni does not exist, so the write fails.
        OdpovediDialogu().Ulozit = dir.filePath(QStringLiteral("neni/a.cfg"));
        p->Button24Click();
        QVERIFY(poSobe(texty, {QStringLiteral("Chyba zápisu do souboru"), QStringLiteral("OK"),
                               QStringLiteral("Chyba při ukládání souboru")}));
    }

private:
    // Walks texty once and advances through hledane on each match, so true means hledane appears
    // in order, possibly with other texts between. The match is greedy: the earliest matching text
    // is always taken.
    static bool poSobe(const QStringList& texty, const QStringList& hledane)
    {
        int i = 0;
        for (const QString& t : texty)
            if (i < hledane.size() && t == hledane[i])
                ++i;
        return i == hledane.size();
    }
};

QTEST_MAIN(TestUniverzalniFormular)
#include "tst_univerzalni_formular.moc"
