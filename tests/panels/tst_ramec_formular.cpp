// Form-side pieces of the panel framework without a module: panels that keep the
// configuration as last read (AktualCfg) beside the edited one, and grid cells whose text
// runs over several lines.
#include <QHeaderView>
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

    // A grid keeps its texts whole: a column grows to a wider text (and the grid with it),
    // while a stretching last column wraps it, its row as tall as the wrapped lines and the
    // grid as tall as its rows; the row shrinks back once the text is short again.
    void dlouheRadky_data()
    {
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("radku");  // lines the row shows
        const QString dlouhy = QStringLiteral("počáteční stav = 0,  výstup aktivován hodnotou 1");
        QTest::newRow("fits") << 1 << QStringLiteral("neaktivní") << 1;
        QTest::newRow("too long, stretching") << 1 << dlouhy << 2;
        QTest::newRow("line break, stretching") << 1 << QStringLiteral("řádek jedna\r\nřádek dva") << 2;
        QTest::newRow("too long, own width") << 0 << dlouhy << 1;
        QTest::newRow("line break, own width") << 0 << QStringLiteral("řádek jedna\r\nřádek dva") << 2;
    }
    void dlouheRadky()
    {
        QFETCH(int, sloupec);
        QFETCH(QString, text);
        QFETCH(int, radku);
        QWidget okno;
        QTableWidget* m = VytvorMrizku(&okno, QStringLiteral("StringGrid1"), 3, 2);
        m->horizontalHeader()->setStretchLastSection(true);
        SirkaSloupce(m, 0, {QStringLiteral("Parametr")});
        m->setFixedWidth(m->columnWidth(0) + 200);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        const int zaklad = VyskaRadku(m);
        const int vyska = m->height();
        QCOMPARE(vyska, 3 * zaklad + 2 * m->frameWidth());
        NastavBunku(m, sloupec, 1, text);
        const int radek = QFontMetrics(m->item(1, sloupec)->font()).lineSpacing();
        QCOMPARE(m->rowHeight(0), zaklad);
        QCOMPARE(m->rowHeight(2), zaklad);
        if (radku == 1) {
            QCOMPARE(m->rowHeight(1), zaklad);
            QCOMPARE(m->height(), vyska);
        } else {
            QVERIFY2(m->rowHeight(1) >= radku * radek && m->rowHeight(1) < (radku + 1) * radek + 4,
                     qPrintable(QString::number(m->rowHeight(1))));
            QCOMPARE(m->height(), vyska - zaklad + m->rowHeight(1));
        }
        // The text's own column holds its widest line, and the grid shows every column whole.
        const int potreba = m->fontMetrics().horizontalAdvance(text.section(QLatin1Char('\r'), 0, 0)) + OkrajBunky(m);
        if (sloupec == 0)
            QVERIFY(m->columnWidth(0) >= potreba);
        QTRY_VERIFY(m->columnWidth(0) + m->columnWidth(1) <= m->viewport()->width());
        NastavBunku(m, sloupec, 1, QStringLiteral("0"));
        QCOMPARE(m->rowHeight(1), zaklad);
        QCOMPARE(m->height(), vyska);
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
