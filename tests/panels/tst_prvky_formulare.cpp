// Sizes of the form elements taken from the font in use: edit boxes limited to a number of
// digits, overview grids whose value column fills the grid and wraps, captions that wrap
// where their area is too narrow.
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>
#include <QtTest>

#include "Mrizka.h"
#include "PrehledPanelu.h"
#include "PrvkyFormulare.h"

namespace {
// The application font scaled for the lifetime of the object.
struct TPismo {
    QFont puvodni = QApplication::font();
    explicit TPismo(double meritko)
    {
        QFont f = puvodni;
        f.setPointSizeF(puvodni.pointSizeF() * meritko);
        QApplication::setFont(f);
    }
    ~TPismo() { QApplication::setFont(puvodni); }
};

// The room an edit box has for its text.
int mistoProText(const QLineEdit& e)
{
    const QMargins m = e.textMargins();
    return e.contentsRect().width() - m.left() - m.right() - 4;
}
} // namespace

class TstPrvkyFormulare : public QObject {
    Q_OBJECT

private slots:
    // An edit limited to n digits shows n digits whole at every font size, and is no wider
    // than a few digits more would need.
    void poleProCislice_data()
    {
        QTest::addColumn<int>("znaku");
        QTest::addColumn<double>("meritko");
        for (const int n : {4, 6, 12, 15})
            for (const double m : {1.0, 1.25, 2.0})
                QTest::addRow("%d digits x%.2f", n, m) << n << m;
    }
    void poleProCislice()
    {
        QFETCH(int, znaku);
        QFETCH(double, meritko);
        TPismo pismo(meritko);
        QWidget okno;
        QLineEdit* e = VytvorPole(&okno, QStringLiteral("Edit3"), znaku);
        // As wide as a layout with room to spare lets it be.
        e->resize(e->maximumWidth(), e->sizeHint().height());
        QCOMPARE(e->objectName(), QStringLiteral("Edit3"));
        const QFontMetrics fm(e->font());
        QVERIFY2(fm.horizontalAdvance(QString(znaku, QLatin1Char('9'))) <= mistoProText(*e),
                 qPrintable(QStringLiteral("%1 px for the text").arg(mistoProText(*e))));
        QVERIFY(fm.horizontalAdvance(QString(znaku + 3, QLatin1Char('9'))) > mistoProText(*e));
    }

    // The overview's value column takes what the grid leaves beside the captions, also after
    // the grid changes its width, and a value longer than the column wraps within its row.
    void sloupcePrehledu_data()
    {
        QTest::addColumn<double>("meritko");
        QTest::newRow("default font") << 1.0;
        QTest::newRow("font x1.25") << 1.25;
    }
    void sloupcePrehledu()
    {
        QFETCH(double, meritko);
        TPismo pismo(meritko);
        QWidget okno;
        auto* l = new QVBoxLayout(&okno);
        QTableWidget* m = VytvorMrizku(&okno, QStringLiteral("StringGrid1"), 1, 2);
        // A width that fits no font: the overview's own sizing replaces it.
        m->setColumnWidth(0, 20);
        m->setColumnWidth(1, 900);
        NastavRadkyPrehledu(m, {QStringLiteral("Digitální výstup DOUT0")});
        SloupcePrehledu(m);
        l->addWidget(m);
        okno.resize(500, 400);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));

        QFont tucne = m->font();
        tucne.setBold(true);
        const QFontMetrics fm(tucne);
        QVERIFY(m->columnWidth(0) >= fm.horizontalAdvance(QStringLiteral("Digitální výstup DOUT0")));
        QTRY_COMPARE(m->columnWidth(0) + m->columnWidth(1), m->viewport()->width());

        const QString dlouha = QStringLiteral("počáteční stav = 0,  výstup aktivován hodnotou 1,  doba platnosti 120 s");
        NastavBunku(m, 1, 5, dlouha);
        ZalomDlouheRadky(m);
        const int radek = m->rowHeight(5);
        const auto vejdeSe = [&] {
            const QRect r = QFontMetrics(m->item(5, 1)->font())
                                .boundingRect(QRect(0, 0, m->columnWidth(1) - 4, 100000),
                                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, dlouha);
            return r.width() <= m->columnWidth(1) - 4 && r.height() + 4 <= m->rowHeight(5);
        };
        QVERIFY(vejdeSe());

        // Narrower: the value column follows and the row grows for the extra lines.
        okno.resize(m->columnWidth(0) + 120, 400);
        QTRY_COMPARE(m->columnWidth(0) + m->columnWidth(1), m->viewport()->width());
        QVERIFY(m->rowHeight(5) > radek);
        QVERIFY(vejdeSe());
    }

    // Captions that wrap let their area become narrower than the captions on one line.
    void popiskyZalamuji()
    {
        QWidget okno;
        auto* g = new QGridLayout(&okno);
        auto* popisek = new QLabel(QStringLiteral("Hodnota v registru pro aktivaci výstupu"), &okno);
        auto* kratky = new QLabel(QStringLiteral("DOUT0"), &okno);
        g->addWidget(popisek, 0, 0);
        g->addWidget(kratky, 1, 0);
        g->addWidget(VytvorSeznam(&okno, QStringLiteral("ComboBox17"), {QStringLiteral("výstup aktivován hodnotou 0")}), 0, 1);
        const int predtim = g->totalMinimumSize().width();
        ZalamujPopisky(&okno);
        g->invalidate();
        QVERIFY(popisek->wordWrap());
        QVERIFY(!kratky->wordWrap());  // one word: nothing to wrap
        QVERIFY(g->totalMinimumSize().width() < predtim);
    }
};

QTEST_MAIN(TstPrvkyFormulare)
#include "tst_prvky_formulare.moc"
