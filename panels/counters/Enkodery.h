// The incremental-encoder modules: FL-923 (three counters on an FPGA) and FL-714/715 (one
// counter; a clock on the FL-715). One implementation of what they share: the pass order, the
// counter requests (run and clear masks, presets, all counters and their error bits read every
// cycle), the counter block with its "Chyba" column, the input grids, the status flags named
// "VALUE" and "DEV_ERR", and as options the FPGA version (read before every configuration
// read, the counter block replaced by a not-functional text while the FPGA is uninitialised
// or DEV_ERR is set) and the clock. A table of variants drives it; the units Panel_FL923_v300
// and Panel_FL714_v300 give their configuration record, memory map, configuration controls
// and ".cfg" keys.
#pragma once

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Citace.h"
#include "Hodiny.h"
#include "PametovyPlan.h"
#include "PrehledPanelu.h"
#include "PrvkyFormulare.h"
#include "RamecPanelu.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace enkodery {

struct TModul_Aktual : TAktualHlava, THodinyAktual {
    QString FPGA;                          // four characters; "FFFF" while not initialised
    Cardinal DIN = 0;                      // A0, B0, R0, A1, ... from bit 0
    std::array<Cardinal, 3> CNT_R{}, CNT_W{};
    Cardinal CNT_Err = 0;                  // error bits of register 114
    Cardinal CNT_Ctrl_R = 0, CNT_Ctrl_W = 0, CNT_Clr = 0;
};

template <class TCfg>
struct TModulT {
    TCfg Cfg;
    TModul_Aktual Aktual;
};

template <class TCfg>
class TStavT : public TStavModulu<TModulT<TCfg>>, public TStavCitacu, public TStavHodin {};

// What one unit differs in beyond its configuration.
struct TVarianta {
    TPopisPanelu Popis;           // log tag, models, flag names
    int Pocet = 3;                // counters
    QStringList PopisModulu;      // description lines under the module's name (clock line added)
    bool Fpga = false;            // FPGA version query and the not-functional text
    bool Hodiny = false;          // clock read every live cycle and set by "Nastavit"
    QStringList BezHodin;         // models whose clock is not shown
    bool ChybaCislem = false;     // "Chyba" shows CNT_Err as a number; else bit n of it
    QList<QStringList> Vstupy;    // one input grid per list, its rows the inputs from DIN bit 0 on
    QString PopisVstupu;          // the label above the input grids
    QStringList TlacitkaStart, TlacitkaNastavit, TlacitkaVynulovat;  // button names per counter
    QStringList MrizkyVstupu;     // names of the input grids
    TPravidloChyby PravidloZapisu = TPravidloChyby::Zahodit;
};

// ---------------------------------------------------------------- shared texts and bytes

QString TextZeSeznamu(const QStringList& polozky, std::int32_t kod);  // "???" outside the list
const QStringList& PolozkyRezimu();     // the six modes in index order
const QStringList& PolozkyFiltru();     // "vypnut", "zapnut"
const QStringList& PolozkyPovoleniR();  // "trvale nezpracováván", "společně se signály A/B"
const QStringList& PolozkyPolarityR();  // "nulování úrovní L", "nulování úrovní H"
// "zpracování signálu R:  " + processing, with the polarity when R is processed.
QString RadekR(std::int32_t povoleniR, std::int32_t polaritaR);
// Mode byte: bits 6-4 the mode code (the mode index, from mode 3 on one more), bit 1 the
// filter, bit 0 the polarity of R.
Byte BajtRezimu(std::int32_t rezim, std::int32_t filtr, std::int32_t polaritaR);
void RezimZBajtu(Byte b, std::int32_t& rezim, std::int32_t& filtr, std::int32_t& polaritaR);
// "FFFF  (FPGA neinicializováno)" for an uninitialised FPGA, else the version.
QString FpgaNaText(const QString& fpga);
// Whether the counter block works: FPGA initialised (where the variant has one), DEV_ERR clear.
bool BlokFunkcni(const TVarianta& v, const TModul_Aktual& a);
// The FPGA version query (200 / 3): four characters from B4..B7.
bool CtiFpga(TKomThreadZaklad& t, QString& fpga);


