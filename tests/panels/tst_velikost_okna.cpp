// What the main window shows at its start size: every tab of every panel the opening table
// names, for every module and firmware it lists, readable whole (no text cut, nothing reached
// only by scrolling sideways) with Qt's default font and with a larger one; an 8-channel
// panel's live tab whole; grid cells that hold their longest text.
//
// FL_TEXT_FIT_FAMILY limits the readability check to some panels: a comma-separated list of
// panel folders (digital_ports, outputs, counters, analog_inputs, combined), module types
// ("FL-7405A") or panel names ("FL637_v300").
#include <QAbstractButton>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTreeView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <map>
#include <memory>

#include "DialogSouboru.h"
#include "Hlavni.h"
#include "PanelyAnalogovychVstupu.h"
#include "PanelyCitacu.h"
#include "PanelyDigitalnichPortu.h"
#include "PanelyKombinovane.h"
#include "PanelyVystupu.h"
#include "RamecPanelu.h"
#include "RegistrPanelu.h"
#include "TabulkaPanelu.h"
#include "VstupyCitace.h"
#include "citelne_texty_helper.h"
#include "jednotky_panelu_helper.h"

class TstVelikostOkna : public QObject {
    Q_OBJECT

    // Lists one found module in the main window (the interface counts as open) and opens its
    // panel as the user does.
    static void OtevriModul(TForm1& w, const QString& typ, const QString& verze)
    {
        TNalezeneFL& nf = w.Dat.NalezeneFL;
        nf.Rozhrani = 99;
        nf.Otevreno = true;
        nf.Pocet = 1;
        nf.TabFL[0] = TFL{Byte(3), typ, verze};
        nf.Zmena = true;
        w.Timer1Timer();
        w.findChild<QTableWidget*>(QStringLiteral("StringGrid1"))->setCurrentCell(0, 0);
        w.OtevritModul();
    }

    // The main window with the panel of one module opened on the live tab.
    struct Okno {
        TForm1 w;
        explicit Okno(const QString& typVerze)
        {
            w.show();
            OtevriModul(w, typVerze.left(8), typVerze.mid(8));
            auto* zalozky = panel()->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
            zalozky->setCurrentIndex(2);
            QCoreApplication::processEvents();
        }
        QWidget* panel() const { return w.AktualniPanel; }
    };

    // The folder of every panel name, learnt by registering the folders one after another.
    std::map<QString, QString> slozkaPanelu_;
    // The main window the readability check opens its panels in, made for one font.
    std::unique_ptr<TForm1> okno_;
    double nasobekOkna_ = 0;

    QFont vychoziPismo_;
    // The application's default font, `nasobek` times larger.
    QFont Pismo(double nasobek) const
    {
        QFont f = vychoziPismo_;
        f.setPointSizeF(vychoziPismo_.pointSizeF() * nasobek);
        return f;
    }

