// The main window without a bus: start-up captions, the list refresh, opening panels by the
// table (fake panels stand in for the real ones), bold rows, About, help, and the exit.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "Hlavni.h"
#include "Panel_About.h"
#include "Panel_Nepodporovan.h"
#include "Panel_Vyhledat.h"
#include "RegistrPanelu.h"

namespace {

// Records the URLs the program asks the desktop to open.
class Otevirac : public QObject {
    Q_OBJECT
public:
    // Every URL handed to the slot below, in arrival order; init clears it, so each test counts
    // only its own requests.
    QList<QUrl> adresy;
public slots:
    // The slot is reached by the name "otevri", which initTestCase passes to
    // QDesktopServices::setUrlHandler as a string, so renaming it here silently stops the
    // recording.
    void otevri(const QUrl& url) { adresy.append(url); }
};

// A function-local static holds every message text the program would have shown; the capture-less
// lambda installed in initTestCase appends here, and init clears it before each test.
QStringList& Zpravy()
{
    static QStringList z;
    return z;
}

// Owns one shown main window per test; the destructor closes the window if it is still visible, so
// the exit path runs before destruction even when a test never closed it.
struct Okno {
    std::unique_ptr<TForm1> w;
    Okno()
    {
        w = std::make_unique<TForm1>();
        w->show();
    }
    ~Okno()
    {
        // Tests that already closed the window themselves must not run the close path a second
        // time.
        if (w->isVisible())
            w->close();
    }
    // Looks a named descendant up by type and aborts the whole run with qFatal when it is absent,
    // so a renamed control fails at once instead of dereferencing null later.
    template <typename T> T* w_(const char* jmeno) const
    {
        T* x = w->findChild<T*>(QLatin1String(jmeno));
        if (!x)
            qFatal("missing control %s", jmeno);
        return x;
    }
    // The module table is a child of the label named Panel1, so it is searched from there and not
    // from the window.
    QTableWidget* seznam() const { return w_<QLabel>("Panel1")->findChild<QTableWidget*>(QStringLiteral("StringGrid1")); }
    // Puts found modules into the record as a search would, with an interface that counts as
    // open (index 99: closing it touches no transport).
    void moduly(const QList<std::pair<int, QString>>& m)
    {
        // A reference into the window's own record: everything set here is what the timer tick
        // below reads.
        TNalezeneFL& nf = w->Dat.NalezeneFL;
        nf.Rozhrani = 99;
        nf.Otevreno = true;
        nf.RozhraniS = QStringLiteral("COM1  (protokol Linqo-2)");
        nf.BaudS = QStringLiteral("9600 Bd");
        // An empty list gives Pocet 0, which listRefresh uses to check the "Nenalezeno" state.
        nf.Pocet = int(m.size());
        for (int i = 0; i < m.size(); ++i) {
            const QString& tv = m[i].second;
            // Splits each text after its eighth character: "FL-714  3.00" gives type "FL-714  "
            // with its two trailing blanks and version "3.00". The index is not bounds-checked, so
            // the list must fit in TabFL.
            nf.TabFL[std::size_t(i)] = TFL{Byte(m[i].first), tv.left(8), tv.mid(8)};
        }
        // The change flag is raised and the tick is called directly, so the list refreshes
        // synchronously instead of after the 250 ms interval; listRefresh expects the tick to
        // lower the flag again.
        nf.Zmena = true;
        w->Timer1Timer();
    }
    // Turns the 1-based row into a 0-based cell and opens it through OtevritModul, the same call
    // the open button uses.
    void otevri(int radek)  // radek: 1 = first module
    {
        seznam()->setCurrentCell(radek - 1, 0);
        w->OtevritModul();
    }
    // Bold is read from column 1, the module column, of the 1-based row.
    bool tucne(int radek) const { return seznam()->item(radek - 1, 1)->font().bold(); }
};

// A bare TFormDat whose objectName "Fake_" plus the panel name lets openByTable tell from the form
// alone which table entry was chosen.
TFormDat* FalesnyPanel(const QString& jmeno, QWidget* rodic)
{
    auto* f = new TFormDat(rodic);
    f->setObjectName(QStringLiteral("Fake_") + jmeno);
    return f;
}

} // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void start();
    void listRefresh();
    void openByTable_data();
    void openByTable();
    void secondModuleClosesFirst();
    void doubleClickAndEnterOpen();
    void aboutKeepsBoldSearchClears();
    void noOpenInterfaceOpensNothing();
    void help();
    void exitWritesSettings();
    void exitWithUnwritableSettings();
    void startAndExitLogLines();
    void czechQtDialogs();
    void cleanupTestCase();

