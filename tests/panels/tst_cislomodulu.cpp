// Framework pieces of the output panels: the module number form written from a value, values
// spread over several parameters, lists that keep a code they have no item for, and the
// protocol controls chosen by firmware.
#include <QComboBox>
#include <QLabel>
#include <QtTest>

#include "CisloModulu.h"
#include "Panel_FL415_v300.h"
#include "PristupKonfigurace.h"
#include "SeznamKodu.h"
#include "panel_helper.h"

namespace {
// Test configuration that gives the field builders a Word, a Cardinal inside an array and a double
// to point at, each starting at zero.
struct TCfgZkouska : TCfgHlava {
    Word Perioda = 0;
    Cardinal Doba[2]{};
    double Init = 0;
};

// Wraps the four bytes from RealNaBajty in a QByteArray, so QCOMPARE can compare them with the
// expected row and print both on a mismatch.
QByteArray bajty(const std::array<Byte, 4>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), 4);
}
} // namespace

class TestCisloModulu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { KratkePauzy(); }

    // Each row scales the value by 10 to the power of desetinna, then rounds or truncates it and
    // caps it at the limit. The magnitude is expected low byte first in three bytes, with the sign
    // as 0x80 in the third and the exponent argument unchanged in the fourth. For -2,5 V, 2500 =
    // 0x09C4 gives C4 09 80 83.
    void kodovani_data()
    {
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<int>("desetinna");
        QTest::addColumn<bool>("naSude");
        QTest::addColumn<int>("exponent");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QByteArray>("ocekavane");
        // Halves to even, signed.
        QTest::newRow("-2,5 V") << -2.5 << 3 << true << 0x83 << int(MaxMantisa) << QByteArray("\xC4\x09\x80\x83", 4);
        QTest::newRow("50 % x100") << 50.0 << 2 << true << 0x00 << int(MaxMantisa) << QByteArray("\x88\x13\x00\x00", 4);
        QTest::newRow("0,5 to 0") << 0.5 << 0 << true << 0 << int(MaxMantisa) << QByteArray("\x00\x00\x00\x00", 4);
        QTest::newRow("1,5 to 2") << 1.5 << 0 << true << 0 << int(MaxMantisa) << QByteArray("\x02\x00\x00\x00", 4);
        QTest::newRow("-0,4 no sign") << -0.4 << 0 << true << 0 << int(MaxMantisa) << QByteArray("\x00\x00\x00\x00", 4);
        // Truncation with limits.
        QTest::newRow("12,5 %") << 12.5 << 3 << false << 0x83 << 100000 << QByteArray("\xD4\x30\x00\x83", 4);
        QTest::newRow("150 % limited") << 150.0 << 3 << false << 0x83 << 100000 << QByteArray("\xA0\x86\x01\x83", 4);
        QTest::newRow("1000,7 ms") << 1000.7 << 0 << false << 0x80 << 65535 << QByteArray("\xE8\x03\x00\x80", 4);
        QTest::newRow("2,5 ms") << 2.5 << 0 << false << 0 << 65535 << QByteArray("\x02\x00\x00\x00", 4);
        QTest::newRow("70000 ms limited") << 70000.0 << 0 << false << 0 << 65535 << QByteArray("\xFF\xFF\x00\x00", 4);
        // A limit above the mantissa does not widen it: 1e12 stops at 0x7FFFFF, the 23 bits below
        // the sign bit.
        QTest::newRow("beyond mantissa") << 1e12 << 0 << false << 0 << int(0xFFFFFFF) << QByteArray("\xFF\xFF\x7F\x00", 4);
    }
    void kodovani()
    {
        QFETCH(double, hodnota);
        QFETCH(int, desetinna);
        QFETCH(bool, naSude);
        QFETCH(int, exponent);
        QFETCH(int, limit);
        QFETCH(QByteArray, ocekavane);
        const auto b = RealNaBajty(hodnota, desetinna, naSude ? TZaokrouhleni::NaSude : TZaokrouhleni::Oriznuti,
                                   Byte(exponent), Cardinal(limit));
        QCOMPARE(bajty(b), ocekavane);
    }

    void tamAZpet()
    {
        // What the encoder writes, the decoder reads as the rounded value.
        for (double v : {-9.999, 12.5, 0.001, 4194.303, -8388.607}) {
            // This call passes no limit. 4194.303 and -8388.607 put 0x3FFFFF and 0x7FFFFF in the
            // mantissa, the latter being the largest magnitude below the sign bit. QCOMPARE
            // compares doubles fuzzily, not bit for bit.
            const auto b = RealNaBajty(v, 3, TZaokrouhleni::NaSude, 0x83);
            QCOMPARE(BajtyNaReal(b[0], b[1], b[2], b[3]), v);
        }
        // 8398608 is 0x800000 + 10000: the sign sits in bit 23 and the magnitude below it.
        QCOMPARE(CeleNaZnamenkove(-10000), Cardinal(8398608));
        QCOMPARE(ZnamenkoveNaCele(8398608), -10000);
        QCOMPARE(ZnamenkoveNaCele(CeleNaZnamenkove(20000)), 20000);
        QCOMPARE(CeleNaZnamenkove(0), Cardinal(0));
    }

    // A value spread over several parameters is read in one order, written in another, and
    // stored only once its last byte has arrived.
    void vicebajtoveHodnoty()
    {
        // Perioda spans parameters 65 and 66, and Cteni({1, 0}) reads them by index, 66 first.
        // Doba[1] spans the four parameters from 16 and is reached through a lambda because it
        // sits inside an array.
        const auto perioda = polozka::WordPole<TCfgZkouska>(65, 66, &TCfgZkouska::Perioda);
        const auto doba = polozka::CardinalPole<TCfgZkouska>(16, [](auto& c) -> auto& { return c.Doba[1]; });
        const auto cteni = Spoj<TCfgZkouska>({perioda.Cteni({1, 0}), doba.Cteni(doba.Sestupne())});
        // The write runs both fields ascending and ends with a fixed 0 to parameter 57.
        const auto zapis = Spoj<TCfgZkouska>({perioda.Zapis(perioda.Vzestupne()), doba.Zapis(doba.Vzestupne()),
                                               {polozka::Pevna<TCfgZkouska>(57, 0)}});
        QList<int> parametry;
        for (const auto& p : cteni)
            parametry << p.Parametr;
        QCOMPARE(parametry, (QList<int>{66, 65, 19, 18, 17, 16}));

        TCfgZkouska c;
        c.Perioda = 7;
        c.Doba[1] = 5;
        // In read order, 66 gets 0x03 and 65 gets 0xE8, giving 0x03E8 = 1000. Parameters 19 to 16
        // get 00 0F 42 3F, giving 0x0F423F = 999999.
        const Byte prijate[] = {0x03, 0xE8, 0x00, 0x0F, 0x42, 0x3F};
        for (std::size_t i = 0; i < cteni.size(); ++i) {
            cteni[i].Uloz(c, prijate[i]);
            if (i == 0)
                QCOMPARE(c.Perioda, Word(7));  // the high byte alone changes nothing
            // Index 4 is parameter 17, the third of Doba's four bytes, so Doba[1] still holds 5.
            if (i == 4)
                QCOMPARE(c.Doba[1], Cardinal(5));
        }
        QCOMPARE(c.Perioda, Word(1000));
        QCOMPARE(c.Doba[1], Cardinal(999999));

        QList<int> zapsane;
        QList<int> hodnoty;
        for (const auto& p : zapis) {
            zapsane << p.Parametr;
            hodnoty << p.Hodnota(c);
        }
        QCOMPARE(zapsane, (QList<int>{65, 66, 16, 17, 18, 19, 57}));
        // Each field goes out low byte first: E8 03 for 65 and 66, then 3F 42 0F 00 for 16 to 19.
        QCOMPARE(hodnoty, (QList<int>{0xE8, 0x03, 0x3F, 0x42, 0x0F, 0x00, 0}));
        // A read that stops half-way leaves the field as it was.
        TCfgZkouska d;
        d.Doba[1] = 60;
        cteni[2].Uloz(d, 1);
        cteni[3].Uloz(d, 2);
        QCOMPARE(d.Doba[1], Cardinal(60));
    }

    void seznamDrziKod()
    {
        QComboBox c;
        c.addItems({QStringLiteral("a"), QStringLiteral("b")});
        Byte kod = 0;
        // Neither of the two items stands for code 5, so nothing is selected, yet CtiKod gives 5
        // back. Once an item is selected, its index is the code.
        ZobrazKod(&c, 5);
        QCOMPARE(c.currentIndex(), -1);
        CtiKod(&c, kod);
        QCOMPARE(int(kod), 5);
        c.setCurrentIndex(1);
        CtiKod(&c, kod);
        QCOMPARE(int(kod), 1);
        // An item that stands in for code 0 keeps 0 until the user picks another item.
        ZobrazKod(&c, 0, 0);
        // The mapping would turn index 0 into 2, but the shown code 0 is what comes back. Only the
        // pick of index 1 goes through the mapping, giving 3.
        CtiKod(&c, kod, [](int i) { return i + 2; });
        QCOMPARE(int(kod), 0);
        c.setCurrentIndex(1);
        CtiKod(&c, kod, [](int i) { return i + 2; });
        QCOMPARE(int(kod), 3);
        // Nothing remembered, nothing selected: the code stays.
        QComboBox prazdny;
        kod = 9;
        CtiKod(&prazdny, kod);
        QCOMPARE(int(kod), 9);
    }

    void protokolPodleFirmwaru()
    {
        TPanelFixture f;
        f.Modul(5, QStringLiteral("FL-415  "), QStringLiteral("3.00"));
        auto* form = static_cast<vstupy::TFormVstupy*>(f.Otevri(QStringLiteral("FL415_v300"), false));
        form->Stav->Uprav([](vstupy::TModul& m) {
            m.Cfg.UART_Protokol = 1;
            m.Cfg.UART_Parita = 2;
        });
        // The list has one item and none for code 1, so it shows nothing, and the parity list is
        // hidden.
        form->NastavProtokol(TPopisPanelu::ProtokolJenLinqo);
        form->VypisZalozkaKonfiguraceModulu();
        QCOMPARE(form->ComboBox2->count(), 1);
        QCOMPARE(form->ComboBox2->currentIndex(), -1);
        QVERIFY(form->ComboBox3->isHidden());
        QVERIFY(form->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(form->Stav->Kopie().Cfg.UART_Protokol), 1);  // kept, never -1
        form->NastavProtokol(TPopisPanelu::ProtokolSkryty);
        form->VypisZalozkaKonfiguraceModulu();
        QVERIFY(form->ComboBox2->isHidden());
        QVERIFY(!form->ComboBox2->isEnabled());
        QVERIFY(!form->ComboBox3->isEnabled());
        QCOMPARE(form->ComboBox2->currentIndex(), 1);  // hidden, yet it holds the module's code
        QVERIFY(form->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(form->Stav->Kopie().Cfg.UART_Parita), 2);
        // No refresh call follows, so NastavProtokol alone shows and enables the parity list.
        form->NastavProtokol(TPopisPanelu::ProtokolVolba);
        QVERIFY(!form->ComboBox3->isHidden());
        QVERIFY(form->ComboBox3->isEnabled());
    }
};

QTEST_MAIN(TestCisloModulu)
#include "tst_cislomodulu.moc"
