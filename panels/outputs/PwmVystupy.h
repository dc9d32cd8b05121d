// Transistor output modules whose outputs are each a digital output or driven by its PWM
// block: the FL-365 (two outputs, two digital inputs with counters) and the FL-252 (four
// outputs, no inputs), firmware 1 and 3 of both from one implementation driven by a table of
// variants. The PWM initial values travel in the module number form (read most significant
// byte first, written truncated and limited); the live-values tab writes PWM set values in ms
// or % by the unit of the configuration as last read or checked. One rule serves showing and
// converting a unit code: 0 is ms, any other code %.
// The units Panel_FL365_v100, Panel_FL365_v300, Panel_FL252_v100 and Panel_FL252_v300 each
// give their variant.
#pragma once

#include "Citace.h"
#include "DobaPlatnosti.h"
#include "PristupKonfigurace.h"
#include "RamecPanelu.h"
#include "Vystupy.h"
#include "VystupyForm.h"

class QComboBox;
class QLineEdit;

namespace pwm {

struct TModul_Cfg : TCfgHlava {
    Byte DIN_Negace = 0xFF;
    std::array<Byte, 4> DOUT_Rezim{1, 1, 1, 1};  // 0 digital output, 1 PWM
    Byte DOUT_Init = 0;
    Byte DOUT_Negace = 0xFF;
    Byte DOUT_Platnost = 0;
    std::array<Word, 4> PWM_Perioda{1000, 1000, 1000, 1000};
    std::array<Byte, 4> PWM_Jednotka{};  // 0 ms, else %
    std::array<double, 4> PWM_Init{};
    std::array<Byte, 4> PWM_Platnost{};
};

struct TModul_Aktual : TAktualHlava {
    Byte DIN = 0;
    Byte DOUT_R = 0;
    Byte DOUT_W = 0;
    std::array<Cardinal, 2> DOUT_Doba_W{};
    std::array<Cardinal, 2> DOUT_Doba_R{};
    std::array<Cardinal, 4> PWM_W{};
    std::array<Cardinal, 2> CNT_R{};
    std::array<Cardinal, 2> CNT_W{};
    Cardinal CNT_Ctrl_R = 0;
    Cardinal CNT_Ctrl_W = 0;
    Cardinal CNT_Clr = 0;
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};

constexpr int MaxBloku = 4;

class TStav : public TStavModulu<TModul>, public TStavVystupu, public TStavCitacu {
public:
    std::array<TPozadavek, MaxBloku> fZapisPWM{};  // fZapisPWM0 ... fZapisPWM3
};

struct TVarianta {
    TPopisPanelu Popis;
    int Bloku = 2;              // outputs and PWM blocks, 2 or 4
    bool VstupyCitace = true;   // two digital inputs with counters (parameter 33, "[Digitální vstupy]")
};

TTabulkaParametru<TModul_Cfg> ParametryCteni(const TVarianta& v);
TTabulkaParametru<TModul_Cfg> ParametryZapisu(const TVarianta& v);
// The initial value of a block as the module takes it: truncated, limited, 0x80 + decimals.
std::array<Byte, 4> KodujInit(double init, Byte jednotka);
// A set value typed on the live-values tab; nullopt for an empty text, no number, below 0 or above 65535.
std::optional<std::array<Byte, 4>> KodujZadanou(const QString& text, Byte jednotka);
QString TextRezimu(int rezim);
QString TextJednotky(Byte jednotka);

class TKomThreadPwm : public TKomThreadT<TStav> {
public:
    TKomThreadPwm(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v, const TPauzyPanelu& pauzy,
                  std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool VlastniZapisy() override;
    bool CteniInitAktual() override;
    bool CteniAktual() override;

private:
    TVarianta v_;
    TVystupyVlakno<TStav> vystupy_;
    TCitaceVlakno<TStav> citace_;
};

class TFormPwm : public TFormPaneluT<TStav> {
public:
    TFormPwm(QWidget* parent, const TVarianta& varianta);

    // Controls of output / block n; those of blocks the model lacks stay null.
    std::array<QComboBox*, 2> VstupyAktivni{};         // ComboBox4, ComboBox5 (with inputs)
    std::array<QComboBox*, MaxBloku> Rezimy{};         // ComboBox6, 8, 10, 12
    std::array<QComboBox*, MaxBloku> VystupyAktivni{};  // ComboBox7, 9, 11, 13
    std::array<QComboBox*, MaxBloku> PocatecniStav{};  // ComboBox14 ... ComboBox17
    TDobaPlatnosti* PlatnostDOUT;                      // ComboBox18, Edit3
    std::array<QLineEdit*, MaxBloku> Periody{};        // Edit4, 7, 10, 13
    std::array<QLineEdit*, MaxBloku> Inity{};          // Edit5, 8, 11, 14
    std::array<QComboBox*, MaxBloku> Jednotky{};       // ComboBox19, 21, 23, 25
    std::array<TDobaPlatnosti*, MaxBloku> PlatnostPWM{};  // ComboBox20/Edit6, 22/Edit9, 24/Edit12, 26/Edit15
    QTableWidget* StringGrid5 = nullptr;  // inputs (with inputs)
    QTableWidget* StringGrid4;  // PWM set values
    QTableWidget* StringGrid8;  // PWM units
    std::array<QPushButton*, MaxBloku> ZapsatPWM{};  // Button10, 11, 15, 16
    const TVystupyForm<TStav>& Vystupy() const { return *vystupy_; }
    const TCitaceForm<TStav>* Citace() const { return citace_.get(); }

    void ZapsatHodnotu(int blok);

protected:
    void Prehled(const TModul& m) override;
    void VypisKonfigurace(const TModul_Cfg& c) override;
    bool NactiKonfiguraci(TModul_Cfg& c) override;
    void Okamzite(const TModul& m) override;
    void UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const override;
    void NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c) override;
    TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni) override;

private:
    TVarianta v_;
    std::unique_ptr<TVystupyForm<TStav>> vystupy_;
    std::unique_ptr<TCitaceForm<TStav>> citace_;
};

} // namespace pwm
