// The main window: the list of found modules on the left, the client area on the right in
// which the search form, one module panel, the unsupported-module panel or the About form is
// shown; it owns the shared record, loads and saves the settings and closes the interface
// at exit.
#pragma once

#include <QMainWindow>
#include <functional>

#include "Dekl.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;
class TForm_Vyhledat;

// How the program shows a centred message box. Tests put a function of their own in place
// (a modal box would stop them); an empty function brings the message box back.
using TZobrazeniZpravy = std::function<void(QWidget* rodic, const QString& text)>;
void NastavZobrazeniZpravy(TZobrazeniZpravy zobrazeni);
void ZobrazZpravu(QWidget* rodic, const QString& text);

// The dark Fusion look of the whole program; set once at start.
void NastavTmavyVzhled();
// Installs Qt's Czech catalogue, so that Qt's own dialogs and buttons speak Czech as the
// program does; false when the catalogue is not installed (Debian qt6-translations-l10n).
bool NactiPrekladQt();

// Asks the desktop to open a file with its default application (the help file).
void SpustSoubor(const QString& soubor, const QString& parametry, const QString& adresar, int zobrazeni);

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Height of the client area under the menu when the window starts, in pixels of the
    // design font.
    static constexpr int VyskaKlientaNaStartu = 680;
    // Height in pixels of a line of the design font, the font the window's sizes are given for.
    static constexpr double VyskaPismaNavrhu = 14.0;
    // What the window's pixel sizes are multiplied by for `pismo`: its line height over the
    // design font's, never below 1.
    static double Meritko(const QFont& pismo);

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The shared record; one for the whole run.
    TData Dat;
    // The form in the client area that the next OknoZavrit closes and frees (never a search form).
    TFormDat* AktualniPanel = nullptr;
    // List row (1 = first module) of the module opened last, drawn bold; 0 none.
    int OtevrenyRadek = 0;

    void OknoZavrit(const QString& kontext);

    // Handlers.
    void Button1Click();       // "Vyhledání modulů"
    void OtevritModul();       // double-click, Enter or "Otevřít modul"
    void OProgramuClick();     // menu "O programu"
    void NapovedaClick();      // menu "Nápověda"
    void Timer1Timer();

    // The search form shown last, or nullptr before the first search.
    TForm_Vyhledat* PosledniVyhledat() const;

protected:
    void closeEvent(QCloseEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void UmistiFormular(QWidget* form);
    void ZastavHledani(const QString& kontext);
    void ZrusVsechnaHledani();
    void PrepisRadek(int radek);
    void ZavritRozhrani(const QString& kontext);

    QLabel* Label2;
    QLabel* Panel1;
    QWidget* Panel2;
    QLabel* Label4;
    QPushButton* Button1;
    QPushButton* Button2;
    QTableWidget* StringGrid1;
    QTableWidget* StringGrid2;
    QTableWidget* StringGrid3;
    QWidget* Panel_Form;
    QLabel* Image3;
    QTimer* Timer1;
    bool Ukonceno = false;
};