// Reading a list of the configuration tab into an integer field (a list with no item chosen
// keeps the field).
void CtiSeznam(const QComboBox* seznam, std::int32_t& pole);

// ---------------------------------------------------------------- live tab

struct TZivaKarta {
    QGroupBox* Blok = nullptr;     // "Čítače": counters, inputs, not-functional text
    QWidget* Vstupy = nullptr;     // input label and grids
    QVector<QTableWidget*> MrizkyVstupu;
    QLabel* Label18 = nullptr;     // the not-functional text
};
TZivaKarta VytvorZivouKartu(QWidget* karta, const TVarianta& v, TCitaceWidgety& citace);
void VypisZivouKartu(const TZivaKarta& k, const TCitaceWidgety& citace, const TVarianta& v, const TModul_Aktual& a);

// ---------------------------------------------------------------- thread

template <class TCfg>
class TKomThreadEnkoder : public TKomThreadT<TStavT<TCfg>> {
public:
    using TStav = TStavT<TCfg>;
    using TModul = TModulT<TCfg>;
    TKomThreadEnkoder(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v, const TPauzyPanelu& pauzy,
                      std::shared_ptr<TRizeniVlakna> rizeni, std::unique_ptr<TPristupKonfigurace<TModul>> pristup)
        : TKomThreadT<TStav>(form, std::move(stav), v.Popis, pauzy, std::move(rizeni), std::move(pristup)), v_(v),
          citace_(TNastaveniCitacu{v.Pocet, v.Pocet, false})
    {
    }

protected:
    bool VlastniZapisy() override { return citace_.Zapisy(*this, this->Stav); }
    bool VlastniOperace() override { return !v_.Hodiny || THodinyVlakno<TStav>::Nastaveni(*this, this->Stav); }
    bool CteniInitAktual() override { return citace_.CteniInit(*this, this->Stav); }
    bool CteniAktual() override
    {
        std::array<Byte, 5> d{};
        if (!this->Prikaz(0, 64, d))
            return false;
        const Cardinal din = v_.Pocet > 1 ? Cardinal(d[1] | d[2] << 8) : Cardinal(d[1]);
        this->Stav.Uprav([&](TModul& m) { m.Aktual.DIN = din; });
        return citace_.CtiRizeni(*this, this->Stav) && citace_.CtiChyby(*this, this->Stav) &&
               citace_.CtiVsechnyCitace(*this, this->Stav, v_.Pocet) && this->CtiStatusRegistr() &&
               (!v_.Hodiny || THodinyVlakno<TStav>::Cteni(*this, this->Stav, TCteniHodin::SVypnutimAZapnutim));
    }

private:
    TVarianta v_;
    TCitaceVlakno<TStav> citace_;
};

// ---------------------------------------------------------------- form

template <class TCfg>
class TFormEnkoder : public TFormPaneluT<TStavT<TCfg>> {
public:
    using TStav = TStavT<TCfg>;
    using TModul = TModulT<TCfg>;
    using TPlanCteni = TPlanPameti<TCfg> (*)();
    using TPlanZapisu = TPlanPameti<TCfg> (*)(const TCfg&);

