// A panel opened from the main window's list against one simulated module on a pseudo-
// terminal, as a user opens it: the bus, the line, the main window with the interface open,
// the texts the panel's status bar was given, and the requests the module heard.
#pragma once

#include <QLocale>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "Hlavni.h"
#include "PtyCarrier.h"
#include "RamecPanelu.h"
#include "SimBus.h"

using TZadost = std::tuple<int, int, std::vector<std::uint8_t>>;  // command, sub-code, data bytes

class TSimPanel : public QObject {
public:
    // COM number cisloCom names the line through FL_COM<n>.
    explicit TSimPanel(unsigned cisloCom) : cisloCom_(cisloCom) {}
    ~TSimPanel() override;

    // A new bus with one module; the earlier window, panel and module are gone.
    flsim::Module& NovyModul(Byte adresa, const std::string& typ, const std::string& verze);
    // Opens the interface as the search does and lists the module in a new main window.
    bool OtevriOkno(Word stupenLogu = 0);
    // Opens the listed module's panel from the list.
    TFormPanelu* OtevriPanel();
    // Opens the panel and waits until its first configuration read is done ("OK").
    TFormPanelu* OtevriANacti();
    // The same, then waits until `pozadavku` requests have gone out and forgets them and the texts.
    TFormPanelu* OtevriAZtis(std::size_t pozadavku);
    // OtevriOkno, then OtevriANacti (or OtevriAZtis with `pozadavku`): the panel as TForm,
    // nullptr when a step fails or the panel is another class.
    template <class TForm = TFormPanelu>
    TForm* OtevriOknoAPanel()
    {
        return OtevriOkno() ? dynamic_cast<TForm*>(OtevriANacti()) : nullptr;
    }
    template <class TForm = TFormPanelu>
    TForm* OtevriOknoAPanelAZtis(std::size_t pozadavku)
    {
        return OtevriOkno() ? dynamic_cast<TForm*>(OtevriAZtis(pozadavku)) : nullptr;
    }
    // The simulated module as its model class (throws std::bad_cast when it is another).
    template <class TModel>
    TModel& ModulJako() const
    {
        return dynamic_cast<TModel&>(*Modul);
    }
    void Zavri();

    // Texts in order contain `hledane` in this order (others may come between).
    bool TextyPoSobe(const QStringList& hledane) const;
    int PocetTextu(const QString& zacatek) const;
    std::vector<TZadost> Zadosti() const;
    long Kolikrat(const TZadost& z) const;
    // The requests as text, for failure messages.
    static QString Popis(const std::vector<TZadost>& z);
    // The 103 / 0 writes in order as (parameter, value).
    std::vector<std::pair<int, int>> ZapsaneParametry() const;
    // The 102 / 0 reads in order, by parameter.
    std::vector<int> CteneParametry() const;

    flsim::Bus& Sbernice() { return *sbernice_; }
    flsim::Module* Modul = nullptr;
    std::unique_ptr<TForm1> Okno;
    TFormPanelu* Panel = nullptr;
    QStringList Texty;

private:
    unsigned cisloCom_;
    std::unique_ptr<flsim::Bus> sbernice_;
    std::unique_ptr<flsim::PtyCarrier> linka_;
};

// Requests of the memory style and register reads, as the module hears them.
TZadost ZadostCteniPameti(int oblast, int adresa);          // 102 / 22
TZadost ZadostOblasti(int subkod, int oblast);               // 101 / 24 open, 101 / 22 close
TZadost ZadostZapisuPameti(int adresa, int d0, int d1);      // 103 / 20
TZadost ZadostRegistru(int r);                               // 0 / r
bool JePametovaZadost(const TZadost& z);

// ".cfg" files through the panel's buttons (the dialogs answered by PresmerujDialogy):
// loads `obsah` written to adresar/vstup.cfg, and (CfgTamAZpet) saves to adresar/vystup.cfg
// and gives back the bytes saved.
void NactiCfgObsah(TFormPanelu* p, const QString& adresar, const QByteArray& obsah);
QByteArray CfgTamAZpet(TFormPanelu* p, const QString& adresar, const QByteArray& obsah);

// Set-up of a panel test program: the working directory, no message boxes, short pauses,
// answered file dialogs, every panel registered, and the number texts of `cisla` when given;
// KonecTestuPanelu undoes the global parts.
void ZacatekTestuPanelu(const QString& pracovniAdresar, const std::optional<QLocale>& cisla = std::nullopt);
void KonecTestuPanelu();
// Czech number texts (decimal comma), as most panel tests use them.
QLocale CeskaCisla();
// After each case: the window closed and the file dialog answers forgotten.
void KonecPripadu(TSimPanel& sim);
// Serves the panel's display calls until no request has gone out for `tichoMs` ms (false
// when the bus never fell quiet within the usual wait).
bool UtichniSbernici(const TSimPanel& sim, int tichoMs = 60);
// Shows the panel's live-values tab, waits until `pozadavku` more requests went out, closes
// the panel from the main window and gives the milliseconds the close took (-1: no requests).
qint64 ZavriBehemZiveKarty(TSimPanel& sim, std::size_t pozadavku);
// Starts the walking one ("Button21") on the live-values tab and leaves the tab after a round
// and a step: the output buttons ("Button5" among them) were disabled, the outputs saw 1, 2,
// ... up to output `vystupu` - 1 and 1 again in order, and nothing goes out once another tab
// is shown. Failures are recorded as the test's.
void OverBeziciJednu(TSimPanel& sim, TFormPanelu* p, int vystupu);
