// The form side of the AC/DC panels without a module: the range lists and their mapping,
// the variants, the overview and live texts, validation, the live-tab buttons and the ".cfg"
// file.
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Mrizka.h"
#include "VstupyACDC.h"
#include "panel_helper.h"

using namespace acdc;
// Drives the AC/DC form through a fixture with no module attached. Each case opens a panel by name
// with otevri and changes the shared module state through Stav->Uprav. It then calls the form's
// fill or read methods, or clicks its buttons, and compares table cells, list positions, the
// status text and the stored configuration. Data-driven slots pair one check with a table of
// panels, codes and expected texts. File dialogs get their answers from OdpovediDialogu, which is
// set before the button is clicked, and the files go into a temporary directory that lasts the
// whole run.
Q_DECLARE_METATYPE(acdc::TDruhVstupu)

class TestACDC : public QObject {
    Q_OBJECT

    TPanelFixture f;
    // Holds the .cfg files that the file cases write and read; cfgNecitelny also passes its path
    // where a file is expected, so that the read fails.
    QTemporaryDir dir;

    TFormACDC* otevri(const QString& panel)
    {
        // The module type comes from the panel name: "FL5121_v300" gives mid(2,4) = "5121" and so
        // "FL-5121 ", while any "FL403..." name gives "FL-403  " with two trailing spaces.
        const QString model = panel.startsWith(QLatin1String("FL403")) ? QStringLiteral("FL-403  ")
                                                                          : QStringLiteral("FL-") + panel.mid(2, 4) + QLatin1Char(' ');
        // A name ending in "300" registers firmware "3.00"; every other name registers "1.03".
        f.Modul(5, model, panel.endsWith(QLatin1String("300")) ? QStringLiteral("3.00") : QStringLiteral("1.03"));
        auto* form = dynamic_cast<TFormACDC*>(f.Otevri(panel, false));
        // After opening, the current type becomes the trimmed model and the version "3.00", so a
        // saved file says "Verze = 3.00" even for a 1.0x panel; a form that is not a TFormACDC
        // comes back as null and fails QVERIFY.
        if (form)
            form->Stav->Uprav([&](TModul& m) {
                m.Aktual.Typ = model.trimmed();
                m.Aktual.Verze = QStringLiteral("3.00");
            });
        return form;
    }
    // Writes the bytes to that name inside the temporary directory and returns what ZapisSoubor
    // returns; cfgNacteni uses the result as the path the open dialog answers.
    QString soubor(const QString& jmeno, const QByteArray& obsah) { return ZapisSoubor(dir.filePath(jmeno), obsah); }

private slots:
    // The Czech locale set here is why the live values expect a decimal comma, as in "1,2346";
    // cleanupTestCase removes it again by passing std::nullopt.
    void initTestCase()
    {
        KratkePauzy();
        PresmerujDialogy();
        NastavLokalniNastaveni(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }
    void cleanupTestCase() { NastavLokalniNastaveni(std::nullopt); }
    // QtTest calls this after every test function and after every data row, failed ones included,
    // so each panel opened by a case is handed to KonecPripadu.
    void cleanup() { KonecPripadu(f); }

    // Range code -> list position -> the code stored back.
    void rozsahy_data()
    {
        QTest::addColumn<TDruhVstupu>("druh");
        QTest::addColumn<int>("kod");
        QTest::addColumn<int>("pozice");
        QTest::addColumn<int>("zpet");  // -1: the list gives no code, the stored one stays
        const auto U = TDruhVstupu::Napeti, I = TDruhVstupu::Proud, P = TDruhVstupu::Plny;
        QTest::newRow("U 0") << U << 0 << 0 << 0;
        QTest::newRow("U 5") << U << 5 << 5 << 5;
        QTest::newRow("U 6 current code") << U << 6 << 0 << 0;
        QTest::newRow("U 7") << U << 7 << 6 << 7;
        QTest::newRow("U 12") << U << 12 << 11 << 12;
        QTest::newRow("U 13 current code") << U << 13 << 0 << 0;
        QTest::newRow("U 14") << U << 14 << 0 << 0;
        QTest::newRow("I 0 voltage DC") << I << 0 << 0 << 6;
        QTest::newRow("I 6") << I << 6 << 0 << 6;
        QTest::newRow("I 9 voltage AC") << I << 9 << 1 << 13;
        QTest::newRow("I 13") << I << 13 << 1 << 13;
        QTest::newRow("I 14") << I << 14 << 0 << 6;
        QTest::newRow("full 6") << P << 6 << 6 << 6;
        QTest::newRow("full 13") << P << 13 << 13 << 13;
        QTest::newRow("full 14 no item") << P << 14 << -1 << -1;
        QTest::newRow("full 255 no item") << P << 255 << -1 << -1;
    }
    void rozsahy()
    {
        QFETCH(TDruhVstupu, druh);
        QFETCH(int, kod);
        QFETCH(int, pozice);
        QFETCH(int, zpet);
        // Checks both directions: first the position of the code, then the code stored back from
        // that position, with a missing code compared as -1.
        QCOMPARE(PoziceRozsahu(druh, Byte(kod)), pozice);
        const std::optional<Byte> k = KodRozsahu(druh, pozice);
        QCOMPARE(k ? int(*k) : -1, zpet);
        // The string-keyed unit functions must give the same mapping. They have no full list, so
        // Plny rows skip them, and IndexNaRozsah returns a plain code rather than an optional.
        if (druh != TDruhVstupu::Plny) {
            const QString p = druh == TDruhVstupu::Napeti ? QStringLiteral("U") : QStringLiteral("I");
            QCOMPARE(RozsahNaIndex(p, Byte(kod)), pozice);
            QCOMPARE(int(IndexNaRozsah(p, pozice)), zpet);
        }
    }
    void rozsahyMimoSeznam()
    {
        // A position of -1 (nothing chosen) gives no code; the unit functions give the first range.
        QCOMPARE(KodRozsahu(TDruhVstupu::Napeti, -1), std::optional<Byte>());
        QCOMPARE(KodRozsahu(TDruhVstupu::Plny, 14), std::optional<Byte>());
        // For an unknown position the unit functions fall back to the first item of their list:
        // code 0 for "U" and 6 for "I". An unknown prefix such as "X" gives code 0 and position 0.
        QCOMPARE(int(IndexNaRozsah(QStringLiteral("U"), -1)), 0);
        QCOMPARE(int(IndexNaRozsah(QStringLiteral("I"), -1)), 6);
        QCOMPARE(int(IndexNaRozsah(QStringLiteral("X"), 3)), 0);
        QCOMPARE(RozsahNaIndex(QStringLiteral("X"), 3), 0);
        // TextRozsahu appends the item's text after "rozsah "; code 14 has no item in the full
        // list, so only the prefix with its trailing space is left.
        QCOMPARE(TextRozsahu(TDruhVstupu::Plny, 6), QStringLiteral("rozsah +/- 25mA ss"));
        QCOMPARE(TextRozsahu(TDruhVstupu::Plny, 14), QStringLiteral("rozsah "));
        QCOMPARE(TextRozsahu(TDruhVstupu::Proud, 9), QStringLiteral("rozsah 20mA st"));
    }

    void varianty_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("vstupu");
        QTest::addColumn<int>("polozekPrvni");
        QTest::addColumn<int>("polozekPosledni");
        QTest::addColumn<int>("radkuPrehledu");
        QTest::addColumn<bool>("protokol");
        QTest::addColumn<bool>("platnost");
        QTest::addColumn<QString>("jednotka");
        QTest::addColumn<int>("tovarniPosledni");
        // Each row gives the input count, the item counts of the first and last range lists, the
        // overview rows, whether the protocol, parity and validity controls show, the unit in the
        // live headers and the factory code of the last input. FL403 uses the 14-item list on all
        // six inputs, FL5121 gives the 2-item current list to its last input, and FL5122 gives it
        // to every input. Each "v300" panel has one more overview row than the older one.
        QTest::newRow("FL403_v100") << "FL403_v100" << 6 << 14 << 14 << 17 << false << false << "[V,A]" << 0;
        QTest::newRow("FL403_v105") << "FL403_v105" << 6 << 14 << 14 << 17 << true << false << "[V,A]" << 0;
        QTest::newRow("FL403_v300") << "FL403_v300" << 6 << 14 << 14 << 18 << true << true << "[V,A]" << 0;
        QTest::newRow("FL5120_v103") << "FL5120_v103" << 12 << 12 << 12 << 23 << false << false << "[V]" << 0;
        QTest::newRow("FL5120_v300") << "FL5120_v300" << 12 << 12 << 12 << 24 << true << true << "[V]" << 0;
        QTest::newRow("FL5121_v103") << "FL5121_v103" << 12 << 12 << 2 << 23 << false << false << "[V,A]" << 6;
        QTest::newRow("FL5121_v300") << "FL5121_v300" << 12 << 12 << 2 << 24 << true << true << "[V,A]" << 6;
        QTest::newRow("FL5122_v103") << "FL5122_v103" << 12 << 2 << 2 << 23 << false << false << "[A]" << 6;
        QTest::newRow("FL5122_v300") << "FL5122_v300" << 12 << 2 << 2 << 24 << true << true << "[A]" << 6;
    }
    void varianty()
    {
        QFETCH(QString, panel);
        QFETCH(int, vstupu);
        QFETCH(int, polozekPrvni);
        QFETCH(int, polozekPosledni);
        QFETCH(int, radkuPrehledu);
        QFETCH(bool, protokol);
        QFETCH(bool, platnost);
        QFETCH(QString, jednotka);
        QFETCH(int, tovarniPosledni);
        TFormACDC* p = otevri(panel);
        QVERIFY(p);
        QCOMPARE(p->Rozsahy.size(), vstupu);
        // Rozsahy[0] must be the widget named "ComboBox4", which ties the order of the list to the
        // form's widget names.
        QCOMPARE(p->Rozsahy.first()->objectName(), QStringLiteral("ComboBox4"));
        QCOMPARE(p->Rozsahy.first()->count(), polozekPrvni);
        QCOMPARE(p->Rozsahy.last()->count(), polozekPosledni);
        QCOMPARE(p->StringGrid1->rowCount(), radkuPrehledu);
        // The live table has a header row plus one row per input; the combined table's cell at row
        // vstupu is its last row.
        QCOMPARE(p->StringGrid2->rowCount(), vstupu + 1);
        QCOMPARE(TextBunky(p->StringGrid4, 0, vstupu), vstupu == 6 ? QStringLiteral("AIN 5-3") : QStringLiteral("AIN 11-9"));
        QCOMPARE(!p->ComboBox2->isHidden(), protokol);
        QCOMPARE(!p->ComboBox3->isHidden(), protokol);
        QCOMPARE(p->ComboBox2->count(), 2);
        QCOMPARE(!p->Platnost->Skupina->isHidden(), platnost);
        QCOMPARE(p->Platnost->Seznam->isEnabled(), platnost);
        QCOMPARE(TextBunky(p->StringGrid2, 1, 0), QStringLiteral("Aktuální hodnota ") + jednotka);
        QCOMPARE(TextBunky(p->StringGrid4, 1, 0), QStringLiteral("Sdružená hodnota ") + jednotka);
        // The factory configuration of a fresh panel: the last input holds current code 6 on
        // FL5121 and FL5122, and the first input holds 6 only on FL5122.
        const TModul_Cfg c = p->Stav->Kopie().Cfg;
        QCOMPARE(int(c.AIN[std::size_t(vstupu - 1)]), tovarniPosledni);
        QCOMPARE(int(c.AIN[0]), panel.startsWith(QLatin1String("FL5122")) ? 6 : 0);
        QCOMPARE(int(c.DIN_Negace), 255);
        QCOMPARE(int(c.DOUT_Negace), 255);
        // A fresh panel: every request down, the walking one off, no preset pending.
        QCOMPARE(p->Button29->text(), QStringLiteral("Start \"běžící 1\""));
        QVERIFY(!p->Stav->fBezici1 && !p->Stav->fZapisDOUT && !p->Stav->fNacteniKonfigurace);
        // predvolby compares ZapisCNT with this same 99 after a refused preset and with 1 after an
        // accepted one.
        QCOMPARE(p->Stav->ZapisCNT.load(), 99);
    }

