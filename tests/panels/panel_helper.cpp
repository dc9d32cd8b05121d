#include "panel_helper.h"

#include <QStatusBar>
#include <QLabel>
#include <QStringEncoder>

#include "Panely.h"
#include "RegistrPanelu.h"

void TPanelFixture::Modul(Byte adresa, const QString& typ8, const QString& verze)
{
    InicializaceDat(Dat);
    Dat.NalezeneFL.TabFL[0] = TFL{adresa, typ8, verze};
    Dat.NalezeneFL.Pocet = 1;
}

TFormPanelu* TPanelFixture::Otevri(const QString& panel, bool zobrazit)
{
    static const bool registrovano = (RegistrujVsechnyPanely(), true);
    Q_UNUSED(registrovano);
    Form.reset(static_cast<TFormPanelu*>(VytvorPanel(panel, nullptr)));
    if (!Form)
        return nullptr;
    Form->PDat = &Dat;
    Form->VybranyModul = 0;
    const TFL& fl = Dat.NalezeneFL.TabFL[0];
    Form->TypVerze = fl.Typ.trimmed() + QStringLiteral(" v.") + fl.Verze;
    if (zobrazit)
        Form->show();
    return Form.get();
}

QString TPanelFixture::Stav() const
{
    return Form ? Form->TextStavu() : QString();
}

void KratkePauzy()
{
    TPauzyPanelu& p = VychoziPauzyPanelu();
    p.Restart = 30;
    p.PoRestartu = 10;
    p.PoZapisu = 5;
    p.Aktual = 5;
    p.ChybaHodnoty = 10;
    p.Soubor = 10;
}

TOdpovediDialogu& OdpovediDialogu()
{
    static TOdpovediDialogu o;
    return o;
}

void PresmerujDialogy()
{
    DialogOtevreniCfg() = [](QWidget*, const QString&) {
        ++OdpovediDialogu().Volani;
        return OdpovediDialogu().Otevrit;
    };
    DialogUlozeniCfg() = [](QWidget*, const QString& navrh) {
        ++OdpovediDialogu().Volani;
        OdpovediDialogu().NavrhUlozeni = navrh;
        return OdpovediDialogu().Ulozit;
    };
}

QByteArray Cp1250(const QString& text)
{
    QStringEncoder e("windows-1250");
    return e(text);
}
