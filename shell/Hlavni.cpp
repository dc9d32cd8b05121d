/*
 * The main window builds all its widgets in code: a header band, a left column with the search
 * button and the list of found modules, and a right client area where forms lie stacked. A 250 ms
 * timer copies the shared search record into the list whenever its Zmena flag is set. Opening a
 * module stops any running search, frees the current panel, picks a panel by the module's type and
 * version and places it in the client area. Closing saves the settings, cancels searches and
 * closes the interface, in that order. Free helpers set the message hook, the Qt translator, the
 * dark palette and the file opener.
 */
#include "Hlavni.h"

#include "Panel_About.h"
#include "Panel_Nepodporovan.h"
#include "Panel_Vyhledat.h"
#include "RegistrPanelu.h"
#include "TabulkaPanelu.h"
#include "Txxx090.h"
#include "Cekani.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QTranslator>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A function-local static, so the hook exists before its first use; it stays empty until
// NastavZobrazeniZpravy fills it, and ZobrazZpravu falls back to a message box while it is empty.
TZobrazeniZpravy& Zobrazeni()
{
    static TZobrazeniZpravy z;
    return z;
}

// Shown in Label2 by the constructor; CaraLogu ends the start and stop lines of the log.
const QString TextVerze = QStringLiteral("Konfigurační program  v.1.17.00");
const QString CaraLogu = QStringLiteral("--------------------------------------------------");

// A one-cell grid that shows one text and cannot be selected or edited.
QTableWidget* JednaBunka(const char* jmeno, QWidget* rodic)
{
    auto* g = new QTableWidget(1, 1, rodic);
    g->setObjectName(QLatin1String(jmeno));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setFocusPolicy(Qt::NoFocus);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setShowGrid(false);
    // One text line plus 14 pixels, so the single stretched row fills the grid and never needs a
    // scroll bar.
    g->setFixedHeight(g->fontMetrics().height() + 14);
    // The item is created here, so callers may call setText on item(0, 0) without checking;
    // Timer1Timer relies on that for StringGrid2 and StringGrid3.
    g->setItem(0, 0, new QTableWidgetItem);
    return g;
}

// The pictures of the header band and the client area, drawn rather than shipped as files.
QPixmap ObrazekModulu(int sirka, int vyska, int moduly)
{
    QPixmap pm(sirka, vyska);
    // Transparent, so the window colour shows between and around the modules.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin is 8 % of the height and w is the width per module inside both margins; for 180 x
    // 56 with 5 modules, m = 4.48 and w = (180 - 8.96) / 5 = 34.208.
    const double m = vyska * 0.08;
    const double w = (sirka - 2 * m) / moduly;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 96, 110));
    p.drawRect(QRectF(0, vyska * 0.45, sirka, vyska * 0.1));  // the rail
    for (int i = 0; i < moduly; ++i) {
        // Each module is inset by 8 % of its slot on each side and takes 84 % of the slot, so
        // neighbours keep a gap of 16 % of w.
        const QRectF r(m + i * w + w * 0.08, m, w * 0.84, vyska - 2 * m);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(215, 220, 228));
        g.setColorAt(1, QColor(165, 172, 184));
        p.setBrush(g);
        p.drawRoundedRect(r, w * 0.08, w * 0.08);
        // The lamp colour cycles through green, orange and blue by i % 3.
        p.setBrush(i % 3 == 0 ? QColor(40, 170, 90) : (i % 3 == 1 ? QColor(230, 150, 30) : QColor(60, 140, 230)));
        p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.12), w * 0.07, w * 0.07);
        p.setBrush(QColor(70, 76, 88));
        // Five dark bars start at 30 % of the module's height and step by 12 %; the last one
        // covers 78 % to 83 %.
        for (int k = 0; k < 5; ++k)
            p.drawRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * (0.3 + k * 0.12),
                              r.width() * 0.7, r.height() * 0.05));
    }
    return pm;
}

