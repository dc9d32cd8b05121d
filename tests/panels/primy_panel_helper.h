// A panel form the test builds itself (no main window) against one simulated module on a
// pseudo-terminal, opened as interface 0 the way the search opens it: the bus, the line, the
// data the form reads, and the texts the form's status bar was given.
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <string>

#include "Dekl.h"
#include "RamecPanelu.h"
#include "SimBus.h"

namespace flsim {
class PtyCarrier;
}

class TPrimyPanel : public QObject {
public:
    TPrimyPanel();
    ~TPrimyPanel() override;

    // The module at `adresa` on the bus, the line on COM port `com` opened, the module listed
    // as entry 0 (type padded to eight characters). false when the line cannot be opened.
    bool Pripoj(Byte adresa, const std::string& typ, const std::string& verze, unsigned com);
    // Gives the form the data and entry 0, records its status texts in Texty, shows it.
    void Zobraz(TFormPanelu& form, const QString& typVerze);
    // The last phase that began with the text `zacatek` ended with "OK".
    bool Dokonceno(const QString& zacatek) const;

    flsim::Bus Bus;
    flsim::Module* Modul = nullptr;
    TData Dat;
    QStringList Texty;

private:
    std::unique_ptr<flsim::PtyCarrier> linka_;
};
