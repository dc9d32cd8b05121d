// The form side of the digital outputs (output buttons, walking-one button, state texts,
// hidden outputs) and the validity-time control.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include "DobaPlatnosti.h"
#include "VystupyForm.h"

namespace {
// A minimal module type whose only field is the output word `DOUT_W`. Its type `T` lets the same
// form be driven as an 8-bit (`Byte`) or a 32-bit (`Cardinal`) output register.
template <class T>
struct TModulT {
    struct {
        T DOUT_W = 0;
    } Aktual;
};
// Joins the module state with `TStavVystupu`, whose `fZapisDOUT` and `fBezici1` flags the tests
// read after each click.
template <class T>
class TStavT : public TStavModulu<TModulT<T>>, public TStavVystupu {};

// Fixture for the output tests. It builds `pocet` outputs with buttons `Nula<n>` and `Jedna<n>`,
// the grid `StringGrid6` and the walking-one button `Button33`, all under one parent widget.
template <class T>
struct TPripravek {
    // Members are destroyed in reverse order: first the form, then the state, and the parent
    // widget last. The form therefore goes before the grid and buttons that `VytvorVystupy` built
    // inside `okno`.
    QWidget okno;
    // The test and the form both reach the same module state through this pointer. `Uprav` and
    // `Kopie` on it are how the tests set and read `DOUT_W`.
    std::shared_ptr<TStavT<T>> stav = std::make_shared<TStavT<T>>();
    std::unique_ptr<TVystupyForm<TStavT<T>>> vystupy;
    explicit TPripravek(int pocet)
    {
        vystupy = std::make_unique<TVystupyForm<TStavT<T>>>(
            &okno, stav,
            VytvorVystupy(&okno, pocet, QStringLiteral("StringGrid6"),
                          [](int n) { return QStringLiteral("Nula%1").arg(n); },
                          [](int n) { return QStringLiteral("Jedna%1").arg(n); }, QStringLiteral("Button33")));
    }
    // Looks the button up by object name among `okno`'s children.
    QPushButton* tl(const QString& jmeno) { return okno.findChild<QPushButton*>(jmeno); }
    // Reads `DOUT_W` from the snapshot that `Kopie` returns, not from the form.
    T dout() { return stav->Kopie().Aktual.DOUT_W; }
};
} // namespace

