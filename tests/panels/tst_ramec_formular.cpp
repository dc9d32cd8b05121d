// Form-side pieces of the panel framework without a module: panels that keep the
// configuration as last read (AktualCfg) beside the edited one, and grid cells whose text
// runs over several lines.
#include <QImage>
#include <QTableWidget>
#include <QtTest>

#include "Mrizka.h"
#include "RamecPanelu.h"
#include "panel_helper.h"

namespace sctenou {

struct TModul_Cfg : TCfgHlava {
    Byte AIN_Pocet = 4;
    double KonstantaK = 1.0;
    bool operator==(const TModul_Cfg&) const = default;
};
struct TModul_Aktual : TAktualHlava {};
struct TModul {
    TModul_Cfg Cfg;
    TModul_Cfg AktualCfg;
    TModul_Aktual Aktual;
};
struct TModulBez {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};
static_assert(MaAktualCfg<TModul>);
static_assert(!MaAktualCfg<TModulBez>);

class TStav : public TStavModulu<TModul> {};

TModul_Cfg tovarni()
{
    TModul_Cfg c;
    c.UART_Adresa = 7;
    c.AIN_Pocet = 2;
    c.KonstantaK = 2.5;
    return c;
}

class TForm : public TFormPaneluT<TStav> {
public:
    TForm() : TFormPaneluT<TStav>(nullptr, popis()) { VytvorFormu(); }
    TModul_Cfg Prehled_;  // what the overview was given last

protected:
    TModul_Cfg TovarniNastaveni() const override { return tovarni(); }
    void Prehled(const TModul& m) override { Prehled_ = NactenaKonfigurace(m); }
    TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna>) override { return nullptr; }

private:
    static TPopisPanelu popis()
    {
        TPopisPanelu p;
        p.Znacka = QStringLiteral("FL998");
        return p;
    }
};

} // namespace sctenou

class TestRamecFormular : public QObject {
    Q_OBJECT

    // Rows of the grid that hold ink (non-background pixels) inside the cell (1, 1).
    static QList<int> radkySInkoustem(QTableWidget* m)
    {
        const QImage obraz = m->viewport()->grab().toImage();
        const QRect bunka = m->visualRect(m->model()->index(1, 1));
        const QRgb pozadi = obraz.pixel(bunka.right() - 1, bunka.bottom() - 1);
        QList<int> radky;
        for (int y = bunka.top() + 1; y < bunka.bottom(); ++y)
            for (int x = bunka.left() + 1; x < bunka.right() - 1; ++x)
                if (obraz.pixel(x, y) != pozadi) {
                    radky << y - bunka.top();
                    break;
                }
        return radky;
    }

private slots:
    void initTestCase() { KratkePauzy(); }

    // The form starts with the factory values in both records; "Tovární nastavení" touches
    // only Cfg, and the overview shows the configuration as last read.
    void aktualCfgFormy()
    {
        sctenou::TForm f;
        auto m = f.Stav->Kopie();
        QVERIFY(m.Cfg == sctenou::tovarni());
        QVERIFY(m.AktualCfg == sctenou::tovarni());

        sctenou::TModul_Cfg nactena = sctenou::tovarni();
        nactena.UART_Adresa = 33;
        nactena.KonstantaK = -4.0;
        f.Stav->Uprav([&](sctenou::TModul& mm) {
            mm.Cfg.AIN_Pocet = 3;  // an edit that was never written
            UlozNactenouKonfiguraci(mm, nactena);
        });
        m = f.Stav->Kopie();
        QVERIFY(m.Cfg == nactena);
        QVERIFY(m.AktualCfg == nactena);

        f.Button22Click();
        m = f.Stav->Kopie();
        QVERIFY(m.Cfg == sctenou::tovarni());
        QVERIFY(m.AktualCfg == nactena);
        f.VypisZalozkaPrehled();
        QVERIFY(f.Prehled_ == nactena);
    }

    void nactenaBezAktualCfg()
    {
        sctenou::TModulBez m;
        sctenou::TModul_Cfg c;
        c.UART_Adresa = 99;
        UlozNactenouKonfiguraci(m, c);
        QCOMPARE(int(NactenaKonfigurace(m).UART_Adresa), 99);
    }

    // A text longer than its column makes its row as tall as the wrapped lines and the grid
    // as tall as its rows; a text that fits leaves the row and the grid as they were.
    void dlouheRadky_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("radku");  // lines the row shows
        QTest::newRow("fits") << QStringLiteral("neaktivní") << 1;
        QTest::newRow("too long") << QStringLiteral("počáteční stav = 0,  výstup aktivován hodnotou 1") << 2;
        QTest::newRow("line break") << QStringLiteral("řádek jedna\r\nřádek dva") << 2;
    }
    void dlouheRadky()
    {
        QFETCH(QString, text);
        QFETCH(int, radku);
        QTableWidget* m = VytvorMrizku(nullptr, QStringLiteral("StringGrid1"), 3, 2);
        std::unique_ptr<QTableWidget> drzeni(m);
        m->setColumnWidth(1, 200);
        NastavBunku(m, 1, 1, text);
        const int vyska = m->height();
        ZalomDlouheRadky(m);
        const int radek = QFontMetrics(m->item(1, 1)->font()).lineSpacing();
        QCOMPARE(m->rowHeight(0), 22);
        QCOMPARE(m->rowHeight(2), 22);
        if (radku == 1) {
            QCOMPARE(m->rowHeight(1), 22);
            QCOMPARE(m->height(), vyska);
        } else {
            QVERIFY2(m->rowHeight(1) >= radku * radek && m->rowHeight(1) < (radku + 1) * radek + 4,
                     qPrintable(QString::number(m->rowHeight(1))));
            QCOMPARE(m->height(), vyska - 22 + m->rowHeight(1));
        }
    }

    // A text with a line break shows on two lines of a tall row, from the top of the cell
    // (the grid's own drawing would centre it).
    void bunkaSeZalomenim_data()
    {
        QTest::addColumn<bool>("zalamovat");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dvaRadky");
        const QString dvaRadky = QStringLiteral("rozsah TC typ K,  filtr zapnut\r\npřipojení S.E. vstup");
        QTest::newRow("zalomeni") << true << dvaRadky << true;
        QTest::newRow("jeden radek") << true << QStringLiteral("rozsah 120 Ω") << false;
    }
    void bunkaSeZalomenim()
    {
        QFETCH(bool, zalamovat);
        QFETCH(QString, text);
        QFETCH(bool, dvaRadky);
        QTableWidget* m = VytvorMrizku(nullptr, QStringLiteral("StringGrid1"), 2, 2);
        std::unique_ptr<QTableWidget> drzeni(m);
        if (zalamovat)
            ZalamujBunky(m);
        m->setColumnWidth(1, 400);
        m->setRowHeight(1, 70);
        m->resize(520, 100);
        m->setFixedHeight(100);
        NastavBunku(m, 1, 1, text);
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        const QList<int> radky = radkySInkoustem(m);
        QVERIFY(!radky.isEmpty());
        // Ink starts at the top (2-pixel margin) and reaches below the first line only on two
        // lines, directly below it: CR LF is one break, not two.
        const int radek = m->fontMetrics().lineSpacing();
        QVERIFY2(radky.first() <= 6, qPrintable(QString::number(radky.first())));
        QCOMPARE(radky.last() > radek + 3, dvaRadky);
        QVERIFY2(radky.last() <= 2 * radek + 4, qPrintable(QString::number(radky.last())));
    }
};

QTEST_MAIN(TestRamecFormular)
#include "tst_ramec_formular.moc"
