// The FL-736 relay module with two watchdog blocks, firmware 1 and 3, one implementation
// driven by a table of variants: each relay works as a digital output, a watchdog or a pulse
// output with its own 32-bit initialisation and activation times; the live-values tab shows
// the time left per block with "Zapsat dobu 10s", the relays with their write buttons and the
// walking one. The units Panel_FL736_v101 and Panel_FL736_v300 each give their variant.
#pragma once

#include "DobaPlatnosti.h"
#include "PristupKonfigurace.h"
#include "RamecPanelu.h"
#include "Vystupy.h"
#include "VystupyForm.h"

class QComboBox;
class QLineEdit;

namespace rele {

struct TModul_Cfg : TCfgHlava {
    std::array<Byte, 2> DOUT_Rezim{1, 1};  // 0 digital output, 1 watchdog, 2 pulse output
    std::array<Cardinal, 2> DOUT_DobaInit{60, 60};
    std::array<Cardinal, 2> DOUT_DobaAktiv{10, 10};
    Byte DOUT_Init = 0;
    Byte DOUT_Negace = 0xFF;
    Byte DOUT_Platnost = 0;
};

struct TModul_Aktual : TAktualHlava {
    Byte DOUT_R = 0;
    Byte DOUT_W = 0;
    std::array<Cardinal, 2> DOUT_Doba_W{};
    std::array<Cardinal, 2> DOUT_Doba_R{};
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};

class TStav : public TStavModulu<TModul>, public TStavVystupu {
public:
    std::array<TPozadavek, 2> fZapisWD{};  // fZapisWD0, fZapisWD1
};

// Read: 63, 62, 59, 60; per output 16n + 15, the times most significant byte first; 32, 34, 52.
TTabulkaParametru<TModul_Cfg> ParametryCteni();
// Write: 63, 62, 59, 60, 57, 58; per output 16n + 15, the times least significant first; 32, 34, 52.
TTabulkaParametru<TModul_Cfg> ParametryZapisu();
QString TextRezimu(int rezim);

struct TVarianta {
    TPopisPanelu Popis;
};

class TKomThreadRele : public TKomThreadT<TStav> {
public:
    TKomThreadRele(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v, const TPauzyPanelu& pauzy,
                   std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool VlastniZapisy() override;
    bool CteniInitAktual() override;
    bool CteniAktual() override;

private:
    TVystupyVlakno<TStav> vystupy_;
};

class TFormRele : public TFormPaneluT<TStav> {
public:
    TFormRele(QWidget* parent, const TVarianta& varianta);

    std::array<QComboBox*, 2> Rezimy;        // ComboBox6, ComboBox7
    std::array<QComboBox*, 2> PocatecniStav; // ComboBox4, ComboBox5
    std::array<QComboBox*, 2> Aktivace;      // ComboBox12, ComboBox13
    std::array<QLineEdit*, 2> DobyInit;      // Edit4, Edit5
    std::array<QLineEdit*, 2> DobyAktiv;     // Edit6, Edit7
    TDobaPlatnosti* Platnost;                // hidden ComboBox20 and Edit3
    QTableWidget* StringGrid4;               // watchdog times
    std::array<QPushButton*, 2> Zapsat10s;   // Button10, Button11
    const TVystupyForm<TStav>& Vystupy() const { return *vystupy_; }

protected:
    void Prehled(const TModul& m) override;
    void VypisKonfigurace(const TModul_Cfg& c) override;
    bool NactiKonfiguraci(TModul_Cfg& c) override;
    void Okamzite(const TModul& m) override;
    void UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const override;
    void NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c) override;
    TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni) override;

private:
    void PovolDoby(int n);
    TVarianta v_;
    std::unique_ptr<TVystupyForm<TStav>> vystupy_;
};

} // namespace rele