QPixmap Logo(int velikost)
{
    QPixmap pm(velikost, velikost);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 150, 30));
    // Inset by 2 pixels, with corners 18 % of the size, so antialiased edges are not clipped by
    // the pixmap border.
    p.drawRoundedRect(QRectF(2, 2, velikost - 4, velikost - 4), velikost * 0.18, velikost * 0.18);
    QFont f;
    f.setBold(true);
    f.setPixelSize(int(velikost * 0.45));
    p.setFont(f);
    p.setPen(QColor(30, 30, 34));
    p.drawText(QRectF(0, 0, velikost, velikost), Qt::AlignCenter, QStringLiteral("FL"));
    return pm;
}

// The client area: every form put into it fills it whole; the newest lies on top.
class TKlientskaPlocha : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Every child widget that is not a window, Image3 and each placed form alike, is stretched to
    // the whole area on each resize; UmistiFormular sets a form's geometry only once, and this
    // keeps it filling the area afterwards.
    void resizeEvent(QResizeEvent* ev) override
    {
        QWidget::resizeEvent(ev);
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
                w->setGeometry(rect());
    }
};

} // namespace

void NastavZobrazeniZpravy(TZobrazeniZpravy zobrazeni)
{
    // Moving an empty function in brings back the modal message box.
    Zobrazeni() = std::move(zobrazeni);
}

void ZobrazZpravu(QWidget* rodic, const QString& text)
{
    if (Zobrazeni()) {
        Zobrazeni()(rodic, text);
        return;
    }
    // No icon, the application's name as title and only an Ok button; exec blocks until the user
    // closes it.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, rodic);
    box.exec();
}

bool NactiPrekladQt()
{
    // Static because the installed translator is used by the application for as long as it is
    // installed; the lambda runs once, so later calls return the first result without loading
    // again.
    static QTranslator preklad;
    static const bool nacteno = [] {
        const QLocale cestina(QLocale::Czech, QLocale::CzechRepublic);
        const QString slozka = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // The "qt" catalogue is tried first and "qtbase" second; the translator is installed only
        // when one of them loads, and false comes back when neither loads or the installation
        // fails.
        return (preklad.load(cestina, QStringLiteral("qt"), QStringLiteral("_"), slozka)
                || preklad.load(cestina, QStringLiteral("qtbase"), QStringLiteral("_"), slozka))
               && QCoreApplication::installTranslator(&preklad);
    }();
    return nacteno;
}

void NastavTmavyVzhled()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor okno(45, 45, 48);
    const QColor zaklad(30, 30, 32);
    const QColor text(225, 225, 225);
    const QColor neaktivni(128, 128, 128);
    p.setColor(QPalette::Window, okno);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, zaklad);
    p.setColor(QPalette::AlternateBase, okno);
    p.setColor(QPalette::ToolTipBase, okno);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, neaktivni);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(58, 58, 62));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(80, 150, 255));
    p.setColor(QPalette::Highlight, QColor(0, 110, 200));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(75, 75, 80));
    p.setColor(QPalette::Midlight, QColor(62, 62, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 42));
    p.setColor(QPalette::Dark, QColor(25, 25, 27));
    p.setColor(QPalette::Shadow, QColor(10, 10, 10));
    // Disabled texts turn grey and disabled fields take the window colour, so disabled input
    // blends into its background.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, neaktivni);
    p.setColor(QPalette::Disabled, QPalette::Base, okno);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(70, 70, 74));
    QApplication::setPalette(p);
}

void SpustSoubor(const QString& soubor, const QString& parametry, const QString& adresar, int zobrazeni)
{
    // The desktop opener takes no parameters and has no window modes; both are accepted for
    // the callers' sake and left unused.
    Q_UNUSED(parametry);
    Q_UNUSED(zobrazeni);
    // File and directory are each cut to 250 characters before the path is built.
    const QString s = soubor.left(250);
    const QString d = adresar.left(250);
    // With no directory, the file is resolved against the current working directory; otherwise
    // against the given directory, and an absolute file path stays as it is.
    const QString cesta = d.isEmpty() ? QFileInfo(s).absoluteFilePath() : QDir(d).absoluteFilePath(s);
    QDesktopServices::openUrl(QUrl::fromLocalFile(cesta));
}

