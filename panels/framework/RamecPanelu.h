// The frame every module panel is built on: the record heads, the state one open panel
// shares between its form and its worker thread, the worker thread's pass loop, and the
// form's common part (title, the three tabs, status bar, communication controls, the common
// buttons, validation, factory settings and the common part of the ".cfg" file).
//
// A panel unit supplies only what is its own:
//   - its records (TModul_Cfg derived from TCfgHlava with member defaults = factory values,
//     TModul_Aktual derived from TAktualHlava, TModul with Cfg and Aktual),
//   - a state class derived from TStavModulu<TModul> holding its own request flags (and
//     TStavCitacu when it has counters, Citace.h),
//   - a thread class derived from TKomThreadT<its state> overriding the hooks it needs
//     (VlastniZapisy, VlastniOperace, CteniInitAktual, CteniAktual); the services Prikaz,
//     ObsluzZapis, UkazText, Pauza, Log and CtiStatusRegistr do the common work,
//   - a form class derived from TFormPaneluT<its state> that builds its own controls in the
//     areas the frame offers (OblastPrehledu, OblastKonfigurace, OblastPodTlacitky, OblastOkamzitych,
//     PridejStatusRegistr), overrides the display, validation and ".cfg" hooks, calls
//     VytvorFormu() at the end of its constructor and creates its thread in VytvorThread,
//   - a TPopisPanelu with its variants (log tag, models, baud list, protocol variant,
//     restart, read after restart, live-cycle pause, initial read) and a configuration access engine
//     (PristupKonfigurace.h: table, parameter or memory style, drop or repeat on failure),
//   - one RegistrujFormu<TForm_...>("FL..._v...") call, made from RegistrujVsechnyPanely.
// Panel_FL615_v300 and Panel_FL415_v300 (digital_ports/VstupyCitace) are worked examples.
#pragma once

#include <QPointer>
#include <QThread>
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "CfgKlice.h"
#include "Dekl.h"
#include "IniSoubor.h"
#include "RegistrPanelu.h"
#include "StatusRegistr.h"

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

// Head of every panel's configuration record; the member defaults are the factory values.
struct TCfgHlava {
    Byte UART_Adresa = 1;
    Byte UART_Rychlost = 4;
    Byte UART_Protokol = 0;
    Byte UART_Parita = 0;
    Word UART_Prodleva = 0;
    bool operator==(const TCfgHlava&) const = default;
};

// The communication head as the common controls and the ".cfg" head see it. A panel whose
// configuration names or orders its head differently gives these two functions for its own
// record type (found by argument-dependent lookup).
inline TCfgHlava HlavaKomunikace(const TCfgHlava& c)
{
    return c;
}
inline void NastavHlavuKomunikace(TCfgHlava& c, const TCfgHlava& hlava)
{
    c = hlava;
}

// Head of every panel's live-value record.
struct TAktualHlava {
    QString Typ;
    QString Verze;
    Byte StatusP = 0;
    std::array<Byte, 4> StatusR{};
};

// Pauses of the worker thread and of the GUI in milliseconds. Tests shorten them here.
struct TPauzyPanelu {
    int Restart = 4500;       // after the restart request
    int PoRestartu = 1000;    // after "Restartováno"
    int PoZapisu = 100;       // after a module write and after clearing the status register
    int Aktual = -1;          // before each live cycle; -1 = the panel's own (100, 20 or 10)
    int Necinnost = 1;        // at the end of a pass that ended normally
    int Oblast = 30;          // after opening or closing a memory area, in the panels that pause there
    int ChybaHodnoty = 1000;  // GUI pause after a rejected value typed on the live-values tab
    int Soubor = 1000;        // GUI pause after the outcome of a ".cfg" save or load is shown
};
// The pauses a panel takes when it is created.
TPauzyPanelu& VychoziPauzyPanelu();

enum class TPravidloChyby { Zahodit, Opakovat };  // drop the failed configuration transfer or repeat it
enum class TKrok { Pokracuj, Hotovo, Chyba, Ukonceno };

