/*
 * Runs a module panel: a window with three tabs and a worker thread that talks to the module
 * through the Txxx090 facade. The form sets request flags in TStavPanelu from its buttons.
 * TKomThreadZaklad::Execute polls these flags, runs configuration transfers step by step, and asks
 * the form to repaint through Vypis, which blocks until the form has handled the request.
 * TRizeniVlakna is the shared stop and handshake object. FormShow makes a new one and starts the
 * thread; FormClose ends the thread and waits for it to finish. TCfgZapis and the dialogs cover
 * saving the configuration to and loading it from .cfg files.
 */
#include "RamecPanelu.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Mrizka.h"
#include "PruzneRady.h"
#include "Txxx090.h"

// One shared pause set, created on first use. Each form copies it in its constructor, so changes
// made here before a form is built apply to that form.
TPauzyPanelu& VychoziPauzyPanelu()
{
    static TPauzyPanelu p;
    return p;
}

// Moves a single set bit one place to the left within `sirka` bits and wraps back to 1 when it
// falls off or passes `nejvyssi`. For example, with sirka 4: vzor 2 gives 4, and vzor 8 gives 16 &
// 15 = 0, so the result is 1. With nejvyssi 4, vzor 4 gives 8, which is above the limit, so the
// result is again 1.
Cardinal DalsiBeziciJednicka(Cardinal vzor, int sirka, Cardinal nejvyssi)
{
    // A shift of 32 or more would be undefined in a narrower type and would overflow the mask, so
    // widths from 32 upwards use a full 32-bit mask.
    const quint64 maska = sirka >= 32 ? 0xFFFFFFFFull : (quint64(1) << sirka) - 1;
    const Cardinal dalsi = Cardinal((quint64(vzor) << 1) & maska);
    return dalsi == 0 || dalsi > nejvyssi ? 1 : dalsi;
}

// ---------------------------------------------------------------- TRizeniVlakna

void TRizeniVlakna::Ukoncit()
{
    {
        // The flag is set under the mutex so that a waiter cannot check it and then sleep between
        // the set and the notify.
        std::lock_guard<std::mutex> z(m_);
        ukonceno_ = true;
    }
    cv_.notify_all();
}

// Sleeps up to `ms` milliseconds but wakes at once on Ukoncit. It returns false when the thread
// should stop. With ms of 0 or less it only checks the flag, without waiting.
bool TRizeniVlakna::Cekej(int ms)
{
    std::unique_lock<std::mutex> z(m_);
    if (ms > 0)
        cv_.wait_for(z, std::chrono::milliseconds(ms), [this] { return ukonceno_.load(); });
    return !ukonceno_;
}

// Hands out increasing ids to display requests, starting at 1. CekejNaVypis later waits until its
// id is done.
quint64 TRizeniVlakna::NovyVypis()
{
    std::lock_guard<std::mutex> z(m_);
    return ++posledni_;
}

void TRizeniVlakna::VypisHotov(quint64 id)
{
    {
        std::lock_guard<std::mutex> z(m_);
        // Only the highest finished id is kept. A lower id finishing late cannot lower it and
        // release a waiter too early.
        if (id > hotovo_)
            hotovo_ = id;
    }
    cv_.notify_all();
}

bool TRizeniVlakna::CekejNaVypis(quint64 id)
{
    std::unique_lock<std::mutex> z(m_);
    // Wakes either when the form has handled this id or when the thread is told to stop. This
    // keeps a closing panel from waiting forever on a request the form never runs.
    cv_.wait(z, [&] { return ukonceno_.load() || hotovo_ >= id; });
    return !ukonceno_;
}

// ---------------------------------------------------------------- TKomThreadZaklad

