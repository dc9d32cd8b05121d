/*
 * Drives a panel the way a user opens it. NovyModul builds a bus with one module and a
 * pseudo-terminal and points FL_COM<n> at that terminal, OtevriOkno opens the interface in a new
 * main window and lists the module, and OtevriPanel, OtevriANacti and OtevriAZtis open the panel
 * from that list and wait on its status texts. The requests the module heard are read back from
 * the bus log as TZadost tuples for the checks. The calls depend on each other in that order, each
 * using what the one before it made. The free functions set up and tear down the test program and
 * build the expected requests.
 */
#include "sim_panel_helper.h"

#include "panel_helper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "Panely.h"
#include "Txxx090.h"

TSimPanel::~TSimPanel()
{
    // The members would otherwise be destroyed after the line and the bus, since they are declared
    // before them; this order removes the window first, then the line, then the bus it was built
    // on.
    Zavri();
    linka_.reset();
    sbernice_.reset();
}

void TSimPanel::Zavri()
{
    if (Okno) {
        Okno->close();
        Okno.reset();
    }
    Panel = nullptr;
}

flsim::Module& TSimPanel::NovyModul(Byte adresa, const std::string& typ, const std::string& verze)
{
    Zavri();
    // The old line is dropped before the bus it was built on is replaced.
    linka_.reset();
    sbernice_ = std::make_unique<flsim::Bus>();
    Modul = &sbernice_->add(adresa, typ, verze);
    linka_ = std::make_unique<flsim::PtyCarrier>(*sbernice_);
    if (linka_->isOpen())
        qputenv(qPrintable(QStringLiteral("FL_COM%1").arg(cisloCom_)), QByteArray::fromStdString(linka_->slavePath()));
    return *Modul;
}

bool TSimPanel::OtevriOkno(Word stupenLogu)
{
    Zavri();
    if (!linka_ || !linka_->isOpen())
        return false;
    Okno = std::make_unique<TForm1>();
    Okno->show();
    Okno->Dat.StupenLOG = stupenLogu;
    TNalezeneFL& nf = Okno->Dat.NalezeneFL;
    // One attempt with a short timeout keeps the silent-module cases quick.
    if (!OtevriSimulovanouLinku(*linka_, cisloCom_, &Okno->Dat))
        return false;
    nf.Pocet = 1;
    nf.TabFL[0] = TFL{Modul->address(), QString::fromStdString(Modul->type()), QString::fromStdString(Modul->version())};
    nf.Zmena = true;
    // The list is marked changed and Timer1Timer is called directly, so the window takes in the
    // new entry before OtevriPanel looks for it.
    Okno->Timer1Timer();
    return true;
}

TFormPanelu* TSimPanel::OtevriPanel()
{
    Texty.clear();
    // The module list is the table StringGrid1 inside Panel1, and row 0 is the one listed module.
    auto* seznam = Okno->findChild<QLabel*>(QStringLiteral("Panel1"))->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    seznam->setCurrentCell(0, 0);
    Okno->OtevritModul();
    Panel = dynamic_cast<TFormPanelu*>(Okno->AktualniPanel);
    // A panel of another class leaves Panel null, and then no texts are recorded.
    if (Panel)
        connect(Panel, &TFormPanelu::TextStavuZmenen, this, [this](const QString& t) { Texty << t; });
    return Panel;
}

TFormPanelu* TSimPanel::OtevriANacti()
{
    if (!OtevriPanel())
        return nullptr;
    // Other texts may come between the two; a read that never ends with "OK" times out after the
    // default 5 s and gives nullptr.
    if (!CekejNa([this] { return TextyPoSobe({QStringLiteral("Načítání konfigurace ..."), QStringLiteral("OK")}); }))
        return nullptr;
    return Panel;
}

bool UtichniSbernici(const TSimPanel& sim, int tichoMs)
{
    std::size_t posledni = sim.Zadosti().size();
    QElapsedTimer ticho;
    ticho.start();
    return CekejNa([&] {
        if (sim.Zadosti().size() != posledni) {
            posledni = sim.Zadosti().size();
            // The quiet clock restarts whenever the request count changes, e.g. with tichoMs 60,
            // requests at 0 and 40 ms make this true no sooner than 100 ms.
            ticho.restart();
        }
        return ticho.elapsed() >= tichoMs;
    });
}