// The variants of the common part a panel chooses.
struct TPopisPanelu {
    QString Znacka;  // log tag, as "FL615"
    // Models the panel serves: the 8-character type text and the name it stands for. When
    // no entry matches, JinyModel is taken (an empty JinyModel leaves Typ unchanged).
    QList<QPair<QString, QString>> Modely;
    QString JinyModel;
    bool Baud230400 = false;  // eight-item baud list
    enum TProtokol { ProtokolVolba, ProtokolJenLinqo, ProtokolSkryty } Protokol = ProtokolVolba;
    bool CfgProtokol = true;  // ".cfg" carries "Protokol = "
    bool CfgParita = true;    // ".cfg" carries "Parita Modbus RTU = "
    bool NacitatProtokolParitu = true;  // ".cfg" loading reads protocol and parity
    enum TRestart { RestartPrikaz1, RestartPrikaz101, RestartRucne } Restart = RestartPrikaz1;
    bool RestartSkryty = false;
    bool LogTlacitkaSmazat = true;
    bool ObnovitOkamziteKonfiguraci = false;  // refresh the live-values tab after a transfer
    bool CteniInit = true;                    // the panel has an initial read
    bool CteniPoRestartu = false;             // every successful restart is followed by a configuration read
    int PauzaAktual = 100;
    TPriznakyStatusu PriznakyStatusu = TPriznakyStatusu::Zakladni;  // names of the status flags
};

// Stopping of one worker thread: the termination request and every wait it must cut short.
class TRizeniVlakna {
public:
    void Ukoncit();
    bool Ukonceno() const { return ukonceno_.load(); }
    // Waits ms milliseconds; false when the thread was asked to end meanwhile.
    bool Cekej(int ms);
    // Display calls: the thread numbers each call and waits until the GUI has served it.
    quint64 NovyVypis();
    void VypisHotov(quint64 id);
    bool CekejNaVypis(quint64 id);

private:
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::atomic<bool> ukonceno_{false};
    quint64 posledni_ = 0;
    quint64 hotovo_ = 0;
};

// The state one open panel shares between its form and its thread.
class TStavPanelu {
public:
    virtual ~TStavPanelu() = default;
    std::atomic<bool> fNacteniKonfigurace{false};
    std::atomic<int> StavNacteniKonfigurace{0};
    std::atomic<bool> fZapisKonfigurace{false};
    std::atomic<int> StavZapisuKonfigurace{0};
    std::atomic<bool> fRestartModulu{false};
    std::atomic<bool> fMazaniStatusReg{false};
    std::atomic<bool> fCteniInitAktual{false};
    std::atomic<bool> fCteniAktual{false};
    std::atomic<int> Zalozka{0};  // index of the tab the user is looking at
    // Set by the form before the thread starts, read-only afterwards.
    Byte AdresaModulu = 0;
    Byte RozhraniModulu = 99;
    THandle HNDLModulu = 0;
};

// Adds the panel's records: Modul, guarded by a mutex held only for short copies.
template <class TModulT>
class TStavModulu : public TStavPanelu {
public:
    using TModul = TModulT;
    TModul Kopie() const
    {
        std::lock_guard<std::mutex> z(m_);
        return Modul_;
    }
    template <class F>
    auto Uprav(F&& f)
    {
        std::lock_guard<std::mutex> z(m_);
        return f(Modul_);
    }

private:
    mutable std::mutex m_;
    TModul Modul_{};
};

// Panels whose TModul keeps AktualCfg (the configuration as last read from the module)
// between Cfg and Aktual: a finished read replaces both Cfg and AktualCfg as wholes, the form
// starts with the factory configuration in both, and the overview and live-values tab take
// the configuration from AktualCfg. Panels without it use Cfg for all of this.
template <class TModul>
concept MaAktualCfg = requires(TModul m) { m.AktualCfg = m.Cfg; };

// The configuration the module last reported: AktualCfg where the panel keeps it, else Cfg.
template <class TModul>
const auto& NactenaKonfigurace(const TModul& m)
{
    if constexpr (MaAktualCfg<TModul>)
        return m.AktualCfg;
    else
        return m.Cfg;
}

// Stores the result of a finished configuration read: AktualCfg (where kept), then Cfg.
template <class TModul, class TCfg>
void UlozNactenouKonfiguraci(TModul& m, const TCfg& c)
{
    if constexpr (MaAktualCfg<TModul>)
        m.AktualCfg = c;
    m.Cfg = c;
}

class TFormPanelu;

