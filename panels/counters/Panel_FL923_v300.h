// Panel of the FL-923 incremental-encoder module: three counters on an FPGA, inputs A, B, R
// of each, configuration in memory areas 1 and 3.
#pragma once

#include "Enkodery.h"

namespace Panel_FL923_v300 {

// Member defaults are the factory configuration.
struct TModul_CfgCNT {
    std::int32_t Rezim = 0;
    std::int32_t Filtr = 0;
    Cardinal Rozsah = 4294967295u;
    std::int32_t PovoleniR = 1;
    std::int32_t PolaritaR = 0;
    std::int32_t CitaniPoZapnuti = 1;
    Cardinal HodnotaPoZapnuti = 0;
};

struct TModul_Cfg : TCfgHlava {
    Cardinal DIN_Negace = 4294967295u;  // every validation and load sets all bits
    Byte CNT_Cfg = 255;                 // written to area-1 address 0, never read
    std::array<TModul_CfgCNT, 3> CNT{};
    std::int32_t CNT_Restart = 1;
};

using TModul_Aktual = enkodery::TModul_Aktual;
using TModul = enkodery::TModulT<TModul_Cfg>;
using TKomThread_FL923 = enkodery::TKomThreadEnkoder<TModul_Cfg>;

const enkodery::TVarianta& Varianta();
TPlanPameti<TModul_Cfg> PlanCteni();
TPlanPameti<TModul_Cfg> PlanZapisu(const TModul_Cfg& c);

class TForm_FL923_v300 : public enkodery::TFormEnkoder<TModul_Cfg> {
public:
    explicit TForm_FL923_v300(QWidget* parent = nullptr);

    // The controls of one counter on the configuration tab.
    struct TOvladaceCNT {
        QComboBox* Rezim = nullptr;
        QComboBox* Filtr = nullptr;
        QLineEdit* Rozsah = nullptr;
        QComboBox* PovoleniR = nullptr;
        QComboBox* PolaritaR = nullptr;
        QComboBox* CitaniPoZapnuti = nullptr;
        QLineEdit* HodnotaPoZapnuti = nullptr;
    };
    std::array<TOvladaceCNT, 3> OvladaceCNT{};
    QComboBox* ComboBox4 = nullptr;

protected:
    void Prehled(const TModul& m) override;
    void VypisKonfigurace(const TModul_Cfg& c) override;
    bool NactiKonfiguraci(TModul_Cfg& c) override;
    void UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const override;
    void NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c) override;
};

void Registruj();
} // namespace Panel_FL923_v300

using Panel_FL923_v300::TForm_FL923_v300;
