// The digital output modules: FL-641/643 (8 transistors), FL-437 (6 relays) and
// FL-7431/7433 A and B (32 transistors), one implementation driven by a table of variants.
// What is their own: the outputs' initial states, active values and validity time, the
// output register shown output by output, a write button pair per output and the
// walking-one test. Units: Panel_FL641_v300, Panel_FL437_v100, Panel_FL437_v300,
// Panel_FL7431A_v300, Panel_FL7431B_v300.
#pragma once

#include "DobaPlatnosti.h"
#include "PristupKonfigurace.h"
#include "RamecPanelu.h"
#include "Vystupy.h"
#include "VystupyForm.h"

class QComboBox;

namespace vystupy_porty {

struct TModul_Cfg : TCfgHlava {
    Cardinal DOUT_Init = 0;               // bit n: initial state of output n
    Cardinal DOUT_Negace = 0xFFFFFFFFu;   // bit n: the register value that switches output n
    Cardinal DOUT_Platnost = 0;           // validity time in seconds; 0 = off
};

struct TModul_Aktual : TAktualHlava {
    Cardinal DOUT_R = 0;
    Cardinal DOUT_W = 0;
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};

class TStav : public TStavModulu<TModul>, public TStavVystupu {};

// What one unit of the family differs in.
struct TVarianta {
    TPopisPanelu Popis;
    int Pocet = 8;                  // outputs: 6, 8 or 32
    Cardinal Nejvyssi = 0xFF;       // the largest walking-one pattern kept
    Cardinal TovarniNegace = 0xFF;  // factory active values
    TSlovaVystupu Slova;
    TDobaPlatnosti::TRucniZmena ZmenaDoby = TDobaPlatnosti::TRucniZmena::JenPovolit;
    bool ZarovnaneKlice = false;    // ".cfg" keys "DOUT0  - ..." lined up with "DOUT10 - ..."
    QString Titulek;                // title until the module is shown
    std::function<QString(const QString& typ)> PopisModulu;  // Label2 by model name
};

// 63, 62, 60, 59, 57, 58, the initial states (32 or 32, 35, 38, 41), the active values
// (34 or 34, 37, 40, 43), 52.
TTabulkaParametru<TModul_Cfg> TabulkaParametru(int pocet);

class TKomThreadVystupy : public TKomThreadT<TStav> {
public:
    TKomThreadVystupy(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                      const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool VlastniZapisy() override;
    bool CteniInitAktual() override;
    bool CteniAktual() override;

private:
    TVystupyVlakno<TStav> vystupy_;
};

class TFormVystupy : public TFormPaneluT<TStav> {
public:
    TFormVystupy(QWidget* parent, const TVarianta& varianta);

    QVector<QComboBox*> PocatecniStavy;  // ComboBox4 ...
    QVector<QComboBox*> AktivniHodnoty;  // ComboBox12 ...
    std::unique_ptr<TDobaPlatnosti> Doba;  // ComboBox20, Edit3
    const TVystupyForm<TStav>& Vystupy() const { return *vystupy_; }

protected:
    TModul_Cfg TovarniNastaveni() const override;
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
    std::unique_ptr<TVystupyForm<TStav>> vystupy_;
};

} // namespace vystupy_porty