// The worker thread of one panel: the pass loop and the services its steps use.
class TKomThreadZaklad : public QThread {
public:
    TKomThreadZaklad(TFormPanelu* form, TStavPanelu& stav, const TPopisPanelu& popis,
                     const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni);

    TFormPanelu* FormFL;
    int TypVypisu = 0;
    QString TextVypisu;
    Word StupenLOG = 0;

    // Services for the panel's steps and the configuration engines. Every one of them
    // returns false (and sends nothing more) once the thread is asked to end.
    bool Ukonceno() const { return rizeni_->Ukonceno(); }
    bool Pauza(int ms) { return rizeni_->Cekej(ms); }
    bool Vypis();
    bool UkazText(const QString& text);
    bool ObnovZalozku(int zalozka);
    void Log(Word uroven, const QString& text);  // tag + " - Thread - " + text
    // One module request; its status (12 when no interface is open). d holds B3..B7.
    Cardinal Posli(Byte prikaz, Byte subkod, std::array<Byte, 5>& d, TBuffer* buffer = nullptr);
    // The same, reporting a failure through ChybaKomunikace; true on success.
    bool Prikaz(Byte prikaz, Byte subkod, std::array<Byte, 5>& d, TBuffer* buffer = nullptr);
    void ChybaKomunikace(Cardinal status);
    void ChybaZapisu(const QString& text = QStringLiteral("Chyba zápisu dat do paměti"));
    // A module write of the panel: log "Start " + jmeno, posli(), text, pause, "OK",
    // log "Stop " + jmeno. False when posli() failed (it reports itself).
    bool ObsluzZapis(const QString& jmeno, const std::function<bool()>& posli,
                     const QString& text = QStringLiteral("Zapsáno"));
    const TPopisPanelu& Popis() const { return popis_; }
    const TPauzyPanelu& Pauzy() const { return pauzy_; }

protected:
    void run() override { Execute(); }
    void Execute();

    // Hooks. The configuration engine's steps (TKomThreadT forwards them).
    virtual void ZacatekCteni() = 0;
    virtual void ZacatekZapisu() = 0;
    virtual TKrok KrokCteni() = 0;
    virtual TKrok KrokZapisu() = 0;
    virtual TPravidloChyby PravidloCteni() const = 0;
    virtual TPravidloChyby PravidloZapisu() const = 0;
    // The panel's module operations in the pass order; false ends the pass.
    virtual bool Restart();
    virtual bool VlastniZapisy() { return true; }
    virtual bool MazaniStatusReg();
    virtual bool VlastniOperace() { return true; }
    virtual bool CteniInitAktual() { return true; }  // the requests of the initial read
    virtual bool CteniAktual() = 0;                   // the requests of one live cycle
    virtual void NulujStatusR() = 0;
    virtual void UlozStatusR(const std::array<Byte, 5>& d) = 0;
    // The status-register read, for the panel's live cycle.
    bool CtiStatusRegistr();

    TStavPanelu& StavPanelu;

private:
    void KrokKonfigurace(bool cteni);
    bool ObsluhaPozadavku();

    TPopisPanelu popis_;
    TPauzyPanelu pauzy_;
    std::shared_ptr<TRizeniVlakna> rizeni_;
};

// A configuration access engine (PristupKonfigurace.h): one step of a read or a write.
template <class TModul>
class TPristupKonfigurace {
public:
    using TCfg = decltype(TModul::Cfg);
    virtual ~TPristupKonfigurace() = default;
    virtual void ZacniCteni() = 0;
    virtual void ZacniZapis(const TCfg& kopie) = 0;
    virtual TKrok KrokCteni(TKomThreadZaklad& t, TStavModulu<TModul>& s) = 0;
    virtual TKrok KrokZapisu(TKomThreadZaklad& t, TStavModulu<TModul>& s) = 0;
    TPravidloChyby PravidloCteni = TPravidloChyby::Zahodit;
    TPravidloChyby PravidloZapisu = TPravidloChyby::Zahodit;
};

