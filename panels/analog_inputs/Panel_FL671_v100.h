// Panel of the FL-671 temperature-sensor module, firmware 1.0x: eight inputs for DS18B20
// sensors, each with a user conversion (AIN + Q) * K, and a common rule for what a failed
// sensor reads. The configuration lives in memory areas 1, 3 and 4, each with a checksum and
// a length word before its data; a failed read or write is repeated until it succeeds or the
// panel closes.
#pragma once

#include "PametovyPlan.h"
#include "RamecPanelu.h"

class QComboBox;
class QLineEdit;

namespace Panel_FL671_v100 {

struct TAIN_Cfg {
    Byte ReakceErr = 0;         // a failed sensor reads 0 the default error value, 1 the last valid value
    double HodnotaErr = -999.9;  // the default error value, -1000 ... 1000, kept as a single on the module
};

struct TUKAL {
    double KonstantaQ = 0.0;
    double KonstantaK = 1.0;
};

// The head in the order of the module's area 1.
struct TModul_Cfg {
    Byte UART_Protokol = 0;
    Byte UART_Adresa = 1;
    Byte UART_KodBaud = 4;
    Byte UART_KodParita = 0;
    Word UART_Prodleva = 0;
    TAIN_Cfg AIN;
    std::array<TUKAL, 8> UKAL{};
};
TCfgHlava HlavaKomunikace(const TModul_Cfg& c);
void NastavHlavuKomunikace(TModul_Cfg& c, const TCfgHlava& hlava);

struct TModul_Aktual : TAktualHlava {
    std::array<double, 8> AIN{};
    std::array<double, 8> UserAIN{};
    double Teplota = 0.0;
    Byte PreruseniTC = 0;  // bit i: the sensor of AINi has failed
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};

class TStav : public TStavModulu<TModul> {};

TModul_Cfg TovarniNastaveni();
const TPopisPanelu& Popis();
// The read and write plans of the three areas.
TPlanPameti<TModul_Cfg> PlanCteni(const TModul_Cfg& c);
TPlanPameti<TModul_Cfg> PlanZapisu(const TModul_Cfg& c);
// "chyba" when the sensor of input i has failed, else "OK".
QString ChybaCidlaNaText(int i, const TModul& m);

class TKomThread_FL671 : public TKomThreadT<TStav> {
public:
    TKomThread_FL671(TFormPanelu* form, std::shared_ptr<TStav> stav, const TPauzyPanelu& pauzy,
                     std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool CteniAktual() override;
};

class TForm_FL671_v100 : public TFormPaneluT<TStav> {
public:
    explicit TForm_FL671_v100(QWidget* parent = nullptr);

    QComboBox* ComboBox4;           // "Čtená hodnota při chybě čidla"
    QLineEdit* Edit4;               // "Defaultní chybová hodnota"
    std::array<QLineEdit*, 8> EditQ{};  // Edit5 ... Edit12
    std::array<QLineEdit*, 8> EditK{};  // Edit13 ... Edit20
    QTableWidget* StringGrid2;      // live values

protected:
    TModul_Cfg TovarniNastaveni() const override;
    void Prehled(const TModul& m) override;
    void VypisKonfigurace(const TModul_Cfg& c) override;
    bool NactiKonfiguraci(TModul_Cfg& c) override;
    void Okamzite(const TModul& m) override;
    void UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const override;
    void NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c) override;
    TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni) override;
};

void Registruj();
} // namespace Panel_FL671_v100

using Panel_FL671_v100::TForm_FL671_v100;