private:
    Otevirac otevirac;
    // Restored by cleanupTestCase, so the process leaves the way it came in.
    QString puvodniAdresar;
    // The temporary directory becomes the current directory for the whole run, and the settings,
    // log and help files are created in it.
    QTemporaryDir adresar;
};

void TstMainWindow::initTestCase()
{
    // The log and the help file are looked for in the current directory.
    puvodniAdresar = QDir::currentPath();
    QVERIFY(adresar.isValid());
    QDir::setCurrent(adresar.path());
    // exitWithUnwritableSettings puts a directory where the settings file goes; rmdir removes it
    // only if it is empty, and QFile::remove then removes a plain file.
    QDir().rmdir(CestaINI());  // left over by an interrupted run
    QFile::remove(CestaINI());
    // Message boxes are diverted into Zpravy, so no modal dialog blocks the run and the tests can
    // compare the texts.
    NastavZobrazeniZpravy([](QWidget*, const QString& t) { Zpravy().append(t); });
    // "file" URLs carry the help PDF and "https" the web link of About; both land in otevirac
    // instead of a real desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &otevirac, "otevri");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &otevirac, "otevri");
    // Only these two panel names get builders; every other table entry, such as the one for FL-718
    // in openByTable_data, has none and falls back to the unsupported-module form.
    for (const char* p : {"FL714_v300", "FL234_v300"}) {
        const QString jmeno = QLatin1String(p);
        // jmeno is captured by value because the loop variable is gone by the time a panel is
        // built.
        RegistrujPanel(jmeno, [jmeno](QWidget* rodic) { return FalesnyPanel(jmeno, rodic); });
    }
}

void TstMainWindow::init()
{
    Zpravy().clear();
    otevirac.adresy.clear();
}

// Qt's own dialogs and buttons speak Czech with the program.
void TstMainWindow::czechQtDialogs()
{
    // Returns false when Qt's Czech catalogue could not be loaded, and the test is skipped rather
    // than failed.
    if (!NactiPrekladQt())
        QSKIP("Qt's Czech catalogue (qt6-translations-l10n) is not installed");
    QDialogButtonBox tlacitka(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    // The '&' mnemonic marker is stripped, so the comparison holds wherever the translation puts
    // it.
    QCOMPARE(tlacitka.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Zrušit"));
    // Any text other than the English source shows that the file-dialog context is translated,
    // without pinning its exact wording.
    QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != QStringLiteral("Look in:"));
}

void TstMainWindow::cleanupTestCase()
{
    // Undoes initTestCase: the URL handlers and the message hook are removed before the working
    // directory is switched back.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    NastavZobrazeniZpravy({});
    QFile::remove(CestaINI());
    QDir::setCurrent(puvodniAdresar);
}

void TstMainWindow::start()
{
    Okno o;
    QCOMPARE(o.w->windowTitle(), QStringLiteral("Q_fl - konfigurace modulů Ferrolink"));
    QCOMPARE(o.w_<QLabel>("Label2")->text(), QStringLiteral("Konfigurační program  v.1.17.00"));
    QCOMPARE(o.w_<QLabel>("Panel1")->text(), QStringLiteral("Nevyhledáno"));
    QVERIFY(o.w_<QWidget>("Panel2")->isHidden());
    auto* g = o.seznam();
    QCOMPARE(g->horizontalHeaderItem(0)->text(), QStringLiteral("Adresa"));
    QCOMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("Modul"));
    // FindDirectChildrenOnly requires the timer to belong to the window itself and not to a child
    // form.
    auto* t = o.w->findChild<QTimer*>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly);
    QVERIFY(t && t->isActive());
    QCOMPARE(t->interval(), 250);
    // 99 is the "no interface" index also used by Okno::moduly, so a fresh window has nothing to
    // close.
    QCOMPARE(o.w->Dat.NalezeneFL.Rozhrani, Byte(99));
    QVERIFY(!o.w->Dat.NalezeneFL.Otevreno);
    QVERIFY(o.w->AktualniPanel == nullptr);
}