TKomThreadZaklad::TKomThreadZaklad(TFormPanelu* form, TStavPanelu& stav, const TPopisPanelu& popis,
                                   const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : FormFL(form), StavPanelu(stav), popis_(popis), pauzy_(pauzy), rizeni_(std::move(rizeni))
{
}

// Shows TextVypisu or refreshes tab TypVypisu on the form's thread, and blocks the worker until
// that is done. It returns false once the thread is stopping, so callers abandon their sequence.
bool TKomThreadZaklad::Vypis()
{
    if (Ukonceno())
        return false;
    const quint64 id = rizeni_->NovyVypis();
    // The members are copied before queueing, because the worker may change TypVypisu and
    // TextVypisu before the form runs the lambda. The control object is captured as a shared
    // pointer so it outlives the worker if needed.
    const int typ = TypVypisu;
    const QString text = TextVypisu;
    std::shared_ptr<TRizeniVlakna> rizeni = rizeni_;
    TFormPanelu* form = FormFL;
    // Queued to the form: a call still pending when the panel closes is skipped (the
    // thread has ended by then) or dropped with the form.
    QMetaObject::invokeMethod(
        form,
        [form, rizeni, id, typ, text] {
            if (!rizeni->Ukonceno())
                form->ProvedVypis(typ, text);
            // VypisHotov runs even when the display is skipped, so the waiting worker is always
            // released.
            rizeni->VypisHotov(id);
        },
        Qt::QueuedConnection);
    return rizeni_->CekejNaVypis(id);
}

// Type 0 is the status-bar text in ProvedVypis; the other types refresh a tab.
bool TKomThreadZaklad::UkazText(const QString& text)
{
    TypVypisu = 0;
    TextVypisu = text;
    return Vypis();
}

// Tab numbers 1 to 3 match the cases of ProvedVypis: overview, module configuration and live
// values.
bool TKomThreadZaklad::ObnovZalozku(int zalozka)
{
    TypVypisu = zalozka;
    return Vypis();
}

void TKomThreadZaklad::Log(Word uroven, const QString& text)
{
    ZapisLog(StupenLOG, uroven, popis_.Znacka + QStringLiteral(" - Thread - ") + text);
}

Cardinal TKomThreadZaklad::Posli(Byte prikaz, Byte subkod, std::array<Byte, 5>& d, TBuffer* buffer)
{
    // With no interface open the facade returns without touching the status: that must
    // not read as success.
    Cardinal status = 12;
    // When no buffer is given, a local zeroed one is passed in its place, so callers that need no
    // data can pass nullptr.
    TBuffer mistni{};
    Txxx090_Prikaz(StavPanelu.RozhraniModulu, StavPanelu.HNDLModulu, StavPanelu.AdresaModulu, prikaz, subkod,
                   d[0], d[1], d[2], d[3], d[4], status, buffer ? *buffer : mistni);
    return status;
}

// Sends a command and reports a nonzero status in the status bar and the log. The stop flag is
// checked again after the call, so a command cut short by closing the panel is not reported as a
// communication error.
bool TKomThreadZaklad::Prikaz(Byte prikaz, Byte subkod, std::array<Byte, 5>& d, TBuffer* buffer)
{
    if (Ukonceno())
        return false;
    const Cardinal status = Posli(prikaz, subkod, d, buffer);
    if (Ukonceno())
        return false;
    if (status != 0) {
        ChybaKomunikace(status);
        return false;
    }
    return true;
}

void TKomThreadZaklad::ChybaKomunikace(Cardinal status)
{
    const QString text = QStringLiteral("Chyba komunikace - ") +
                         QString::fromUtf8(Txxx090_ErrText(StavPanelu.RozhraniModulu, status));
    UkazText(text);
    Log(1, text);
}

void TKomThreadZaklad::ChybaZapisu(const QString& text)
{
    UkazText(text);
    Log(1, text);
}

// One write request: `posli` does the transfer. A failed transfer returns false without the
// completion messages. On success the text is shown, the post-write pause runs, and then "OK" is
// shown.
bool TKomThreadZaklad::ObsluzZapis(const QString& jmeno, const std::function<bool()>& posli, const QString& text)
{
    Log(2, QStringLiteral("Start ") + jmeno);
    if (!posli())
        return false;
    if (!UkazText(text) || !Pauza(pauzy_.PoZapisu) || !UkazText(QStringLiteral("OK")))
        return false;
    Log(2, QStringLiteral("Stop ") + jmeno);
    return true;
}

bool TKomThreadZaklad::Restart()
{
    // The flag is cleared first, so a failing restart is not retried on the next pass unless it is
    // requested again.
    StavPanelu.fRestartModulu = false;
    Log(2, QStringLiteral("Start restart modulu"));
    // In manual mode no command is sent; the user is only told to power-cycle the module.
    if (popis_.Restart == TPopisPanelu::RestartRucne) {
        if (!UkazText(QStringLiteral("Proveďte restart modulu vypnutím a zapnutím napájení")))
            return false;
        Log(2, QStringLiteral("Stop restart modulu"));
        return true;
    }
    if (!UkazText(QStringLiteral("Restart modulu ...")))
        return false;
    // The command code, 101 or 1, is both the command and the third data byte. The subcode is
    // always 255.
    std::array<Byte, 5> d{0, 255, Byte(popis_.Restart == TPopisPanelu::RestartPrikaz101 ? 101 : 1), 0, 255};
    if (!Prikaz(popis_.Restart == TPopisPanelu::RestartPrikaz101 ? 101 : 1, 255, d))
        return false;
    if (!Pauza(pauzy_.Restart) || !UkazText(QStringLiteral("Restartováno")) || !Pauza(pauzy_.PoRestartu) ||
        !UkazText(QStringLiteral("OK")))
        return false;
    Log(2, QStringLiteral("Stop restart modulu"));
    if (popis_.CteniPoRestartu) {
        // The module may come back with other settings: read them in the next pass.
        StavPanelu.StavNacteniKonfigurace = 0;
        StavPanelu.fNacteniKonfigurace = true;
    }
    return true;
}

// After command 101 with subcode 0 succeeds, the stored status register is cleared locally by
// NulujStatusR, so the display does not wait for the next read.
bool TKomThreadZaklad::MazaniStatusReg()
{
    StavPanelu.fMazaniStatusReg = false;
    Log(2, QStringLiteral("Start mazani Status reg"));
    std::array<Byte, 5> d{};
    if (!Prikaz(101, 0, d))
        return false;
    NulujStatusR();
    if (!UkazText(QStringLiteral("Smazáno")) || !Pauza(pauzy_.PoZapisu) || !UkazText(QStringLiteral("OK")))
        return false;
    Log(2, QStringLiteral("Stop mazani Status reg"));
    return true;
}

// Command 100 returns the register in `d`, which UlozStatusR stores for display.
bool TKomThreadZaklad::CtiStatusRegistr()
{
    std::array<Byte, 5> d{};
    if (!Prikaz(100, 0, d))
        return false;
    UlozStatusR(d);
    return true;
}

// One step of a configuration read (cteni) or write per call. State 0 announces and starts it,
// state 1 repeats the panel's step until it is done, and state 2 refreshes the tabs and finishes.
// Execute keeps calling this while the request flag is set.
void TKomThreadZaklad::KrokKonfigurace(bool cteni)
{
    std::atomic<int>& stav = cteni ? StavPanelu.StavNacteniKonfigurace : StavPanelu.StavZapisuKonfigurace;
    std::atomic<bool>& pozadavek = cteni ? StavPanelu.fNacteniKonfigurace : StavPanelu.fZapisKonfigurace;
    switch (stav.load()) {
    case 0: {
        const QString text =
            cteni ? QStringLiteral("Načítání konfigurace ...") : QStringLiteral("Zápis konfigurace ...");
        // The write's copy of the configuration is taken before the announcement shows, so
        // whatever the user changes once "Zápis konfigurace ..." is up waits for the next write.
        if (cteni)
            ZacatekCteni();
        else
            ZacatekZapisu();
        // A failed display means the thread is stopping, so the state stays 0 and nothing is
        // logged.
        if (!UkazText(text))
            return;
        Log(2, text);
        stav = 1;
        return;
    }
    case 1:
        switch (cteni ? KrokCteni() : KrokZapisu()) {
        case TKrok::Pokracuj:
        // Pokracuj and Ukonceno leave the state at 1. The next pass calls the same step again, or
        // the loop ends.
        case TKrok::Ukonceno:
            return;
        case TKrok::Hotovo:
            stav = 2;
            return;
        case TKrok::Chyba:
            // Under the Zahodit rule the request is dropped and the transfer starts over only when
            // asked again. Under any other rule the state stays 1, so the failed step is retried
            // on the next pass.
            if ((cteni ? PravidloCteni() : PravidloZapisu()) == TPravidloChyby::Zahodit) {
                stav = 0;
                pozadavek = false;
            }
            return;
        }
        return;
    case 2:
        // Tab 3 is refreshed only when the panel's description asks for it. Any display that fails
        // leaves the state at 2, so the refresh runs again on the next pass.
        if (!ObnovZalozku(1) || !ObnovZalozku(2))
            return;
        if (popis_.ObnovitOkamziteKonfiguraci && !ObnovZalozku(3))
            return;
        stav = 0;
        pozadavek = false;
        // A finished read triggers the initial live-value read. A finished write triggers a module
        // restart, so the module picks up the new settings.
        if (cteni)
            StavPanelu.fCteniInitAktual = true;
        else
            StavPanelu.fRestartModulu = true;
        if (!UkazText(QStringLiteral("OK")))
            return;
        Log(2, cteni ? QStringLiteral("Stop nacitani konfigurace") : QStringLiteral("Stop zapisu konfigurace"));
        return;
    // Any unknown state restarts the transfer from its announcement.
    default:
        stav = 0;
        return;
    }
}

// The requests of one pass outside a configuration transfer; false when one failed.
bool TKomThreadZaklad::ObsluhaPozadavku()
{
    // The order is fixed: restart, the panel's own writes, clearing the status register, the
    // panel's own operations, then reads. A failure ends the pass, and the requests after it wait
    // for the next one.
    if (StavPanelu.fRestartModulu && !Restart())
        return false;
    if (!VlastniZapisy())
        return false;
    if (StavPanelu.fMazaniStatusReg && !MazaniStatusReg())
        return false;
    if (!VlastniOperace())
        return false;
    // The flag is cleared before reading. When the description has no initial read, the flag only
    // leads on to a normal live read.
    if (StavPanelu.fCteniInitAktual) {
        StavPanelu.fCteniInitAktual = false;
        if (popis_.CteniInit) {
            Log(2, QStringLiteral("Start cteni init aktual"));
            if (!CteniInitAktual())
                return false;
            Log(2, QStringLiteral("Stop cteni init aktual"));
        }
        StavPanelu.fCteniAktual = true;
    }
    // Tab index 2 is the live-values tab, so while it is showing the values are read on every
    // pass, not only on request.
    if (StavPanelu.fCteniAktual || StavPanelu.Zalozka == 2) {
        StavPanelu.fCteniAktual = false;
        // A non-negative Aktual in the pause set overrides the panel's own live-read pause.
        if (!Pauza(pauzy_.Aktual >= 0 ? pauzy_.Aktual : popis_.PauzaAktual))
            return false;
        Log(2, QStringLiteral("Start cteni aktual"));
        if (!CteniAktual())
            return false;
        Log(4, QStringLiteral("Vypis cteni aktual"));
        if (!ObnovZalozku(3) || !UkazText(QStringLiteral("OK")))
            return false;
        Log(2, QStringLiteral("Stop cteni aktual"));
    }
    return !Ukonceno();
}

// The main loop of the worker thread. A pending configuration read takes priority over a write,
// and both skip the idle pause, so their steps run back to back. The idle pause follows only a
// successful request pass, so after a failure the next pass starts at once.
void TKomThreadZaklad::Execute()
{
    Log(2, QStringLiteral("Start"));
    while (!Ukonceno()) {
        QThread::yieldCurrentThread();
        if (Ukonceno())
            break;
        if (StavPanelu.fNacteniKonfigurace) {
            KrokKonfigurace(true);
            continue;
        }
        if (StavPanelu.fZapisKonfigurace) {
            KrokKonfigurace(false);
            continue;
        }
        if (ObsluhaPozadavku())
            Pauza(pauzy_.Necinnost);
    }
    Log(2, QStringLiteral("Konec"));
}

// ---------------------------------------------------------------- TCfgZapis

void TCfgZapis::Sekce(const QString& nazev)
{
    // Sections are separated by a blank line, but no blank line comes before the first section.
    if (!radky_.isEmpty())
        radky_ << QString();
    radky_ << QLatin1Char('[') + nazev + QLatin1Char(']');
}

void TCfgZapis::Klic(const QString& klic, const QString& hodnota)
{
    radky_ << klic + QStringLiteral(" = ") + hodnota;
}

// Each line, the last one included, ends with CR LF.
QString TCfgZapis::Text() const
{
    QString t;
    for (const QString& r : radky_)
        t += r + QStringLiteral("\r\n");
    return t;
}

bool TCfgZapis::Uloz(const QString& nazevSouboru) const
{
    // The file is written in Windows-1250 rather than UTF-8.
    return UlozTextovySoubor(nazevSouboru, radky_, TKodovani::Windows1250);
}

// ---------------------------------------------------------------- dialogs

namespace {
const QString filtrOtevreni = QStringLiteral("Konfigurační soubory (*.cfg);;Všechny soubory (*.*)");
const QString filtrUlozeni = QStringLiteral("Konfigurační soubory (*.cfg);;Všechny sounory (*.*)");
} // namespace

// Each dialog is a static function object returned by reference, so every caller shares it. It
// returns the chosen path, or an empty string when the dialog is cancelled.
TDialogSouboru& DialogOtevreniCfg()
{
    static TDialogSouboru d = [](QWidget* rodic, const QString&) {
        QFileDialog dlg(rodic, QString(), QString(), filtrOtevreni);
        dlg.setObjectName(QStringLiteral("OpenDialog1"));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        // ExistingFile only accepts a file that already exists.
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setDefaultSuffix(QStringLiteral("cfg"));
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                  : QString();
    };
    return d;
}

TDialogSouboru& DialogUlozeniCfg()
{
    static TDialogSouboru d = [](QWidget* rodic, const QString& navrh) {
        QFileDialog dlg(rodic, QString(), QString(), filtrUlozeni);
        dlg.setObjectName(QStringLiteral("SaveDialog1"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("cfg"));
        // The suggested name from NavrhNazvuSouboru is preselected in the save dialog.
        dlg.selectFile(navrh);
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                  : QString();
    };
    return d;
}

// ---------------------------------------------------------------- TFormPanelu

namespace {
QPushButton* tlacitko(const char* jmeno, const QString& text, QWidget* rodic)
{
    auto* b = new QPushButton(text, rodic);
    b->setObjectName(QString::fromLatin1(jmeno));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* popisek(const char* jmeno, const QString& text, QWidget* rodic)
{
    auto* l = new QLabel(text, rodic);
    l->setObjectName(QString::fromLatin1(jmeno));
    return l;
}

QComboBox* seznam(const char* jmeno, const QStringList& polozky, QWidget* rodic)
{
    auto* c = new QComboBox(rodic);
    c->setObjectName(QString::fromLatin1(jmeno));
    c->addItems(polozky);
    return c;
}
} // namespace

// Builds the three tabs with the parts every panel shares: overview text and grid, communication
// parameters with buttons, and the status-register grid. Each panel fills OblastPrehledu,
// OblastKonfigurace, OblastPodTlacitky and OblastOkamzitych itself afterwards.
TFormPanelu::TFormPanelu(QWidget* parent, const TPopisPanelu& popis)
    : TFormDat(parent), Pauzy(VychoziPauzyPanelu()), popis_(popis)
{
    // The worker's queued display calls are aimed at FormFL.
    FormFL = this;
    resize(750, 500);
    auto* hlavni = new QVBoxLayout(this);
    hlavni->setContentsMargins(6, 6, 6, 0);

    Label6 = popisek("Label6", QString(), this);
    QFont f = Label6->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    Label6->setFont(f);
    hlavni->addWidget(Label6);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    hlavni->addWidget(PageControl1, 1);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    // Each tab scrolls when the client area is smaller than its controls need.
    // Rows registered with PridejPruznouRadu stack when the tab is narrower than they are.
    auto zalozka = [this](QWidget* obsah, const QString& titulek) {
        PageControl1->addTab(PosuvnaZalozka(obsah), titulek);
    };
    zalozka(TabSheet1, QStringLiteral(" Přehled "));
    zalozka(TabSheet2, QStringLiteral(" Konfigurace modulu "));
    zalozka(TabSheet3, QStringLiteral(" Okamžité hodnoty "));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    textStavu_ = new QLabel(StatusBar1);
    textStavu_->setObjectName(QStringLiteral("StatusBar1Panel0"));
    StatusBar1->addWidget(textStavu_, 1);
    hlavni->addWidget(StatusBar1);

    // Overview: description on the left, the parameter grid beside it.
    auto* prehled = new QHBoxLayout(TabSheet1);
    auto* popisy = new QVBoxLayout;
    Label1 = popisek("Label1", QString(), TabSheet1);
    QFont fp = Label1->font();
    fp.setBold(true);
    Label1->setFont(fp);
    Label2 = popisek("Label2", QString(), TabSheet1);
    Label2->setWordWrap(true);
    popisy->addWidget(Label1);
    popisy->addWidget(Label2);
    OblastPrehledu = new QVBoxLayout;
    popisy->addLayout(OblastPrehledu);
    popisy->addStretch(1);
    prehled->addLayout(popisy, 1);
    StringGrid1 = VytvorMrizku(TabSheet1, QStringLiteral("StringGrid1"), 1, 2);
    NastavBunku(StringGrid1, 0, 0, QStringLiteral("Parametr"));
    NastavBunku(StringGrid1, 1, 0, QStringLiteral("Hodnota"));
    // The captions take the width they need, the values the rest; longer values wrap.
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SirkaPodleSloupcu(StringGrid1);
    prehled->addWidget(StringGrid1, 2, Qt::AlignTop);
    // The overview row is registered so that the description and the grid stack when the tab is
    // narrow.
    PridejPruznouRadu(TabSheet1, prehled);

    // Configuration: communication group and buttons, the panel's own area below them.
    auto* konfigurace = new QVBoxLayout(TabSheet2);
    auto* komunikace = new QGroupBox(QStringLiteral("Komunikační parametry"), TabSheet2);
    auto* mk = new QGridLayout(komunikace);
    Label9 = popisek("Label9", QStringLiteral("Adresa (1-254)"), komunikace);
    Edit1 = new QLineEdit(komunikace);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The validator accepts only digits; the 1-254 range is checked in NactiKomunikace.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit1));
    Label10 = popisek("Label10", QStringLiteral("Rychlost"), komunikace);
    QStringList baudy{QStringLiteral("2400 Bd"),  QStringLiteral("4800 Bd"),  QStringLiteral("9600 Bd"),
                      QStringLiteral("19200 Bd"), QStringLiteral("38400 Bd"), QStringLiteral("57600 Bd"),
                      QStringLiteral("115200 Bd")};
    if (popis_.Baud230400)
        baudy << QStringLiteral("230400 Bd");
    ComboBox1 = seznam("ComboBox1", baudy, komunikace);
    // The list index is the speed code minus 2, as in VypisKomunikace and NactiKomunikace. Index 2
    // ("9600 Bd") therefore stands for code 4.
    ComboBox1->setCurrentIndex(2);
    Label11 = popisek("Label11", QStringLiteral("Protokol"), komunikace);
    ComboBox2 = seznam("ComboBox2", {}, komunikace);
    Label12 = popisek("Label12", QStringLiteral("Parita Modbus RTU"), komunikace);
    ComboBox3 = seznam("ComboBox3", {QStringLiteral("sudá"), QStringLiteral("lichá"), QStringLiteral("žádná")},
                       komunikace);
    Label7 = popisek("Label7", QStringLiteral("Prodleva odpovědi [ms] (0-65534)"), komunikace);
    Edit2 = new QLineEdit(komunikace);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // The response-delay row is kept but hidden. NactiKomunikace always writes a delay of 0.
    Label7->hide();
    Edit2->hide();
    mk->addWidget(Label9, 0, 0);
    mk->addWidget(Edit1, 0, 1);
    mk->addWidget(Label10, 1, 0);
    mk->addWidget(ComboBox1, 1, 1);
    mk->addWidget(Label11, 2, 0);
    mk->addWidget(ComboBox2, 2, 1);
    mk->addWidget(Label12, 3, 0);
    mk->addWidget(ComboBox3, 3, 1);
    mk->addWidget(Label7, 4, 0);
    mk->addWidget(Edit2, 4, 1);

    // This runs after ComboBox2 and ComboBox3 exist, because it fills the protocol list and sets
    // which of the two lists are shown.
    NastavProtokol(popis_.Protokol);
    // On every panel the same place: the communication parameters with the buttons beside
    // them at the top, the panel's own controls below. The panel's columns stack when the
    // tab is too narrow for them, and then the buttons go under the parameters.
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addWidget(komunikace, 0, Qt::AlignTop);
    auto* sloupecTlacitek = new QVBoxLayout;
    tlacitka->addLayout(sloupecTlacitek);
    tlacitka->addStretch(1);
    konfigurace->addLayout(tlacitka);
    OblastKonfigurace = new QHBoxLayout;
    konfigurace->addLayout(OblastKonfigurace, 1);
    // The panel's area is registered before the button row, so when the tab narrows it stacks
    // first.
    PridejPruznouRadu(TabSheet2, OblastKonfigurace);
    PridejPruznouRadu(TabSheet2, tlacitka);
    Button1 = tlacitko("Button1", QStringLiteral("Načíst konfiguraci z modulu"), TabSheet2);
    Button2 = tlacitko("Button2", QStringLiteral("Zapsat konfiguraci do modulu"), TabSheet2);
    Button3 = tlacitko("Button3", QStringLiteral("Restartovat modul"), TabSheet2);
    Button22 = tlacitko("Button22", QStringLiteral("Tovární nastavení"), TabSheet2);
    Button23 = tlacitko("Button23", QStringLiteral("Načíst konfiguraci ze souboru"), TabSheet2);
    Button24 = tlacitko("Button24", QStringLiteral("Zapsat konfiguraci do souboru"), TabSheet2);
    for (QPushButton* b : {Button1, Button2, Button3, Button22, Button23, Button24})
        sloupecTlacitek->addWidget(b);
    OblastPodTlacitky = new QVBoxLayout;
    sloupecTlacitek->addLayout(OblastPodTlacitky);
    // A hidden restart button is also disabled, so it cannot be triggered through a shortcut or
    // focus.
    if (popis_.RestartSkryty) {
        Button3->hide();
        Button3->setEnabled(false);
    }

    // Live values: the panel's area; the status-register group is placed by the panel.
    OblastOkamzitych = new QVBoxLayout(TabSheet3);
    Button4 = tlacitko("Button4", QStringLiteral("Smazat"), TabSheet3);
    // The same width on every panel, room for the usual flags on one line; more flags wrap.
    StringGrid3 = VytvorMrizku(TabSheet3, QStringLiteral("StringGrid3"), 1, 1);
    StringGrid3->horizontalHeader()->setStretchLastSection(true);
    // The fixed width comes from the text that StavNaText gives for 0x70, plus the frame on both
    // sides and the cell margin.
    StringGrid3->setFixedWidth(2 * StringGrid3->frameWidth() + OkrajBunky(StringGrid3) +
                               StringGrid3->fontMetrics().horizontalAdvance(StavNaText(0x70)));

    connect(Button1, &QPushButton::clicked, this, &TFormPanelu::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormPanelu::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormPanelu::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormPanelu::Button4Click);
    connect(Button22, &QPushButton::clicked, this, &TFormPanelu::Button22Click);
    connect(Button23, &QPushButton::clicked, this, &TFormPanelu::Button23Click);
    connect(Button24, &QPushButton::clicked, this, &TFormPanelu::Button24Click);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TFormPanelu::ComboBox2Change);
    // The current tab index is written to the shared state that the worker reads to decide on live
    // reads.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { StavPanelu().Zalozka = i; });
}