// The thread typed on the panel's state.
template <class TStavT>
class TKomThreadT : public TKomThreadZaklad {
public:
    using TModul = typename TStavT::TModul;
    TKomThreadT(TFormPanelu* form, std::shared_ptr<TStavT> stav, const TPopisPanelu& popis,
                const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni,
                std::unique_ptr<TPristupKonfigurace<TModul>> pristup)
        : TKomThreadZaklad(form, *stav, popis, pauzy, std::move(rizeni)), Stav(*stav), drzeni_(stav),
          pristup_(std::move(pristup))
    {
    }
    TStavT& Stav;

protected:
    void ZacatekCteni() override { pristup_->ZacniCteni(); }
    void ZacatekZapisu() override { pristup_->ZacniZapis(Stav.Kopie().Cfg); }
    TKrok KrokCteni() override { return pristup_->KrokCteni(*this, Stav); }
    TKrok KrokZapisu() override { return pristup_->KrokZapisu(*this, Stav); }
    TPravidloChyby PravidloCteni() const override { return pristup_->PravidloCteni; }
    TPravidloChyby PravidloZapisu() const override { return pristup_->PravidloZapisu; }
    void NulujStatusR() override
    {
        Stav.Uprav([](TModul& m) { m.Aktual.StatusR = {}; });
    }
    void UlozStatusR(const std::array<Byte, 5>& d) override
    {
        Stav.Uprav([&](TModul& m) { m.Aktual.StatusR = {d[1], d[2], d[3], d[4]}; });
    }

private:
    std::shared_ptr<TStavT> drzeni_;
    std::unique_ptr<TPristupKonfigurace<TModul>> pristup_;
};

// Lines of a ".cfg" file: sections separated by an empty line, "Key = value" lines.
class TCfgZapis {
public:
    void Sekce(const QString& nazev);
    void Klic(const QString& klic, const QString& hodnota);
    void Klic(const QString& klic, qint64 hodnota) { Klic(klic, QString::number(hodnota)); }
    // An empty line inside a section.
    void PrazdnyRadek() { radky_ << QString(); }
    // Written atomically in Windows-1250 with CR LF; false on any error.
    bool Uloz(const QString& nazevSouboru) const;
    QString Text() const;

private:
    QStringList radky_;
};

// File dialogs of the ".cfg" buttons; replaceable so that tests answer them.
// Arguments: the panel and the proposed name (saving) or "" (opening); result "" = cancelled.
using TDialogSouboru = std::function<QString(QWidget* rodic, const QString& navrh)>;
TDialogSouboru& DialogOtevreniCfg();
TDialogSouboru& DialogUlozeniCfg();

// The form's common part.
class TFormPanelu : public TFormDat {
    Q_OBJECT
public:
    TFormPanelu(QWidget* parent, const TPopisPanelu& popis);
    ~TFormPanelu() override;

    // Common components (named as the layout names them).
    QLabel* Label6;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QStatusBar* StatusBar1;
    QTableWidget* StringGrid1;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QLabel* Label7;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button22;
    QPushButton* Button23;
    QPushButton* Button24;
    QPushButton* Button4;
    QTableWidget* StringGrid3;  // the status-register flags, beside Button4

    TPauzyPanelu Pauzy;  // taken from VychoziPauzyPanelu() at creation
    const TPopisPanelu& Popis() const { return popis_; }

    // The status bar's text, repainted at once.
    void NastavText(const QString& text);
    QString TextStavu() const;
    // The GUI side of a display call.
    void ProvedVypis(int typ, const QString& text);
    bool BeziThread() const { return thread_ != nullptr; }
    // Stops the worker thread (also done on close, hide and destruction).
    void Zavrit();
    // The protocol and parity controls as the module's firmware allows, chosen when the panel
    // is shown (PoZobrazeni): both protocols, "Linqo-2" alone, or hidden and disabled. Hidden
    // lists are still filled and read, so their codes are written back as read.
    void NastavProtokol(TPopisPanelu::TProtokol varianta);

