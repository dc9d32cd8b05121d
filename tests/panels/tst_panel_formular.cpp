// The form side of the digital input panels without a module: validation, factory
// settings, ".cfg" files, counter buttons, and what a panel does with no interface open.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QtTest>

#include <sys/resource.h>

#include "Panel_FL415_v300.h"
#include "Panel_FL615_v300.h"
#include "Txxx090.h"
#include "panel_helper.h"

// Each case opens one panel through the fixture f, and cleanup hands f to KonecPripadu afterwards,
// so no form carries over into the next case.
class TestPanelFormular : public QObject {
    Q_OBJECT

private:
    TPanelFixture f;
    // Files written here stay for the lifetime of the test object, so cfgCiziSoubor creates its
    // large file once and reuses it if the case runs again.
    QTemporaryDir dir;

    // The result is cast to TFormVstupy without a check, so panel must name a digital-input panel.
    // With zobrazit false, a module of type typ8 and version "3.00" is first registered at address
    // 5, and the form is opened unshown. typ8 is padded to eight characters, e.g. "FL-615  ".
    vstupy::TFormVstupy* otevri(const QString& panel, const QString& typ8, bool zobrazit = true)
    {
        if (zobrazit)
            return static_cast<vstupy::TFormVstupy*>(f.OtevriBezLinky(panel, typ8));
        f.Modul(5, typ8, QStringLiteral("3.00"));
        return static_cast<vstupy::TFormVstupy*>(f.Otevri(panel, false));
    }
    // Writes obsah to the temporary directory and returns what ZapisSoubor returns, which the
    // tests hand to the open dialog as its path.
    QString soubor(const QString& jmeno, const QByteArray& obsah) { return ZapisSoubor(dir.filePath(jmeno), obsah); }

private slots:
    // Runs once before all cases, so the short pauses and the redirected dialogs hold for every
    // form the cases open.
    void initTestCase()
    {
        KratkePauzy();
        PresmerujDialogy();
    }
    void cleanup() { KonecPripadu(f); }

    // No interface is open, so the configuration read fails at once. The case waits until both
    // load markers clear, then checks that 100 ms later the same error text is still shown and the
    // form still holds factory values.
    void bezRozhraniHlasiChybuJednou()
    {
        auto* form = otevri(QStringLiteral("FL615_v300"), QStringLiteral("FL-615  "));
        QCOMPARE(f.Stav(), QStringLiteral("Chyba komunikace - ") + QString::fromUtf8(Txxx090_ErrText(99, 12)));
        auto* stav = static_cast<vstupy::TFormVstupy*>(form)->Stav.get();
        // The thread drops the request right after its error text is shown.
        QTRY_VERIFY(!stav->fNacteniKonfigurace);
        // StavNacteniKonfigurace is atomic and changed by the panel's thread, hence QTRY rather
        // than a single comparison.
        QTRY_COMPARE(stav->StavNacteniKonfigurace.load(), 0);
        QTest::qWait(100);
        QCOMPARE(f.Stav(), QStringLiteral("Chyba komunikace - ") + QString::fromUtf8(Txxx090_ErrText(99, 12)));
        // The configuration tab still shows the factory values.
        QCOMPARE(form->Edit1->text(), QStringLiteral("1"));
        QCOMPARE(form->AktivniHodnoty[7]->currentIndex(), 1);
    }

