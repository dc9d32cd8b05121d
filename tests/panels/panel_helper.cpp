/*
 * Builds the setting of the panel tests: a TData with one module in entry 0, a panel created by
 * name and handed that data, its status text read back, file dialogs answered from one shared
 * TOdpovediDialogu, and a simulated line opened as interface 0. Modul has to run before Otevri,
 * because Otevri builds the type-and-version text from TabFL[0]. KonecPripadu then drops the form
 * and the dialog answers. CekejNa drives the event loop for every wait in the tests.
 */
#include "panel_helper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QStatusBar>
#include <QTest>
#include <QLabel>
#include <QStringEncoder>

#include "Panely.h"
#include "PtyCarrier.h"
#include "Txxx090.h"
#include "RegistrPanelu.h"

void TPanelFixture::Modul(Byte adresa, const QString& typ8, const QString& verze)
{
    InicializaceDat(Dat);
    Dat.NalezeneFL.TabFL[0] = TFL{adresa, typ8, verze};
    // A count of 1 makes entry 0 the one found module.
    Dat.NalezeneFL.Pocet = 1;
}

TFormPanelu* TPanelFixture::Otevri(const QString& panel, bool zobrazit)
{
    // The static initialiser registers the panels once per program, on the first call, so that
    // VytvorPanel can find the name.
    static const bool registrovano = (RegistrujVsechnyPanely(), true);
    Q_UNUSED(registrovano);
    Form.reset(static_cast<TFormPanelu*>(VytvorPanel(panel, nullptr)));
    if (!Form)
        return nullptr;
    Form->PDat = &Dat;
    Form->VybranyModul = 0;
    const TFL& fl = Dat.NalezeneFL.TabFL[0];
    // trimmed() drops the padding of the eight-character type, e.g. "ABC     " with "3.00" gives
    // "ABC v.3.00".
    Form->TypVerze = fl.Typ.trimmed() + QStringLiteral(" v.") + fl.Verze;
    if (zobrazit)
        Form->show();
    return Form.get();
}

TFormPanelu* TPanelFixture::OtevriBezLinky(const QString& panel, const QString& typ8, const QString& verze)
{
    Modul(5, typ8, verze);
    TFormPanelu* form = Otevri(panel);
    // With no interface open, the first configuration read has to fail, and a status text starting
    // "Chyba komunikace - " shows that it did.
    if (!form || !CekejNa([this] { return Stav().startsWith(QStringLiteral("Chyba komunikace - ")); }))
        return nullptr;
    return form;
}

QString ZapisSoubor(const QString& cesta, const QByteArray& obsah)
{
    QFile s(cesta);
    if (s.open(QIODevice::WriteOnly))
        s.write(obsah);
    return cesta;
}

QByteArray CtiSoubor(const QString& cesta)
{
    QFile s(cesta);
    return s.open(QIODevice::ReadOnly) ? s.readAll() : QByteArray();
}

QStringList RadkyLoguThreadu(const QString& znacka)
{
    const QString uvod = znacka + QStringLiteral(" - Thread - ");
    QStringList r;
    for (const QString& radek : QString::fromUtf8(CtiSoubor(QStringLiteral("Q_fl.log"))).split(QLatin1Char('\n')))
        if (radek.contains(uvod))
            r << radek.section(uvod, 1).trimmed();
    return r;
}

QString TPanelFixture::Stav() const
{
    return Form ? Form->TextStavu() : QString();
}

void KonecPripadu(TPanelFixture& f)
{
    f.Form.reset();
    OdpovediDialogu() = {};
}

bool CekejNa(const std::function<bool()>& hotovo, int ms)
{
    QElapsedTimer t;
    t.start();
    // The timer wakes the loop for conditions that no event announces (the simulator's log).
    QTimer budik;
    budik.start(1);
    while (!hotovo()) {
        // On timeout the condition is checked once more, so a condition that became true during
        // the last wait still counts.
        if (t.elapsed() >= ms)
            return hotovo();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Deferred deletes are sent explicitly because processEvents called outside an event loop
        // does not run them, so objects freed with deleteLater go away during the wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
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

THandle OtevriSimulovanouLinku(const flsim::PtyCarrier& linka, unsigned com, TData* dat)
{
    // The path of the pseudo-terminal goes into FL_COM<com>, e.g. com 3 sets FL_COM3.
    qputenv(qPrintable(QStringLiteral("FL_COM%1").arg(com)), QByteArray::fromStdString(linka.slavePath()));
    TPar par{};
    par[0] = com;
    par[1] = 3;
    THandle h = 0;
    if (Txxx090_Init(0, &h, &par) != 0)
        return 0;
    if (Txxx090_SetConfig(0, h, 9600, 250, 0) != 0) {
        // When the configuration fails, the handle that was already opened is closed, so nothing
        // stays open behind a 0 result.
        Txxx090_Done(0, &h);
        return 0;
    }
    if (dat) {
        dat->NalezeneFL.Rozhrani = 0;
        dat->NalezeneFL.HNDL = h;
        dat->NalezeneFL.Otevreno = true;
    }
    return h;
}