void TstMainWindow::listRefresh()
{
    Okno o;
    QList<std::pair<int, QString>> m;
    // Thirteen modules at addresses 1 to 13, with the third replaced by address 7, check both the
    // count in the caption and the cell texts.
    for (int i = 0; i < 13; ++i)
        m.append({i + 1, QStringLiteral("FL-714  3.00")});
    m[2] = {7, QStringLiteral("FL-415  3.01")};
    o.moduly(m);
    auto* g = o.seznam();
    QVERIFY(!o.w_<QWidget>("Panel2")->isHidden());
    QCOMPARE(o.w_<QLabel>("Label4")->text(), QStringLiteral("Nalezené moduly  (13)"));
    QCOMPARE(g->rowCount(), 13);
    QCOMPARE(g->item(2, 0)->text(), QStringLiteral("7"));
    // left(8) "FL-415  " plus " v." plus "3.01" gives three blanks before the "v.".
    QCOMPARE(g->item(2, 1)->text(), QStringLiteral("FL-415   v.3.01"));
    // After a refresh the selection is back on the first row.
    QCOMPARE(g->currentRow(), 0);
    QCOMPARE(o.w_<QTableWidget>("StringGrid2")->item(0, 0)->text(), QStringLiteral("COM1  (protokol Linqo-2)"));
    QVERIFY(!o.w->Dat.NalezeneFL.Zmena);

    // A search that finds nothing hides the list.
    o.moduly({});
    QCOMPARE(o.w_<QLabel>("Panel1")->text(), QStringLiteral("Nenalezeno"));
    QCOMPARE(o.w_<QLabel>("Label4")->text(), QStringLiteral("Nalezené moduly"));
    QVERIFY(o.w_<QWidget>("Panel2")->isHidden());
    QCOMPARE(o.w_<QTableWidget>("StringGrid2")->item(0, 0)->text(), QString());
}

void TstMainWindow::openByTable_data()
{
    // Row 1 is always FL-415 at address 3; the module under test sits in row 2 at address 7, so a
    // wrong row index shows up as a wrong panel.
    QTest::addColumn<QString>("modul");
    QTest::addColumn<QString>("panel");  // objectName of the opened form
    QTest::newRow("714 3.15") << "FL-714  3.15" << "Fake_FL714_v300";
    // tst_paneltable expects FL-715 to be supported only at exactly 3.10, so 3.15 falls back here.
    QTest::newRow("715 3.15") << "FL-715  3.15" << "Form_Nepodporovan";
    QTest::newRow("223B 4.01") << "FL-223B 4.01" << "Fake_FL234_v300";
    QTest::newRow("403 1.04") << "FL-403  1.04" << "Form_Nepodporovan";
    QTest::newRow("unknown type") << "XY-1    1.00" << "Form_Nepodporovan";
    // A table row whose panel is not built yet opens the unsupported-module panel.
    QTest::newRow("panel not built") << "FL-718  3.00" << "Form_Nepodporovan";
}