    // 0 and 255 lie just outside the 1–254 range named in the error text, and an empty field is
    // refused as well.
    void validaceAdresy_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<bool>("platna");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("255") << "255" << false;
        QTest::newRow("prazdna") << "" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("254") << "254" << true;
    }
    void validaceAdresy()
    {
        QFETCH(QString, adresa);
        QFETCH(bool, platna);
        auto* form = otevri(QStringLiteral("FL615_v300"), QStringLiteral("FL-615  "));
        // Index 0 clears an input's bit, so a stored tab turns the factory DIN_Negace of 0xFF into
        // 0xFE, and an unstored one leaves 0xFF.
        form->AktivniHodnoty[0]->setCurrentIndex(0);
        form->Edit1->setText(adresa);
        // Button2 validates the tab before storing it. A bad address must stop the whole tab,
        // including the valid combo change.
        form->Button2->click();
        auto* stav = form->Stav.get();
        if (platna) {
            QVERIFY(!f.Stav().startsWith(QStringLiteral("Chyba parametru")));
            QCOMPARE(int(stav->Kopie().Cfg.UART_Adresa), adresa.toInt());
            QCOMPARE(int(stav->Kopie().Cfg.DIN_Negace), 0xFE);
        } else {
            QCOMPARE(f.Stav(), QStringLiteral("Chyba parametru Adresa (1-254)"));
            QVERIFY(!stav->fZapisKonfigurace);
            // Nothing of the tab was stored.
            QCOMPARE(int(stav->Kopie().Cfg.UART_Adresa), 1);
            QCOMPARE(int(stav->Kopie().Cfg.DIN_Negace), 0xFF);
        }
    }

    // Button22 puts factory values back into the form fields only. The configuration stored just
    // before keeps its bits, and no write to the module is raised.
    void tovarniNastaveniMeniJenZalozku()
    {
        auto* form = otevri(QStringLiteral("FL415_v300"), QStringLiteral("FL-413  "));
        form->Edit1->setText(QStringLiteral("77"));
        form->AktivniHodnoty[2]->setCurrentIndex(0);
        // Six inputs give 0x3F when all are set; clearing input 2 leaves 0x3B.
        QVERIFY(form->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(form->Stav->Kopie().Cfg.DIN_Negace), 0x3B);  // bits 6 and 7 stay 0
        form->Button22->click();
        QCOMPARE(form->Edit1->text(), QStringLiteral("1"));
        QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("9600 Bd"));
        QCOMPARE(form->AktivniHodnoty[2]->currentIndex(), 1);
        QVERIFY(!form->Stav->fZapisKonfigurace);
        QCOMPARE(form->ComboBox1->count(), 8);  // the FL-415 panel offers 230400 Bd
        QCOMPARE(form->Stav->Kopie().Aktual.Typ, QStringLiteral("FL-416"));
    }

    // Each row's text must come back byte for byte from a load followed by a save. The lines
    // therefore end in \r\n and are encoded with Cp1250.
    void cfgTamAZpet_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("typ8");
        QTest::addColumn<QString>("text");
        QString vstupy8, vstupy6;
        // Inputs 0, 3 and 6 get value 1 (n % 3 == 0), the other five get 0.
        for (int n = 0; n < 8; ++n)
            vstupy8 += QStringLiteral("DIN%1 - hodnota pro aktivaci vstupu = %2\r\n").arg(n).arg(n % 3 == 0 ? 1 : 0);
        // Only DIN5 gets 1.
        for (int n = 0; n < 6; ++n)
            vstupy6 += QStringLiteral("DIN%1 - hodnota pro aktivaci vstupu = %2\r\n").arg(n).arg(n == 5 ? 1 : 0);
        QTest::newRow("FL-616") << "FL615_v300" << "FL-616  "
                                << QStringLiteral("[Modul]\r\nTyp = FL-616\r\nVerze = 3.00\r\n\r\n"
                                                  "[Komunikační parametry]\r\nAdresa = 17\r\nRychlost = 19200 Bd\r\n"
                                                  "Protokol = Modbus RTU\r\nParita Modbus RTU = lichá parita\r\n\r\n"
                                                  "[Digitální vstupy]\r\n") +
                                       vstupy8;
        QTest::newRow("FL-415") << "FL415_v300" << "FL-415  "
                                << QStringLiteral("[Modul]\r\nTyp = FL-415\r\nVerze = 3.00\r\n\r\n"
                                                  "[Komunikační parametry]\r\nAdresa = 254\r\nRychlost = 230400 Bd\r\n"
                                                  "Protokol = Linqo-2\r\nParita Modbus RTU = bez parity\r\n\r\n"
                                                  "[Digitální vstupy]\r\n") +
                                       vstupy6;
    }
    // Button23 loads through the open dialog and Button24 saves through the save dialog, so
    // together they make exactly two dialog calls.
    void cfgTamAZpet()
    {
        QFETCH(QString, panel);
        QFETCH(QString, typ8);
        QFETCH(QString, text);
        auto* form = otevri(panel, typ8);
        const QByteArray obsah = Cp1250(text);
        OdpovediDialogu().Otevrit = soubor(QStringLiteral("vstup.cfg"), obsah);
        form->Button23->click();
        OdpovediDialogu().Ulozit = dir.filePath(QStringLiteral("vystup.cfg"));
        form->Button24->click();
        QCOMPARE(OdpovediDialogu().Volani, 2);
        QFile vystup(OdpovediDialogu().Ulozit);
        QVERIFY(vystup.open(QIODevice::ReadOnly));
        QCOMPARE(vystup.readAll(), obsah);
        // Takes the text after "Adresa = " up to the next '\r': "17" for the FL-616 row and "254"
        // for the FL-415 row.
        const QString adresa = text.section(QStringLiteral("Adresa = "), 1).section(QLatin1Char('\r'), 0, 0);
        // The proposed file name joins that address with the trimmed type, e.g.
        // "Adresa17_FL-616.cfg".
        QCOMPARE(OdpovediDialogu().NavrhUlozeni,
                 QStringLiteral("Adresa%1_%2.cfg").arg(adresa, typ8.trimmed()));
    }

    // The first load has only a [Modul] section. The second is UTF-8 with lone \n line ends, a
    // differently cased section name and a speed written without " Bd".
    void cfgChybejiciSekce()
    {
        auto* form = otevri(QStringLiteral("FL615_v300"), QStringLiteral("FL-615  "));
        form->Edit1->setText(QStringLiteral("9"));
        form->ComboBox2->setCurrentIndex(1);
        form->ComboBox3->setCurrentIndex(2);
        // Stores address 9, protocol index 1 and parity index 2, so the kept values can be told
        // apart from factory ones.
        QVERIFY(form->NacteniZalozkaKonfiguraceModulu());
        // No section of its own: the inputs' bits clear. No communication section: kept.
        OdpovediDialogu().Otevrit = soubor(QStringLiteral("bez.cfg"), Cp1250(QStringLiteral("[Modul]\r\nTyp = X\r\n")));
        form->Button23->click();
        const auto c = form->Stav->Kopie().Cfg;
        QCOMPARE(int(c.DIN_Negace), 0);
        QCOMPARE(int(c.UART_Adresa), 9);
        QCOMPARE(int(c.UART_Protokol), 1);
        QCOMPARE(int(c.UART_Parita), 2);
        // The form follows the cleared bits as well as the stored configuration.
        QCOMPARE(form->AktivniHodnoty[0]->currentIndex(), 0);
        // A key that is missing keeps its value; a bit key that is not a number is refused
        // and keeps its bit (DIN2 set on the form before the load).
        form->AktivniHodnoty[2]->setCurrentIndex(1);
        // DIN_Negace is 0x04 before the second load, because only DIN2 was set.
        QVERIFY(form->NacteniZalozkaKonfiguraceModulu());
        OdpovediDialogu().Otevrit = soubor(
            QStringLiteral("cast.cfg"),
            QStringLiteral("[komunikační PARAMETRY]\nrychlost=4800\n[Digitální vstupy]\nDIN1 - hodnota pro aktivaci "
                           "vstupu = 1\nDIN2 - hodnota pro aktivaci vstupu = x\n")
                .toUtf8());
        form->Button23->click();
        const auto d = form->Stav->Kopie().Cfg;
        // "4800" is still recognised and maps to speed index 3, shown on the form as "4800 Bd".
        QCOMPARE(int(d.UART_Rychlost), 3);
        QCOMPARE(int(d.UART_Adresa), 9);
        // DIN1 = 1 sets bit 1, the refused DIN2 keeps bit 2, and absent keys keep 0: 0x02 | 0x04 =
        // 0x06.
        QCOMPARE(int(d.DIN_Negace), 0x06);
        QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("4800 Bd"));
        QCOMPARE(form->AktivniHodnoty[2]->currentIndex(), 1);
        // The refused key is reported, yet the keys before it were already taken.
        QCOMPARE(f.Stav(), QStringLiteral("Chyba parametru DIN2 - hodnota pro aktivaci vstupu (0-1)"));
    }

    // An out-of-range address is refused on its own, while the speed beside it (38400, index 6) is
    // still applied.
    void cfgAdresaMimoRozsah()
    {
        auto* form = otevri(QStringLiteral("FL615_v300"), QStringLiteral("FL-615  "));
        OdpovediDialogu().Otevrit = soubor(
            QStringLiteral("300.cfg"),
            Cp1250(QStringLiteral("[Komunikační parametry]\r\nAdresa = 300\r\nRychlost = 38400 Bd\r\n")));
        form->Button23->click();
        const auto c = form->Stav->Kopie().Cfg;
        QCOMPARE(int(c.UART_Adresa), 1);  // not 44
        QCOMPARE(int(c.UART_Rychlost), 6);
        QCOMPARE(form->Edit1->text(), QStringLiteral("1"));
        QCOMPARE(f.Stav(), QStringLiteral("Chyba parametru Adresa (1-254)"));
    }

    // Files that are not this program's configuration files: refused before anything of them
    // is taken, the configuration and the form stay as they were.
    void cfgCiziSoubor_data()
    {
        QTest::addColumn<QString>("jmeno");
        QTest::newRow("50 MB of short lines") << QStringLiteral("velky.cfg");
        QTest::newRow("random bytes") << QStringLiteral("nahodny.cfg");
        QTest::newRow("other sections only") << QStringLiteral("jiny.cfg");
    }
    void cfgCiziSoubor()
    {
        QFETCH(QString, jmeno);
        const QString cesta = dir.filePath(jmeno);
        // Each file is created only once for as long as dir lives.
        if (!QFile::exists(cesta)) {
            QFile s(cesta);
            QVERIFY(s.open(QIODevice::WriteOnly));
            if (jmeno == QStringLiteral("velky.cfg")) {
                // One block is the section header followed by 65 536 five-byte "k=v" lines, about
                // 320 KiB. It is repeated until the file reaches 50 MiB, so the header recurs
                // throughout.
                const QByteArray radky =
                    QByteArray("[Komunikační parametry]\r\n") + QByteArray("k=v\r\n").repeated(1 << 16);
                while (s.size() < 50 * 1024 * 1024)
                    s.write(radky);
            } else if (jmeno == QStringLiteral("nahodny.cfg")) {
                // A fixed seed gives the same 64 KiB on every run.
                QRandomGenerator g(415);
                QByteArray b(64 * 1024, 0);
                for (char& c : b)
                    c = char(g.bounded(256));
                s.write(b);
            } else {
                // The file has an inputs section setting DIN0 but no [Modul] or communication
                // section. Bit 0 must still not appear, so the whole file is refused.
                s.write("[Digitální vstupy]\r\nDIN0 - hodnota pro aktivaci vstupu = 1\r\n[Jiné]\r\nx=1\r\n");
            }
        }
        auto* form = otevri(QStringLiteral("FL615_v300"), QStringLiteral("FL-615  "));
        form->Edit1->setText(QStringLiteral("9"));
        // Only input 2 is set, which gives the 0x04 checked below.
        for (int n = 0; n < form->AktivniHodnoty.size(); ++n)
            form->AktivniHodnoty[n]->setCurrentIndex(n == 2 ? 1 : 0);
        QVERIFY(form->NacteniZalozkaKonfiguraceModulu());
        const auto pred = form->Stav->Kopie().Cfg;
        QCOMPARE(int(pred.DIN_Negace), 0x04);

        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        const long maxPred = r.ru_maxrss;
        OdpovediDialogu().Otevrit = cesta;
        form->Button23->click();
        getrusage(RUSAGE_SELF, &r);
        // ru_maxrss is in kilobytes here, so the peak may grow by less than 8 MiB. The 50 MB file
        // cannot be held whole in memory.
        QVERIFY2(r.ru_maxrss - maxPred < 8 * 1024, qPrintable(QString::number(r.ru_maxrss - maxPred)));  // kB

        QCOMPARE(f.Stav(), QStringLiteral("Chyba při načítání souboru"));
        const auto po = form->Stav->Kopie().Cfg;
        QCOMPARE(int(po.DIN_Negace), 0x04);
        QCOMPARE(int(po.UART_Adresa), 9);
        QCOMPARE(int(po.UART_Rychlost), int(pred.UART_Rychlost));
        QCOMPARE(int(po.UART_Protokol), int(pred.UART_Protokol));
        QCOMPARE(form->Edit1->text(), QStringLiteral("9"));
        QCOMPARE(form->AktivniHodnoty[2]->currentIndex(), 1);
    }

    void cfgChybySouboru()
    {
        auto* form = otevri(QStringLiteral("FL615_v300"), QStringLiteral("FL-615  "));
        OdpovediDialogu().Otevrit = dir.filePath(QStringLiteral("neexistuje.cfg"));
        form->Button23->click();
        QCOMPARE(f.Stav(), QStringLiteral("Chyba při načítání souboru"));
        // The subdirectory does not exist, so the save cannot create the file.
        OdpovediDialogu().Ulozit = dir.filePath(QStringLiteral("neni/adresar.cfg"));
        form->Button24->click();
        QCOMPARE(f.Stav(), QStringLiteral("Chyba při ukládání souboru"));
        QVERIFY(!QFile::exists(OdpovediDialogu().Ulozit));
        // Saving validates first: a bad field stops it before the dialog.
        OdpovediDialogu().Volani = 0;
        form->Edit1->setText(QStringLiteral("0"));
        form->Button24->click();
        // Volani was reset to 0 just before, so a value still at 0 shows the save dialog never
        // opened.
        QCOMPARE(OdpovediDialogu().Volani, 0);
        QCOMPARE(f.Stav(), QStringLiteral("Chyba parametru Adresa (1-254)"));
    }

    // The form is left unshown, so the request flags and counter numbers stay visible after each
    // click.
    void tlacitkaCitacu()
    {
        // Not shown: no thread takes the requests away.
        auto* form = otevri(QStringLiteral("FL615_v300"), QStringLiteral("FL-615  "), false);
        auto* nastaveni = form->findChild<QTableWidget*>(QStringLiteral("StringGrid5"));
        QVERIFY(nastaveni);
        // Row n of the grid belongs to counter n−1. "-1" is accepted and stored as the unsigned
        // 32-bit maximum.
        nastaveni->item(4, 0)->setText(QStringLiteral("-1"));
        form->findChild<QPushButton*>(QStringLiteral("Button29"))->click();
        QCOMPARE(form->Stav->Kopie().Aktual.CNT_W[3], 4294967295u);
        // ZapisCNT holds the number of the counter to write.
        QCOMPARE(form->Stav->ZapisCNT.load(), 3);
        // This value is refused for counter 1, so CNT_W[1] stays 0 and ZapisCNT keeps the earlier
        // 3.
        nastaveni->item(2, 0)->setText(QStringLiteral("4294967295"));
        form->findChild<QPushButton*>(QStringLiteral("Button27"))->click();
        QCOMPARE(f.Stav(), QStringLiteral("Chyba Hodnoty nastavení čítače"));
        QCOMPARE(form->Stav->ZapisCNT.load(), 3);
        QCOMPARE(form->Stav->Kopie().Aktual.CNT_W[1], 0u);
        form->findChild<QPushButton*>(QStringLiteral("Button8"))->click();  // Start of counter 3
        // Counter 3 is bit 3: 1 << 3 = 0x08.
        QCOMPARE(form->Stav->Kopie().Aktual.CNT_Ctrl_W, 0x08u);
        QVERIFY(form->Stav->fZapisRizeniCNT);
        form->findChild<QPushButton*>(QStringLiteral("Button40"))->click();  // Vynulovat of counter 7
        // Counter 7 is bit 7: 1 << 7 = 0x80.
        QCOMPARE(form->Stav->Kopie().Aktual.CNT_Clr, 0x80u);
        QVERIFY(form->Stav->fNulovaniCNT);
        // The six-input panel has no seventh counter.
        f.Form.reset();
        auto* mensi = otevri(QStringLiteral("FL415_v300"), QStringLiteral("FL-415  "));
        // Button38 is present on the six-input form, but Button39 and ComboBox10 are not created.
        QVERIFY(mensi->findChild<QPushButton*>(QStringLiteral("Button38")));
        QVERIFY(!mensi->findChild<QPushButton*>(QStringLiteral("Button39")));
        QVERIFY(!mensi->findChild<QComboBox*>(QStringLiteral("ComboBox10")));
    }
};

// QTEST_MAIN supplies main, which runs every private slot in order. The .moc include provides the
// meta code for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(TestPanelFormular)
#include "tst_panel_formular.moc"
