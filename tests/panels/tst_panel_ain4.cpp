// The four-input analog panels without a module: the memory plans' bytes, validation,
// overview and configuration tab texts, and the ".cfg" files of every unit.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "CtyriAnalogoveVstupy.h"
#include "Mrizka.h"
#include "Panel_FL205_v300.h"
#include "Panel_FL210_v300.h"
#include "Panel_FL211_v300.h"
#include "panel_helper.h"

namespace {
using Bajty = QList<int>;

// The byte pairs a write plan sends to an area, by address.
QMap<int, Bajty> zapisy(const TPlanPameti<ain4::TModul_Cfg>& plan, Word oblast)
{
    // Keyed by address, so a second write to the same address in area oblast replaces the first.
    // Only the first two bytes of each write step are kept, and opens, closes and compares are
    // skipped. QMap iterates by address, which keeps comparisons stable however the plan orders
    // its steps.
    QMap<int, Bajty> z;
    for (const auto& k : plan.Kroky())
        if (k.Druh == TDruhKrokuPameti::Zapis && k.Oblast == oblast)
            z[k.Adresa] = {k.Bajty[0], k.Bajty[1]};
    return z;
}

// Any model string other than "FL-205" or "FL-210" falls through to the FL-211 variant, so a
// mistyped model silently tests FL-211.
const ain4::TVarianta& varianta(const QString& model)
{
    if (model == QLatin1String("FL-205"))
        return Panel_FL205_v300::Varianta();
    if (model == QLatin1String("FL-210"))
        return Panel_FL210_v300::Varianta();
    return Panel_FL211_v300::Varianta();
}
} // namespace

// Every case opens a panel with no line through the fixture f, and cleanup closes it. Files the
// cases read and write go into dir. Dialog answers come from OdpovediDialogu(), which initTestCase
// redirects.
class TestPanelAin4 : public QObject {
    Q_OBJECT

    TPanelFixture f;
    // Holds the .cfg files written by soubor and the saved output. QTemporaryDir deletes them when
    // the test object is destroyed.
    QTemporaryDir dir;