void TstMainWindow::openByTable()
{
    QFETCH(QString, modul);
    QFETCH(QString, panel);
    Okno o;
    o.moduly({{3, QStringLiteral("FL-415  3.00")}, {7, modul}});
    o.otevri(2);
    TFormDat* f = o.w->AktualniPanel;
    // The opened form must be wired to itself as FormFL, to the window's record, and to index 1 of
    // TabFL, which is row 2.
    QVERIFY(f);
    QCOMPARE(f->objectName(), panel);
    QVERIFY(f->isVisible());
    QCOMPARE(f->FormFL, static_cast<QWidget*>(f));
    QCOMPARE(f->PDat, &o.w->Dat);
    QCOMPARE(f->VybranyModul, 1);
    // The expected text is built the same way as the list cell: the first eight characters, then "
    // v.", then the rest.
    QCOMPARE(f->TypVerze, modul.left(8) + QStringLiteral(" v.") + modul.mid(8));
    QCOMPARE(o.w->OtevrenyRadek, 2);
    QVERIFY(o.tucne(2));
    QVERIFY(!o.tucne(1));
    // Only the unsupported-module form carries the explanatory label, so the text is checked only
    // for those rows.
    if (panel == QLatin1String("Form_Nepodporovan")) {
        auto* text = f->findChild<QLabel*>(QStringLiteral("Panel1"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Tento typ nebo verze modulu nejsou programem podporovány"));
    }
}

void TstMainWindow::secondModuleClosesFirst()
{
    Okno o;
    o.moduly({{3, QStringLiteral("FL-714  3.00")}, {7, QStringLiteral("FL-715  3.00")}});
    o.otevri(1);
    // QPointer turns null when its QObject is deleted, so the check after the second open proves
    // the first panel was destroyed and not just hidden.
    QPointer<TFormDat> prvni = o.w->AktualniPanel;
    QVERIFY(prvni);
    o.otevri(2);
    QVERIFY(prvni.isNull());  // closed and freed before the new one came
    QVERIFY(o.w->AktualniPanel);
    QCOMPARE(o.w->AktualniPanel->VybranyModul, 1);
    QVERIFY(!o.tucne(1));
    QVERIFY(o.tucne(2));
}

void TstMainWindow::doubleClickAndEnterOpen()
{
    Okno o;
    o.moduly({{3, QStringLiteral("FL-714  3.00")}, {7, QStringLiteral("FL-223B 4.00")}});
    auto* g = o.seznam();
    // The window must be exposed before synthesized mouse events, or the viewport has no geometry
    // to hit.
    QVERIFY(QTest::qWaitForWindowExposed(o.w.get()));
    // The centre of the module cell in row 2; a single click selects it first, then the double
    // click opens it.
    const QPoint bod = g->visualItemRect(g->item(1, 1)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, bod);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, bod);
    QVERIFY(o.w->AktualniPanel);
    QCOMPARE(o.w->AktualniPanel->objectName(), QStringLiteral("Fake_FL234_v300"));

    // Return on a newly selected first row replaces the panel from the double click.
    g->setCurrentCell(0, 0);
    QTest::keyClick(g, Qt::Key_Return);
    QVERIFY(o.w->AktualniPanel);
    QCOMPARE(o.w->AktualniPanel->objectName(), QStringLiteral("Fake_FL714_v300"));

    o.w_<QPushButton>("Button2")->click();  // "Otevřít modul" on the same row reopens it
    QCOMPARE(o.w->AktualniPanel->objectName(), QStringLiteral("Fake_FL714_v300"));
    // OtevrenyRadek is 1-based, like the helpers' row numbers.
    QCOMPARE(o.w->OtevrenyRadek, 1);
}

void TstMainWindow::aboutKeepsBoldSearchClears()
{
    Okno o;
    o.moduly({{3, QStringLiteral("FL-714  3.00")}});
    o.otevri(1);
    QPointer<TFormDat> panel = o.w->AktualniPanel;
    // About takes the panel slot: the module panel is deleted, and About is given no record.
    o.w->OProgramuClick();
    QVERIFY(panel.isNull());
    QPointer<TFormDat> about = o.w->AktualniPanel;
    QVERIFY(qobject_cast<TForm_About*>(about.data()));
    QVERIFY(about->PDat == nullptr);
    QVERIFY(o.tucne(1));  // the last opened row stays bold

    // Clicking the web link asks the desktop to open the maker's address.
    QVERIFY(QTest::qWaitForWindowExposed(o.w.get()));
    QTest::mouseClick(about->findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton);
    QCOMPARE(otevirac.adresy.size(), 1);
    // Exactly one request, to the address constant WebovaAdresa, reaches the https handler.
    QCOMPARE(otevirac.adresy.first(), QUrl(WebovaAdresa));

    // The search button in Panel1 deletes About, leaves no current panel, resets the open row to 0
    // and removes the bold.
    o.w_<QLabel>("Panel1")->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    QVERIFY(about.isNull());
    QVERIFY(o.w->AktualniPanel == nullptr);
    QCOMPARE(o.w->OtevrenyRadek, 0);
    QVERIFY(!o.tucne(1));
    // PosledniVyhledat is the search form made by that click, and it must be on screen.
    QVERIFY(o.w->PosledniVyhledat());
    QVERIFY(o.w->PosledniVyhledat()->isVisible());
}

void TstMainWindow::noOpenInterfaceOpensNothing()
{
    // The list still shows modules of an earlier search, but the interface is closed (a later
    // start failed after closing it): nothing may open on the stale handle.
    Okno o;
    o.moduly({{3, QStringLiteral("FL-714  3.00")}});
    // The list is filled first and the interface is then marked closed, so the only thing that can
    // stop the open is the Otevreno check.
    o.w->Dat.NalezeneFL.Otevreno = false;
    o.otevri(1);
    QVERIFY(o.w->AktualniPanel == nullptr);
    QCOMPARE(o.w->OtevrenyRadek, 0);
}

void TstMainWindow::help()
{
    Okno o;
    // The file is removed first, so a leftover from an earlier test cannot hide the missing-file
    // message.
    QFile::remove(QStringLiteral("Q_fl_Napoveda.pdf"));
    o.w->NapovedaClick();
    // A missing file produces only the message naming it, and no URL request.
    QCOMPARE(Zpravy(), QStringList{QStringLiteral("Nenalezen soubor Q_fl_Napoveda.pdf")});
    QVERIFY(otevirac.adresy.isEmpty());

    Zpravy().clear();
    QFile pdf(QStringLiteral("Q_fl_Napoveda.pdf"));
    // An empty file is enough here; the second call must then open it without any message.
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    o.w->NapovedaClick();
    QVERIFY(Zpravy().isEmpty());
    QCOMPARE(otevirac.adresy.size(), 1);
    // The expected URL is built from the absolute path of the file in the current directory.
    QCOMPARE(otevirac.adresy.first(), QUrl::fromLocalFile(QFileInfo(pdf).absoluteFilePath()));
    QFile::remove(QStringLiteral("Q_fl_Napoveda.pdf"));
}

void TstMainWindow::exitWritesSettings()
{
    // The inner block destroys the window before the file is read, so its exit code has finished
    // writing.
    QFile::remove(CestaINI());
    {
        Okno o;
        o.w->Dat.VyhledatINI.COMx_Port = QStringLiteral("17");
        o.w->close();
        QVERIFY(!o.w->isVisible());
    }
    QVERIFY(Zpravy().isEmpty());
    QFile f(CestaINI());
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(CestaINI()));
    const QString obsah = QString::fromUtf8(f.readAll());
    QVERIFY(obsah.contains(QStringLiteral("[Vyhledat]")));
    // Both spellings are accepted, with and without blanks around '='.
    QVERIFY(obsah.contains(QStringLiteral("COMx/Port=17")) || obsah.contains(QStringLiteral("COMx/Port = 17")));
    // With logging off, no [Log] group may be written.
    QVERIFY(!obsah.contains(QStringLiteral("[Log]")));

    // The next start reads them back.
    Okno o2;
    QCOMPARE(o2.w->Dat.VyhledatINI.COMx_Port, QStringLiteral("17"));
}

