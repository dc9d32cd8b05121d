#include "PwmVystupy.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CfgKlice.h"
#include "CisloModulu.h"
#include "Mrizka.h"
#include "SeznamKodu.h"
#include "TextyCisel.h"

namespace pwm {

namespace {
const QString sekceVstupu = QStringLiteral("Digitální vstupy");
const QString sekceRezimu = QStringLiteral("Režim digitálních výstupů");
const QString sekceVystupu = QStringLiteral("Digitální výstupy");
const QString sekcePwm = QStringLiteral("PWM výstupy");

QString klic(const char* co, int n)
{
    return QString::fromUtf8(co).arg(n);
}

TVicebajtovaHodnota<TModul_Cfg> perioda(int n)
{
    return {{Word(65 + 8 * n), Word(66 + 8 * n)},
            [n](const TModul_Cfg& c) {
                return std::array<Byte, 4>{Byte(c.PWM_Perioda[n]), Byte(c.PWM_Perioda[n] >> 8), 0, 0};
            },
            [n](TModul_Cfg& c, const std::array<Byte, 4>& b) { c.PWM_Perioda[n] = Word(b[0] | b[1] << 8); }};
}
TVicebajtovaHodnota<TModul_Cfg> init(int n)
{
    return {{Word(68 + 8 * n), Word(69 + 8 * n), Word(70 + 8 * n), Word(71 + 8 * n)},
            [n](const TModul_Cfg& c) { return KodujInit(c.PWM_Init[n], c.PWM_Jednotka[n]); },
            [n](TModul_Cfg& c, const std::array<Byte, 4>& b) { c.PWM_Init[n] = BajtyNaReal(b[0], b[1], b[2], b[3]); }};
}
TPolozkaParametru<TModul_Cfg> bajt(Word parametr, std::function<Byte&(TModul_Cfg&)> pole)
{
    return {parametr, [pole](const TModul_Cfg& c) { return pole(const_cast<TModul_Cfg&>(c)); },
            [pole](TModul_Cfg& c, Byte v) { pole(c) = v; }};
}
TTabulkaParametru<TModul_Cfg> spolecne()
{
    return {polozka::Bajt<TModul_Cfg>(32, &TModul_Cfg::DOUT_Init), polozka::Bajt<TModul_Cfg>(34, &TModul_Cfg::DOUT_Negace),
            polozka::Bajt<TModul_Cfg>(33, &TModul_Cfg::DIN_Negace), polozka::Bajt<TModul_Cfg>(52, &TModul_Cfg::DOUT_Platnost)};
}
TTabulkaParametru<TModul_Cfg> blok(int n, bool cteni)
{
    const auto p = perioda(n);
    const auto i = init(n);
    return Spoj<TModul_Cfg>({{bajt(Word(64 + 8 * n), [n](TModul_Cfg& c) -> Byte& { return c.DOUT_Rezim[n]; })},
                             cteni ? p.Cteni({1, 0}) : p.Zapis(p.Vzestupne()),
                             {bajt(Word(67 + 8 * n), [n](TModul_Cfg& c) -> Byte& { return c.PWM_Jednotka[n]; })},
                             cteni ? i.Cteni(i.Sestupne()) : i.Zapis(i.Vzestupne()),
                             {bajt(Word(48 + n), [n](TModul_Cfg& c) -> Byte& { return c.PWM_Platnost[n]; })}});
}

QString textVstupu(bool stav, bool negace)
{
    return stav ? QStringLiteral("1 - vstupní napětí ") + (negace ? QStringLiteral("24V") : QStringLiteral("0V nebo vstup nezapojen"))
                : QStringLiteral("0 - vstupní napětí ") + (negace ? QStringLiteral("0V nebo vstup nezapojen") : QStringLiteral("24V"));
}
QString textJednotky(Byte jednotka)
{
    return jednotka != 0 ? QStringLiteral("%") : QStringLiteral("ms");
}
} // namespace

TTabulkaParametru<TModul_Cfg> ParametryCteni()
{
    return Spoj<TModul_Cfg>({ParametrySHlavou<TModul_Cfg>(false, {}), spolecne(), blok(0, true), blok(1, true)});
}

TTabulkaParametru<TModul_Cfg> ParametryZapisu()
{
    return Spoj<TModul_Cfg>({ParametrySHlavou<TModul_Cfg>(true, {}), spolecne(), blok(0, false), blok(1, false)});
}

std::array<Byte, 4> KodujInit(double init, Byte jednotka)
{
    const double v = std::clamp(init, 0.0, 65535.0);
    return jednotka != 0 ? RealNaBajty(v, 3, TZaokrouhleni::Oriznuti, 0x83, 100000)
                         : RealNaBajty(v, 0, TZaokrouhleni::Oriznuti, 0x80, 100000);
}

std::optional<std::array<Byte, 4>> KodujZadanou(const QString& text, Byte jednotka)
{
    double v = 0;
    if (text.trimmed().isEmpty() || !TextNaReal(text, 0, 65535, v))
        return std::nullopt;
    return jednotka != 0 ? RealNaBajty(v, 3, TZaokrouhleni::Oriznuti, 0x83, 100000)
                         : RealNaBajty(v, 0, TZaokrouhleni::Oriznuti, 0, 65535);
}

QString TextRezimu(int rezim)
{
    return rezim == 1 ? QStringLiteral("výstup PWM") : QStringLiteral("digitální výstup");
}

// ---------------------------------------------------------------- thread

TKomThreadPwm::TKomThreadPwm(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                             const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni)
    : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni),
                         std::make_unique<TPristupParametry<TModul>>(ParametryCteni(), ParametryZapisu())),
      vystupy_(8, 3), citace_(2)
{
}

