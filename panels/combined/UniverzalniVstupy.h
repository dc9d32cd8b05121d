// The universal input modules: FL-207 and FL-208 (four universal analog inputs), FL-605 and
// FL-606 (eight) and FL-406 (six inputs for resistive sensors), each with two counting
// digital inputs and two or four digital outputs. One implementation driven by a table of
// variants; the units Panel_FL207_v300 ... Panel_FL406_v300 each give their variant.
//
// The panel keeps the configuration as last read from the module (AktualCfg) beside the one
// being edited (Cfg): a read replaces both as wholes at its end, the overview and the live
// values describe AktualCfg. The configuration lives in memory areas (area 1, the inputs'
// area 5 or 7, the scaling area 15 or 9, the terminal compensation area 18), read in one
// list and written area by area with a verification list of its own.
#pragma once

#include <QVector>

#include "Citace.h"
#include "PametovyPlan.h"
#include "RamecPanelu.h"
#include "Vystupy.h"
#include "VystupyForm.h"

class QComboBox;
class TDobaPlatnosti;
class QLineEdit;
class QPushButton;

namespace univerzalni {

constexpr int MaxVstupu = 8;

// One analog input.
struct TVstup {
    Byte Rozsah = 4;            // range code (the item index of the variant's range list)
    Byte Filtr = 1;             // 0 off, 1 on
    Byte PripojeniOdporu = 0;   // 0 two-wire, 1 three-wire, 2 four-wire
    Byte PripojeniNapeti = 0;   // 0 single-ended, 1 differential
    double KompenzaceVedeni = 0.0;  // Ω
    double KonstantaK = 1.0;
    double KonstantaQ = 0.0;
    bool operator==(const TVstup&) const = default;
};

struct TModul_Cfg : TCfgHlava {
    Byte AIN_Pocet = 4;
    std::array<TVstup, MaxVstupu> AIN{};
    Byte DIN_Negace = 0;     // bit i set: DINi is active at the value 0
    Byte DOUT_Init = 0;      // bit i: initial state of DOUTi
    Byte DOUT_Negace = 0;    // bit i set: DOUTi is activated by the value 0
    Byte DOUT_Platnost = 0;  // validity time in s, 1-254; 0 and 255 inactive
    std::array<double, MaxVstupu> IT_KompSV{};  // terminal compensation in °C
};
bool operator==(const TModul_Cfg& a, const TModul_Cfg& b);

struct TModul_Aktual : TAktualHlava {
    std::array<double, MaxVstupu> AIN{};
    std::array<Byte, MaxVstupu> AIN_DM{};  // FL-406: decimals of each input's last reading
    Byte PreruseniTC = 0;
    double IT = 0.0;
    Byte DIN = 0;
    Byte DOUT_R = 0;
    Byte DOUT_W = 0;
    std::array<Cardinal, 8> CNT_R{};
    std::array<Cardinal, 8> CNT_W{};
    Cardinal CNT_Ctrl_R = 0;
    Cardinal CNT_Ctrl_W = 0;
    Cardinal CNT_Clr = 0;
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Cfg AktualCfg;
    TModul_Aktual Aktual;
};

class TStav : public TStavModulu<TModul>, public TStavCitacu, public TStavVystupu {};

// What one unit of the family differs in.
struct TVarianta {
    TPopisPanelu Popis;
    QString Model;               // "FL-208"
    int Vstupu = 4;
    int Vystupu = 4;
    bool Odporovy = false;       // FL-406: 19 resistive ranges, areas 1, 7, 9, live values from registers
    bool PripojeniNapeti = true; // the voltage connection is kept (FL-207, FL-208)
    bool PripojeniOdporu = true; // the wiring is kept (FL-207, FL-208, FL-406)
    QStringList PopisModulu;     // lines of the overview's description
    // Object-name numbers of the configuration tab's controls, one per input (0 = none).
    QList<int> Rozsah, Napeti, Zapojeni, Filtr, Vedeni, Q, K, Svorky;

