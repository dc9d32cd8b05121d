// The wheel rule: a list, spin box or edit box without the keyboard focus leaves a wheel
// turn to the scroll area around it (also a control created after the rule was set, and a
// turn that lands on the edit inside a box); with the focus it takes the turn. The wheel
// never gives such a control the focus. The search form's lists follow the rule.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

#include "KoleckoSFokusem.h"
#include "kolecko_helper.h"
#include "Panel_Vyhledat.h"

namespace {

QComboBox* Seznam(QWidget* rodic, bool upravitelny = false)
{
    auto* c = new QComboBox(rodic);
    c->addItems({QStringLiteral("0V"), QStringLiteral("24V"), QStringLiteral("jiná")});
    c->setCurrentIndex(1);
    c->setEditable(upravitelny);
    return c;
}

} // namespace

class TstGuiKolecko : public QObject {
    Q_OBJECT

    // A page much taller than its scroll area, with the rule set before it is filled.
    struct Stranka {
        QScrollArea Plocha;
        QWidget* Obsah = new QWidget;
        QVBoxLayout* Rada = new QVBoxLayout(Obsah);
        QPushButton* Jinam = new QPushButton(QStringLiteral("jinam"), Obsah);
        Stranka()
        {
            KoleckoJenSFokusem(&Plocha);
            Rada->addWidget(Jinam);
            Obsah->setMinimumHeight(3000);
            Plocha.setWidget(Obsah);
            Plocha.setWidgetResizable(true);
            Plocha.resize(300, 200);
        }
        int Posun() const { return Plocha.verticalScrollBar()->value(); }
    };

private slots:
    void otoceni_data()
    {
        QTest::addColumn<QString>("ovladac");
        QTest::newRow("list") << "list";
        QTest::newRow("editable list, turn over its edit") << "editable";
        QTest::newRow("spin box, turn over its edit") << "spin";
        QTest::newRow("edit box") << "edit";
        QTest::newRow("list created after the page was shown") << "later";
    }
    void otoceni()
    {
        QFETCH(QString, ovladac);
        Stranka s;
        QWidget* w = nullptr;        // the control
        QWidget* pod = nullptr;      // what the pointer is over
        std::function<int()> hodnota = [] { return 0; };
        const auto pridej = [&](QWidget* novy) { s.Rada->insertWidget(1, novy); };
        if (ovladac == QLatin1String("list") || ovladac == QLatin1String("editable")) {
            auto* c = Seznam(s.Obsah, ovladac == QLatin1String("editable"));
            pridej(c);
            w = c;
            pod = c->isEditable() ? static_cast<QWidget*>(c->lineEdit()) : c;
            hodnota = [c] { return c->currentIndex(); };
        } else if (ovladac == QLatin1String("spin")) {
            auto* b = new QSpinBox(s.Obsah);
            b->setValue(5);
            pridej(b);
            w = b;
            pod = b->findChild<QLineEdit*>();
            hodnota = [b] { return b->value(); };
        } else if (ovladac == QLatin1String("edit")) {
            w = pod = new QLineEdit(QStringLiteral("12"), s.Obsah);
            pridej(w);
        }
        s.Plocha.show();
        if (ovladac == QLatin1String("later")) {
            auto* c = Seznam(nullptr);
            pridej(c);  // parented by the layout, after the page was shown
            c->show();
            w = pod = c;
            hodnota = [c] { return c->currentIndex(); };
        }
        QVERIFY(pod);
        s.Plocha.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.Plocha));
        QVERIFY((w->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);

        // Without the focus: the page scrolls, the control keeps its value.
        s.Jinam->setFocus();
        QTRY_VERIFY(s.Jinam->hasFocus());
        const int pred = hodnota();
        OtocKoleckem(pod, -1);
        QCOMPARE(hodnota(), pred);
        const int posun = s.Posun();
        QVERIFY(posun > 0);
        OtocKoleckem(pod, 1);
        QCOMPARE(hodnota(), pred);
        QVERIFY(s.Posun() < posun);
        QVERIFY(s.Jinam->hasFocus());

        // With the focus: the control takes the turn and the page stays.
        if (ovladac == QLatin1String("edit"))
            return;  // an edit box has no use for the wheel
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
        const int stoji = s.Posun();
        OtocKoleckem(w, -1);
        QVERIFY(hodnota() != pred);
        QCOMPARE(s.Posun(), stoji);
    }

    // The search form: its interface and baud lists ignore a turn while unfocused.
    void vyhledani()
    {
        TData dat;
        InicializaceDat(dat);
        TForm_Vyhledat f;
        f.PDat = &dat;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* start = f.findChild<QPushButton*>(QStringLiteral("Button1"));
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        int seznamu = 0;
        for (QComboBox* c : f.findChildren<QComboBox*>()) {
            if (c->count() < 3)
                continue;
            ++seznamu;
            QVERIFY2((c->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus, qPrintable(c->objectName()));
            c->setCurrentIndex(1);
            OtocKoleckem(c, -1);
            OtocKoleckem(c, 1);
            OtocKoleckem(c, 1);
            QVERIFY2(c->currentIndex() == 1, qPrintable(c->objectName()));
        }
        QVERIFY(seznamu >= 2);  // the interface and baud lists
    }
};

QTEST_MAIN(TstGuiKolecko)
#include "tst_gui_kolecko.moc"