    virtual void VypisZalozkaPrehled() = 0;
    virtual void VypisZalozkaKonfiguraceModulu() = 0;
    virtual bool NacteniZalozkaKonfiguraceModulu() = 0;
    virtual void VypisZalozkaOkamziteHodnoty() = 0;
    virtual bool UlozCFG(const QString& nazevSouboru) = 0;
    virtual bool NactiCFG(const QString& nazevSouboru) = 0;
    virtual QString NavrhNazvuSouboru() const = 0;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button22Click();
    void Button23Click();
    void Button24Click();
    void ComboBox2Change();

signals:
    // Every text the status bar is given, in order (also when it repeats the shown one).
    void TextStavuZmenen(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    void FormCreate();  // called by the panel's constructor once its controls exist
    void FormShow();
    void FormClose();

    // Areas for the panel's own controls.
    QVBoxLayout* OblastPrehledu;
    QHBoxLayout* OblastKonfigurace;
    QVBoxLayout* OblastPodTlacitky;  // configuration tab: below the buttons, beside the communication group
    QVBoxLayout* OblastOkamzitych;
    // Puts the status-register group (label, StringGrid3, Button4) into the live-values tab.
    void PridejStatusRegistr(QBoxLayout* kam, const QString& jmenoPopisku = QStringLiteral("Label27"));
    void VypisStatusRegistr(const std::array<Byte, 4>& statusR);

    // Common controls of the configuration tab.
    // Called when the user changes the protocol list (not while the tab is being filled).
    virtual void PoZmeneProtokolu() {}
    void VypisKomunikace(const TCfgHlava& cfg);
    bool NactiKomunikace(TCfgHlava& cfg);
    // "Chyba parametru " + pole + " (" + rozsah + ")"; always false.
    bool ChybaParametru(const QString& pole, const QString& rozsah);
    // Common part of the ".cfg" file.
    // `dalsiModul`: lines the panel adds to "[Modul]" after "Verze" (key, value).
    void UlozHlavuCfg(TCfgZapis& z, const TCfgHlava& cfg, const TAktualHlava& akt,
                      const QList<QPair<QString, QString>>& dalsiModul = {}) const;
    void NactiHlavuCfg(const TIniSoubor& ini, TCfgHlava& cfg);
    // A checked reader of a ".cfg" file's keys (CfgKlice.h). The first key refused within
    // one load, whichever reader refused it, goes to the status bar as
    // "Chyba parametru KEY (RANGE)"; ZacniNacitaniCfg starts a load.
    TCfgKlice KliceCfg(const TIniSoubor& ini);
    void ZacniNacitaniCfg() { odmitnutoCfg_ = false; }
    // Reads a ".cfg" file for NactiCFG. False, and nothing to take from it, when the file cannot
    // be read, is larger than the INI unit's bound, or has neither "[Modul]" nor
    // "[Komunikační parametry]" (every file the program writes has both, so anything else is
    // not one of its configuration files).
    static bool NactiSouborCfg(const QString& nazevSouboru, TIniSoubor& ini);
    void LogFormy(const QString& text);
    // The tabs go with the base class; their last signals must not reach a form half gone.
    void OdpojZalozky();

    // Typed hooks (TFormPaneluT).
    virtual void NastavIdentitu(const TFL& fl) = 0;
    virtual void PoZobrazeni() {}
    virtual TStavPanelu& StavPanelu() = 0;
    virtual void TovarniDoCfg() = 0;
    virtual TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni) = 0;

private:
    TPopisPanelu popis_;
    QLabel* textStavu_;
    std::unique_ptr<TKomThreadZaklad> thread_;
    std::shared_ptr<TRizeniVlakna> rizeni_;
    bool odmitnutoCfg_ = false;  // a refused key of the present ".cfg" load is shown
    bool vypisujeKomunikaci_ = false;
};

// The form typed on the panel's state; implements the common operations through the
// panel's hooks.
template <class TStavT>
class TFormPaneluT : public TFormPanelu {
public:
    using TModul = typename TStavT::TModul;
    using TCfg = decltype(TModul::Cfg);

    TFormPaneluT(QWidget* parent, const TPopisPanelu& popis)
        : TFormPanelu(parent, popis), Stav(std::make_shared<TStavT>())
    {
    }
    ~TFormPaneluT() override
    {
        Zavrit();
        OdpojZalozky();
    }

    std::shared_ptr<TStavT> Stav;