    // The static_cast assumes that every panel name passed here opens a TFormAIN. The callers pass
    // typ8 padded to eight characters, for example "FL-210  ".
    ain4::TFormAIN* otevri(const QString& panel, const QString& typ8, const QString& verze = QStringLiteral("3.00"))
    {
        return static_cast<ain4::TFormAIN*>(f.OtevriBezLinky(panel, typ8, verze));
    }
    // The returned string is used as a file path, which the open dialog then answers with.
    QString soubor(const QString& jmeno, const QByteArray& obsah) { return ZapisSoubor(dir.filePath(jmeno), obsah); }

private slots:
    void initTestCase()
    {
        KratkePauzy();
        PresmerujDialogy();
        // Every case runs under a US English locale, and cleanupTestCase restores the previous one
        // by passing std::nullopt.
        NastavLokalniNastaveni(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup() { KonecPripadu(f); }
    void cleanupTestCase() { NastavLokalniNastaveni(std::nullopt); }

    // The bytes of the constants in area 15 as the write plan sends them.
    void konstantyVPameti_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("vstup");
        QTest::addColumn<QString>("konstanta");
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<int>("adresa");
        QTest::addColumn<Bajty>("nizsi");
        QTest::addColumn<Bajty>("vyssi");
        // FL-205 rows expect IEEE singles: 1.0 is 0x3F800000, so the low word is 00 00 and the
        // high word is 80 3F. The FL-210 and FL-211 rows expect the value times 10000 as a 32-bit
        // integer, with halves rounded to even: 0.12345 gives 1234.5, which becomes 1234 = 0x04D2
        // (D2 04), and -12.3456 gives -123456 = 0xFFFE1DC0 (C0 1D FE FF).
        QTest::newRow("FL-205 K 1.0") << "FL-205" << 0 << "K" << 1.0 << 0 << Bajty{0, 0} << Bajty{0x80, 0x3F};
        QTest::newRow("FL-205 Q -0.5 of AIN1") << "FL-205" << 1 << "Q" << -0.5 << 20 << Bajty{0, 0} << Bajty{0, 0xBF};
        QTest::newRow("FL-210 Q -1.5") << "FL-210" << 0 << "Q" << -1.5 << 0 << Bajty{0x68, 0xC5} << Bajty{0xFF, 0xFF};
        QTest::newRow("FL-210 K 0.12345 to even") << "FL-210" << 2 << "K" << 0.12345 << 40 << Bajty{0xD2, 0x04}
                                                  << Bajty{0, 0};
        QTest::newRow("FL-211 K 2.5") << "FL-211" << 3 << "K" << 2.5 << 56 << Bajty{0xA8, 0x61} << Bajty{0, 0};
        QTest::newRow("FL-211 Q -12.3456") << "FL-211" << 1 << "Q" << -12.3456 << 16 << Bajty{0xC0, 0x1D}
                                           << Bajty{0xFE, 0xFF};
        // 0.00125 times 10000 is 12.5, which rounds to the even 12. In the next row, 3.5 rounds up
        // to the even 4.
        QTest::newRow("FL-211 K 0.00125") << "FL-211" << 0 << "K" << 0.00125 << 8 << Bajty{12, 0} << Bajty{0, 0};
        QTest::newRow("FL-211 Q 0.00035 to even") << "FL-211" << 0 << "Q" << 0.00035 << 0 << Bajty{4, 0}
                                                  << Bajty{0, 0};
    }
    // Starts from the variant's factory settings and changes one constant, so every other write in
    // area 15 holds a factory value. z.value on an address the plan never writes returns an empty
    // list, and the comparison then fails.
    void konstantyVPameti()
    {
        QFETCH(QString, model);
        QFETCH(int, vstup);
        QFETCH(QString, konstanta);
        QFETCH(double, hodnota);
        QFETCH(int, adresa);
        QFETCH(Bajty, nizsi);
        QFETCH(Bajty, vyssi);
        const ain4::TVarianta& v = varianta(model);
        ain4::TModul_Cfg c = ain4::TovarniNastaveni(v);
        (konstanta == QLatin1String("K") ? c.AIN[vstup].K : c.AIN[vstup].Q) = hodnota;
        const auto plan = ain4::PlanZapisu(v, c);
        const auto z = zapisy(plan, 15);
        QCOMPARE(z.value(adresa), nizsi);
        QCOMPARE(z.value(adresa + 2), vyssi);
        if (v.Konstanty == ain4::TKonstanty::Zlomek) {
            // Every denominator is 10000, and the read-back compares all four bytes of each
            // 32-bit value: four checks per input.
            QCOMPARE(z.value(16 * vstup + 4), (Bajty{0x10, 0x27}));
            QCOMPARE(z.value(16 * vstup + 6), (Bajty{0, 0}));
            int over = 0;
            for (const auto& k : plan.Kroky())
                if (k.Druh == TDruhKrokuPameti::Over && k.Oblast == 15) {
                    ++over;
                    // One mask bit per byte, as in the plan engine's byte compares, so 0x0F covers
                    // all four bytes of a 32-bit value.
                    QCOMPARE(int(k.Maska), 0x0F);
                    if (k.Adresa == adresa)
                        QCOMPARE((Bajty{k.Bajty[0], k.Bajty[1], k.Bajty[2], k.Bajty[3]}), nizsi + vyssi);
                }
            QCOMPARE(over, 16);
        }
    }

    // Validation order: address, the four Q edits, then the four K edits; "," and "." both
    // count as the decimal separator; limits inclusive.
    void validace_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<QStringList>("q");
        QTest::addColumn<QStringList>("k");
        QTest::addColumn<QString>("chyba");
        const QStringList q0{"0", "0", "0", "0"}, k1{"1", "1", "1", "1"};
        // Both separators, and both ends of the ±1000 range, are accepted.
        QTest::newRow("comma and point") << "7" << QStringList{"1,5", "1.5", "-1000", "1000"}
                                         << QStringList{"-1000,0", "1000", "0.5", "2,25"} << QString();
        QTest::newRow("Q of AIN2 over the limit") << "7" << QStringList{"0", "0", "1000,5", "0"} << k1
                                                  << "Chyba parametru Konstanta Q (+/-1000.0)";
        // AIN3's bad Q is reported although AIN0's K of 2000 is also bad, so every Q is checked
        // before any K.
        QTest::newRow("Q before K") << "7" << QStringList{"0", "0", "0", "x"} << QStringList{"2000", "1", "1", "1"}
                                    << "Chyba parametru Konstanta Q (+/-1000.0)";
        QTest::newRow("K 1000.0001") << "7" << q0 << QStringList{"1", "1", "1", "1000.0001"}
                                     << "Chyba parametru Konstanta K (+/-1000.0)";
        QTest::newRow("empty K") << "7" << q0 << QStringList{"1", "", "1", "1"}
                                 << "Chyba parametru Konstanta K (+/-1000.0)";
        // An empty address is reported ahead of a bad K.
        QTest::newRow("address before constants") << "" << q0 << QStringList{"1", "1", "1", "x"}
                                                  << "Chyba parametru Adresa (1-254)";
    }
    void validace()
    {
        QFETCH(QString, adresa);
        QFETCH(QStringList, q);
        QFETCH(QStringList, k);
        QFETCH(QString, chyba);
        auto* form = otevri(QStringLiteral("FL210_v300"), QStringLiteral("FL-210  "));
        form->Edit1->setText(adresa);
        form->Rozsahy[1]->setCurrentIndex(8);
        for (int i = 0; i < 4; ++i) {
            form->EditQ[i]->setText(q[i]);
            form->EditK[i]->setText(k[i]);
        }
        // The save button validates first; a bad field opens no dialog.
        OdpovediDialogu().Ulozit.clear();
        form->Button24->click();
        const auto c = form->Stav->Kopie().Cfg;
        if (!chyba.isEmpty()) {
            // f.Stav() returns the status text, which holds the validation message.
            QCOMPARE(f.Stav(), chyba);
            QCOMPARE(OdpovediDialogu().Volani, 0);
            QCOMPARE(int(c.AIN[1].Rozsah), 4);  // nothing of the tab was taken
            QCOMPARE(c.AIN[0].Q, 0.0);
            return;
        }
        QCOMPARE(OdpovediDialogu().Volani, 1);
        QCOMPARE(int(c.UART_Adresa), 7);
        QCOMPARE(int(c.AIN[1].Rozsah), 8);
        QCOMPARE(c.AIN[0].Q, 1.5);
        QCOMPARE(c.AIN[1].Q, 1.5);
        QCOMPARE(c.AIN[2].Q, -1000.0);
        QCOMPARE(c.AIN[3].Q, 1000.0);
        QCOMPARE(c.AIN[0].K, -1000.0);
        QCOMPARE(c.AIN[3].K, 2.25);
    }

