/*
 * Holds one simulated module on a pseudo-terminal and the data that a hand-built panel form reads.
 * Pripoj creates the module and the line and lists the module as entry 0, Zobraz hands the form
 * that data and records its status texts, and Dokonceno checks those texts. The destructor closes
 * the interface before the line it runs over.
 */
#include "primy_panel_helper.h"

#include "PtyCarrier.h"
#include "Txxx090.h"
#include "panel_helper.h"

TPrimyPanel::TPrimyPanel()
{
    InicializaceDat(Dat);
}

TPrimyPanel::~TPrimyPanel()
{
    if (Dat.NalezeneFL.Otevreno)
        Txxx090_Done(0, &Dat.NalezeneFL.HNDL);
    linka_.reset();
}

bool TPrimyPanel::Pripoj(Byte adresa, const std::string& typ, const std::string& verze, unsigned com)
{
    Modul = &Bus.add(adresa, typ, verze);
    linka_ = std::make_unique<flsim::PtyCarrier>(Bus);
    if (!linka_->isOpen() || !OtevriSimulovanouLinku(*linka_, com, &Dat))
        return false;
    Dat.NalezeneFL.TabFL[0] = TFL{adresa, QString::fromStdString(typ).leftJustified(8), QString::fromStdString(verze)};
    return true;
}

void TPrimyPanel::Zobraz(TFormPanelu& form, const QString& typVerze)
{
    connect(&form, &TFormPanelu::TextStavuZmenen, this, [this](const QString& t) { Texty << t; });
    form.PDat = &Dat;
    form.VybranyModul = 0;
    form.TypVerze = typVerze;
    form.show();
}

bool TPrimyPanel::Dokonceno(const QString& zacatek) const
{
    const int i = Texty.lastIndexOf(zacatek);
    // E.g. texts "A", "OK", "A", "x" with zacatek "A": the search starts at the second "A", finds
    // no "OK", and gives false.
    return i >= 0 && Texty.mid(i).contains(QStringLiteral("OK"));
}