TFormPanelu::~TFormPanelu()
{
    // The typed form stops the thread first; this covers a thread still running.
    if (thread_) {
        // Ukoncit wakes any wait in the worker, so wait() returns instead of blocking on a pending
        // display.
        rizeni_->Ukoncit();
        thread_->wait();
    }
}

// Moves the status grid and its clear button, created on TabSheet3, into a new group. That group
// goes into the layout `kam` that the panel chooses.
void TFormPanelu::PridejStatusRegistr(QBoxLayout* kam, const QString& jmenoPopisku)
{
    auto* skupina = new QGroupBox(QStringLiteral("Status registr"), TabSheet3);
    auto* g = new QGridLayout(skupina);
    auto* l = new QLabel(QStringLiteral("Aktivní příznaky"), skupina);
    l->setObjectName(jmenoPopisku);
    g->addWidget(l, 0, 0);
    StringGrid3->setParent(skupina);
    g->addWidget(StringGrid3, 0, 1);
    Button4->setParent(skupina);
    g->addWidget(Button4, 1, 1, Qt::AlignRight);
    // The empty third row absorbs any extra height, so the grid and button stay at the top of the
    // group.
    g->setRowStretch(2, 1);
    // As wide as its content on every panel, whatever stands beside it.
    skupina->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    kam->addWidget(skupina, 0, Qt::AlignTop);
}

