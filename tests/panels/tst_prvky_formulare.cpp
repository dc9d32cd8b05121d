// Sizes of the form elements taken from the font in use: edit boxes limited to a number of
// digits, captions that wrap where their area is too narrow.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QtTest>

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