TFormPanelu* TSimPanel::OtevriAZtis(std::size_t pozadavku)
{
    if (!OtevriANacti() || !sbernice_->waitForLog(pozadavku, 5000))
        return nullptr;
    // The last reply still has to reach the panel and be shown: serve display calls until
    // the bus has been quiet for a while (a sanitizer build is slow to get there).
    UtichniSbernici(*this);
    // Clearing the log and the texts leaves a test with only what follows the load.
    sbernice_->clearLog();
    Texty.clear();
    return Panel;
}

bool TSimPanel::TextyPoSobe(const QStringList& hledane) const
{
    // A greedy in-order match: texts A, x, B, A match hledane A, B and also B, A, but not B, B; an
    // empty hledane always matches.
    int i = 0;
    for (const QString& t : Texty)
        if (i < hledane.size() && t == hledane[i])
            ++i;
    return i == hledane.size();
}

int TSimPanel::PocetTextu(const QString& zacatek) const
{
    int n = 0;
    for (const QString& t : Texty)
        n += t.startsWith(zacatek);
    return n;
}

std::vector<TZadost> TSimPanel::Zadosti() const
{
    std::vector<TZadost> z;
    // The whole log is copied on every call.
    for (const auto& e : sbernice_->log())
        z.emplace_back(e.request.command, e.request.subCode,
                       std::vector<std::uint8_t>(e.request.data.begin(), e.request.data.end()));
    return z;
}

long TSimPanel::Kolikrat(const TZadost& hledana) const
{
    const auto z = Zadosti();
    return std::count(z.begin(), z.end(), hledana);
}

QString TSimPanel::Popis(const std::vector<TZadost>& z)
{
    QStringList s;
    for (const auto& [p, k, d] : z) {
        QStringList b;
        for (auto x : d)
            b << QString::number(x);
        // E.g. {102, 22, {0, 5, 0, 1, 0}} reads "102/22[0,5,0,1,0]".
        s << QStringLiteral("%1/%2[%3]").arg(p).arg(k).arg(b.join(QLatin1Char(',')));
    }
    return s.join(QLatin1Char(' '));
}

std::vector<std::pair<int, int>> TSimPanel::ZapsaneParametry() const
{
    std::vector<std::pair<int, int>> v;
    for (const auto& [p, k, d] : Zadosti())
        if (p == 103 && k == 0)
            v.emplace_back(d[1], d[3]);
    return v;
}

std::vector<int> TSimPanel::CteneParametry() const
{
    std::vector<int> v;
    for (const auto& [p, k, d] : Zadosti())
        if (p == 102 && k == 0)
            v.push_back(d[1]);
    return v;
}

void NactiCfgObsah(TFormPanelu* p, const QString& adresar, const QByteArray& obsah)
{
    const QString vstup = adresar + QStringLiteral("/vstup.cfg");
    QFile s(vstup);
    // Truncate keeps a shorter content from leaving bytes of an earlier file.
    if (s.open(QIODevice::WriteOnly | QIODevice::Truncate))
        s.write(obsah);
    s.close();
    OdpovediDialogu().Otevrit = vstup;
    p->Button23->click();
}

QByteArray CfgTamAZpet(TFormPanelu* p, const QString& adresar, const QByteArray& obsah)
{
    NactiCfgObsah(p, adresar, obsah);
    const QString vystup = adresar + QStringLiteral("/vystup.cfg");
    // The old output is removed first, so an empty result cannot be a file left by an earlier
    // case.
    QFile::remove(vystup);
    OdpovediDialogu().Ulozit = vystup;
    p->Button24->click();
    QFile v(vystup);
    return v.open(QIODevice::ReadOnly) ? v.readAll() : QByteArray();
}

namespace {
QString& puvodniAdresar()
{
    static QString a;
    return a;
}
} // namespace

void ZacatekTestuPanelu(const QString& pracovniAdresar, const std::optional<QLocale>& cisla)
{
    // The current directory is kept so that KonecTestuPanelu can return to it.
    puvodniAdresar() = QDir::currentPath();
    QDir::setCurrent(pracovniAdresar);
    // An empty message handler keeps message boxes from blocking the test.
    NastavZobrazeniZpravy([](QWidget*, const QString&) {});
    KratkePauzy();
    PresmerujDialogy();
    RegistrujVsechnyPanely();
    if (cisla)
        NastavLokalniNastaveni(*cisla);
}