void TFormPanelu::VypisStatusRegistr(const std::array<Byte, 4>& statusR)
{
    NastavBunku(StringGrid3, 0, 0, StatusRegistrNaText(statusR, popis_.PriznakyStatusu));
}

void TFormPanelu::NastavText(const QString& text)
{
    textStavu_->setText(text);
    // repaint paints the status bar at once, rather than waiting for the next event pass.
    StatusBar1->repaint();
    emit TextStavuZmenen(text);
}

QString TFormPanelu::TextStavu() const
{
    return textStavu_->text();
}

// Runs on the form's thread for each Vypis of the worker. The type numbers match UkazText (0) and
// ObnovZalozku (1 to 3).
void TFormPanelu::ProvedVypis(int typ, const QString& text)
{
    switch (typ) {
    case 0: NastavText(text); break;
    case 1:
        VypisZalozkaPrehled();
        ZalomDlouheRadky(StringGrid1);  // values longer than their column go onto more lines
        break;
    case 2: VypisZalozkaKonfiguraceModulu(); break;
    case 3: VypisZalozkaOkamziteHodnoty(); break;
    default: break;
    }
}

// Must run after the panel has filled OblastOkamzitych. Only its direct child layouts that run
// left to right are registered; vertical ones and widgets are left alone.
void TFormPanelu::FormCreate()
{
    // The rows the panel put on its live-values tab stack, in order, when the tab is narrower.
    for (int i = 0; i < OblastOkamzitych->count(); ++i)
        if (auto* rada = qobject_cast<QBoxLayout*>(OblastOkamzitych->itemAt(i)->layout()))
            if (rada->direction() == QBoxLayout::LeftToRight)
                PridejPruznouRadu(TabSheet3, rada);
    StavPanelu().Zalozka = PageControl1->currentIndex();
    VypisZalozkaKonfiguraceModulu();
    VypisZalozkaOkamziteHodnoty();
    NastavText(QStringLiteral("OK"));
}

