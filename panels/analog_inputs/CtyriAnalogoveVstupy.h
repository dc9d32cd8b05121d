// The analog input modules with four inputs AIN0-AIN3, each with a range, an input filter
// and the constants K and Q of the module's own user conversion "AIN = ( AIN + Q ) * K":
// FL-205 (standard signals), FL-210 (thermocouples and millivolts, with break flags and the
// module's temperature) and FL-211 (resistive sensors). One implementation driven by a
// table of variants; the units Panel_FL205_v300, Panel_FL210_v100/v300 and
// Panel_FL211_v100/v300 each give their variant.
//
// The configuration lies in memory areas: area 1 the communication settings, area 5 range
// and filter of input i at 16·i, area 15 the constants of input i from 16·i on, either as
// IEEE singles (K, then Q) or as numerator over denominator (Q, then K). A failed read or
// write is run again on the next pass until it succeeds or the panel closes.
#pragma once

#include "PametovyPlan.h"
#include "RamecPanelu.h"
#include "Rotace.h"

class QComboBox;
class QLineEdit;

namespace ain4 {

constexpr int PocetVstupu = 4;

struct TVstup {
    Byte Rozsah = 0;
    Byte Filtr = 0;
    double KompenzaceVedeni = 0.0;  // shown only; never transferred
    double K = 1.0;
    double Q = 0.0;
};

struct TModul_Cfg : TCfgHlava {
    std::array<TVstup, PocetVstupu> AIN{};
};

struct TModul_Aktual : TAktualHlava {
    std::array<double, PocetVstupu> AIN{};      // kept 0: the modules report converted values
    std::array<double, PocetVstupu> UserAIN{};
    double Teplota = 0.0;   // FL-210: the module's temperature in °C
    Byte PreruseniTC = 0;   // FL-210: bit i = thermocouple of AINi broken
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};

class TStav : public TStavModulu<TModul> {};

// How a module keeps K and Q in area 15.
enum class TKonstanty {
    Single,  // K at 16·i, Q at 16·i + 4, IEEE singles
    Zlomek,  // Q at 16·i, K at 16·i + 8, each a signed numerator over an unsigned denominator
};
// The denominator the panel writes.
constexpr Cardinal JmenovatelKonstant = 10000;

// What one unit differs in.
struct TVarianta {
    TPopisPanelu Popis;
    QStringList PopisModulu;      // the overview's description lines
    QStringList Rozsahy;          // range list, index = code
    Byte MaskaRozsahu = 0xFF;     // what a read keeps of the range byte
    Byte TovarniRozsah = 0;
    TKonstanty Konstanty = TKonstanty::Zlomek;
    int PrvniRegistr = 0;         // live value of AINi in register PrvniRegistr + i
    bool TeplotaAPreruseni = false;  // registers 16 (temperature) and 78 (break flags)
    bool Kompenzace = false;      // lead compensation on the resistive ranges
};

TModul_Cfg TovarniNastaveni(const TVarianta& v);
// The memory plans of the configuration read and write.
TPlanPameti<TModul_Cfg> PlanCteni(const TVarianta& v);
TPlanPameti<TModul_Cfg> PlanZapisu(const TVarianta& v, const TModul_Cfg& c);
// The break column of the live tab: empty on a millivolt range (code 4 and below).
QString TextPreruseniTC(int vstup, const TModul& m);
// Ranges on which the lead compensation is shown: 5-9 and 11-24.
bool OdporovyRozsah(Byte kod);

class TKomThreadAIN : public TKomThreadT<TStav> {
public:
    TKomThreadAIN(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v, const TPauzyPanelu& pauzy,
                  std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool CteniAktual() override;

private:
    const TVarianta& v_;
    TRotace rotace_;
};

class TFormAIN : public TFormPaneluT<TStav> {
public:
    TFormAIN(QWidget* parent, const TVarianta& varianta);

    QVector<QComboBox*> Rozsahy;    // ComboBox4 ... ComboBox7
    QVector<QComboBox*> Filtry;     // ComboBox8 ... ComboBox11
    QVector<QLineEdit*> EditQ;      // Edit3 ... Edit6
    QVector<QLineEdit*> EditK;      // Edit7 ... Edit10
    QVector<QLineEdit*> EditKompenzace;  // Edit11 ... Edit14 (FL-211)
    QTableWidget* StringGrid2 = nullptr;
    QTableWidget* StringGrid4 = nullptr;  // FL-210 temperature

protected:
    TModul_Cfg TovarniNastaveni() const override;
    void Prehled(const TModul& m) override;
    void VypisKonfigurace(const TModul_Cfg& c) override;
    bool NactiKonfiguraci(TModul_Cfg& c) override;
    void Okamzite(const TModul& m) override;
    void UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const override;
    void NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c) override;
    TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni) override;

private:
    QString TextRozsahu(Byte kod) const;
    // A constant as the module keeps it: kept as a single, the shortest decimal of it.
    double Konstanta(double hodnota) const;
    const TVarianta& v_;
};

} // namespace ain4
