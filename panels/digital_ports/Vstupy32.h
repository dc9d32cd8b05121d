// The 32-input digital modules FL-7402/7405/7406 A and B: 32 inputs, a 32-bit counter per
// input except on the FL-7402 models, rising and falling edge flags per input from firmware
// 3.1x of the A models and on the B models. One implementation driven by a table of variants;
// units Panel_FL7405A_v300, Panel_FL7405A_v310 and Panel_FL7405B_v300.
#pragma once

#include "Citace.h"
#include "PristupKonfigurace.h"
#include "RamecPanelu.h"

class QComboBox;
class QLabel;

namespace vstupy32 {

struct TModul_Cfg : TCfgHlava {
    Cardinal DIN_Negace = 0xFFFFFFFFu;  // bit n: input n reads 1 at 24 V
};

struct TModul_Aktual : TAktualHlava {
    Cardinal DIN = 0;
    Cardinal DIN_Nabezna = 0;   // rising-edge flags (edge units)
    Cardinal DIN_Sestupna = 0;  // falling-edge flags (edge units)
    std::array<Cardinal, 32> CNT_R{};
    std::array<Cardinal, 32> CNT_W{};
    Cardinal CNT_Ctrl_R = 0;
    Cardinal CNT_Ctrl_W = 0;
    Cardinal CNT_Clr = 0;
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};

class TStav : public TStavModulu<TModul>, public TStavCitacu {
public:
    TPozadavek fMazaniNabeznychHran{false};
    TPozadavek fMazaniSestupnychHran{false};
};

// 63, 62, 60, 59, 57, 58, then 33, 36, 39, 42 = bytes 0-3 of DIN_Negace.
const TTabulkaParametru<TModul_Cfg>& TabulkaParametru();

struct TVarianta {
    TPopisPanelu Popis;
    bool Hrany = false;      // edge flags (registers 66 and 67)
    QString BezCitacu;       // the model name without counters ("FL-7402A")
};

class TKomThreadVstupy32 : public TKomThreadT<TStav> {
public:
    TKomThreadVstupy32(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                       const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool VlastniZapisy() override;
    bool VlastniOperace() override;
    bool CteniInitAktual() override;
    bool CteniAktual() override;

private:
    bool SmazHrany(TPozadavek& flag, Byte registr, const QString& jmeno, Cardinal TModul_Aktual::*pole);

    TVarianta v_;
    TCitaceVlakno<TStav> citace_;
};

class TFormVstupy32 : public TFormPaneluT<TStav> {
public:
    TFormVstupy32(QWidget* parent, const TVarianta& varianta);

    QVector<QComboBox*> AktivniHodnoty;  // ComboBox4 ... ComboBox35
    QTableWidget* StringGrid2;
    QPushButton* Button5 = nullptr;      // "Smazat příznaky hran" (edge units)
    QLabel* Label13;                     // "Čítače"
    const TCitaceForm<TStav>& Citace() const { return *citace_; }
    void Button5Click();

protected:
    void PoZobrazeni() override;
    void Prehled(const TModul& m) override;
    void VypisKonfigurace(const TModul_Cfg& c) override;
    bool NactiKonfiguraci(TModul_Cfg& c) override;
    void Okamzite(const TModul& m) override;
    void UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const override;
    void NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c) override;
    TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni) override;

private:
    TVarianta v_;
    std::unique_ptr<TCitaceForm<TStav>> citace_;
};

} // namespace vstupy32