bool TKomThreadPwm::VlastniZapisy()
{
    if (!citace_.Zapisy(*this, Stav) || !vystupy_.ZapisDOUT(*this, Stav))
        return false;
    // The walking-one step comes after the output write: each pattern goes out next pass.
    vystupy_.Bezici1(*this, Stav);
    for (int n = 0; n < 2; ++n) {
        if (!Stav.fZapisPWM[n])
            continue;
        Stav.fZapisPWM[n] = false;
        const Cardinal v = Stav.Kopie().Aktual.PWM_W[n];
        if (!ObsluzZapis(QStringLiteral("zapis PWM%1").arg(n), [&] {
                std::array<Byte, 5> d{0, Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24)};
                return Prikaz(1, Byte(n), d);
            }))
            return false;
    }
    return true;
}

bool TKomThreadPwm::CteniInitAktual()
{
    return citace_.CteniInit(*this, Stav);
}

bool TKomThreadPwm::CteniAktual()
{
    std::array<Byte, 5> d{};
    if (!Prikaz(0, 64, d))
        return false;
    Stav.Uprav([&](TModul& m) { m.Aktual.DIN = d[1]; });
    return citace_.CtiCitace(*this, Stav) && citace_.CtiRizeni(*this, Stav) && vystupy_.CtiVystupy(*this, Stav) &&
           CtiStatusRegistr();
}

// ---------------------------------------------------------------- form

