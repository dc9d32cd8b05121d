// The forms of the counter panels with a real-time clock, opened from the main window against
// simulated modules: controls per model and firmware, the validation of the configuration tab,
// the live-tab texts and the ".cfg" file (round trip, loading across the units, refusals).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "CitaceRTC.h"
#include "Mrizka.h"
#include "Panely.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

namespace {
// Address of every simulated module in these cases; the overview's second row must show it.
constexpr Byte Adresa = 15;
constexpr unsigned CisloCOM = 55;

// A ".cfg" file of a unit with values other than the factory ones, in the order the panel
// writes it.
QString souborCfg(const QString& typ, int pocet, bool odber)
{
    // Each value follows the rule on its line. Input i gets i % 2, so eight inputs give 0, 1, 0,
    // 1, ... and the mask 0xAA. The pulse numbers J and D are 100 + i and 5000 + i.
    QStringList r{"[Modul]", "Typ = " + typ, "Verze = 3.00", "", "[Komunikační parametry]", "Adresa = 7",
                  "Rychlost = 19200 Bd", "Protokol = Modbus RTU", "Parita Modbus RTU = lichá parita", "",
                  "[Digitální vstupy]"};
    for (int i = 0; i < pocet; ++i)
        r << QStringLiteral("DIN%1 - hodnota pro aktivaci vstupu = %2").arg(i).arg(i % 2);
    r << "" << "[Čítače]";
    for (int i = 0; i < pocet; ++i)
        r << QStringLiteral("CNT%1 - aktivní hrana = %2").arg(i).arg(i % 2)
          << QStringLiteral("CNT%1 - filtr = 1").arg(i) << QStringLiteral("CNT%1 - čítač po zapnutí = 1").arg(i)
          << QStringLiteral("CNT%1 - čítání po zapnutí = %2").arg(i).arg(i % 3);
    // Only units with the consumption calculation get these sections, including capture type 4 and
    // year 2033.
    if (odber) {
        r << "" << "[Výpočet odběru]";
        for (int i = 0; i < pocet; ++i)
            r << QStringLiteral("CNT%1 - impulsní číslo J = %2").arg(i).arg(100 + i)
              << QStringLiteral("CNT%1 - impulsní číslo D = %2").arg(i).arg(5000 + i)
              << QStringLiteral("CNT%1 - interval výpočtu = %2").arg(i).arg(10 + i);
        r << "Uzamčení výpočtu = 1" << "" << "[Zachycení hodnot]" << "Typ zachycení = 4" << "Sekunda = 5"
          << "Minuta = 6" << "Hodina = 7" << "Den = 8" << "Měsíc = 9" << "Rok = 2033" << "Uzamčení zachycení = 1";
    }
    // Every line ends in CR LF, the last one too, so a saved file can match these bytes exactly.
    return r.join("\r\n") + "\r\n";
}
} // namespace

class TestCitaceRtcFormular : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    TSimPanel sim{CisloCOM};

    // Adds a module at Adresa with the given model and firmware, then opens the panel for it;
    // callers check the result for null.
    citacertc::TFormCitace* otevri(const std::string& typ, const std::string& verze = "3.00")
    {
        sim.NovyModul(Adresa, typ, verze);
        return sim.OtevriOknoAPanel<citacertc::TFormCitace>();
    }