    TFormEnkoder(QWidget* parent, const TVarianta& v, TPlanCteni cteni, TPlanZapisu zapis)
        : TFormPaneluT<TStav>(parent, v.Popis), v_(v), cteni_(cteni), zapis_(zapis)
    {
        this->Label1->setText(QStringLiteral("Modul pro zpracování kvadraturního signálu inkrementálních snímačů"));
        this->Label1->setWordWrap(true);
        TCitaceWidgety cw = VytvorCitace(this->TabSheet3, v_.Pocet, QStringLiteral("StringGrid4"),
                                         QStringLiteral("StringGrid5"), v_.TlacitkaStart, v_.TlacitkaNastavit,
                                         v_.TlacitkaVynulovat);
        karta_ = VytvorZivouKartu(this->TabSheet3, v_, cw);
        citace_ = std::make_unique<TCitaceForm<TStav>>(this, this->Stav, cw);
        citace_->ChybaSeJmenem(true);
        this->OblastOkamzitych->addWidget(karta_.Blok);
        auto* radek = new QHBoxLayout;
        this->PridejStatusRegistr(radek);
        radek->addStretch(1);
        this->OblastOkamzitych->addLayout(radek);
        if (v_.Hodiny) {
            hodiny_ = std::make_unique<THodinyForm<TStav>>(
                this, this->Stav,
                VytvorHodiny(this->TabSheet3,
                             {QStringLiteral("StringGrid6"), QStringLiteral("StringGrid7"), QStringLiteral("StringGrid8")},
                             QStringLiteral("Button10")));
            this->OblastOkamzitych->addWidget(hodiny_->Widgety().Skupina);
        }
        this->OblastOkamzitych->addStretch(1);
    }

    const TVarianta& VariantaFormy() const { return v_; }
    const TCitaceForm<TStav>& Citace() const { return *citace_; }
    const TZivaKarta& ZivaKarta() const { return karta_; }
    // Null without a clock.
    const THodinyForm<TStav>* Hodiny() const { return hodiny_.get(); }
    bool HodinyZobrazeny() const { return hodiny_ && !v_.BezHodin.contains(this->Stav->Kopie().Aktual.Typ); }

protected:
    void PoZobrazeni() override
    {
        const bool hodiny = HodinyZobrazeny();
        QStringList popis = v_.PopisModulu;
        if (hodiny)
            popis << QStringLiteral("- hodinový obvod RTC");
        this->Label2->setText(popis.join(QLatin1Char('\n')));
        if (hodiny_) {
            hodiny_->Widgety().Skupina->setVisible(hodiny);
            hodiny_->Widgety().Skupina->setEnabled(hodiny);
        }
    }
    void Okamzite(const TModul& m) override
    {
        citace_->Vypis(m);
        VypisZivouKartu(karta_, citace_->Widgety(), v_, m.Aktual);
        if (hodiny_)
            hodiny_->Vypis(m);
    }
    QList<QPair<QString, QString>> RadkyModuluCfg(const TModul& m) const override
    {
        if (!v_.Fpga)
            return {};
        return {{QStringLiteral("FPGA"), m.Aktual.FPGA}};
    }
    TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni) override
    {
        auto pristup = std::make_unique<TPristupPlan<TModul>>(
            [cteni = cteni_](const TCfg&) { return cteni(); }, [zapis = zapis_](const TCfg& c) { return zapis(c); },
            TVolbyPlanu{.PravidloCteni = TPravidloChyby::Opakovat, .PravidloZapisu = v_.PravidloZapisu});
        if (v_.Fpga)
            pristup->PredCtenim([](TKomThreadZaklad& t, TStavModulu<TModul>& s) {
                QString fpga;
                if (!CtiFpga(t, fpga))
                    return false;
                s.Uprav([&](TModul& m) { m.Aktual.FPGA = fpga; });
                return true;
            });
        return new TKomThreadEnkoder<TCfg>(this, this->Stav, v_, this->Pauzy, std::move(rizeni), std::move(pristup));
    }

private:
    TVarianta v_;
    TPlanCteni cteni_;
    TPlanZapisu zapis_;
    TZivaKarta karta_;
    std::unique_ptr<TCitaceForm<TStav>> citace_;
    std::unique_ptr<THodinyForm<TStav>> hodiny_;
};

} // namespace enkodery