TFormPwm::TFormPwm(QWidget* parent, const TVarianta& varianta) : TFormPaneluT<TStav>(parent, varianta.Popis), v_(varianta)
{
    Label1->setText(QStringLiteral("Modul digitálních portů a PWM"));
    Label2->setText(QStringLiteral("- 2 digitální výstupy se samostatnou izolací (signály 24VDC)\n"
                                   "- 2 konfigurovatelné bloky s funkcí PWM\n"
                                   "- 2 digitální vstupy se samostatnou izolací (signály 24V) vybavené čítači"));
    NastavPocetRadku(StringGrid1, 14);
    NastavPopisy(StringGrid1, {QStringLiteral("Parametr"), QStringLiteral("Hodnota")},
                 {QStringLiteral("Adresa"), QStringLiteral("Rychlost"), QStringLiteral("Komunikační protokol"), QString(),
                  QStringLiteral("Digitální vstupy DIN0"), QStringLiteral("Digitální vstupy DIN1"), QString(),
                  QStringLiteral("Digitální výstup DOUT0"), QString(), QString(), QStringLiteral("Digitální výstup DOUT1")});
    StringGrid1->setColumnWidth(1, 380);

    auto seznam = [](QWidget* rodic, const QString& jmeno, const QStringList& polozky) {
        auto* c = new QComboBox(rodic);
        c->setObjectName(jmeno);
        c->addItems(polozky);
        return c;
    };
    auto edit = [](QWidget* rodic, const QString& jmeno) {
        auto* e = new QLineEdit(rodic);
        e->setObjectName(jmeno);
        e->setMaximumWidth(100);
        return e;
    };
    // Configuration tab.
    auto* levy = new QVBoxLayout;
    auto* vstupy = new QGroupBox(sekceVstupu, TabSheet2);
    auto* gv = new QGridLayout(vstupy);
    gv->addWidget(new QLabel(QStringLiteral("Hodnota v registru aktivovaného vstupu"), vstupy), 0, 1);
    auto* rezimy = new QGroupBox(sekceRezimu, TabSheet2);
    auto* gr = new QGridLayout(rezimy);
    gr->addWidget(new QLabel(QStringLiteral("Režim výstupu"), rezimy), 0, 1);
    gr->addWidget(new QLabel(QStringLiteral("Hodnota pro aktivaci dig. výstupu"), rezimy), 0, 2);
    auto* vystupy = new QGroupBox(sekceVystupu, TabSheet2);
    auto* gd = new QGridLayout(vystupy);
    gd->addWidget(new QLabel(QStringLiteral("Počáteční stav dig. výstupu"), vystupy), 0, 1);
    for (int n = 0; n < 2; ++n) {
        gv->addWidget(new QLabel(QStringLiteral("Digitální vstup DIN%1").arg(n), vstupy), n + 1, 0);
        VstupyAktivni[n] = seznam(vstupy, QStringLiteral("ComboBox%1").arg(4 + n),
                                  {QStringLiteral("aktivní vstup indikován hodnotou 0"),
                                   QStringLiteral("aktivní vstup indikován hodnotou 1")});
        gv->addWidget(VstupyAktivni[n], n + 1, 1);
        gr->addWidget(new QLabel(QStringLiteral("Digitální výstup DOUT%1").arg(n), rezimy), n + 1, 0);
        Rezimy[n] = seznam(rezimy, QStringLiteral("ComboBox%1").arg(6 + 2 * n), {TextRezimu(0), TextRezimu(1)});
        VystupyAktivni[n] = seznam(rezimy, QStringLiteral("ComboBox%1").arg(7 + 2 * n),
                                   {QStringLiteral("výstup aktivován hodnotou 0"), QStringLiteral("výstup aktivován hodnotou 1")});
        gr->addWidget(Rezimy[n], n + 1, 1);
        gr->addWidget(VystupyAktivni[n], n + 1, 2);
        gd->addWidget(new QLabel(QStringLiteral("Digitální výstup DOUT%1").arg(n), vystupy), n + 1, 0);
        PocatecniStav[n] = seznam(vystupy, QStringLiteral("ComboBox%1").arg(14 + n), {QStringLiteral("0"), QStringLiteral("1")});
        gd->addWidget(PocatecniStav[n], n + 1, 1);
    }
    PlatnostDOUT = new TDobaPlatnosti(TabSheet2, QStringLiteral("ComboBox18"), QStringLiteral("Edit3"),
                                      TDobaPlatnosti::TRucniZmena::JenPovolit);
    PlatnostDOUT->Skupina->setTitle(QStringLiteral("Doba platnosti dig. výstupů"));
    gd->addWidget(PlatnostDOUT->Skupina, 3, 0, 1, 2);
    levy->addWidget(vstupy);
    levy->addWidget(rezimy);
    levy->addWidget(vystupy);
    OblastKonfigurace->addLayout(levy, 1);

    auto* pwmSkupina = new QGroupBox(sekcePwm, TabSheet2);
    auto* gp = new QVBoxLayout(pwmSkupina);
    for (int n = 0; n < 2; ++n) {
        auto* b = new QGroupBox(QStringLiteral("Digitální výstup PWM%1").arg(n), pwmSkupina);
        auto* g = new QGridLayout(b);
        g->addWidget(new QLabel(QStringLiteral("Perioda [ms] (1-65535)"), b), 0, 0);
        Periody[n] = edit(b, QStringLiteral("Edit%1").arg(4 + 3 * n));
        g->addWidget(Periody[n], 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Počáteční hodnota"), b), 1, 0);
        Inity[n] = edit(b, QStringLiteral("Edit%1").arg(5 + 3 * n));
        g->addWidget(Inity[n], 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Jednotka"), b), 2, 0);
        Jednotky[n] = seznam(b, QStringLiteral("ComboBox%1").arg(19 + 2 * n), {QStringLiteral("ms"), QStringLiteral("%")});
        g->addWidget(Jednotky[n], 2, 1);
        PlatnostPWM[n] = new TDobaPlatnosti(b, QStringLiteral("ComboBox%1").arg(20 + 2 * n),
                                            QStringLiteral("Edit%1").arg(6 + 3 * n), TDobaPlatnosti::TRucniZmena::JenPovolit);
        PlatnostPWM[n]->Skupina->setTitle(QStringLiteral("Aktivace doby platnosti"));
        g->addWidget(PlatnostPWM[n]->Skupina, 3, 0, 1, 2);
        gp->addWidget(b);
    }
    levy->addWidget(pwmSkupina);
    levy->addStretch(1);

    // Live values: inputs, counters, outputs, PWM set values, status register.
    auto* radek1 = new QVBoxLayout;
    auto* din = new QGroupBox(sekceVstupu, TabSheet3);
    auto* vd = new QVBoxLayout(din);
    StringGrid5 = VytvorMrizku(din, QStringLiteral("StringGrid5"), 3, 2);
    NastavPopisy(StringGrid5, {QString(), QStringLiteral("Stav vstupu")}, {QStringLiteral("DIN0"), QStringLiteral("DIN1")});
    StringGrid5->setColumnWidth(0, 50);
    StringGrid5->setColumnWidth(1, 260);
    StringGrid5->setFixedWidth(314);
    vd->addWidget(StringGrid5);
    radek1->addWidget(din);
    citace_ = std::make_unique<TCitaceForm<TStav>>(
        this, Stav,
        VytvorCitace(TabSheet3, 2, QStringLiteral("StringGrid6"), QStringLiteral("StringGrid7"),
                     {QStringLiteral("Button9"), QStringLiteral("Button12")},
                     {QStringLiteral("Button26"), QStringLiteral("Button27")},
                     {QStringLiteral("Button25"), QStringLiteral("Button34")}));
    radek1->addWidget(citace_->Widgety().Skupina);
    OblastOkamzitych->addLayout(radek1);

    auto* radek2 = new QVBoxLayout;
    vystupy_ = std::make_unique<TVystupyForm<TStav>>(
        this, Stav,
        VytvorVystupy(TabSheet3, 2, QStringLiteral("StringGrid2"),
                      [](int n) { return QStringLiteral("Button%1").arg(5 + 2 * n); },
                      [](int n) { return QStringLiteral("Button%1").arg(6 + 2 * n); }, QStringLiteral("Button21")));
    vystupy_->ZapisOdCteni(true);
    radek2->addWidget(vystupy_->Widgety().Skupina);
    auto* pwmZiva = new QGroupBox(QStringLiteral("PWM výstupy"), TabSheet3);
    auto* gz = new QHBoxLayout(pwmZiva);
    StringGrid4 = VytvorMrizku(pwmZiva, QStringLiteral("StringGrid4"), 3, 2);
    NastavPopisy(StringGrid4, {QString(), QStringLiteral("Hodnota")}, {QStringLiteral("PWM0"), QStringLiteral("PWM1")});
    NastavBunku(StringGrid4, 1, 1, QStringLiteral("0"));
    NastavBunku(StringGrid4, 1, 2, QStringLiteral("0"));
    PovolEditaci(StringGrid4, 1);
    StringGrid4->setColumnWidth(0, 50);
    StringGrid4->setColumnWidth(1, 90);
    StringGrid4->setFixedWidth(144);
    gz->addWidget(StringGrid4, 0, Qt::AlignTop);
    StringGrid8 = VytvorMrizku(pwmZiva, QStringLiteral("StringGrid8"), 3, 1);
    NastavBunku(StringGrid8, 0, 0, QStringLiteral("Jednotka"));
    StringGrid8->setColumnWidth(0, 70);
    StringGrid8->setFixedWidth(74);
    gz->addWidget(StringGrid8, 0, Qt::AlignTop);
    auto* tl = new QVBoxLayout;
    tl->setSpacing(0);
    tl->addSpacing(22);
    for (int n = 0; n < 2; ++n) {
        ZapsatPWM[n] = new QPushButton(QStringLiteral("Zapsat hodnotu"), pwmZiva);
        ZapsatPWM[n]->setObjectName(QStringLiteral("Button%1").arg(10 + n));
        ZapsatPWM[n]->setFixedHeight(22);
        tl->addWidget(ZapsatPWM[n]);
        connect(ZapsatPWM[n], &QPushButton::clicked, this, [this, n] { ZapsatHodnotu(n); });
    }
    tl->addStretch(1);
    gz->addLayout(tl);
    gz->addStretch(1);
    radek2->addWidget(pwmZiva);
    OblastOkamzitych->addLayout(radek2);
    auto* radek3 = new QHBoxLayout;
    PridejStatusRegistr(radek3);
    radek3->addStretch(1);
    OblastOkamzitych->addLayout(radek3);
    OblastOkamzitych->addStretch(1);

    VytvorFormu();
}

void TFormPwm::ZapsatHodnotu(int blok)
{
    // The unit of the configuration as last read, loaded or checked, not the unsaved choice.
    const Byte jednotka = Stav->Kopie().Cfg.PWM_Jednotka[blok];
    const auto b = KodujZadanou(TextBunky(StringGrid4, 1, blok + 1), jednotka);
    if (!b) {
        NastavText(QStringLiteral("Chyba Hodnoty"));
        QThread::msleep(ulong(std::max(0, Pauzy.ChybaHodnoty)));
        return;
    }
    LogFormy(QStringLiteral("Tl. Okamzite hodnoty/PWM%1/Zapsat hodnotu").arg(blok));
    Stav->Uprav([&](TModul& m) { m.Aktual.PWM_W[blok] = BajtyNaCardinal((*b)[0], (*b)[1], (*b)[2], (*b)[3]); });
    Stav->fZapisPWM[blok] = true;
}

void TFormPwm::Prehled(const TModul& m)
{
    const TModul_Cfg& c = m.Cfg;
    NastavBunku(StringGrid1, 1, 1, QString::number(c.UART_Adresa));
    NastavBunku(StringGrid1, 1, 2, BaudNaText(c.UART_Rychlost));
    NastavBunku(StringGrid1, 1, 3, ProtokolParitaNaText(c.UART_Protokol, c.UART_Parita));
    for (int n = 0; n < 2; ++n) {
        NastavBunku(StringGrid1, 1, 5 + n, QStringLiteral("aktivní vstup indikován hodnotou %1").arg((c.DIN_Negace >> n) & 1));
        const int r = 8 + 3 * n;
        NastavBunku(StringGrid1, 1, r, QStringLiteral("režim = ") + TextRezimu(c.DOUT_Rezim[n]));
        if (c.DOUT_Rezim[n] == 1) {
            NastavBunku(StringGrid1, 1, r + 1,
                        QStringLiteral("perioda PWM = %1ms,  init hodnota = ").arg(c.PWM_Perioda[n]) +
                            RealNaTextPevne(c.PWM_Init[n], 3, 10) + QLatin1Char(' ') + textJednotky(c.PWM_Jednotka[n]));
            NastavBunku(StringGrid1, 1, r + 2, QStringLiteral("platnost výstupu ") + TDobaPlatnosti::TextPrehledu(c.PWM_Platnost[n]));
        } else {
            NastavBunku(StringGrid1, 1, r + 1,
                        QStringLiteral("počáteční stav = %1,  výstup aktivován hodnotou %2")
                            .arg((c.DOUT_Init >> n) & 1)
                            .arg((c.DOUT_Negace >> n) & 1));
            NastavBunku(StringGrid1, 1, r + 2, QStringLiteral("platnost výstupu = ") + TDobaPlatnosti::TextPrehledu(c.DOUT_Platnost));
        }
    }
}

void TFormPwm::VypisKonfigurace(const TModul_Cfg& c)
{
    auto platnost = [](TDobaPlatnosti* p, Byte doba) {
        p->Vypis(doba);
        if (!TDobaPlatnosti::Aktivni(doba))
            p->Edit->setText(QStringLiteral("120"));
    };
    for (int n = 0; n < 2; ++n) {
        VstupyAktivni[n]->setCurrentIndex((c.DIN_Negace >> n) & 1);
        ZobrazKod(Rezimy[n], c.DOUT_Rezim[n]);
        VystupyAktivni[n]->setCurrentIndex((c.DOUT_Negace >> n) & 1);
        PocatecniStav[n]->setCurrentIndex((c.DOUT_Init >> n) & 1);
        Periody[n]->setText(QString::number(c.PWM_Perioda[n]));
        Inity[n]->setText(RealNaTextPevne(c.PWM_Init[n], 3, 10));
        ZobrazKod(Jednotky[n], c.PWM_Jednotka[n]);
        platnost(PlatnostPWM[n], c.PWM_Platnost[n]);
    }
    platnost(PlatnostDOUT, c.DOUT_Platnost);
}

bool TFormPwm::NactiKonfiguraci(TModul_Cfg& c)
{
    Byte din = 0, negace = 0, init = 0;
    for (int n = 0; n < 2; ++n) {
        din |= Byte((VstupyAktivni[n]->currentIndex() == 1) << n);
        negace |= Byte((VystupyAktivni[n]->currentIndex() == 1) << n);
        init |= Byte((PocatecniStav[n]->currentIndex() == 1) << n);
    }
    TModul_Cfg k = c;
    k.DIN_Negace = din;
    k.DOUT_Negace = negace;
    k.DOUT_Init = init;
    for (int n = 0; n < 2; ++n)
        CtiKod(Rezimy[n], k.DOUT_Rezim[n]);
    if (!PlatnostDOUT->Nacti(k.DOUT_Platnost))
        return ChybaParametru(QStringLiteral("Doba platnosti [s]"), QStringLiteral("1-254"));
    for (int n = 0; n < 2; ++n) {
        if (!TextNaWord(Periody[n]->text(), 1, 65535, k.PWM_Perioda[n])) {
            Periody[n]->setFocus();
            return ChybaParametru(QStringLiteral("Perioda [ms]"), QStringLiteral("1-65535"));
        }
        if (Inity[n]->text().trimmed().isEmpty() || !TextNaReal(Inity[n]->text(), 0, 65535, k.PWM_Init[n])) {
            Inity[n]->setFocus();
            return ChybaParametru(QStringLiteral("Počáteční hodnota"), QStringLiteral("0-65535"));
        }
        CtiKod(Jednotky[n], k.PWM_Jednotka[n]);
        if (!PlatnostPWM[n]->Nacti(k.PWM_Platnost[n]))
            return ChybaParametru(QStringLiteral("Doba platnosti [s]"), QStringLiteral("1-254"));
    }
    c = k;
    return true;
}

void TFormPwm::Okamzite(const TModul& m)
{
    for (int n = 0; n < 2; ++n) {
        NastavBunku(StringGrid5, 1, n + 1, textVstupu(m.Aktual.DIN & (1u << n), m.Cfg.DIN_Negace & (1u << n)));
        NastavBunku(StringGrid8, 0, n + 1, textJednotky(m.Cfg.PWM_Jednotka[n]));
    }
    citace_->Vypis(m);
    vystupy_->Vypis(m.Aktual.DOUT_R, m.Cfg.DOUT_Negace, SlovaTranzistoru());
}

void TFormPwm::UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const
{
    z.Sekce(sekceVstupu);
    for (int n = 0; n < 2; ++n)
        z.Klic(klic("DIN%1 - hodnota aktivovaného vstupu", n), (c.DIN_Negace >> n) & 1);
    z.Sekce(sekceRezimu);
    for (int n = 0; n < 2; ++n) {
        z.Klic(klic("DOUT%1 - režim", n), c.DOUT_Rezim[n]);
        z.Klic(klic("DOUT%1 - hodnota pro aktivaci výstupu", n), (c.DOUT_Negace >> n) & 1);
    }
    z.Sekce(sekceVystupu);
    for (int n = 0; n < 2; ++n)
        z.Klic(klic("DOUT%1 - počáteční stav", n), (c.DOUT_Init >> n) & 1);
    z.Klic(QStringLiteral("DOUT - doba platnosti [s]"), c.DOUT_Platnost);
    z.Sekce(sekcePwm);
    for (int n = 0; n < 2; ++n) {
        z.Klic(klic("PWM%1 - perioda [ms]", n), c.PWM_Perioda[n]);
        z.Klic(klic("PWM%1 - počáteční hodnota", n), RealNaTextPevne(c.PWM_Init[n], 3, 10));
        z.Klic(klic("PWM%1 - jednotka", n), c.PWM_Jednotka[n]);
        z.Klic(klic("PWM%1 - doba platnosti [s]", n), c.PWM_Platnost[n]);
    }
}

void TFormPwm::NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c)
{
    TCfgKlice k = KliceCfg(ini);
    k.Maska(sekceVstupu, [](int n) { return klic("DIN%1 - hodnota aktivovaného vstupu", n); }, 2, c.DIN_Negace);
    for (int n = 0; n < 2; ++n)
        k.Cele(sekceRezimu, klic("DOUT%1 - režim", n), 0, 1, c.DOUT_Rezim[n]);
    k.Maska(sekceRezimu, [](int n) { return klic("DOUT%1 - hodnota pro aktivaci výstupu", n); }, 2, c.DOUT_Negace);
    k.Maska(sekceVystupu, [](int n) { return klic("DOUT%1 - počáteční stav", n); }, 2, c.DOUT_Init);
    k.Cele(sekceVystupu, QStringLiteral("DOUT - doba platnosti [s]"), 0, TDobaPlatnosti::MaxCfg, c.DOUT_Platnost);
    for (int n = 0; n < 2; ++n) {
        k.Cele(sekcePwm, klic("PWM%1 - perioda [ms]", n), 1, 65535, c.PWM_Perioda[n]);
        k.Desetinne(sekcePwm, klic("PWM%1 - počáteční hodnota", n), 0, 65535, c.PWM_Init[n]);
        k.Cele(sekcePwm, klic("PWM%1 - jednotka", n), 0, 1, c.PWM_Jednotka[n]);
        k.Cele(sekcePwm, klic("PWM%1 - doba platnosti [s]", n), 0, TDobaPlatnosti::MaxCfg, c.PWM_Platnost[n]);
    }
}

TKomThreadZaklad* TFormPwm::VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni)
{
    return new TKomThreadPwm(this, Stav, v_, Pauzy, std::move(rizeni));
}

} // namespace pwm