    void prehled_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("radek");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("protokol");
        QTest::addColumn<int>("platnost");
        QTest::addColumn<int>("ain");  // code of every input
        // Every row stores the same protocol, validity and range code and then names one overview
        // row to check.
        QTest::newRow("validity 0") << "FL5121_v300" << 23 << "neaktivní" << 0 << 0 << 0;
        QTest::newRow("validity 120") << "FL5121_v300" << 23 << "120 s" << 0 << 120 << 0;
        // 255 is no validity time for the module: the overview says so, as the tab does.
        QTest::newRow("validity 255") << "FL5121_v300" << 23 << "neaktivní" << 0 << 255 << 0;
        // Firmware 1.03 shows "Linqo-2" even when the stored protocol is 1. From 3.0, and on FL403
        // 1.05, protocol 1 with the parity 2 set in prehled reads "Modbus RTU (bez parity)".
        QTest::newRow("1.03 always Linqo-2") << "FL5121_v103" << 3 << "Linqo-2" << 1 << 0 << 0;
        QTest::newRow("3.0 protocol") << "FL5121_v300" << 3 << "Modbus RTU (bez parity)" << 1 << 0 << 0;
        QTest::newRow("403 1.05 protocol") << "FL403_v105" << 3 << "Modbus RTU (bez parity)" << 1 << 0 << 0;
        QTest::newRow("voltage input, code 9") << "FL5121_v300" << 7 << "rozsah 2V st" << 0 << 0 << 9;
        QTest::newRow("current input, code 13") << "FL5121_v300" << 12 << "rozsah 20mA st" << 0 << 0 << 13;
        // Code 6 is not in the voltage list, so a voltage input holding it shows the text of
        // position 0; on FL403, code 14 leaves only "rozsah ".
        QTest::newRow("voltage input, current code") << "FL5121_v300" << 5 << "rozsah +/- 10V ss" << 0 << 0 << 6;
        QTest::newRow("403 code 6") << "FL403_v300" << 5 << "rozsah +/- 25mA ss" << 0 << 0 << 6;
        QTest::newRow("403 code 14") << "FL403_v300" << 10 << "rozsah " << 0 << 0 << 14;
        QTest::newRow("403 validity row") << "FL403_v300" << 17 << "7 s" << 0 << 7 << 0;
        QTest::newRow("DIN1") << "FL5121_v300" << 19 << "aktivní vstup indikován hodnotou 0" << 0 << 0 << 0;
        QTest::newRow("DOUT0") << "FL5121_v300" << 21 << "počáteční stav = 1,  výstup aktivován hodnotou 1" << 0 << 0 << 0;
        QTest::newRow("403 DOUT1") << "FL403_v100" << 16 << "počáteční stav = 0,  výstup aktivován hodnotou 0" << 0 << 0 << 0;
    }
    void prehled()
    {
        QFETCH(QString, panel);
        QFETCH(int, radek);
        QFETCH(QString, text);
        QFETCH(int, protokol);
        QFETCH(int, platnost);
        QFETCH(int, ain);
        TFormACDC* p = otevri(panel);
        QVERIFY(p);
        // Sets every byte that any row reads in one go, so a single table can check any row. With
        // DIN_Negace = 1 only bit 0 is set, so DIN1 reads "hodnotou 0". DOUT_Init = DOUT_Negace =
        // 1 makes DOUT0 read 1 and 1, and FL403's DOUT1 read 0 and 0.
        p->Stav->Uprav([&](TModul& m) {
            m.Cfg.UART_Protokol = Byte(protokol);
            m.Cfg.UART_Parita = 2;
            m.Cfg.DOUT_Platnost = Byte(platnost);
            m.Cfg.AIN.fill(Byte(ain));
            m.Cfg.DIN_Negace = 1;
            m.Cfg.DOUT_Init = 1;
            m.Cfg.DOUT_Negace = 1;
        });
        p->VypisZalozkaPrehled();
        QCOMPARE(TextBunky(p->StringGrid1, 1, radek), text);
    }

    void okamzite_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("vstup");
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<QString>("text");
        // The number of decimals depends on panel and input: FL5121 shows four for voltage input 0
        // and six for current input 6, FL403 input 0 shows six, FL5122 six and FL5120 four.
        // Rounding follows the Czech locale, e.g. 1.23456 -> "1,2346".
        QTest::newRow("voltage 4 decimals") << "FL5121_v300" << 0 << 1.23456 << "1,2346";
        QTest::newRow("current 6 decimals") << "FL5121_v300" << 6 << 0.0123456 << "0,012346";
        QTest::newRow("403 6 decimals") << "FL403_v300" << 0 << 1.23456 << "1,234560";
        QTest::newRow("5122 negative") << "FL5122_v103" << 11 << -0.02 << "-0,020000";
        QTest::newRow("5120 zero") << "FL5120_v300" << 11 << 0.0 << "0,0000";
    }
    void okamzite()
    {
        QFETCH(QString, panel);
        QFETCH(int, vstup);
        QFETCH(double, hodnota);
        QFETCH(QString, text);
        TFormACDC* p = otevri(panel);
        QVERIFY(p);
        // The same value goes into the live array and the combined array, so both tables are
        // checked against one text; the row is input + 1 because row 0 holds the header.
        p->Stav->Uprav([&](TModul& m) {
            m.Aktual.AIN[std::size_t(vstup)] = hodnota;
            m.Aktual.SdrAIN[std::size_t(vstup)] = hodnota;
        });
        p->VypisZalozkaOkamziteHodnoty();
        QCOMPARE(TextBunky(p->StringGrid2, 1, vstup + 1), text);
        QCOMPARE(TextBunky(p->StringGrid4, 1, vstup + 1), text);
    }

    void texty()
    {
        TFormACDC* p = otevri(QStringLiteral("FL5121_v300"));
        QVERIFY(p);
        // The text follows each bit together with its negation bit. DIN0 (value 0, negation 1) and
        // DIN1 (value 1, negation 0) both give the 0 V text. DOUT_R = 0 with DOUT_Negace = 2 shows
        // output 0 as closed and output 1 as open.
        p->Stav->Uprav([](TModul& m) {
            m.Aktual.DIN = 2;
            m.Cfg.DIN_Negace = 1;
            m.Aktual.DOUT_R = 0;
            m.Cfg.DOUT_Negace = 2;
            // The full unsigned 32-bit maximum must print as 4294967295, not as a negative number.
            m.Aktual.CNT_R[0] = 4294967295u;
            m.Aktual.StatusR = {0x41, 0, 0, 0};
        });
        p->VypisZalozkaOkamziteHodnoty();
        QCOMPARE(TextBunky(p->StringGrid5, 1, 1), QStringLiteral("0 - vstupní napětí 0V nebo vstup nezapojen"));
        QCOMPARE(TextBunky(p->StringGrid5, 1, 2), QStringLiteral("1 - vstupní napětí 0V nebo vstup nezapojen"));
        QCOMPARE(TextBunky(p->StringGrid8, 1, 1), QStringLiteral("0 - výstupní tranzistor sepnut"));
        QCOMPARE(TextBunky(p->StringGrid8, 1, 2), QStringLiteral("0 - výstupní tranzistor rozepnut"));
        // StringGrid6 is not reachable as a member here, so it is found by object name.
        QCOMPARE(TextBunky(p->findChild<QTableWidget*>(QStringLiteral("StringGrid6")), 1, 1), QStringLiteral("4294967295"));
        QCOMPARE(TextBunky(p->StringGrid3, 0, 0), QStringLiteral("SMPL, ERR24"));
    }

    void validace_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<int>("aktivace");
        QTest::addColumn<QString>("doba");
        QTest::addColumn<QString>("chyba");  // "" = valid
        QTest::addColumn<int>("ulozenaDoba");
        // While activation is on, the validity time must be 1-254. With activation off (index 0)
        // the typed text is ignored and 0 is stored. The address is checked first, so address 0
        // with time 0 reports the address.
        QTest::newRow("active 1") << "7" << 1 << "1" << "" << 1;
        QTest::newRow("active 254") << "7" << 1 << "254" << "" << 254;
        QTest::newRow("active 0") << "7" << 1 << "0" << "Chyba parametru Doba platnosti (1-254)" << -1;
        QTest::newRow("active 255") << "7" << 1 << "255" << "Chyba parametru Doba platnosti (1-254)" << -1;
        QTest::newRow("active empty") << "7" << 1 << "" << "Chyba parametru Doba platnosti (1-254)" << -1;
        QTest::newRow("inactive stores 0") << "7" << 0 << "255" << "" << 0;
        QTest::newRow("address first") << "0" << 1 << "0" << "Chyba parametru Adresa (1-254)" << -1;
    }
    void validace()
    {
        QFETCH(QString, adresa);
        QFETCH(int, aktivace);
        QFETCH(QString, doba);
        QFETCH(QString, chyba);
        QFETCH(int, ulozenaDoba);
        TFormACDC* p = otevri(QStringLiteral("FL5121_v300"));
        QVERIFY(p);
        // A stored validity of 9 and the panel's address 1 are the values that a refused
        // validation must leave untouched.
        p->Stav->Uprav([](TModul& m) { m.Cfg.DOUT_Platnost = 9; });
        p->Edit1->setText(adresa);
        p->Platnost->Seznam->setCurrentIndex(aktivace);
        p->Platnost->Edit->setText(doba);
        // The status is preset to "OK" so that a valid press, which keeps it, can be told apart
        // from one that reported an error.
        f.Form->NastavText(QStringLiteral("OK"));
        p->Button2->click();
        const TModul_Cfg c = p->Stav->Kopie().Cfg;
        if (chyba.isEmpty()) {
            QCOMPARE(f.Stav(), QStringLiteral("OK"));
            QVERIFY(p->Stav->fZapisKonfigurace);
            QCOMPARE(int(c.DOUT_Platnost), ulozenaDoba);
            QCOMPARE(int(c.UART_Adresa), 7);
        } else {
            QCOMPARE(f.Stav(), chyba);
            QVERIFY(!p->Stav->fZapisKonfigurace);
            QCOMPARE(int(c.DOUT_Platnost), 9);
            QCOMPARE(int(c.UART_Adresa), 1);
        }
    }

    // What the tab shows for stored values and what a validation makes of them.
    void kodyBezPolozky()
    {
        TFormACDC* p = otevri(QStringLiteral("FL403_v300"));
        QVERIFY(p);
        p->Stav->Uprav([](TModul& m) {
            m.Cfg.UART_Rychlost = 9;  // 230400 Bd: not in the list
            m.Cfg.UART_Protokol = 255;
            m.Cfg.UART_Parita = 255;
            // AIN[0] = 255 has no item, AIN[1] = 13 sits at position 13 of the full list, and
            // validity 255 shows the inactive item with "255" in a disabled field.
            m.Cfg.AIN = {255, 13, 6, 14, 0, 7};
            m.Cfg.DOUT_Platnost = 255;
            m.Cfg.DIN_Negace = 0xFE;
        });
        p->VypisZalozkaKonfiguraceModulu();
        QCOMPARE(p->ComboBox1->currentIndex(), -1);
        QCOMPARE(p->Rozsahy[0]->currentIndex(), -1);
        QCOMPARE(p->Rozsahy[1]->currentIndex(), 13);
        QCOMPARE(p->Platnost->Seznam->currentIndex(), 0);
        QCOMPARE(p->Platnost->Edit->text(), QStringLiteral("255"));
        QVERIFY(!p->Platnost->Edit->isEnabled());
        // Reading back keeps the codes that have no item (speed 9, protocol and parity 255, AIN
        // 255 and 14) instead of overwriting them. Two bytes still change: the inactive validity
        // stores 0, and DIN_Negace keeps only bits 0-1, so 0xFE -> 2.
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        TModul_Cfg c = p->Stav->Kopie().Cfg;
        QCOMPARE(int(c.UART_Rychlost), 9);
        QCOMPARE(int(c.UART_Protokol), 255);
        QCOMPARE(int(c.UART_Parita), 255);
        QCOMPARE(c.AIN[0], Byte(255));
        QCOMPARE(c.AIN[3], Byte(14));
        QCOMPARE(c.AIN[2], Byte(6));
        QCOMPARE(int(c.DOUT_Platnost), 0);
        QCOMPARE(int(c.DIN_Negace), 2);
        // The user's pick replaces the kept code.
        p->Rozsahy[0]->setCurrentIndex(7);
        p->ComboBox1->setCurrentIndex(0);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        c = p->Stav->Kopie().Cfg;
        QCOMPARE(int(c.AIN[0]), 7);
        // Position 0 of ComboBox1 stores speed code 2, so speed positions and codes differ.
        QCOMPARE(int(c.UART_Rychlost), 2);

        // 12-input panels map every code: a current input stores 6 or 13, a voltage input 0 for current codes.
        p = otevri(QStringLiteral("FL5121_v300"));
        // Traced: current inputs 6-11 store 13 for codes 9 and 13 and 6 for codes 3, 14 and 6.
        // Voltage inputs 0-5 keep the list codes 7 and 0 and store 0 for 6, 13 and 14. Both
        // negation bytes, 255 on the fresh panel, are cut to 3.
        p->Stav->Uprav([](TModul& m) { m.Cfg.AIN = {6, 13, 14, 7, 0, 0, 3, 9, 14, 6, 13, 0}; });
        p->VypisZalozkaKonfiguraceModulu();
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        c = p->Stav->Kopie().Cfg;
        QCOMPARE(c.AIN, (std::array<Byte, 12>{0, 0, 0, 7, 0, 0, 6, 13, 6, 6, 13, 6}));
        QCOMPARE(int(c.DIN_Negace), 3);
        QCOMPARE(int(c.DOUT_Negace), 3);
    }

    void zmenaSeznamu()
    {
        TFormACDC* p = otevri(QStringLiteral("FL5121_v300"));
        QVERIFY(p);
        p->Platnost->Edit->setText(QStringLiteral("33"));
        // Only the user's pick runs the handlers.
        p->Platnost->Seznam->setCurrentIndex(1);
        QCOMPARE(p->Platnost->Edit->text(), QStringLiteral("33"));
        // activated is the signal a user's pick emits. Picking the active item writes 120 and
        // enables the field; picking the inactive one writes 0 and disables it.
        emit p->Platnost->Seznam->activated(1);
        QCOMPARE(p->Platnost->Edit->text(), QStringLiteral("120"));
        QVERIFY(p->Platnost->Edit->isEnabled());
        p->Platnost->Seznam->setCurrentIndex(0);
        emit p->Platnost->Seznam->activated(0);
        QCOMPARE(p->Platnost->Edit->text(), QStringLiteral("0"));
        QVERIFY(!p->Platnost->Edit->isEnabled());
        // With "Linqo-2" the parity list is disabled and its item still stored.
        p->ComboBox2->setCurrentIndex(0);
        p->ComboBox3->setCurrentIndex(1);
        QVERIFY(!p->ComboBox3->isEnabled());
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.UART_Parita), 1);
    }

    void vystupyABeziciJednicka()
    {
        TFormACDC* p = otevri(QStringLiteral("FL5120_v300"));
        QVERIFY(p);
        // Each output button changes DOUT_W and raises fZapisDOUT: Button12 leaves 2, and Button7
        // followed by Button9 leaves 1.
        p->Button12->click();
        QCOMPARE(int(p->Stav->Kopie().Aktual.DOUT_W), 2);
        QVERIFY(p->Stav->fZapisDOUT);
        p->Button7->click();
        p->Button9->click();
        QCOMPARE(int(p->Stav->Kopie().Aktual.DOUT_W), 1);
        // Start zeroes DOUT_W, sets fBezici1 and disables all four output buttons while the
        // walking one runs.
        p->Button29->click();
        QCOMPARE(p->Button29->text(), QStringLiteral("Stop \"běžící 1\""));
        for (QPushButton* b : {p->Button7, p->Button8, p->Button9, p->Button12})
            QVERIFY(!b->isEnabled());
        QCOMPARE(int(p->Stav->Kopie().Aktual.DOUT_W), 0);
        QVERIFY(p->Stav->fBezici1);
        // DOUT_W is set to 2 and the write flag is cleared by hand, so the checks after Stop show
        // that stopping neither rewrites DOUT_W nor requests a write.
        p->Stav->Uprav([](TModul& m) { m.Aktual.DOUT_W = 2; });
        p->Stav->fZapisDOUT = false;
        p->Button29->click();
        QCOMPARE(p->Button29->text(), QStringLiteral("Start \"běžící 1\""));
        for (QPushButton* b : {p->Button7, p->Button8, p->Button9, p->Button12})
            QVERIFY(b->isEnabled());
        QVERIFY(!p->Stav->fBezici1);
        QVERIFY(!p->Stav->fZapisDOUT);
        QCOMPARE(int(p->Stav->Kopie().Aktual.DOUT_W), 2);
    }

    void predvolby_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("prijato");
        QTest::addColumn<uint>("hodnota");
        // The preset text is stored as a 32-bit pattern: "-1" becomes 4294967295. The text
        // "4294967295" itself is refused, as are letters and an empty cell.
        QTest::newRow("-1") << "-1" << true << 4294967295u;
        QTest::newRow("1000") << "1000" << true << 1000u;
        QTest::newRow("4294967295") << "4294967295" << false << 0u;
        QTest::newRow("abc") << "abc" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
    }
    void predvolby()
    {
        QFETCH(QString, text);
        QFETCH(bool, prijato);
        QFETCH(uint, hodnota);
        TFormACDC* p = otevri(QStringLiteral("FL5121_v300"));
        QVERIFY(p);
        // The text in row 2, column 0 of the preset table ends up in CNT_W[1]. Button27 accepts it
        // by setting ZapisCNT to 1; a refusal leaves 99 and CNT_W[1] = 0 and reports the counter
        // error.
        p->findChild<QTableWidget*>(QStringLiteral("StringGrid7"))->item(2, 0)->setText(text);
        p->findChild<QPushButton*>(QStringLiteral("Button27"))->click();
        QCOMPARE(p->Stav->ZapisCNT.load(), prijato ? 1 : 99);
        QCOMPARE(p->Stav->Kopie().Aktual.CNT_W[1], Cardinal(hodnota));
        if (!prijato)
            QCOMPARE(f.Stav(), QStringLiteral("Chyba Hodnoty nastavení čítače"));
    }

    // ".cfg": the file a 3.0 and a 1.0x unit write, byte for byte, and loading it back.
    void cfgSoubor_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("text");
        // Expected files use CRLF line ends and a blank line before each section. FL5121's factory
        // range codes are 0 for inputs 0-5 and 6 for inputs 6-11. Both bit sections write 1 for
        // negation bytes of 255.
        QString ain12;
        for (int i = 0; i < 12; ++i)
            ain12 += QStringLiteral("AIN%1 - rozsah = %2\r\n").arg(i).arg(i < 6 ? 0 : 6);
        const QString bity = QStringLiteral(
            "\r\n[Digitální vstupy]\r\n"
            "DIN0 - hodnota aktivovaného vstupu = 1\r\nDIN1 - hodnota aktivovaného vstupu = 1\r\n"
            "\r\n[Digitální výstupy]\r\n"
            "DOUT0 - hodnota pro aktivaci výstupu = 1\r\nDOUT1 - hodnota pro aktivaci výstupu = 1\r\n"
            "DOUT0 - počáteční stav = 0\r\nDOUT1 - počáteční stav = 0\r\n");
        QTest::newRow("FL5121_v300")
            << "FL5121_v300"
            << QStringLiteral("[Modul]\r\nTyp = FL-5121\r\nVerze = 3.00\r\n\r\n[Komunikační parametry]\r\n"
                              "Adresa = 1\r\nRychlost = 9600 Bd\r\nProtokol = Linqo-2\r\nParita Modbus RTU = sudá parita\r\n"
                              "\r\n[Analogové vstupy]\r\n") +
                   ain12 + bity + QStringLiteral("Doba platnosti [s] = 0\r\n");
        QString ain6;
        for (int i = 0; i < 6; ++i)
            ain6 += QStringLiteral("AIN%1 - rozsah = 0\r\n").arg(i);
        // The FL403 1.0x file has no protocol, parity or validity keys, yet it still says version
        // 3.00 because otevri sets the current version.
        QTest::newRow("FL403_v100") << "FL403_v100"
                                    << QStringLiteral("[Modul]\r\nTyp = FL-403\r\nVerze = 3.00\r\n\r\n[Komunikační parametry]\r\n"
                                                      "Adresa = 1\r\nRychlost = 9600 Bd\r\n\r\n[Analogové vstupy]\r\n") +
                                           ain6 + bity;
    }
    void cfgSoubor()
    {
        QFETCH(QString, panel);
        QFETCH(QString, text);
        TFormACDC* p = otevri(panel);
        QVERIFY(p);
        // Button24 saves to the path the save dialog answers; the name it proposes is "Adresa1_"
        // plus the current type.
        OdpovediDialogu().Ulozit = dir.filePath(panel + QStringLiteral(".cfg"));
        p->Button24->click();
        QCOMPARE(OdpovediDialogu().NavrhUlozeni, QStringLiteral("Adresa1_") + p->Stav->Kopie().Aktual.Typ + QStringLiteral(".cfg"));
        // The file is compared byte for byte with the expected text after Cp1250 encoding.
        QCOMPARE(CtiSoubor(OdpovediDialogu().Ulozit), Cp1250(text));
        // Back in: the same configuration except the bit bytes, which lose bits 2-7.
        TModul_Cfg pred = p->Stav->Kopie().Cfg;
        // The configuration is cleared and the address set to 77, so the load has to bring every
        // checked field back from the file.
        p->Stav->Uprav([](TModul& m) { m.Cfg = TModul_Cfg{}; m.Cfg.UART_Adresa = 77; });
        OdpovediDialogu().Otevrit = OdpovediDialogu().Ulozit;
        p->Button23->click();
        const TModul_Cfg po = p->Stav->Kopie().Cfg;
        // The file holds only DIN0-1 and DOUT0-1, so the loaded negation bytes are 3, not the 255
        // that was saved.
        pred.DIN_Negace = pred.DOUT_Negace = 3;
        QCOMPARE(po.UART_Adresa, pred.UART_Adresa);
        QCOMPARE(po.AIN, pred.AIN);
        QCOMPARE(po.DIN_Negace, pred.DIN_Negace);
        QCOMPARE(po.DOUT_Negace, pred.DOUT_Negace);
        QCOMPARE(po.DOUT_Init, pred.DOUT_Init);
        // Loading also writes the stored address back into the address field.
        QCOMPARE(p->Edit1->text(), QStringLiteral("1"));
        // Saving it again gives the same bytes.
        QVERIFY(p->UlozCFG(dir.filePath(QStringLiteral("znovu.cfg"))));
        QCOMPARE(CtiSoubor(dir.filePath(QStringLiteral("znovu.cfg"))), Cp1250(text));
    }

    void cfgNacteni_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QByteArray>("soubor");
        QTest::addColumn<QString>("stav");      // status text after loading
        QTest::addColumn<int>("adresa");
        QTest::addColumn<int>("ain0");
        QTest::addColumn<int>("ain11");
        QTest::addColumn<int>("din");
        QTest::addColumn<int>("platnost");
        const QByteArray komunikace = Cp1250(QStringLiteral("[Komunikační parametry]\r\nAdresa = 9\r\n"));
        // Every row starts from address 4, all inputs 3, DIN_Negace 0xFF and validity 50. A file
        // that holds only the address loads it, clears the DIN bits whose keys are missing, and
        // keeps the inputs and validity.
        QTest::newRow("missing keys: bits 0, rest kept")
            << "FL5121_v300" << komunikace << "OK" << 9 << 3 << 3 << 0 << 50;
        // A refused address keeps 4 and is reported, yet the rest still loads: DIN1 = 7 sets only
        // bit 1 of DIN_Negace, giving 2.
        QTest::newRow("address 300 refused")
            << "FL5121_v300" << Cp1250(QStringLiteral("[Komunikační parametry]\r\nAdresa = 300\r\n[Digitální vstupy]\r\nDIN1 - hodnota aktivovaného vstupu = 7\r\n"))
            << "Chyba parametru Adresa (1-254)" << 4 << 3 << 3 << 2 << 50;
        QTest::newRow("address abc refused")
            << "FL5121_v300" << Cp1250(QStringLiteral("[Komunikační parametry]\r\nAdresa = abc\r\n"))
            << "Chyba parametru Adresa (1-254)" << 4 << 3 << 3 << 0 << 50;
        // A voltage input takes only the codes of its list, a current input only 6 and 13.
        QTest::newRow("range 14 refused, the rest loads")
            << "FL5121_v300" << Cp1250(QStringLiteral("[Komunikační parametry]\r\n[Analogové vstupy]\r\nAIN0 - rozsah = 14\r\nAIN11 - rozsah = 13\r\n"))
            << "Chyba parametru AIN0 - rozsah (0-5, 7-12)" << 4 << 3 << 13 << 0 << 50;
        QTest::newRow("current code on a voltage input refused")
            << "FL5121_v300" << Cp1250(QStringLiteral("[Komunikační parametry]\r\n[Analogové vstupy]\r\nAIN0 - rozsah = 6\r\nAIN11 - rozsah = 13\r\n"))
            << "Chyba parametru AIN0 - rozsah (0-5, 7-12)" << 4 << 3 << 13 << 0 << 50;
        QTest::newRow("voltage code on a current input refused")
            << "FL5121_v300" << Cp1250(QStringLiteral("[Komunikační parametry]\r\n[Analogové vstupy]\r\nAIN11 - rozsah = 12\r\n"))
            << "Chyba parametru AIN11 - rozsah (6, 13)" << 4 << 3 << 3 << 0 << 50;
        // The file allows validity 0-254, unlike the tab's 1-254; 256 is refused and leaves 50.
        QTest::newRow("validity 256 refused")
            << "FL5121_v300" << Cp1250(QStringLiteral("[Modul]\r\n[Digitální výstupy]\r\nDoba platnosti [s] = 256\r\n"))
            << "Chyba parametru Doba platnosti [s] (0-254)" << 4 << 3 << 3 << 0 << 50;
        // The six-input 1.0x panel never reads AIN11, so it keeps 3, and the validity key is
        // ignored, leaving 50.
        QTest::newRow("403 1.0x: no AIN11, no validity key")
            << "FL403_v100" << Cp1250(QStringLiteral("[Modul]\r\n[Analogové vstupy]\r\nAIN0 - rozsah = 13\r\nAIN11 - rozsah = 1\r\n[Digitální výstupy]\r\nDoba platnosti [s] = 9\r\n"))
            << "OK" << 4 << 13 << 3 << 0 << 50;
    }
    void cfgNacteni()
    {
        QFETCH(QString, panel);
        QFETCH(QByteArray, soubor);
        QFETCH(QString, stav);
        QFETCH(int, adresa);
        QFETCH(int, ain0);
        QFETCH(int, ain11);
        QFETCH(int, din);
        QFETCH(int, platnost);
        TFormACDC* p = otevri(panel);
        QVERIFY(p);
        p->Stav->Uprav([](TModul& m) {
            m.Cfg.UART_Adresa = 4;
            m.Cfg.AIN.fill(3);
            m.Cfg.DIN_Negace = 0xFF;
            m.Cfg.DOUT_Platnost = 50;
        });
        // "OK" stays only if nothing is refused. A refused key replaces it with the first refusal,
        // and the address field must follow the stored address either way.
        f.Form->NastavText(QStringLiteral("OK"));
        OdpovediDialogu().Otevrit = this->soubor(QStringLiteral("n.cfg"), soubor);
        p->Button23->click();
        QCOMPARE(f.Stav(), stav);
        const TModul_Cfg c = p->Stav->Kopie().Cfg;
        QCOMPARE(int(c.UART_Adresa), adresa);
        QCOMPARE(int(c.AIN[0]), ain0);
        QCOMPARE(int(c.AIN[11]), ain11);
        QCOMPARE(int(c.DIN_Negace), din);
        QCOMPARE(int(c.DOUT_Platnost), platnost);
        QCOMPARE(p->Edit1->text(), QString::number(adresa));
    }

    void cfgNecitelny()
    {
        TFormACDC* p = otevri(QStringLiteral("FL5121_v300"));
        QVERIFY(p);
        p->Stav->Uprav([](TModul& m) { m.Cfg.UART_Adresa = 4; });
        // A directory in place of a file cannot be read: nothing changes and the user is told.
        OdpovediDialogu().Otevrit = dir.path();
        p->Button23->click();
        QCOMPARE(f.Stav(), QStringLiteral("Chyba při načítání souboru"));
        QCOMPARE(int(p->Stav->Kopie().Cfg.UART_Adresa), 4);
        // DIN_Negace still holds the fresh panel's 255, so the failed load did not clear any bits
        // for missing keys.
        QCOMPARE(int(p->Stav->Kopie().Cfg.DIN_Negace), 255);
        // A save that cannot be done leaves no file behind.
        OdpovediDialogu().Ulozit = dir.filePath(QStringLiteral("neni/x.cfg"));
        p->Button24->click();
        QCOMPARE(f.Stav(), QStringLiteral("Chyba při ukládání souboru"));
        QVERIFY(!QFile::exists(OdpovediDialogu().Ulozit));
    }
};

// QTEST_MAIN provides the application object the form's widgets need; the key tests get by with
// the GUI-less main.
QTEST_MAIN(TestACDC)
#include "tst_acdc.moc"