// Runs on each non-spontaneous show. If a thread already runs it does nothing, otherwise it starts
// a new session that begins with a configuration read.
void TFormPanelu::FormShow()
{
    if (thread_)
        return;
    TFL fl;
    // With no data or an out-of-range selection, a default-built TFL is used.
    if (PDat && VybranyModul >= 0 && VybranyModul < int(PDat->NalezeneFL.TabFL.size()))
        fl = PDat->NalezeneFL.TabFL[VybranyModul];
    NastavIdentitu(fl);
    Label6->setText(TypVerze);
    PoZobrazeni();
    // What the panel showed or hid for this module changes the widths its tabs need.
    for (int i = 0; i < PageControl1->count(); ++i)
        if (auto* plocha = qobject_cast<QScrollArea*>(PageControl1->widget(i)))
            PrizpusobZalozku(plocha);
    TStavPanelu& s = StavPanelu();
    s.AdresaModulu = fl.Adresa;
    // Without data the interface is 99. A handle of 0 is used when the interface is not open.
    s.RozhraniModulu = PDat ? PDat->NalezeneFL.Rozhrani : 99;
    s.HNDLModulu = PDat && PDat->NalezeneFL.Otevreno ? PDat->NalezeneFL.HNDL : 0;
    s.Zalozka = PageControl1->currentIndex();
    // Each session gets its own control object. Displays still queued from an earlier session see
    // that session's stop flag and are skipped.
    rizeni_ = std::make_shared<TRizeniVlakna>();
    thread_.reset(VytvorThread(rizeni_));
    thread_->FormFL = this;
    thread_->StupenLOG = PDat ? PDat->StupenLOG : 0;
    s.StavNacteniKonfigurace = 0;
    s.fNacteniKonfigurace = true;
    thread_->start();
}