double TForm1::Meritko(const QFont& pismo)
{
    // Example: a line height of 17.5 pixels gives 17.5 / 14 = 1.25; a 12-pixel font would give
    // 0.857, which max raises to 1, so sizes never shrink below the design.
    return std::max(1.0, QFontMetricsF(pismo).height() / VyskaPismaNavrhu);
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    // The window's pixel sizes are those of the design font; a larger desktop font scales
    // them, as a denser screen would, so that every panel keeps room for its texts.
    const double meritko = Meritko(font());
    // Rounds to the nearest pixel; at scale 1.25, px(265) = 331.25 gives 331.
    const auto px = [meritko](int n) { return int(std::lround(n * meritko)); };
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Q_fl - konfigurace modulů Ferrolink"));

    // Menu.
    auto* Konec1 = menuBar()->addAction(QStringLiteral("Konec"));
    Konec1->setObjectName(QStringLiteral("Konec1"));
    auto* menuNapoveda = menuBar()->addMenu(QStringLiteral("Nápověda"));
    menuNapoveda->setObjectName(QStringLiteral("Napoveda1"));
    auto* OProgramu1 = menuNapoveda->addAction(QStringLiteral("O programu"));
    OProgramu1->setObjectName(QStringLiteral("Oprogramu1"));
    auto* Napoveda2 = menuNapoveda->addAction(QStringLiteral("Nápověda"));
    Napoveda2->setObjectName(QStringLiteral("Napoveda2"));
    // Konec goes through close(), so closeEvent does the whole shutdown.
    connect(Konec1, &QAction::triggered, this, [this] { close(); });
    connect(OProgramu1, &QAction::triggered, this, [this] { OProgramuClick(); });
    connect(Napoveda2, &QAction::triggered, this, [this] { NapovedaClick(); });

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    setCentralWidget(central);

    // Header band.
    auto* pas = new QFrame(central);
    pas->setObjectName(QStringLiteral("PanelHlavicka"));
    pas->setAutoFillBackground(true);
    QPalette pp = pas->palette();
    pp.setColor(QPalette::Window, QColor(22, 24, 28));
    pp.setColor(QPalette::WindowText, Qt::white);
    pas->setPalette(pp);
    // Only the band's height is scaled; the 48-pixel logo and the 180 x 56 picture of five modules
    // keep their sizes.
    pas->setFixedHeight(px(72));
    auto* Image1 = new QLabel(pas);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Logo(48));
    auto* Label1 = new QLabel(QStringLiteral("Ferrolink moduly"), pas);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f1 = Label1->font();
    f1.setBold(true);
    f1.setPointSizeF(f1.pointSizeF() * 1.6);
    Label1->setFont(f1);
    Label2 = new QLabel(pas);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* Image2 = new QLabel(pas);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(ObrazekModulu(180, 56, 5));
    auto* texty = new QVBoxLayout;
    texty->setSpacing(0);
    texty->addStretch(1);
    texty->addWidget(Label1);
    texty->addWidget(Label2);
    texty->addStretch(1);
    auto* hl = new QHBoxLayout(pas);
    hl->setContentsMargins(12, 4, 12, 4);
    hl->setSpacing(12);
    hl->addWidget(Image1);
    hl->addLayout(texty, 1);
    hl->addWidget(Image2);

    // Left column: the caption of Panel1 shows through while the list panel is hidden.
    Panel1 = new QLabel(QStringLiteral("Nevyhledáno"), central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFixedWidth(px(265));
    auto* Label3 = new QLabel(QStringLiteral("Připojené moduly"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont tucny = Label3->font();
    tucny.setBold(true);
    Label3->setFont(tucny);
    Button1 = new QPushButton(QStringLiteral("Vyhledání modulů"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));

    // Panel2 fills its background, so while shown it covers the caption of Panel1 beneath it.
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    auto* Label5 = new QLabel(QStringLiteral("Rozhraní"), Panel2);
    Label5->setObjectName(QStringLiteral("Label5"));
    StringGrid2 = JednaBunka("StringGrid2", Panel2);
    Label4 = new QLabel(QStringLiteral("Nalezené moduly"), Panel2);
    Label4->setObjectName(QStringLiteral("Label4"));
    // The list starts with one empty row; Timer1Timer sets the real row count once a search
    // reports modules.
    StringGrid1 = new QTableWidget(1, 2, Panel2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Adresa"), QStringLiteral("Modul")});
    StringGrid1->verticalHeader()->hide();
    // "Adresa" is as wide as its caption and addresses need; "Modul" takes the rest, so the
    // list never scrolls sideways.
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    StringGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter lets Enter in the list open the module, see eventFilter.
    StringGrid1->installEventFilter(this);
    Button2 = new QPushButton(QStringLiteral("Otevřít modul"), Panel2);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* Label6 = new QLabel(QStringLiteral("Komunikační rychlost"), Panel2);
    Label6->setObjectName(QStringLiteral("Label6"));
    // Hidden, yet Timer1Timer still writes the rate into StringGrid3.
    Label6->hide();
    StringGrid3 = JednaBunka("StringGrid3", Panel2);
    StringGrid3->hide();
    auto* l2 = new QVBoxLayout(Panel2);
    l2->setContentsMargins(0, 0, 0, 0);
    l2->addWidget(Label5);
    l2->addWidget(StringGrid2);
    l2->addSpacing(6);
    l2->addWidget(Label4);
    l2->addWidget(StringGrid1, 1);
    l2->addWidget(Button2);
    l2->addWidget(Label6);
    l2->addWidget(StringGrid3);
    Panel2->hide();

    auto* l1 = new QVBoxLayout(Panel1);
    l1->setContentsMargins(8, 8, 8, 8);
    l1->addWidget(Label3);
    l1->addWidget(Button1);
    l1->addSpacing(6);
    l1->addWidget(Panel2, 1);
    l1->addStretch(0);

    // Right column: the client area with its picture underneath every form.
    Panel_Form = new TKlientskaPlocha(central);
    Panel_Form->setObjectName(QStringLiteral("Panel_Form"));
    Panel_Form->setMinimumSize(px(712), px(488));
    Image3 = new QLabel(Panel_Form);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(ObrazekModulu(420, 220, 6));
    Image3->setAlignment(Qt::AlignCenter);

    auto* obsah = new QHBoxLayout;
    obsah->setContentsMargins(0, 0, 0, 0);
    obsah->setSpacing(0);
    obsah->addWidget(Panel1);
    obsah->addWidget(Panel_Form, 1);
    auto* lc = new QVBoxLayout(central);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(0);
    lc->addWidget(pas);
    lc->addLayout(obsah, 1);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { OtevritModul(); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { OtevritModul(); });

    // Client area at least 977 x 593 under the menu; the width is fixed, the height may grow.
    // The window starts taller, so that every tab of a panel with eight channels (inputs,
    // counters and their buttons) shows whole; larger panels scroll.
    const int menu = menuBar()->sizeHint().height();
    setFixedWidth(px(977));
    setMinimumHeight(px(593) + menu);
    resize(px(977), px(VyskaKlientaNaStartu) + menu);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Polls the shared record four times a second; it starts only at the end of the constructor,
    // once the record and the settings are loaded.
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // Creation: timer resolution, records, settings, log mask, start lines, captions.
    flplat::timeBeginPeriod(1);
    InicializaceDat(Dat);
    NactiINI(Dat);
    OtevrenyRadek = 0;
    // Only the low 16 bits of the level read from the INI become the log mask.
    Dat.StupenLOG = Word(Dat.VyhledatINI.StupenLOG & 0xFFFF);
    ZapisLog(Dat.StupenLOG, LogOperace, QString());
    ZapisLog(Dat.StupenLOG, LogOperace, QStringLiteral("Start programu ") + CaraLogu);
    Label2->setText(TextVerze);
    // No current cell, so nothing counts as chosen until the user picks a row.
    StringGrid1->setCurrentCell(-1, -1);
    StringGrid1->clearSelection();

    Timer1->start();
}

TForm1::~TForm1()
{
    // A window destroyed without being closed still must not leave a search or an interface
    // running behind it.
    if (!Ukonceno) {
        ZrusVsechnaHledani();
        if (AktualniPanel) {
            delete AktualniPanel;
            AktualniPanel = nullptr;
        }
        if (Dat.NalezeneFL.Otevreno) {
            Txxx090_Done(Dat.NalezeneFL.Rozhrani, &Dat.NalezeneFL.HNDL);
            Dat.NalezeneFL.Otevreno = false;
        }
        flplat::timeEndPeriod(1);
    }
}

TForm_Vyhledat* TForm1::PosledniVyhledat() const
{
    // Only direct children count; the last one found is the most recently created search form.
    const auto formy = Panel_Form->findChildren<TForm_Vyhledat*>(Qt::FindDirectChildrenOnly);
    return formy.isEmpty() ? nullptr : formy.constLast();
}

void TForm1::UmistiFormular(QWidget* form)
{
    // Forms that the new one covers are hidden; a covered search form keeps searching.
    for (QObject* o : Panel_Form->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != form)
            w->hide();
    // The form becomes a plain child widget, so it is embedded instead of opening its own window;
    // reparenting hides it, which is why every caller calls show() afterwards.
    form->setWindowFlags(Qt::Widget);
    form->setParent(Panel_Form);
    form->setGeometry(Panel_Form->rect());
    // Filling its background keeps Image3 and hidden forms from showing through.
    form->setAutoFillBackground(true);
}

void TForm1::OknoZavrit(const QString& kontext)
{
    if (!AktualniPanel)
        return;
    try {
        ZapisLog(Dat.StupenLOG, LogPodrobnosti, kontext + QStringLiteral(" - OknoZavrit.Close"));
        TFormDat* panel = AktualniPanel;
        // Cleared before close and delete, so code reached while the panel closes sees no current
        // panel and the member never dangles; an exception from either call is logged and not
        // passed on.
        AktualniPanel = nullptr;
        panel->close();
        delete panel;
        ZapisLog(Dat.StupenLOG, LogPodrobnosti, kontext + QStringLiteral(" - Zavreno"));
    } catch (...) {
        ZapisLog(Dat.StupenLOG, LogChyby, kontext + QStringLiteral(" - Exception"));
    }
}

void TForm1::PrepisRadek(int radek)
{
    // Rows count from 1 like the list's module rows; the module column of the opened row is bold.
    if (radek < 1 || radek > StringGrid1->rowCount())
        return;
    QTableWidgetItem* it = StringGrid1->item(radek - 1, 1);
    if (!it)
        return;
    QFont f = StringGrid1->font();
    f.setBold(radek == OtevrenyRadek);
    it->setFont(f);
}

void TForm1::ZastavHledani(const QString& kontext)
{
    TNalezeneFL& nf = Dat.NalezeneFL;
    if (!nf.ProbihaHledani)
        return;
    ZapisLog(Dat.StupenLOG, LogPodrobnosti, kontext + QStringLiteral(" - Zastaveni hledani"));
    // After the request the loop sleeps 1 ms and processes events, so the search form's timer can
    // run and clear ProbihaHledani; it also ends once no direct-child search form has fHledej set.
    nf.UkoncitHledani = true;
    while (nf.ProbihaHledani) {
        // The search form's timer sees the request and stops; should no form be searching
        // any more, there is nobody to answer, and the flag is stale.
        const auto formy = Panel_Form->findChildren<TForm_Vyhledat*>(Qt::FindDirectChildrenOnly);
        if (std::none_of(formy.begin(), formy.end(), [](const TForm_Vyhledat* f) { return f->fHledej; })) {
            nf.ProbihaHledani = false;
            nf.UkoncitHledani = false;
            break;
        }
        QThread::msleep(1);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void TForm1::ZrusVsechnaHledani()
{
    // Each search form is cancelled, then both flags are cleared at once, without waiting for any
    // form to answer.
    for (TForm_Vyhledat* f : Panel_Form->findChildren<TForm_Vyhledat*>(Qt::FindDirectChildrenOnly))
        f->ZrusHledani();
    Dat.NalezeneFL.ProbihaHledani = false;
    Dat.NalezeneFL.UkoncitHledani = false;
}

void TForm1::Button1Click()
{
    // A covered search form must not go on using an interface that the new one will close:
    // a running search is stopped first, as opening a module does.
    ZastavHledani(QStringLiteral("Vyhledat"));

    // The bold row is cleared before the panel goes, and OtevrenyRadek becomes 0.
    const int radek = OtevrenyRadek;
    OtevrenyRadek = 0;
    PrepisRadek(radek);
    OknoZavrit(QStringLiteral("Vyhledat"));

    auto* form = new TForm_Vyhledat(Panel_Form);
    // The search form is never made AktualniPanel, so later OknoZavrit calls leave it alone;
    // UmistiFormular only hides it.
    form->PDat = &Dat;
    UmistiFormular(form);
    form->show();
    form->raise();
    Panel_Form->raise();
}

void TForm1::OProgramuClick()
{
    // The About form becomes AktualniPanel, so the next search or module opening frees it.
    OknoZavrit(QStringLiteral("O programu"));
    auto* form = new TForm_About(Panel_Form);
    UmistiFormular(form);
    form->show();
    form->raise();
    AktualniPanel = form;
    Panel_Form->raise();
}

void TForm1::NapovedaClick()
{
    // A relative name, so both the check and the opening resolve it against the current working
    // directory.
    const QString soubor = QStringLiteral("Q_fl_Napoveda.pdf");
    if (QFileInfo::exists(soubor))
        SpustSoubor(soubor, QString(), QString(), 1);
    else
        ZobrazZpravu(this, QStringLiteral("Nenalezen soubor Q_fl_Napoveda.pdf"));
}

void TForm1::Timer1Timer()
{
    TNalezeneFL& nf = Dat.NalezeneFL;
    // Acts only on a change and clears Zmena at the end, so each reported change is drawn once.
    if (!nf.Zmena)
        return;
    StringGrid2->item(0, 0)->setText(nf.RozhraniS);
    StringGrid3->item(0, 0)->setText(nf.BaudS);
    if (nf.Pocet > 0) {
        Label4->setText(QStringLiteral("Nalezené moduly  (%1)").arg(nf.Pocet));
        StringGrid1->clearContents();
        // Row i holds TabFL[i]: the address in column 0, and the type, " v." and the version in
        // column 1; OtevritModul reads type and version back from that second column.
        StringGrid1->setRowCount(nf.Pocet);
        for (int i = 0; i < nf.Pocet; ++i) {
            const TFL& m = nf.TabFL[std::size_t(i)];
            StringGrid1->setItem(i, 0, new QTableWidgetItem(QString::number(m.Adresa)));
            StringGrid1->setItem(i, 1, new QTableWidgetItem(m.Typ + QStringLiteral(" v.") + m.Verze));
        }
        // The new items carry the plain font, so the opened row is made bold again after the
        // rebuild.
        PrepisRadek(OtevrenyRadek);
        StringGrid1->selectRow(0);
        Panel2->show();
    } else {
        Panel1->setText(QStringLiteral("Nenalezeno"));
        Label4->setText(QStringLiteral("Nalezené moduly"));
        StringGrid1->clearContents();
        // One empty row is left, and with Panel2 hidden the "Nenalezeno" caption of Panel1 shows
        // through.
        StringGrid1->setRowCount(1);
        StringGrid2->item(0, 0)->setText(QString());
        StringGrid3->item(0, 0)->setText(QString());
        Panel2->hide();
    }
    nf.Zmena = false;
}

void TForm1::OtevritModul()
{
    // With no current row, currentRow() is -1, so radek is 0, the text stays empty and the checks
    // below stop with "Typ=prazdny".
    const int radek = StringGrid1->currentRow() + 1;  // 1 = first module
    const QTableWidgetItem* it = radek >= 1 ? StringGrid1->item(radek - 1, 1) : nullptr;
    const QString text = it ? it->text() : QString();
    ZapisLog(Dat.StupenLOG, LogOperace, QStringLiteral("Vyber modulu - Start, modul = ") + text);

    ZastavHledani(QStringLiteral("Vyber modulu"));

    // The list may still show the modules of an earlier search whose interface is gone
    // (a later start failed after closing it): a panel must not run on a closed handle.
    if (!Dat.NalezeneFL.Otevreno) {
        ZapisLog(Dat.StupenLOG, LogChyby, QStringLiteral("Vyber modulu - Rozhrani neni otevreno"));
        return;
    }

    const int stary = OtevrenyRadek;
    OtevrenyRadek = 0;
    // The previous row loses its bold here, before the type and version checks.
    PrepisRadek(stary);

    const QString typ = text.mid(0, 8);
    // The column text is split by position: with an eight-character type such as "ABCDEFGH
    // v.1.05", characters 0 to 7 give the type and the four from index 11 give "1.05".
    const QString verze = text.mid(11, 4);
    if (typ.isEmpty()) {
        ZapisLog(Dat.StupenLOG, LogChyby, QStringLiteral("Vyber modulu - Typ=prazdny"));
        return;
    }
    if (verze.isEmpty()) {
        ZapisLog(Dat.StupenLOG, LogChyby, QStringLiteral("Vyber modulu - Verze=prazdny"));
        return;
    }

    OknoZavrit(QStringLiteral("Vyber modulu"));
    ZapisLog(Dat.StupenLOG, LogPodrobnosti, QStringLiteral("Vyber modulu - Otevreni"));

    const QString panel = PanelProModul(typ, verze);
    // When PanelProModul yields no name, or VytvorPanel returns null for it, the
    // unsupported-module panel is shown instead.
    TFormDat* form = panel.isEmpty() ? nullptr : VytvorPanel(panel, Panel_Form);
    if (!form)
        form = new TForm_Nepodporovan(Panel_Form);
    UmistiFormular(form);
    form->FormFL = form;
    form->PDat = &Dat;
    // The panel gets the 0-based index into TabFL and the whole list text.
    form->VybranyModul = radek - 1;
    form->TypVerze = text;
    form->show();
    form->raise();
    ZapisLog(Dat.StupenLOG, LogPodrobnosti, QStringLiteral("Vyber modulu - Otevreno"));
    AktualniPanel = form;
    Panel_Form->raise();

    // Set only after a panel has been placed, so the bold row always matches the open panel.
    OtevrenyRadek = radek;
    PrepisRadek(radek);
    ZapisLog(Dat.StupenLOG, LogOperace, QStringLiteral("Vyber modulu - Stop"));
}

bool TForm1::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == StringGrid1 && ev->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(ev)->key();
        // Return and Enter are consumed, so the table does not handle them itself; every other key
        // passes on.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OtevritModul();
            return true;
        }
    }
    return QMainWindow::eventFilter(obj, ev);
}

void TForm1::ZavritRozhrani(const QString& kontext)
{
    TNalezeneFL& nf = Dat.NalezeneFL;
    // Guarded by Otevreno, so Txxx090_Done runs at most once for each opening.
    if (!nf.Otevreno)
        return;
    ZapisLog(Dat.StupenLOG, LogPodrobnosti, kontext + QStringLiteral(" - Txxx090_Done"));
    Txxx090_Done(nf.Rozhrani, &nf.HNDL);
    nf.Otevreno = false;
}

void TForm1::closeEvent(QCloseEvent* ev)
{
    // A second close is accepted at once, without repeating the shutdown.
    if (Ukonceno) {
        ev->accept();
        return;
    }
    Ukonceno = true;
    ZapisLog(Dat.StupenLOG, LogOperace, QStringLiteral("Konec programu - Start"));
    // A failed save is reported to the user, but the shutdown goes on.
    if (!UlozINI(Dat)) {
        ZapisLog(Dat.StupenLOG, LogPodrobnosti,
                 QStringLiteral("Konec programu - UlozINI - exception (přístup k souboru)"));
        ZobrazZpravu(this, QStringLiteral("Chyba přístupu k INI souboru."));
    }
    OknoZavrit(QStringLiteral("Konec programu"));
    // A search still running would send its next request over the interface closed below.
    ZrusVsechnaHledani();
    ZavritRozhrani(QStringLiteral("Konec programu"));
    // The timer stops only after the searches are cancelled and the interface is closed.
    Timer1->stop();
    ZapisLog(Dat.StupenLOG, LogOperace, QStringLiteral("Konec programu ") + CaraLogu);
    ZapisLog(Dat.StupenLOG, LogOperace, QString());
    flplat::timeEndPeriod(1);
    ev->accept();
}