    bool Kompenzace() const { return !Odporovy; }
    Word OblastVstupu() const { return Odporovy ? 7 : 5; }
    Word OblastPrepoctu() const { return Odporovy ? 9 : 15; }
    bool DvaRadky() const { return PripojeniOdporu; }  // overview input texts on two lines
    TModul_Cfg TovarniNastaveni() const;
    const QStringList& Rozsahy() const;
};

// The three kinds of the family: four or eight universal inputs, six resistive ones.
enum class TDruh { CtyriVstupy, OsmVstupu, SestOdporovych };
// The variant of one unit: its kind, log tag ("FL208"), model ("FL-208") and output count.
TVarianta VytvorVariantu(TDruh druh, const QString& znacka, const QString& model, int vystupu);

// Range kinds of the universal table (codes 0-32); FL-406 codes are all resistive.
bool JeOdporovyRozsah(Byte kod);
bool JeTermoclanek(Byte kod);
QStringList RozsahyUniverzalni();
QStringList RozsahyOdporove();

// The memory map: scaled values and the read and write plans of a variant.
constexpr Cardinal MeritkoVedeni = 10000;
constexpr Cardinal MeritkoKonstant = 1000000;
std::int32_t Citatel(double hodnota, Cardinal meritko);   // nearest integer, halves to even
double Podil(std::int32_t citatel, Cardinal jmenovatel);  // a denominator of 0 gives 0.0
std::int32_t Desetiny(double stupne);                     // tenths of °C, halves to even
TPlanPameti<TModul_Cfg> PlanCteni(const TVarianta& v);
TPlanPameti<TModul_Cfg> PlanZapisu(const TVarianta& v, const TModul_Cfg& c);
std::unique_ptr<TPristupKonfigurace<TModul>> Pristup(const TVarianta& v);

// Texts of the live values and the overview.
QString DINNaText(int index, const TModul& m);
QString DOUTNaText(int index, const TModul& m);
QString TextVstupu(const TVarianta& v, const TVstup& vstup);
// At most this many decimals of a value whose decimals the module names (FL-406).
constexpr int NejvyseDesetin = 10;

class TKomThreadUniverzalni : public TKomThreadT<TStav> {
public:
    TKomThreadUniverzalni(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                          const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool VlastniZapisy() override;
    bool CteniInitAktual() override;
    bool CteniAktual() override;

private:
    bool CteniBloku();
    bool CteniRegistru();
    bool CtiTeplotuAVstupy();  // internal temperature (0/16) and digital inputs (0/64)

    TVarianta v_;
    TVystupyVlakno<TStav> vystupy_;
    TCitaceVlakno<TStav> citace_;
};

struct TOvladaceVstupu {
    QComboBox* Rozsah = nullptr;
    QComboBox* Napeti = nullptr;
    QComboBox* Zapojeni = nullptr;
    QComboBox* Filtr = nullptr;
    QLineEdit* Vedeni = nullptr;
    QLineEdit* Q = nullptr;
    QLineEdit* K = nullptr;
    QLineEdit* Svorky = nullptr;
};

class TFormUniverzalni : public TFormPaneluT<TStav> {
public:
    TFormUniverzalni(QWidget* parent, const TVarianta& varianta);

    const TVarianta& Varianta() const { return v_; }
    QVector<TOvladaceVstupu> Vstupy;
    QLineEdit* Edit28;
    TDobaPlatnosti* Doba;    // ComboBox34 and Edit3
    QLineEdit* Edit3;
    QComboBox* ComboBox34;
    QVector<QComboBox*> AktivniDIN;     // ComboBox16, ComboBox25
    QVector<QComboBox*> PocatecniDOUT;  // ComboBox18, 19, 24, 26
    QVector<QComboBox*> AktivaceDOUT;   // ComboBox17, 27, 28, 29
    QTableWidget* StringGrid2;          // analog inputs
    QTableWidget* StringGrid4;          // internal temperature
    QTableWidget* StringGrid5;          // digital inputs
    QTableWidget* StringGrid8;          // digital outputs
    QVector<QPushButton*> Zapsat1, Zapsat0;  // per output
    QPushButton* Button29;              // walking one

    bool UlozCFG(const QString& nazevSouboru) override;
    bool NactiCFG(const QString& nazevSouboru) override;
    // Range-kind rule of input i from the lists' present state.
    void PravidloRozsahu(int i);

protected:
    TModul_Cfg TovarniNastaveni() const override { return v_.TovarniNastaveni(); }
    void Prehled(const TModul& m) override;
    void VypisKonfigurace(const TModul_Cfg& c) override;
    bool NactiKonfiguraci(TModul_Cfg& c) override;
    void Okamzite(const TModul& m) override;
    void UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const override;
    void NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c) override;
    TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni) override;

private:
    void VytvorPrehled();
    void VytvorKonfiguraci();
    void VytvorOkamzite();
    void HlaseniSouboru(const QString& text);

    TVarianta v_;
    std::unique_ptr<TCitaceForm<TStav>> citace_;
    std::unique_ptr<TVystupyForm<TStav>> vystupy_;
    QString odmitnutyKlic_;  // first key a load refused, shown after the load's outcome
};

} // namespace univerzalni