// Stops and joins the worker. Repeated calls, from hideEvent, closeEvent or Zavrit, return at once
// once the thread is gone.
void TFormPanelu::FormClose()
{
    if (!thread_)
        return;
    LogFormy(QStringLiteral("FormClose - Start"));
    rizeni_->Ukoncit();
    thread_->wait();
    thread_.reset();
    LogFormy(QStringLiteral("FormClose - Stop"));
}

void TFormPanelu::Zavrit()
{
    FormClose();
}

void TFormPanelu::showEvent(QShowEvent* e)
{
    TFormDat::showEvent(e);
    // Spontaneous show and hide events come from the window system, for example minimising. Only
    // shows and hides made by the application start or stop the worker.
    if (!e->spontaneous())
        FormShow();
}

void TFormPanelu::hideEvent(QHideEvent* e)
{
    TFormDat::hideEvent(e);
    if (!e->spontaneous())
        FormClose();
}

void TFormPanelu::closeEvent(QCloseEvent* e)
{
    FormClose();
    TFormDat::closeEvent(e);
}

void TFormPanelu::OdpojZalozky()
{
    // Removes every connection from the tab widget to this form, including the one that keeps
    // Zalozka up to date.
    QObject::disconnect(PageControl1, nullptr, this, nullptr);
}