    // Lets every pending layout of the window take effect.
    static void Ustal()
    {
        for (int k = 0; k < 3; ++k)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    bool Vybrano(const TRadekTabulkyPanelu& r) const
    {
        const QString vyber = qEnvironmentVariable("FL_TEXT_FIT_FAMILY");
        if (vyber.isEmpty())
            return true;
        const QString panel = QString::fromLatin1(r.Panel);
        const auto slozka = slozkaPanelu_.find(panel);
        for (const QString& v : vyber.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString t = v.trimmed();
            if (t == panel || t == QString::fromLatin1(r.Typ).trimmed() ||
                (slozka != slozkaPanelu_.end() && t == slozka->second))
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        NastavTmavyVzhled();
        vychoziPismo_ = QApplication::font();
        const std::pair<const char*, void (*)()> slozky[] = {
            {"digital_ports", RegistrujPanelyDigitalnichPortu}, {"outputs", RegistrujPanelyVystupu},
            {"counters", RegistrujPanelyCitacu},                {"analog_inputs", RegistrujPanelyAnalogovychVstupu},
            {"combined", RegistrujPanelyKombinovane}};
        for (const auto& [slozka, registruj] : slozky) {
            registruj();
            for (const TRadekTabulkyPanelu& r : TabulkaPanelu())
                if (PanelExistuje(QString::fromLatin1(r.Panel)))
                    slozkaPanelu_.try_emplace(QString::fromLatin1(r.Panel), QString::fromLatin1(slozka));
        }
    }
    void cleanupTestCase() { okno_.reset(); }


    // FL-615: the status register, the eight counters and their buttons are all in view.
    void zivaZalozkaCela()
    {
        Okno o(QStringLiteral("FL-615  3.00"));
        QVERIFY(o.panel());
        auto* list = o.panel()->findChild<QWidget*>(QStringLiteral("TabSheet3"));
        QVERIFY(list);
        auto* plocha = qobject_cast<QScrollArea*>(list->parentWidget()->parentWidget());
        QVERIFY(plocha);
        QTRY_VERIFY(plocha->isVisible());
        QCOMPARE(plocha->verticalScrollBar()->maximum(), 0);
        QCOMPARE(plocha->horizontalScrollBar()->maximum(), 0);
        const QRect videt = plocha->viewport()->rect();
        QStringList jmena;
        for (int n = 0; n < 8; ++n)
            jmena << QStringLiteral("Button%1").arg(5 + n) << QStringLiteral("Button%1").arg(26 + n);
        for (const QString& jmeno : jmena) {
            auto* b = list->findChild<QAbstractButton*>(jmeno);
            QVERIFY2(b, qPrintable(jmeno));
            const QRect r(b->mapTo(plocha->viewport(), QPoint(0, 0)), b->size());
            QVERIFY2(videt.contains(r), qPrintable(jmeno));
        }
        for (const char* jmeno : {"StringGrid4", "StringGrid5", "StringGrid3"}) {
            auto* m = list->findChild<QTableWidget*>(QLatin1String(jmeno));
            QVERIFY2(m, jmeno);
            const QRect r(m->mapTo(plocha->viewport(), QPoint(0, 0)), m->size());
            QVERIFY2(videt.contains(r), jmeno);
        }
    }

    // Every row of the opening table (a 3-character version stands for its ".0" firmware),
    // every tab at the window's start size, with the default font and one a quarter larger:
    // every text the tab shows with the factory configuration can be read whole. Layouts
    // settle as the window would before painting; the worker threads' display calls are
    // left waiting (the panel closes them off), so that the whole table stays quick.
    void textyCitelne_data()
    {
        QTest::addColumn<double>("nasobek");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        for (const double nasobek : {1.0, 1.25})
            for (const TRadekTabulkyPanelu& r : TabulkaPanelu()) {
                if (!Vybrano(r))
                    continue;
                const QString verze = VerzeRadku(r);
                const QString typ = QString::fromLatin1(r.Typ);
                QTest::addRow("%s %s x%.2f", qPrintable(typ.trimmed()), qPrintable(verze), nasobek)
                    << nasobek << typ << verze;
            }
    }
    void textyCitelne()
    {
        QFETCH(double, nasobek);
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        if (nasobek != nasobekOkna_) {
            okno_.reset();
            QApplication::setFont(Pismo(nasobek));
            okno_ = std::make_unique<TForm1>();
            okno_->show();
            nasobekOkna_ = nasobek;
        }
        TForm1& w = *okno_;
        OtevriModul(w, typ, verze);
        auto* panel = dynamic_cast<TFormPanelu*>(w.AktualniPanel);
        QVERIFY(panel);
        // The overview as a finished configuration read fills it.
        panel->ProvedVypis(1, QString());
        QStringList chyby;
        for (int i = 0; i < panel->PageControl1->count(); ++i) {
            panel->PageControl1->setCurrentIndex(i);
            Ustal();
            for (const QString& c : NecitelneTexty(&w))
                chyby << QStringLiteral("%1 %2 (%3), tab \"%4\": %5")
                             .arg(typ.trimmed(), verze, PanelProModul(typ, verze),
                                  panel->PageControl1->tabText(i).trimmed(), c);
        }
        w.OknoZavrit(QStringLiteral("test"));
        for (const QString& c : std::as_const(chyby))
            qWarning().noquote() << c;
        QVERIFY2(chyby.isEmpty(), qPrintable(QStringLiteral("%1 texts cannot be read whole (listed above)").arg(chyby.size())));
    }

    // The ".cfg" file dialog with the default and a larger font: every column of its file list
    // (the date with its time among them) and every other text of it shows whole.
    void dialogSouboru_data()
    {
        QTest::addColumn<double>("nasobek");
        QTest::newRow("x1.00") << 1.0;
        QTest::newRow("x1.25") << 1.25;
    }
    void dialogSouboru()
    {
        QFETCH(double, nasobek);
        QTemporaryDir adresar;
        QVERIFY(adresar.isValid());
        QFile soubor(adresar.filePath(QStringLiteral("Adresa254_FL-7405A.cfg")));
        QVERIFY(soubor.open(QIODevice::WriteOnly));
        soubor.write("[Modul]\r\n");
        soubor.close();
        QFileDialog dialog(nullptr, QString(), adresar.path(), QStringLiteral("Konfigurační soubory (*.cfg)"));
        dialog.setFont(Pismo(nasobek));
        RozlozDialogSouboru(dialog);
        dialog.show();
        auto* seznam = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(seznam);
        QTRY_COMPARE(seznam->model()->rowCount(seznam->rootIndex()), 1);
        QTRY_VERIFY(!seznam->model()->index(0, 3, seznam->rootIndex()).data().toString().isEmpty());
        QCoreApplication::processEvents();
        Ustal();
        const QStringList chyby = NecitelneTexty(&dialog);
        for (const QString& c : chyby)
            qWarning().noquote() << c;
        QVERIFY2(chyby.isEmpty(), qPrintable(QStringLiteral("%1 texts cannot be read whole (listed above)").arg(chyby.size())));
    }

    // FL-415: every state text of the input grid fits its column.
    void vstupyBezZkraceni()
    {
        Okno o(QStringLiteral("FL-415  3.00"));
        auto* m = o.panel()->findChild<QTableWidget*>(QStringLiteral("StringGrid2"));
        QVERIFY(m);
        auto* panel = static_cast<vstupy::TFormVstupy*>(o.panel());
        QFont tucne = m->font();
        tucne.setBold(true);
        const QFontMetrics fm(m->font()), fmTucne(tucne);
        // Both input states under both activation values: every text the cells can show.
        for (const Byte din : {Byte(0x00), Byte(0x3F)})
            for (const Byte negace : {Byte(0x00), Byte(0x3F)}) {
                panel->Stav->Uprav([&](vstupy::TModul& mod) {
                    mod.Aktual.DIN = din;
                    mod.Cfg.DIN_Negace = negace;
                });
                panel->VypisZalozkaOkamziteHodnoty();
                for (int r = 0; r < m->rowCount(); ++r)
                    for (int s = 0; s < m->columnCount(); ++s) {
                        const QString t = m->item(r, s)->text();
                        const int sirka = std::max(fm.horizontalAdvance(t), fmTucne.horizontalAdvance(t));
                        QVERIFY2(sirka + 4 <= m->columnWidth(s), qPrintable(t));
                    }
            }
        QVERIFY(m->item(1, 1)->text().contains(QStringLiteral("nezapojen")) ||
                m->item(1, 1)->text().contains(QStringLiteral("úrovně H")));
    }
};

QTEST_MAIN(TstVelikostOkna)
#include "tst_velikost_okna.moc"