    void VypisZalozkaPrehled() override { Prehled(Stav->Kopie()); }
    void VypisZalozkaKonfiguraceModulu() override
    {
        const TCfg c = Stav->Kopie().Cfg;
        VypisKomunikace(HlavaKomunikace(c));
        VypisKonfigurace(c);
    }
    bool NacteniZalozkaKonfiguraceModulu() override
    {
        TCfg kopie = Stav->Kopie().Cfg;
        TCfgHlava hlava = HlavaKomunikace(kopie);
        if (!NactiKomunikace(hlava))
            return false;
        NastavHlavuKomunikace(kopie, hlava);
        if (!NactiKonfiguraci(kopie))
            return false;
        Stav->Uprav([&](TModul& m) { m.Cfg = kopie; });
        return true;
    }
    void VypisZalozkaOkamziteHodnoty() override
    {
        const TModul m = Stav->Kopie();
        VypisStatusRegistr(m.Aktual.StatusR);
        Okamzite(m);
    }
    bool UlozCFG(const QString& nazevSouboru) override
    {
        const TModul m = Stav->Kopie();
        TCfgZapis z;
        UlozHlavuCfg(z, HlavaKomunikace(m.Cfg), m.Aktual, RadkyModuluCfg(m));
        UlozVlastniCfg(z, m.Cfg);
        return z.Uloz(nazevSouboru);
    }
    bool NactiCFG(const QString& nazevSouboru) override
    {
        TIniSoubor ini;
        if (!NactiSouborCfg(nazevSouboru, ini))
            return false;
        TCfg kopie = Stav->Kopie().Cfg;
        ZacniNacitaniCfg();
        TCfgHlava hlava = HlavaKomunikace(kopie);
        NactiHlavuCfg(ini, hlava);
        NastavHlavuKomunikace(kopie, hlava);
        NactiVlastniCfg(ini, kopie);
        Stav->Uprav([&](TModul& m) { m.Cfg = kopie; });
        return true;
    }
    QString NavrhNazvuSouboru() const override
    {
        const TModul m = Stav->Kopie();
        return QStringLiteral("Adresa") + QString::number(HlavaKomunikace(m.Cfg).UART_Adresa) + QLatin1Char('_') + m.Aktual.Typ +
               QStringLiteral(".cfg");
    }

protected:
    // The panel's own parts.
    virtual TCfg TovarniNastaveni() const { return TCfg{}; }
    virtual void Prehled(const TModul&) {}
    virtual void VypisKonfigurace(const TCfg&) {}
    virtual bool NactiKonfiguraci(TCfg&) { return true; }
    virtual void Okamzite(const TModul&) {}
    virtual void UlozVlastniCfg(TCfgZapis&, const TCfg&) const {}
    // Lines of the panel's own in the ".cfg" section "[Modul]" (key, value), after "Verze".
    virtual QList<QPair<QString, QString>> RadkyModuluCfg(const TModul&) const { return {}; }
    virtual void NactiVlastniCfg(const TIniSoubor&, TCfg&) {}

    TStavPanelu& StavPanelu() override { return *Stav; }
    void TovarniDoCfg() override
    {
        const TCfg c = TovarniNastaveni();
        Stav->Uprav([&](TModul& m) { m.Cfg = c; });
    }
    void NastavIdentitu(const TFL& fl) override
    {
        QString typ;
        for (const auto& [text, jmeno] : Popis().Modely)
            if (fl.Typ == text) {
                typ = jmeno;
                break;
            }
        if (typ.isEmpty())
            typ = Popis().JinyModel;
        Stav->Uprav([&](TModul& m) {
            if (!typ.isEmpty())
                m.Aktual.Typ = typ;
            m.Aktual.Verze = fl.Verze;
        });
    }
    // Form creation: factory configuration (in AktualCfg as well, where the panel keeps it),
    // cleared status, every flag down, tabs shown.
    void VytvorFormu()
    {
        Stav->Uprav([&](TModul& m) {
            m.Cfg = TovarniNastaveni();
            if constexpr (MaAktualCfg<TModul>)
                m.AktualCfg = m.Cfg;
            m.Aktual.StatusP = 0;
            m.Aktual.StatusR = {};
        });
        FormCreate();
    }
};

// The walking-one output test: the pattern after `vzor`, shifted left within `sirka` bits,
// starting again at 1 when it becomes 0 or exceeds `nejvyssi` (the largest pattern kept).
Cardinal DalsiBeziciJednicka(Cardinal vzor, int sirka, Cardinal nejvyssi);

// Registers a panel form class with the shell's opening table under its panel name.
template <class TForm>
void RegistrujFormu(const QString& panel)
{
    RegistrujPanel(panel, [](QWidget* parent) { return new TForm(parent); });
}