QLocale CeskaCisla()
{
    return QLocale(QLocale::Czech, QLocale::CzechRepublic);
}

TZadost ZadostCteniPameti(int oblast, int adresa)
{
    // Address and area each go as two little-endian bytes after a leading 0, e.g. address 0x1234
    // in area 2 gives {0, 0x34, 0x12, 2, 0}.
    return {102, 22, {0, std::uint8_t(adresa), std::uint8_t(adresa >> 8), std::uint8_t(oblast), std::uint8_t(oblast >> 8)}};
}

TZadost ZadostOblasti(int subkod, int oblast)
{
    return {101, subkod, {0, std::uint8_t(oblast), std::uint8_t(oblast >> 8), 0, 0}};
}

TZadost ZadostZapisuPameti(int adresa, int d0, int d1)
{
    return {103, 20, {0, std::uint8_t(adresa), std::uint8_t(adresa >> 8), std::uint8_t(d0), std::uint8_t(d1)}};
}

TZadost ZadostRegistru(int r)
{
    return {0, r, {0, 0, 0, 0, 0}};
}

bool JePametovaZadost(const TZadost& z)
{
    const int p = std::get<0>(z), k = std::get<1>(z);
    // Memory style means area open or close (101 with 24 or 22), memory read (102/22) or memory
    // write (103/20).
    return (p == 101 && (k == 22 || k == 24)) || (p == 102 && k == 22) || (p == 103 && k == 20);
}

void KonecPripadu(TSimPanel& sim)
{
    sim.Zavri();
    OdpovediDialogu() = {};
}

void KonecTestuPanelu()
{
    NastavLokalniNastaveni(std::nullopt);
    NastavZobrazeniZpravy({});
    // The path is empty when ZacatekTestuPanelu never ran, and then the directory is left as it
    // is.
    if (!puvodniAdresar().isEmpty())
        QDir::setCurrent(puvodniAdresar());
}

qint64 ZavriBehemZiveKarty(TSimPanel& sim, std::size_t pozadavku)
{
    sim.Panel->PageControl1->setCurrentIndex(2);
    const std::size_t pred = sim.Zadosti().size();
    if (!CekejNa([&] { return sim.Zadosti().size() >= pred + pozadavku; }))
        return -1;
    QElapsedTimer t;
    t.start();
    // The time measured is how long OknoZavrit takes to return while the live cycle is running.
    sim.Okno->OknoZavrit(QStringLiteral("test"));
    return t.elapsed();
}

void OverBeziciJednu(TSimPanel& sim, TFormPanelu* p, int vystupu)
{
    p->PageControl1->setCurrentIndex(2);
    sim.Sbernice().clearLog();
    p->findChild<QPushButton*>(QStringLiteral("Button21"))->click();
    QVERIFY(!p->findChild<QPushButton*>(QStringLiteral("Button5"))->isEnabled());
    // The pattern for output 1 going out twice means the walk has come round once.
    QTRY_VERIFY(sim.Kolikrat({1, 64, {0, 1, 0, 0, 0}}) >= 2);
    p->PageControl1->setCurrentIndex(0);
    // A live cycle under way when the tab changed still ends (slowly in a sanitizer build):
    // wait until the bus has been quiet for a while, then nothing more may come.
    QVERIFY(UtichniSbernici(sim));
    std::vector<int> vzory;
    for (const auto& [c, r, d] : sim.Zadosti())
        if (c == 1 && r == 64)
            vzory.push_back(d[1]);
    // More patterns than outputs means at least one full round and a step.
    QVERIFY(int(vzory.size()) > vystupu);
    for (std::size_t i = 0; i < vzory.size(); ++i)
        QCOMPARE(vzory[i], 1 << (int(i) % vystupu));
    const std::size_t pred = sim.Zadosti().size();
    // After the quiet period, another 100 ms without a request shows that the cycle stopped with
    // the tab change.
    QTest::qWait(100);
    QCOMPARE(sim.Zadosti().size(), pred);
}