void TstMainWindow::exitWithUnwritableSettings()
{
    // A directory where the settings file should be: it can be neither read nor written.
    QFile::remove(CestaINI());
    // mkpath makes a directory at the settings path; the window must still close, with exactly one
    // access-error message.
    QVERIFY(QDir().mkpath(CestaINI()));
    {
        Okno o;
        o.moduly({{3, QStringLiteral("FL-714  3.00")}});
        o.otevri(1);
        QPointer<TFormDat> panel = o.w->AktualniPanel;
        o.w->close();
        QVERIFY(!o.w->isVisible());  // the program still ends
        // Even when saving fails, exit still deletes the open panel and closes the interface.
        QVERIFY(panel.isNull());
        QVERIFY(!o.w->Dat.NalezeneFL.Otevreno);
    }
    // The directory is removed, so cleanupTestCase and later runs find the path free.
    QDir().rmdir(CestaINI());
    QCOMPARE(Zpravy(), QStringList{QStringLiteral("Chyba přístupu k INI souboru.")});
}

void TstMainWindow::startAndExitLogLines()
{
    // Logging switched on in the settings file: every line.
    QFile::remove(CestaINI());
    QFile::remove(QStringLiteral("Q_fl.log"));
    {
        // Written in its own block, so the file is closed before the window reads it.
        QFile ini(CestaINI());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // 32768 written as a key value must come back as 0x8000 in StupenLOG.
        ini.write(QStringLiteral("[Log]\nStupeň=32768\n").toUtf8());
    }
    {
        Okno o;
        QCOMPARE(o.w->Dat.StupenLOG, Word(0x8000));
        o.moduly({{3, QStringLiteral("FL-714  3.00")}});
        o.otevri(1);
        o.w->close();
    }
    QFile::remove(CestaINI());
    QFile log(QStringLiteral("Q_fl.log"));
    QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList texty;
    // Each line keeps only the text after "] - "; a line without that marker gets indexOf -1 and
    // loses its first three characters. SkipEmptyParts drops only fully empty lines, so the empty
    // texts in the lists below come from stamped lines with nothing after the marker.
    for (const QString& radek : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        texty << radek.mid(radek.indexOf(QStringLiteral("] - ")) + 4).remove(QLatin1Char('\r'));
    log.close();
    QFile::remove(QStringLiteral("Q_fl.log"));
    // The start and end markers end with 50 dashes.
    const QString cara(50, QLatin1Char('-'));
    QCOMPARE(texty.mid(0, 2), (QStringList{QString(), QStringLiteral("Start programu ") + cara}));
    const auto konec = texty.indexOf(QStringLiteral("Konec programu - Start"));
    // The end sequence must start after the start lines, and from there it must run to the last
    // line in exactly this order.
    QVERIFY(konec > 0);
    QCOMPARE(texty.mid(konec), (QStringList{
                                   QStringLiteral("Konec programu - Start"),
                                   QStringLiteral("Konec programu - OknoZavrit.Close"),
                                   QStringLiteral("Konec programu - Zavreno"),
                                   QStringLiteral("Konec programu - Txxx090_Done"),
                                   QStringLiteral("Konec programu ") + cara,
                                   QString(),
                               }));
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