private slots:
    // Numbers in the expected texts use a decimal comma, as in "12,3457".
    void initTestCase() { ZacatekTestuPanelu(adresar.path(), CeskaCisla()); }
    void cleanup() { KonecPripadu(sim); }
    void cleanupTestCase() { KonecTestuPanelu(); }

    // What a model and its firmware show.
    void modely_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<bool>("hodiny");
        QTest::addColumn<bool>("ttl");
        QTest::addColumn<int>("protokolu");
        QTest::addColumn<int>("zachyceni");  // items of the capture list, -1 = none
        // FL-637B reports as "FL-637": the trailing letter does not appear in Aktual.Typ.
        QTest::newRow("FL-637B 4.00") << "FL-637B" << "4.00" << "FL-637" << true << false << 2 << 6;
        QTest::newRow("FL-636 3.00") << "FL-636" << "3.00" << "FL-636" << false << false << 2 << 1;
        QTest::newRow("FL-226 1.05") << "FL-226" << "1.05" << "FL-226" << false << true << 2 << 1;
        QTest::newRow("FL-227 1.04") << "FL-227" << "1.04" << "FL-227" << true << true << 1 << 6;
        QTest::newRow("FL-233 1.02") << "FL-233" << "1.02" << "FL-233" << false << false << 1 << -1;
        QTest::newRow("FL-632B 4.00") << "FL-632B" << "4.00" << "FL-632" << true << false << 2 << -1;
    }
    void modely()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QString, jmeno);
        QFETCH(bool, hodiny);
        QFETCH(bool, ttl);
        QFETCH(int, protokolu);
        QFETCH(int, zachyceni);
        auto* p = otevri(typ.toStdString(), verze.toStdString());
        QVERIFY(p);
        QCOMPARE(p->Stav->Kopie().Aktual.Typ, jmeno);
        QCOMPARE(!p->Hodiny().Widgety().Skupina->isHidden(), hodiny);
        QCOMPARE(p->Label2->text().contains(QStringLiteral("- hodinový obvod RTC")), hodiny);
        QCOMPARE(p->Label2->text().contains(QStringLiteral("- 4 čítače (signály TTL)")), ttl);
        QCOMPARE(p->ComboBox2->count(), protokolu);
        // A null ComboBox44 counts as -1, matching the rows that have no capture list.
        QCOMPARE(p->ComboBox44 ? p->ComboBox44->count() : -1, zachyceni);
        if (p->ComboBox44)
            QCOMPARE(!p->CheckBox2->isHidden(), hodiny);
        // The overview shows every row's caption and the configuration read.
        QCOMPARE(TextBunky(p->StringGrid1, 0, 1), QStringLiteral("Adresa"));
        QCOMPARE(TextBunky(p->StringGrid1, 1, 1), QString::number(Adresa));
        QCOMPARE(TextBunky(p->StringGrid1, 0, 5), QStringLiteral("Digitální vstup DIN0"));
        QVERIFY(!TextBunky(p->StringGrid1, 1, 5).isEmpty());
        // Inputs start at row 5. With eight inputs (rows 5 to 12) CNT0 sits at row 14; with four
        // (rows 5 to 8) it sits at row 10, one row after the last input.
        const int citac0 = p->Label2->text().contains(QStringLiteral("8 čítačů")) ? 14 : 10;
        QCOMPARE(TextBunky(p->StringGrid1, 0, citac0), QStringLiteral("Čítač CNT0"));
        QVERIFY(!TextBunky(p->StringGrid1, 1, citac0).isEmpty());
        // Live tab: the inputs' grid is captioned by input, every other grid by counter.
        auto* grid4 = p->findChild<QTableWidget*>(QStringLiteral("StringGrid4"));
        QVERIFY(grid4);
        // Row 0 is the header, so a unit with four inputs has five rows.
        const int n = grid4->rowCount() - 1;
        QVERIFY(n == 4 || n == 8);
        // The three consumption grids exist together or not at all; when present, each carries the
        // CNT captions.
        const bool odber = p->StringGrid9 != nullptr;
        QCOMPARE(odber, p->StringGrid11 != nullptr);
        QCOMPARE(odber, p->StringGrid12 != nullptr);
        QList<QPair<QTableWidget*, QString>> mrizky{{p->StringGrid2, QStringLiteral("DIN%1")},
                                                    {grid4, QStringLiteral("CNT%1")}};
        if (odber)
            mrizky << qMakePair(p->StringGrid9, QStringLiteral("CNT%1")) << qMakePair(p->StringGrid11, QStringLiteral("CNT%1"))
                   << qMakePair(p->StringGrid12, QStringLiteral("CNT%1"));
        for (const auto& [mrizka, popis] : mrizky) {
            QCOMPARE(mrizka->rowCount(), n + 1);
            for (int i = 0; i < n; ++i)
                QCOMPARE(TextBunky(mrizka, 0, i + 1), popis.arg(i));
        }
    }

    // The configuration tab's checks; an accepted tab replaces the configuration.
    void validace_data()
    {
        // zachyceni is the capture-list index set first and pole is the object name of the edit
        // changed. chyba is the expected status text, empty when the tab is accepted.
        QTest::addColumn<int>("zachyceni");
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chyba");
        QTest::newRow("impulsni cislo 0") << 0 << "Edit100" << "0" << "";
        QTest::newRow("impulsni cislo 0,000000000") << 0 << "Edit100" << "0,000000000" << "";
        // Ten decimals pass although the message names nine. The tenth is dropped, so the stored
        // parts are 9999 and 999999999 rather than a carry to 10000.
        QTest::newRow("impulsni cislo 10 decimals") << 0 << "Edit100" << "9999.9999999999" << "";
        QTest::newRow("impulsni cislo 10000") << 0 << "Edit101" << "10000"
                                              << "Chyba parametru Impulsní číslo (0-9999.999999999)";
        QTest::newRow("impulsni cislo -1") << 0 << "Edit107" << "-1" << "Chyba parametru Impulsní číslo (0-9999.999999999)";
        QTest::newRow("interval 0") << 0 << "Edit200" << "0" << "Chyba parametru Interval výpočtu (0-600)";
        QTest::newRow("interval 600") << 0 << "Edit200" << "600" << "";
        QTest::newRow("adresa 0") << 0 << "Edit1" << "0" << "Chyba parametru Adresa (1-254)";
        QTest::newRow("31. unor") << 1 << "Edit6" << "31" << "";
        QTest::newRow("rok 2100") << 1 << "Edit8" << "2100" << "Chyba parametru Rok (2000-2099)";
        // Capture type 3 checks the hour but not the year, and type 2 checks the minute but not
        // the hour. Type 4 is refused on day 0 and type 5 on month 13.
        QTest::newRow("rok nepouzity") << 3 << "Edit8" << "0" << "";
        QTest::newRow("hodina 24") << 3 << "Edit3" << "24" << "Chyba parametru Hodina (0-23)";
        QTest::newRow("minuta hodinove") << 2 << "Edit4" << "60" << "Chyba parametru Minuta (0-59)";
        QTest::newRow("hodina hodinove nepouzita") << 2 << "Edit3" << "x" << "";
        QTest::newRow("mesic") << 5 << "Edit7" << "13" << "Chyba parametru Měsíc (1-12)";
        QTest::newRow("den mesicne") << 4 << "Edit6" << "0" << "Chyba parametru Den (1-31)";
    }
    void validace()
    {
        QFETCH(int, zachyceni);
        QFETCH(QString, pole);
        QFETCH(QString, text);
        QFETCH(QString, chyba);
        auto* p = otevri("FL-637");
        QVERIFY(p);
        p->ComboBox44->setCurrentIndex(zachyceni);
        // Every row starts with this time edit at "2", so only the edit under test differs between
        // rows.
        p->CasoveEdity[4]->setText(QStringLiteral("2"));
        auto* e = p->findChild<QLineEdit*>(pole);
        QVERIFY(e);
        e->setText(text);
        const auto pred = p->Stav->Kopie().Cfg;
        // The accept returns true exactly when the row expects no error.
        QCOMPARE(p->NacteniZalozkaKonfiguraceModulu(), chyba.isEmpty());
        const auto po = p->Stav->Kopie().Cfg;
        if (!chyba.isEmpty()) {
            QCOMPARE(p->TextStavu(), chyba);
            // A refused tab leaves the configuration as it was, checked through the capture
            // control and the first pulse number, and the faulty edit stays enabled.
            QVERIFY(po.CasZachyt.Ctrl == pred.CasZachyt.Ctrl && po.CNT[0].ImpulsniCisloJ == pred.CNT[0].ImpulsniCisloJ);
            QVERIFY(e->isEnabled());
            return;
        }
        QCOMPARE(int(po.CasZachyt.Ctrl), zachyceni);
        // Year 0 is accepted for type 3, and the stored year keeps its previous value.
        if (pole == QLatin1String("Edit8"))
            QCOMPARE(po.CasZachyt.Rok, pred.CasZachyt.Rok);  // not used by the type: kept
        if (text == QLatin1String("9999.9999999999")) {
            QCOMPARE(po.CNT[0].ImpulsniCisloJ, 9999u);
            QCOMPARE(po.CNT[0].ImpulsniCisloD, 999999999u);
        }
    }

    // A protocol list without the stored code keeps the code: the write sends what was read.
    void seznamBezPolozky()
    {
        sim.NovyModul(Adresa, "FL-227", "1.04");
        // FL-227 1.04 lists a single protocol. Parameter 59 set to 1 arrives as UART_Protokol 1,
        // which has no item, so the list shows nothing and the accept keeps 1.
        sim.Modul->setParameter(59, 1);
        auto* p = sim.OtevriOknoAPanel<citacertc::TFormCitace>();
        QVERIFY(p);
        QCOMPARE(p->ComboBox2->currentIndex(), -1);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.UART_Protokol), 1);
    }

    // Texts of the live tab.
    void zobrazeni_data()
    {
        // a and b go into the same index of several fields; mrizka and sloupec pick the grid and
        // the cell to read.
        QTest::addColumn<QString>("mrizka");
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<Cardinal>("a");
        QTest::addColumn<Cardinal>("b");
        QTest::addColumn<QString>("text");
        QTest::newRow("citac max") << "StringGrid4" << 1 << 4294967295u << 0u << "4294967295";
        // The pulse time is divided by 1000 and shown as minutes:seconds, with the fraction
        // dropped. 4294967295 gives 4294967 s = 71582 min 47 s, and 75500 gives 75 s = 1:15.
        QTest::newRow("doba pulsu max") << "StringGrid2" << 2 << 4294967295u << 0u << "71582:47";
        QTest::newRow("doba pulsu 75,5 s") << "StringGrid2" << 2 << 75500u << 0u << "1:15";
        // a is the whole part and b nine decimal digits. 12 and 345678901 give 12.345678901, shown
        // rounded to four decimals as 12,3457. The total drops trailing zeros, so 5 and 500000000
        // give 5,5.
        QTest::newRow("okamzity odber") << "StringGrid11" << 1 << 12u << 345678901u << "12,3457";
        QTest::newRow("okamzity odber 0") << "StringGrid11" << 1 << 0u << 0u << "0,0000";
        QTest::newRow("celkovy odber cely") << "StringGrid9" << 1 << 5u << 0u << "5";
        QTest::newRow("celkovy odber pul") << "StringGrid9" << 1 << 5u << 500000000u << "5,5";
    }
    void zobrazeni()
    {
        QFETCH(QString, mrizka);
        QFETCH(int, sloupec);
        QFETCH(Cardinal, a);
        QFETCH(Cardinal, b);
        QFETCH(QString, text);
        auto* p = otevri("FL-637");
        QVERIFY(p);
        // The live cycle after the read has gone by; on the overview no other follows.
        QVERIFY(QTest::qWaitFor([&] { return sim.Kolikrat({0, 254, {0, 0, 0, 0, 0}}) >= 1; }, 8000));
        QTest::qWait(50);
        // Index 2 appears in row 3, below the header row and the rows of indices 0 and 1.
        p->Stav->Uprav([&](citacertc::TModul& m) {
            m.Aktual.CNT_R[2] = a;
            m.Aktual.DobaPulsu[2] = a;
            m.Aktual.Vykon[2] = a;
            m.Aktual.VykonD[2] = b;
            m.Aktual.Odber[2] = a;
            m.Aktual.OdberD[2] = b;
        });
        p->VypisZalozkaOkamziteHodnoty();
        QCOMPARE(TextBunky(p->findChild<QTableWidget*>(mrizka), sloupec, 3), text);
    }

    // Saving what was loaded gives the same bytes, for every unit.
    void cfgTamAZpet_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("pocet");
        QTest::addColumn<bool>("odber");
        QTest::newRow("FL-234") << "FL-234" << 4 << false;
        QTest::newRow("FL-237") << "FL-237" << 4 << true;
        QTest::newRow("FL-632") << "FL-632" << 8 << false;
        QTest::newRow("FL-637") << "FL-637" << 8 << true;
    }
    void cfgTamAZpet()
    {
        QFETCH(QString, typ);
        QFETCH(int, pocet);
        QFETCH(bool, odber);
        auto* p = otevri(typ.toStdString());
        QVERIFY(p);
        // The file text is encoded with Cp1250 before loading, since its keys hold Czech letters,
        // and the saved file must equal these exact bytes.
        const QByteArray obsah = Cp1250(souborCfg(typ, pocet, odber));
        // CfgTamAZpet loads the bytes into the panel and returns what the panel then saves.
        QCOMPARE(CfgTamAZpet(p, adresar.path(), obsah), obsah);
        const auto c = p->Stav->Kopie().Cfg;
        QCOMPARE(int(c.UART_Adresa), 7);
        QCOMPARE(c.CNT[1].CitacPoZapnuti, 1);
        if (odber) {
            QCOMPARE(int(c.CasZachyt.Mes), 9);
            // The file has no key for MSek, so it stays 0.
            QCOMPARE(int(c.CasZachyt.MSek), 0);
        }
    }

    // Files of one unit in another; a missing inputs section; refused values.
    void cfgNacteni()
    {
        auto* p = otevri("FL-637");
        QVERIFY(p);
        NactiCfgObsah(p, adresar.path(), Cp1250(souborCfg("FL-637", 8, true)));
        // The FL-632 file lacks the consumption and capture sections, so the values held there
        // stay from the FL-637 file: J of CNT3 is 100 + 3.
        NactiCfgObsah(p, adresar.path(), Cp1250(souborCfg("FL-632", 8, false)));
        auto c = p->Stav->Kopie().Cfg;
        QCOMPARE(c.CNT[3].ImpulsniCisloJ, 103u);  // kept from the first file
        QCOMPARE(int(c.CasZachyt.Rok), 2033);
        // 0xAA has bits 1, 3, 5 and 7 set, the odd inputs given 1 by i % 2.
        QCOMPARE(int(c.DIN_Negace), 0xAA);

        QString bezVstupu = souborCfg("FL-637", 8, true);
        // Removes the section header, its DIN lines and the blank line after them. With the
        // section gone the input mask drops to 0 instead of keeping 0xAA, while the changed filter
        // shows that the rest still loads.
        bezVstupu.remove(QRegularExpression(QStringLiteral("\\[Digitální vstupy\\]\r\n(DIN[^\r]*\r\n)*\r\n")));
        bezVstupu.replace(QStringLiteral("CNT0 - filtr = 1"), QStringLiteral("CNT0 - filtr = 0"));
        NactiCfgObsah(p, adresar.path(), Cp1250(bezVstupu));
        c = p->Stav->Kopie().Cfg;
        QCOMPARE(int(c.DIN_Negace), 0);
        QCOMPARE(c.CNT[0].Filtr, 0);

        for (const auto& [radek, chyba] : {std::pair{"Adresa = 300", "Chyba parametru Adresa (1-254)"},
                                          {"CNT0 - aktivní hrana = 300", "Chyba parametru CNT0 - aktivní hrana (0-1)"},
                                          {"Rok = x", "Chyba parametru Rok (2000-2099)"}}) {
            QString s = souborCfg("FL-637", 8, true);
            // The key is the text before '=', trailing space included, so the pattern replaces the
            // whole original line with the refused one.
            const QString klic = QString::fromUtf8(radek).section(QLatin1Char('='), 0, 0);
            s.replace(QRegularExpression(QRegularExpression::escape(klic) + QStringLiteral("= [^\r]*")), QString::fromUtf8(radek));
            // Minuta becomes 16 in each file and is reset to 0 after each case, so a 16 can only
            // come from the current load.
            s.replace(QStringLiteral("Minuta = 6"), QStringLiteral("Minuta = 16"));
            const auto pred = p->Stav->Kopie().Cfg;
            NactiCfgObsah(p, adresar.path(), Cp1250(s));
            QCOMPARE(p->TextStavu(), QString::fromUtf8(chyba));
            c = p->Stav->Kopie().Cfg;
            QCOMPARE(c.UART_Adresa, pred.UART_Adresa);
            QCOMPARE(c.CNT[0].AktivniHrana, pred.CNT[0].AktivniHrana);
            QCOMPARE(c.CasZachyt.Rok, pred.CasZachyt.Rok);
            QCOMPARE(int(c.CasZachyt.Min), 16);  // the other keys still load
            p->Stav->Uprav([](citacertc::TModul& m) { m.Cfg.CasZachyt.Min = 0; });
        }

        // An FL-637 file in the FL-234 panel: inputs and counters 0-3, bits 4-7 cleared.
        p = otevri("FL-234");
        QVERIFY(p);
        QString s = souborCfg("FL-637", 8, true);
        // With DIN0 set to 1, inputs 0 to 3 read 1, 1, 0, 1. That sets bits 0, 1 and 3: 1 + 2 + 8
        // = 0x0B.
        s.replace(QStringLiteral("DIN0 - hodnota pro aktivaci vstupu = 0"), QStringLiteral("DIN0 - hodnota pro aktivaci vstupu = 1"));
        NactiCfgObsah(p, adresar.path(), Cp1250(s));
        c = p->Stav->Kopie().Cfg;
        QCOMPARE(int(c.DIN_Negace), 0x0B);
        // CNT3 takes 3 % 3 = 0 from the file.
        QCOMPARE(c.CNT[3].CitaniPoZapnuti, 0);
        QCOMPARE(c.CNT[4].CitaniPoZapnuti, 1);  // factory value of a counter the panel lacks
    }
};

QTEST_MAIN(TestCitaceRtcFormular)
#include "tst_citace_rtc_formular.moc"
