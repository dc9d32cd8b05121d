// Helpers of the panel tests: a TData with one found module, opening a panel as the main
// window does, reading the status bar, answering the file dialogs.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "Dekl.h"
#include "RamecPanelu.h"

struct TPanelFixture {
    TData Dat;
    std::unique_ptr<TFormPanelu> Form;

    // The module at address `adresa` is entry 0 of TabFL.
    void Modul(Byte adresa, const QString& typ8, const QString& verze);
    // Creates the named panel, gives it its fields and shows it.
    TFormPanelu* Otevri(const QString& panel, bool zobrazit = true);
    // The module at address 5 with no interface open: opens and shows the panel and waits
    // until its first configuration read has failed. nullptr when that does not happen.
    TFormPanelu* OtevriBezLinky(const QString& panel, const QString& typ8, const QString& verze = QStringLiteral("3.00"));
    QString Stav() const;
};
// After each case: the panel closed and the file dialog answers forgotten.
void KonecPripadu(TPanelFixture& f);

// Writes the bytes to the file; its path.
QString ZapisSoubor(const QString& cesta, const QByteArray& obsah);
// The file's bytes; empty when it cannot be read.
QByteArray CtiSoubor(const QString& cesta);

// The panel's thread lines in the log file "Q_fl.log" of the working directory, each the text
// after znacka + " - Thread - ", in order.
QStringList RadkyLoguThreadu(const QString& znacka);

// Pauses short enough for tests.
void KratkePauzy();
// The file dialogs answer with these names ("" = cancelled) and count their calls.
struct TOdpovediDialogu {
    QString Otevrit;
    QString Ulozit;
    QString NavrhUlozeni;
    int Volani = 0;
};
TOdpovediDialogu& OdpovediDialogu();
void PresmerujDialogy();

QByteArray Cp1250(const QString& text);

namespace flsim {
class PtyCarrier;
}
// Points COM port `com` at the carrier's pseudo-terminal and opens it as interface 0 the way
// the search does, with one attempt of 250 ms per request; with `dat`, records the open
// interface there. The handle, 0 when it could not be opened.
THandle OtevriSimulovanouLinku(const flsim::PtyCarrier& linka, unsigned com, TData* dat = nullptr);

// Waits until `hotovo` holds or `ms` pass, serving each event the moment it arrives (the
// panel thread's display calls among them) and looking at `hotovo` every millisecond.
// QTest::qWaitFor sleeps about 10 ms between its rounds, and a display call that arrives
// meanwhile holds the panel thread that long: wait with this where a test asserts a time or
// an order that depends on the thread.
bool CekejNa(const std::function<bool()>& hotovo, int ms = 5000);