void TFormPanelu::LogFormy(const QString& text)
{
    ZapisLog(PDat ? PDat->StupenLOG : 0, 2, popis_.Znacka + QStringLiteral(" - ") + text);
}

// The protocol list is rebuilt only when its items change, and signals are blocked meanwhile, so
// ComboBox2Change does not fire. The old index is kept when it is still valid, and otherwise there
// is no selection.
void TFormPanelu::NastavProtokol(TPopisPanelu::TProtokol varianta)
{
    const QStringList polozky = varianta == TPopisPanelu::ProtokolJenLinqo
                                    ? QStringList{QStringLiteral("Linqo-2")}
                                    : QStringList{QStringLiteral("Linqo-2"), QStringLiteral("Modbus RTU")};
    QStringList dosud;
    for (int i = 0; i < ComboBox2->count(); ++i)
        dosud << ComboBox2->itemText(i);
    if (dosud != polozky) {
        const int index = ComboBox2->currentIndex();
        const QSignalBlocker b(ComboBox2);
        ComboBox2->clear();
        ComboBox2->addItems(polozky);
        ComboBox2->setCurrentIndex(index < polozky.size() ? index : -1);
    }
    const bool protokol = varianta != TPopisPanelu::ProtokolSkryty;
    const bool parita = varianta == TPopisPanelu::ProtokolVolba;
    Label11->setVisible(protokol);
    ComboBox2->setVisible(protokol);
    ComboBox2->setEnabled(protokol);
    Label12->setVisible(parita);
    ComboBox3->setVisible(parita);
    // Parity is selectable only when it is shown and Modbus RTU (index 1) is chosen.
    ComboBox3->setEnabled(parita && ComboBox2->currentIndex() == 1);
}

void TFormPanelu::VypisKomunikace(const TCfgHlava& cfg)
{
    // While the module's values are shown, ComboBox2Change skips PoZmeneProtokolu. The rollback
    // restores the flag on every exit.
    const QScopedValueRollback<bool> v(vypisujeKomunikaci_, true);
    Edit1->setText(QString::number(cfg.UART_Adresa));
    // A code whose index is past the end of the list leaves no selection. For example, code 9
    // gives index 7, which exists only with the 230400 Bd item.
    ComboBox1->setCurrentIndex(int(cfg.UART_Rychlost) - 2 < ComboBox1->count() ? int(cfg.UART_Rychlost) - 2 : -1);
    ComboBox2->setCurrentIndex(cfg.UART_Protokol < ComboBox2->count() ? cfg.UART_Protokol : -1);
    ComboBox3->setEnabled(!ComboBox3->isHidden() && cfg.UART_Protokol == 1);
    ComboBox3->setCurrentIndex(cfg.UART_Parita < ComboBox3->count() ? cfg.UART_Parita : -1);
}

// Always returns false, so a validation can return its result directly.
bool TFormPanelu::ChybaParametru(const QString& pole, const QString& rozsah)
{
    NastavText(QStringLiteral("Chyba parametru ") + pole + QStringLiteral(" (") + rozsah + QLatin1Char(')'));
    return false;
}

bool TFormPanelu::NactiKomunikace(TCfgHlava& cfg)
{
    std::int32_t adresa = 0;
    if (!TextNaInteger(Edit1->text(), 1, 254, adresa))
        return ChybaParametru(QStringLiteral("Adresa"), QStringLiteral("1-254"));
    cfg.UART_Adresa = Byte(adresa);
    // A list with no selection keeps the value it had rather than inventing a code.
    if (ComboBox1->currentIndex() >= 0)
        cfg.UART_Rychlost = Byte(ComboBox1->currentIndex() + 2);
    if (ComboBox2->currentIndex() >= 0)
        cfg.UART_Protokol = Byte(ComboBox2->currentIndex());
    if (ComboBox3->currentIndex() >= 0)
        cfg.UART_Parita = Byte(ComboBox3->currentIndex());
    cfg.UART_Prodleva = 0;
    return true;
}

