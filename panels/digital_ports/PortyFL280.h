// The FL-280 to FL-284: four channels split by model between inputs with 32-bit counters and
// transistor outputs. One implementation for firmware 1.0x and 3.0x, which differ only in the
// hidden protocol controls and the ".cfg" head. Units: Panel_FL280_v100, Panel_FL280_v300.
#pragma once

#include "Citace.h"
#include "DobaPlatnosti.h"
#include "PristupKonfigurace.h"
#include "RamecPanelu.h"
#include "Vystupy.h"
#include "VystupyForm.h"

class QComboBox;

namespace porty280 {

struct TModul_Cfg : TCfgHlava {
    Byte DIN_Negace = 255;   // bit n: input n reads 1 at 24 V
    Byte DOUT_Init = 0;      // bit n: initial state of output n
    Byte DOUT_Negace = 255;  // bit n: the register value that switches output n
    Byte DOUT_Platnost = 0;  // validity time in seconds; 0 = off
};

struct TModul_Aktual : TAktualHlava {
    Byte DIN = 0;
    std::array<Cardinal, 8> CNT_R{};
    std::array<Cardinal, 8> CNT_W{};
    Cardinal CNT_Ctrl_R = 0;
    Cardinal CNT_Ctrl_W = 0;
    Cardinal CNT_Clr = 0;
    Byte DOUT_R = 0;
    Byte DOUT_W = 0;
    Byte DIN_Maska = 0;   // inputs the model has
    Byte DOUT_Maska = 0;  // outputs the model has
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};

class TStav : public TStavModulu<TModul>, public TStavCitacu, public TStavVystupu {};

// 63, 62, 60, 59, 57, 58, 33, 32, 34, 52.
const TTabulkaParametru<TModul_Cfg>& TabulkaParametru();

// A model of the family: type text, name, channels present, description lines.
struct TModel28x {
    QString TypText;
    QString Typ;
    Byte DinMaska;
    Byte DoutMaska;
    QString PopisVstupu;   // Label2
    QString PopisVystupu;  // Label23
};
const QList<TModel28x>& Modely28x();

struct TVarianta {
    TPopisPanelu Popis;
    QString Titulek;
};

class TKomThread280 : public TKomThreadT<TStav> {
public:
    TKomThread280(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v, const TPauzyPanelu& pauzy,
                  std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool VlastniZapisy() override;
    bool CteniInitAktual() override;
    bool CteniAktual() override;

private:
    TCitaceVlakno<TStav> citace_;
    TVystupyVlakno<TStav> vystupy_;
};

class TForm280 : public TFormPaneluT<TStav> {
public:
    TForm280(QWidget* parent, const TVarianta& varianta);

    QLabel* Label23;
    QVector<QComboBox*> AktivniVstupy;   // ComboBox4-7
    QVector<QComboBox*> PocatecniStavy;  // ComboBox8-11
    QVector<QComboBox*> AktivniVystupy;  // ComboBox12-15
    std::unique_ptr<TDobaPlatnosti> Doba;  // ComboBox24, Edit3
    QTableWidget* StringGrid2;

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
    std::unique_ptr<TVystupyForm<TStav>> vystupy_;
};

} // namespace porty280
