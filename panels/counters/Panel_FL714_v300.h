// Panel of the FL-714/715 incremental-encoder modules: one counter, inputs A, B, R and EXTIO,
// configuration in memory areas 1 and 3; the FL-715 also shows its real-time clock.
#pragma once

#include "Enkodery.h"

namespace Panel_FL714_v300 {

// Member defaults are the factory configuration.
struct TModul_Cfg : TCfgHlava {
    Byte DIN_Negace = 255;  // every validation and load sets it to 255
    std::int32_t CNT_Rozsah = 0;       // 0 full range, 1 shortened interval
    std::int32_t CNT_Interval = 32767;
    std::int32_t CNT_Rezim = 0;
    std::int32_t CNT_Filtr = 0;
    std::int32_t CNT_PovoleniR = 1;
    std::int32_t CNT_PolaritaR = 0;
    std::int32_t CNT_CitacPoZapnuti = 0;
    std::int32_t CNT_CitaniPoZapnuti = 2;
};

using TModul_Aktual = enkodery::TModul_Aktual;
using TModul = enkodery::TModulT<TModul_Cfg>;
using TKomThread_FL714 = enkodery::TKomThreadEnkoder<TModul_Cfg>;

const enkodery::TVarianta& Varianta();
TPlanPameti<TModul_Cfg> PlanCteni();
TPlanPameti<TModul_Cfg> PlanZapisu(const TModul_Cfg& c);
// The range word of area 3: $FFFF for the full range, else the interval (15 bits).
Word SlovoRozsahu(const TModul_Cfg& c);

class TForm_FL714_v300 : public enkodery::TFormEnkoder<TModul_Cfg> {
public:
    explicit TForm_FL714_v300(QWidget* parent = nullptr);

    QComboBox* ComboBox8 = nullptr;   // mode
    QComboBox* ComboBox9 = nullptr;   // filter
    QComboBox* ComboBox14 = nullptr;  // range
    QLineEdit* Edit3 = nullptr;       // shortened interval
    QComboBox* ComboBox10 = nullptr;  // processing of R
    QComboBox* ComboBox11 = nullptr;  // polarity of R
    QComboBox* ComboBox12 = nullptr;  // counter after power-on
    QComboBox* ComboBox13 = nullptr;  // counting after power-on
    void ComboBox14Change();

protected:
    void Prehled(const TModul& m) override;
    void VypisKonfigurace(const TModul_Cfg& c) override;
    bool NactiKonfiguraci(TModul_Cfg& c) override;
    void UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const override;
    void NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c) override;
};

void Registruj();
} // namespace Panel_FL714_v300

using Panel_FL714_v300::TForm_FL714_v300;