void TFormPanelu::UlozHlavuCfg(TCfgZapis& z, const TCfgHlava& cfg, const TAktualHlava& akt,
                               const QList<QPair<QString, QString>>& dalsiModul) const
{
    z.Sekce(QStringLiteral("Modul"));
    z.Klic(QStringLiteral("Typ"), akt.Typ);
    z.Klic(QStringLiteral("Verze"), akt.Verze);
    for (const auto& [klic, hodnota] : dalsiModul)
        z.Klic(klic, hodnota);
    z.Sekce(QStringLiteral("Komunikační parametry"));
    z.Klic(QStringLiteral("Adresa"), cfg.UART_Adresa);
    z.Klic(QStringLiteral("Rychlost"), BaudNaText(cfg.UART_Rychlost));
    if (popis_.CfgProtokol)
        z.Klic(QStringLiteral("Protokol"), ProtokolNaText(cfg.UART_Protokol));
    if (popis_.CfgProtokol && popis_.CfgParita)
        z.Klic(QStringLiteral("Parita Modbus RTU"), ParitaNaText(cfg.UART_Parita));
}

// A file counts as a configuration only if it loads and has the module section or the
// communication section.
bool TFormPanelu::NactiSouborCfg(const QString& nazevSouboru, TIniSoubor& ini)
{
    if (ini.Nacti(nazevSouboru) != TIniSoubor::TNacteni::Nacteno)
        return false;
    return ini.ExistujeSekce(QStringLiteral("Modul")) || ini.ExistujeSekce(QStringLiteral("Komunikační parametry"));
}

void TFormPanelu::NactiHlavuCfg(const TIniSoubor& ini, TCfgHlava& cfg)
{
    const QString sekce = QStringLiteral("Komunikační parametry");
    // An address outside 1-254 is not cut to its low byte: the current one stays and the
    // status bar says why.
    KliceCfg(ini).Cele(sekce, QStringLiteral("Adresa"), 1, 254, cfg.UART_Adresa);
    // Each read falls back to the current value as text, so a missing key keeps the value it has.
    cfg.UART_Rychlost =
        TextNaBaud(ini.CtiText(sekce, QStringLiteral("Rychlost"), BaudNaText(cfg.UART_Rychlost)));
    if (popis_.NacitatProtokolParitu) {
        cfg.UART_Protokol =
            JeModbusRTU(ini.CtiText(sekce, QStringLiteral("Protokol"), ProtokolNaText(cfg.UART_Protokol)))
                ? 1
                : 0;
        cfg.UART_Parita = TextNaParitu(
            ini.CtiText(sekce, QStringLiteral("Parita Modbus RTU"), ParitaNaText(cfg.UART_Parita)));
    }
}

// Only the first rejected key is reported while odmitnutoCfg_ is set, so later rejections do not
// overwrite its message.
TCfgKlice TFormPanelu::KliceCfg(const TIniSoubor& ini)
{
    return TCfgKlice(ini, [this](const QString& klic, const QString& rozsah) {
        if (odmitnutoCfg_)
            return;
        odmitnutoCfg_ = true;
        ChybaParametru(klic, rozsah);
    });
}

void TFormPanelu::Button1Click()
{
    TStavPanelu& s = StavPanelu();
    s.StavNacteniKonfigurace = 0;
    s.fNacteniKonfigurace = true;
}

void TFormPanelu::Button2Click()
{
    // The write is requested only when the tab's values pass NacteniZalozkaKonfiguraceModulu.
    if (!NacteniZalozkaKonfiguraceModulu())
        return;
    TStavPanelu& s = StavPanelu();
    s.StavZapisuKonfigurace = 0;
    s.fZapisKonfigurace = true;
}

void TFormPanelu::Button3Click()
{
    StavPanelu().fRestartModulu = true;
}

void TFormPanelu::Button4Click()
{
    if (popis_.LogTlacitkaSmazat)
        LogFormy(QStringLiteral("Tl. Okamzite hodnoty/Status registr/Smazat"));
    StavPanelu().fMazaniStatusReg = true;
}

void TFormPanelu::Button22Click()
{
    TovarniDoCfg();
    VypisZalozkaKonfiguraceModulu();
}

void TFormPanelu::Button23Click()
{
    const QString nazev = DialogOtevreniCfg()(this, QString());
    if (!nazev.isEmpty()) {
        // Nothing a loading throws (memory, a panel's own reading) may leave the button: the
        // configuration is replaced only at the end of a load, so it stays as it was.
        bool nacteno = false;
        try {
            nacteno = NactiCFG(nazev);
        } catch (...) {
            nacteno = false;
        }
        if (!nacteno)
            NastavText(QStringLiteral("Chyba při načítání souboru"));
    }
    // The configuration tab is redrawn whether the load worked or not.
    VypisZalozkaKonfiguraceModulu();
}

void TFormPanelu::Button24Click()
{
    if (!NacteniZalozkaKonfiguraceModulu())
        return;
    // Saving uses the tab's current values, so they are validated first, as in Button2Click.
    const QString nazev = DialogUlozeniCfg()(this, NavrhNazvuSouboru());
    if (!nazev.isEmpty() && !UlozCFG(nazev))
        NastavText(QStringLiteral("Chyba při ukládání souboru"));
}

void TFormPanelu::ComboBox2Change()
{
    // Parity is enabled for any selection other than index 0, and only while its list is shown.
    ComboBox3->setEnabled(!ComboBox3->isHidden() && ComboBox2->currentIndex() != 0);
    if (!vypisujeKomunikaci_)
        PoZmeneProtokolu();
}