    // What the overview, the description and the protocol controls show, per unit.
    void prehled_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("typ8");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<int>("rozsah");
        QTest::addColumn<QString>("radekVstupu");
        QTest::addColumn<int>("radkuPopisu");
        QTest::addColumn<int>("protokolu");
        // A range index maps to its text per unit. On FL-211, index 24 (KTY84) and index 11
        // (Pt100) add a compensation part to the line, while index 10 (potentiometer) and index 4
        // (voltage) do not.
        QTest::newRow("FL-205") << "FL205_v300" << "FL-205  " << "3.00" << 3 << "rozsah +/- 25mA,  filtr zapnut" << 1
                                << 2;
        QTest::newRow("FL-210 v1.00") << "FL210_v100" << "FL-210  " << "1.00" << 8 << "rozsah TC K,  filtr zapnut"
                                      << 1 << 2;
        QTest::newRow("FL-210 v3.00") << "FL210_v300" << "FL-210  " << "3.00" << 0
                                      << "rozsah +/- 20mV,  filtr zapnut" << 2 << 2;
        QTest::newRow("FL-211 v1.00 resistive") << "FL211_v100" << "FL-211  " << "1.00" << 24
                                                << "rozsah KTY84,  filtr zapnut,  kompenzace 0.000 Ω" << 1 << 1;
        QTest::newRow("FL-211 v3.00 voltage") << "FL211_v300" << "FL-211  " << "3.00" << 4
                                              << "rozsah +/- 3.2 V,  filtr zapnut" << 2 << 2;
        QTest::newRow("FL-211 potentiometer") << "FL211_v300" << "FL-211  " << "3.00" << 10
                                              << "rozsah potenciometr,  filtr zapnut" << 2 << 2;
        QTest::newRow("FL-211 Pt100") << "FL211_v300" << "FL-211  " << "3.00" << 11
                                      << "rozsah Pt100 (3850 ppm/°C),  filtr zapnut,  kompenzace 0.000 Ω" << 2 << 2;
    }
    void prehled()
    {
        QFETCH(QString, panel);
        QFETCH(QString, typ8);
        QFETCH(QString, verze);
        QFETCH(int, rozsah);
        QFETCH(QString, radekVstupu);
        QFETCH(int, radkuPopisu);
        QFETCH(int, protokolu);
        auto* form = otevri(panel, typ8, verze);
        // The type is stored without the padding of the eight-character string.
        QCOMPARE(form->Stav->Kopie().Aktual.Typ, typ8.trimmed());
        QCOMPARE(form->Label2->text().split(QLatin1Char('\n')).size(), radkuPopisu);
        QCOMPARE(form->ComboBox2->count(), protokolu);
        // The second protocol control is shown only when the unit offers two protocols.
        QCOMPARE(!form->ComboBox3->isHidden(), protokolu == 2);
        form->Rozsahy[2]->setCurrentIndex(rozsah);
        form->Filtry[2]->setCurrentIndex(1);
        form->EditQ[2]->setText(QStringLiteral("-12.3456"));
        // The edited AIN2 controls reach the overview only through this load into the state, so it
        // has to run before VypisZalozkaPrehled.
        QVERIFY(form->NacteniZalozkaKonfiguraceModulu());
        form->VypisZalozkaPrehled();
        // Input lines sit at row 5 plus the input, so AIN2 is row 7. Constant lines sit at row 10
        // plus the input, so AIN2 is row 12 and AIN0, left at factory values, is row 10. Q is
        // printed with six decimals.
        QCOMPARE(TextBunky(form->StringGrid1, 1, 7), radekVstupu);
        QCOMPARE(TextBunky(form->StringGrid1, 1, 12), QStringLiteral("Q = -12.345600,  K = 1.000000"));
        QCOMPARE(TextBunky(form->StringGrid1, 1, 10), QStringLiteral("Q = 0.000000,  K = 1.000000"));
        QCOMPARE(TextBunky(form->StringGrid1, 1, 3), QStringLiteral("Linqo-2"));
        QCOMPARE(TextBunky(form->StringGrid1, 0, 13), QStringLiteral("Uživatelský přepočet AIN3"));
        // The compensation fields show 0 and take nothing typed.
        if (!form->EditKompenzace.isEmpty()) {
            QVERIFY(form->EditKompenzace[0]->isReadOnly());
            QCOMPARE(form->EditKompenzace[0]->text(), QStringLiteral("0.000"));
        }
    }

    // A code the range list has no item for: no item shown, the code kept through validation.
    void kodBezPolozky()
    {
        // FL-211 v1.00 has no range item for code 30 and only one protocol item, so protocol code
        // 1 also has no item.
        auto* form = otevri(QStringLiteral("FL211_v100"), QStringLiteral("FL-211  "), QStringLiteral("1.00"));
        form->Stav->Uprav([](ain4::TModul& m) {
            m.Cfg.AIN[0].Rozsah = 30;
            m.Cfg.UART_Protokol = 1;
        });
        form->VypisZalozkaKonfiguraceModulu();
        QCOMPARE(form->Rozsahy[0]->currentIndex(), -1);
        QCOMPARE(form->ComboBox2->currentIndex(), -1);
        // With no item selected, the load leaves both codes as stored instead of writing -1 or 0
        // over them.
        QVERIFY(form->NacteniZalozkaKonfiguraceModulu());
        const auto c = form->Stav->Kopie().Cfg;
        QCOMPARE(int(c.AIN[0].Rozsah), 30);
        QCOMPARE(int(c.UART_Protokol), 1);
        form->VypisZalozkaPrehled();
        // Row 5 is AIN0. A code without an item prints an empty range name, and the factory filter
        // setting prints as "vypnut".
        QCOMPARE(TextBunky(form->StringGrid1, 1, 5), QStringLiteral("rozsah ,  filtr vypnut"));
    }

    // Save and load give the same bytes back, for every unit (Windows-1250, CR LF).
    void cfgTamAZpet_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("typ8");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("vstupy");
        QTest::addColumn<QString>("konstanty");
        // The same constant text serves both FL-210 and FL-211 rows. It includes the forms 1E-6
        // and 0.0004, which must be written back exactly as read.
        const QString k210 = QStringLiteral("AIN0 - konstanta K = 0.1\r\nAIN0 - konstanta Q = -1.5\r\n"
                                            "AIN1 - konstanta K = 1E-6\r\nAIN1 - konstanta Q = 1000\r\n"
                                            "AIN2 - konstanta K = -1000\r\nAIN2 - konstanta Q = 0.0004\r\n"
                                            "AIN3 - konstanta K = 1\r\nAIN3 - konstanta Q = 0");
        QTest::newRow("FL-205") << "FL205_v300" << "FL-205  " << "3.00"
                                << "AIN0 - rozsah = 3\r\nAIN0 - filtr = 1\r\nAIN1 - rozsah = 0\r\nAIN1 - filtr = 0\r\n"
                                   "AIN2 - rozsah = 2\r\nAIN2 - filtr = 0\r\nAIN3 - rozsah = 1\r\nAIN3 - filtr = 1"
                                << QStringLiteral("AIN0 - konstanta K = 0.25\r\nAIN0 - konstanta Q = -0.5\r\n"
                                                  "AIN1 - konstanta K = 1\r\nAIN1 - konstanta Q = 0\r\n"
                                                  "AIN2 - konstanta K = 1\r\nAIN2 - konstanta Q = 0\r\n"
                                                  "AIN3 - konstanta K = 1\r\nAIN3 - konstanta Q = 0");
        const QString vstupy210 = QStringLiteral("AIN0 - rozsah = 5\r\nAIN0 - filtr = 1\r\nAIN1 - rozsah = 12\r\n"
                                                 "AIN1 - filtr = 0\r\nAIN2 - rozsah = 0\r\nAIN2 - filtr = 0\r\n"
                                                 "AIN3 - rozsah = 4\r\nAIN3 - filtr = 1");
        QTest::newRow("FL-210 v1.00") << "FL210_v100" << "FL-210  " << "1.00" << vstupy210 << k210;
        QTest::newRow("FL-210 v3.00") << "FL210_v300" << "FL-210  " << "3.00" << vstupy210 << k210;
        const QString vstupy211 = QStringLiteral("AIN0 - rozsah = 24\r\nAIN0 - filtr = 0\r\nAIN1 - rozsah = 10\r\n"
                                                 "AIN1 - filtr = 1\r\nAIN2 - rozsah = 0\r\nAIN2 - filtr = 0\r\n"
                                                 "AIN3 - rozsah = 4\r\nAIN3 - filtr = 0");
        QTest::newRow("FL-211 v1.00") << "FL211_v100" << "FL-211  " << "1.00" << vstupy211 << k210;
        QTest::newRow("FL-211 v3.00") << "FL211_v300" << "FL-211  " << "3.00" << vstupy211 << k210;
    }
    void cfgTamAZpet()
    {
        QFETCH(QString, panel);
        QFETCH(QString, typ8);
        QFETCH(QString, verze);
        QFETCH(QString, vstupy);
        QFETCH(QString, konstanty);
        auto* form = otevri(panel, typ8, verze);
        const QString text = QStringLiteral("[Modul]\r\nTyp = ") + typ8.trimmed() + QStringLiteral("\r\nVerze = ") +
                             verze +
                             QStringLiteral("\r\n\r\n[Komunikační parametry]\r\nAdresa = 17\r\nRychlost = 19200 Bd\r\n"
                                            "Protokol = Linqo-2\r\nParita Modbus RTU = lichá parita\r\n\r\n"
                                            "[Analogové vstupy]\r\n") +
                             vstupy + QStringLiteral("\r\n\r\n[Uživatelský přepočet]\r\n") + konstanty +
                             QStringLiteral("\r\n");
        const QByteArray obsah = Cp1250(text);
        OdpovediDialogu().Otevrit = soubor(QStringLiteral("vstup.cfg"), obsah);
        // Button23 loads the file named by the open dialog's answer. Button24 then saves to the
        // path prepared for the save dialog.
        form->Button23->click();
        OdpovediDialogu().Ulozit = dir.filePath(QStringLiteral("vystup.cfg"));
        form->Button24->click();
        // The suggested name is built from the loaded address (17) and the trimmed type.
        QCOMPARE(OdpovediDialogu().NavrhUlozeni, QStringLiteral("Adresa17_") + typ8.trimmed() + QStringLiteral(".cfg"));
        QFile vystup(OdpovediDialogu().Ulozit);
        QVERIFY(vystup.open(QIODevice::ReadOnly));
        QCOMPARE(vystup.readAll(), obsah);
    }

    // Loading: a missing section keeps the constants; values out of range or not numbers
    // are refused with a message and the current values stay; both separators are read.
    void cfgNacteni()
    {
        auto* form = otevri(QStringLiteral("FL211_v300"), QStringLiteral("FL-211  "));
        // A comma is typed here to check that it reaches the state as 2.5 after the tab is loaded.
        form->EditK[0]->setText(QStringLiteral("2,5"));
        form->EditQ[3]->setText(QStringLiteral("-7"));
        QVERIFY(form->NacteniZalozkaKonfiguraceModulu());
        // This file has no constants section, so the typed K and Q stay. Only AIN1's range is
        // taken, and its combo shows the matching item.
        OdpovediDialogu().Otevrit = soubor(
            QStringLiteral("bez.cfg"),
            Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-211\r\n[Komunikační parametry]\r\nAdresa = 1\r\n"
                                  "[Analogové vstupy]\r\nAIN1 - rozsah = 24\r\n")));
        form->Button23->click();
        auto c = form->Stav->Kopie().Cfg;
        QCOMPARE(c.AIN[0].K, 2.5);
        QCOMPARE(c.AIN[3].Q, -7.0);
        QCOMPARE(int(c.AIN[1].Rozsah), 24);
        QCOMPARE(form->Rozsahy[1]->currentText(), QStringLiteral("KTY84"));

        // Each bad value is refused on its own: range 260 is outside 0-24, filtr "x" is not a
        // number and K 1000.5 is over the limit, so those fields keep their current values. Valid
        // keys later in the file are still read, including "0,25" written with a comma. The status
        // shows the range error, which is the first in the file.
        OdpovediDialogu().Otevrit = soubor(
            QStringLiteral("spatne.cfg"),
            Cp1250(QStringLiteral("[Modul]\r\n[Komunikační parametry]\r\n[Analogové vstupy]\r\nAIN0 - rozsah = 260\r\nAIN0 - filtr = x\r\n"
                                  "AIN2 - rozsah = 11\r\n[Uživatelský přepočet]\r\nAIN0 - konstanta K = 1000.5\r\n"
                                  "AIN1 - konstanta K = 0,25\r\nAIN2 - konstanta Q = 3.5\r\n")));
        form->Button23->click();
        QCOMPARE(f.Stav(), QStringLiteral("Chyba parametru AIN0 - rozsah (0-24)"));
        c = form->Stav->Kopie().Cfg;
        QCOMPARE(int(c.AIN[0].Rozsah), 4);
        QCOMPARE(int(c.AIN[0].Filtr), 0);
        QCOMPARE(c.AIN[0].K, 2.5);
        QCOMPARE(int(c.AIN[2].Rozsah), 11);
        QCOMPARE(c.AIN[1].K, 0.25);
        QCOMPARE(c.AIN[2].Q, 3.5);
    }
};

// Generates main, which runs each private slot as a test case and feeds every row of a _data slot
// to the slot of the same name.
QTEST_MAIN(TestPanelAin4)
#include "tst_panel_ain4.moc"