class TestVystupyForm : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the output count, `DOUT_W` before the click, the button clicked and the
    // expected `DOUT_W` after it. For example, with 0x81 and `Jedna1`, bit 1 is set and bits 0 and
    // 7 stay, giving 0x83. The 32-output rows reach bit 31, so 0x1 plus `Jedna31` gives
    // 0x80000001.
    void zapsat_data()
    {
        QTest::addColumn<int>("pocet");
        QTest::addColumn<quint32>("pred");
        QTest::addColumn<QString>("tlacitko");
        QTest::addColumn<quint32>("po");
        QTest::newRow("DOUT3 na 1") << 8 << 0u << "Jedna3" << 0x08u;
        QTest::newRow("DOUT3 na 0") << 8 << 0x08u << "Nula3" << 0u;
        QTest::newRow("ostatni zustavaji") << 8 << 0x81u << "Jedna1" << 0x83u;
        QTest::newRow("DOUT17") << 32 << 0u << "Jedna17" << 0x20000u;
        QTest::newRow("DOUT31") << 32 << 0x1u << "Jedna31" << 0x80000001u;
        QTest::newRow("DOUT31 na 0") << 32 << 0xFFFFFFFFu << "Nula31" << 0x7FFFFFFFu;
    }
    void zapsat()
    {
        QFETCH(int, pocet);
        QFETCH(quint32, pred);
        QFETCH(QString, tlacitko);
        QFETCH(quint32, po);
        // `Cardinal` gives the 32-bit word that the `DOUT17` and `DOUT31` rows need.
        TPripravek<Cardinal> p(pocet);
        p.stav->Uprav([&](auto& m) { m.Aktual.DOUT_W = pred; });
        p.tl(tlacitko)->click();
        QCOMPARE(p.dout(), po);
        // Any button click must also raise the write request flag.
        QVERIFY(p.stav->fZapisDOUT);
    }

    void zapsatBajt()
    {
        // The same set-and-clear path on a byte-wide word: `Jedna7` gives 0x80 and `Nula7` clears
        // it back to 0.
        TPripravek<Byte> p(8);
        p.tl(QStringLiteral("Jedna7"))->click();
        QCOMPARE(int(p.dout()), 0x80);
        p.tl(QStringLiteral("Nula7"))->click();
        QCOMPARE(int(p.dout()), 0);
    }

    // Panels that write the outputs from their state as read: the other outputs go as the
    // module reported them, whatever DOUT_W held; a second click before the next read writes
    // the same pattern again.
    void zapsatOdCteni()
    {
        // A module that reports the outputs it has read (`DOUT_R`) apart from the word it writes
        // (`DOUT_W`).
        struct TModul {
            struct {
                Byte DOUT_R = 0;
                Byte DOUT_W = 0;
            } Aktual;
        };
        struct TStav : TStavModulu<TModul>, TStavVystupu {};
        QWidget okno;
        auto stav = std::make_shared<TStav>();
        TVystupyForm<TStav> v(&okno, stav,
                              VytvorVystupy(&okno, 4, QStringLiteral("StringGrid8"),
                                            [](int n) { return QStringLiteral("Nula%1").arg(n); },
                                            [](int n) { return QStringLiteral("Jedna%1").arg(n); },
                                            QStringLiteral("Button29")));
        // In read-based mode the new pattern starts from `DOUT_R`. With 5 (0b0101), `Jedna1` gives
        // 5|2 = 7 and the 0x08 in `DOUT_W` is dropped. `Nula0` then gives 5&~1 = 4, because it
        // also starts from the read 5 and not from the 7 just written.
        v.ZapisOdCteni(true);
        stav->Uprav([](TModul& m) {
            m.Aktual.DOUT_R = 5;
            m.Aktual.DOUT_W = 0x08;
        });
        okno.findChild<QPushButton*>(QStringLiteral("Jedna1"))->click();
        QCOMPARE(int(stav->Kopie().Aktual.DOUT_W), 7);
        QVERIFY(stav->fZapisDOUT);
        okno.findChild<QPushButton*>(QStringLiteral("Jedna1"))->click();
        QCOMPARE(int(stav->Kopie().Aktual.DOUT_W), 7);
        okno.findChild<QPushButton*>(QStringLiteral("Nula0"))->click();
        QCOMPARE(int(stav->Kopie().Aktual.DOUT_W), 4);
    }

    void beziciJednicka()
    {
        // Six outputs, so the loop below checks twelve buttons.
        TPripravek<Byte> p(6);
        QPushButton* b = p.tl(QStringLiteral("Button33"));
        QCOMPARE(b->text(), QStringLiteral("Start \"běžící 1\""));
        p.stav->Uprav([](auto& m) { m.Aktual.DOUT_W = 0x24; });
        // Starting the walking one clears `DOUT_W` to 0 (the 0x24 is dropped) without raising
        // `fZapisDOUT`. It also disables every output button.
        b->click();
        QCOMPARE(b->text(), QStringLiteral("Stop \"běžící 1\""));
        QVERIFY(p.stav->fBezici1);
        QCOMPARE(int(p.dout()), 0);
        QVERIFY(!p.stav->fZapisDOUT);
        for (int n = 0; n < 6; ++n) {
            QVERIFY(!p.tl(QStringLiteral("Nula%1").arg(n))->isEnabled());
            QVERIFY(!p.tl(QStringLiteral("Jedna%1").arg(n))->isEnabled());
        }
        // Stopping keeps the last pattern and writes nothing.
        p.stav->Uprav([](auto& m) { m.Aktual.DOUT_W = 0x10; });
        // The state is set to 0x10 before stopping to show that stopping keeps whatever pattern
        // the run left.
        b->click();
        QCOMPARE(b->text(), QStringLiteral("Start \"běžící 1\""));
        QVERIFY(!p.stav->fBezici1);
        QVERIFY(!p.stav->fZapisDOUT);
        QCOMPARE(int(p.dout()), 0x10);
        QVERIFY(p.tl(QStringLiteral("Jedna5"))->isEnabled());
        // After the stop, the hand buttons work again from that pattern: 0x10 | 0x02 = 0x12.
        p.tl(QStringLiteral("Jedna1"))->click();
        QCOMPARE(int(p.dout()), 0x12);
    }

    // The columns are the logical output state, the active level and relay versus transistor. The
    // rows show the contact closed ("sepnut") exactly when the state equals the active level, so
    // 1/1 and 0/0 are closed and 1/0 and 0/1 are open. The relay rows use the neuter forms
    // "sepnuto" and "rozepnuto".
    void textVystupu_data()
    {
        QTest::addColumn<bool>("stav");
        QTest::addColumn<bool>("aktivni");
        QTest::addColumn<bool>("rele");
        QTest::addColumn<QString>("text");
        QTest::newRow("1/1 tranzistor") << true << true << false << "1 - výstupní tranzistor sepnut";
        QTest::newRow("1/0 tranzistor") << true << false << false << "1 - výstupní tranzistor rozepnut";
        QTest::newRow("0/1 tranzistor") << false << true << false << "0 - výstupní tranzistor rozepnut";
        QTest::newRow("0/0 tranzistor") << false << false << false << "0 - výstupní tranzistor sepnut";
        QTest::newRow("1/1 rele") << true << true << true << "1 - výstupní relé sepnuto";
        QTest::newRow("0/0 rele") << false << false << true << "0 - výstupní relé sepnuto";
        QTest::newRow("0/1 rele") << false << true << true << "0 - výstupní relé rozepnuto";
    }
    void textVystupu()
    {
        QFETCH(bool, stav);
        QFETCH(bool, aktivni);
        QFETCH(bool, rele);
        QFETCH(QString, text);
        QCOMPARE(TextVystupu(stav, aktivni, rele ? SlovaRele() : SlovaTranzistoru()), text);
    }

    void vypisSkryteVystupy()
    {
        TPripravek<Byte> p(4);
        auto* m = p.okno.findChild<QTableWidget*>(QStringLiteral("StringGrid6"));
        QVERIFY(m);
        // State 0x2 with active level 0xF gives DOUT0 = 0 (open) and DOUT1 = 1 (closed). The last
        // argument 0x3 leaves only DOUT0 and DOUT1 with texts and visible buttons. DOUT3's column
        // keeps its header while its cells stay empty.
        p.vystupy->Vypis(0x2, 0xF, SlovaTranzistoru(), 0x3);
        QCOMPARE(TextBunky(m, 1, 1), QStringLiteral("0 - výstupní tranzistor rozepnut"));
        QCOMPARE(TextBunky(m, 1, 2), QStringLiteral("1 - výstupní tranzistor sepnut"));
        QCOMPARE(TextBunky(m, 1, 3), QString());
        QCOMPARE(TextBunky(m, 0, 4), QStringLiteral("DOUT3"));
        QVERIFY(!p.tl(QStringLiteral("Nula2"))->isVisibleTo(&p.okno));
        QVERIFY(!p.tl(QStringLiteral("Jedna3"))->isVisibleTo(&p.okno));
        QVERIFY(p.tl(QStringLiteral("Jedna1"))->isVisibleTo(&p.okno));
        QVERIFY(p.tl(QStringLiteral("Button33"))->isEnabled());
        // A model without outputs: nothing to drive.
        p.vystupy->Vypis(0xF, 0xF, SlovaTranzistoru(), 0);
        QVERIFY(!p.tl(QStringLiteral("Button33"))->isEnabled());
        QCOMPARE(TextBunky(m, 1, 1), QString());
    }

    // Validity time 0 and 255 both show as inactive (list item 0, edit disabled, overview
    // "neaktivní"). Values 1–254 are active and show as "N s".
    void dobaPlatnosti_data()
    {
        QTest::addColumn<quint32>("doba");
        QTest::addColumn<int>("polozka");
        QTest::addColumn<bool>("povoleno");
        QTest::addColumn<QString>("prehled");
        QTest::newRow("neaktivni") << 0u << 0 << false << "neaktivní";
        QTest::newRow("1 s") << 1u << 1 << true << "1 s";
        QTest::newRow("254 s") << 254u << 1 << true << "254 s";
        QTest::newRow("255 neaktivni") << 255u << 0 << false << "neaktivní";
    }
    void dobaPlatnosti()
    {
        QFETCH(quint32, doba);
        QFETCH(int, polozka);
        QFETCH(bool, povoleno);
        QFETCH(QString, prehled);
        QWidget okno;
        TDobaPlatnosti d(&okno, QStringLiteral("ComboBox24"), QStringLiteral("Edit3"),
                         TDobaPlatnosti::TRucniZmena::JenPovolit);
        d.Vypis(doba);
        // The edit gets the raw number even when the time is inactive, 255 included.
        QCOMPARE(d.Edit->text(), QString::number(doba));
        QCOMPARE(d.Seznam->currentIndex(), polozka);
        QCOMPARE(d.Edit->isEnabled(), povoleno);
        QCOMPARE(TDobaPlatnosti::TextPrehledu(doba), prehled);
        // Validation gives back an active time, 0 for an inactive one (255 included).
        Byte b = 77;
        QVERIFY(d.Nacti(b));
        QCOMPARE(int(b), polozka ? int(doba) : 0);
    }

    // `JenPovolit` only enables or disables the edit. `Nastavit120a0` also writes 120 when the
    // time is switched on and 0 when it is switched off. The expected texts below follow from
    // these two modes.
    void dobaPlatnostiRucne_data()
    {
        QTest::addColumn<bool>("nastavit");
        QTest::newRow("jen povolit") << false;
        QTest::newRow("120 a 0") << true;
    }
    void dobaPlatnostiRucne()
    {
        QFETCH(bool, nastavit);
        QWidget okno;
        TDobaPlatnosti d(&okno, QStringLiteral("ComboBox20"), QStringLiteral("Edit3"),
                         nastavit ? TDobaPlatnosti::TRucniZmena::Nastavit120a0
                                  : TDobaPlatnosti::TRucniZmena::JenPovolit);
        QCOMPARE(okno.findChild<QComboBox*>(QStringLiteral("ComboBox20")), d.Seznam);
        d.Vypis(0);
        // `setCurrentIndex` does not emit `activated`, which Qt emits only for user choices, so
        // the test emits it itself to stand for the user's pick.
        d.Seznam->setCurrentIndex(1);
        emit d.Seznam->activated(1);
        QVERIFY(d.Edit->isEnabled());
        QCOMPARE(d.Edit->text(), nastavit ? QStringLiteral("120") : QStringLiteral("0"));
        // The 45 shows which mode keeps the user's text when the time is switched off again.
        d.Edit->setText(QStringLiteral("45"));
        d.Seznam->setCurrentIndex(0);
        emit d.Seznam->activated(0);
        QVERIFY(!d.Edit->isEnabled());
        QCOMPARE(d.Edit->text(), nastavit ? QStringLiteral("0") : QStringLiteral("45"));
        // Filling the tab is no hand change.
        d.Vypis(30);
        QCOMPARE(d.Edit->text(), QStringLiteral("30"));
    }

    // Each text is rejected while the list shows an active time: 0 and 255 lie outside 1–254, 300
    // is too big, and the empty text is no number.
    void dobaPlatnostiChyba_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << "0";
        QTest::newRow("255") << "255";
        QTest::newRow("300") << "300";
        QTest::newRow("prazdne") << "";
    }
    void dobaPlatnostiChyba()
    {
        QFETCH(QString, text);
        QWidget okno;
        TDobaPlatnosti d(&okno, QStringLiteral("ComboBox24"), QStringLiteral("Edit3"),
                         TDobaPlatnosti::TRucniZmena::JenPovolit);
        d.Vypis(10);
        d.Edit->setText(text);
        // The edit is disabled beforehand, so the final check proves that a failed `Nacti` enables
        // it again.
        d.Edit->setEnabled(false);
        // On failure the value keeps its 10.
        Cardinal doba = 10;
        QVERIFY(!d.Nacti(doba));
        QCOMPARE(doba, 10u);
        QVERIFY(d.Edit->isEnabled());  // the user can mend it
    }
};

// Generates a `main` that creates the application object and runs every private slot.
QTEST_MAIN(TestVystupyForm)
#include "tst_vystupy_form.moc"
