// The digital input modules whose every input has a 32-bit counter (FL-413/415/416 with six
// inputs, FL-615/616 with eight): one implementation driven by a table of variants. The
// units Panel_FL415_v300 and Panel_FL615_v300 each give their variant.
#pragma once

#include "Citace.h"
#include "PristupKonfigurace.h"
#include "RamecPanelu.h"

class QComboBox;

namespace vstupy {

struct TModul_Cfg : TCfgHlava {
    Byte DIN_Negace = 255;  // bit n: input n reads 1 at the active level (1 = 24 V / H)
};

struct TModul_Aktual : TAktualHlava {
    Byte DIN = 0;
    std::array<Cardinal, 8> CNT_R{};
    std::array<Cardinal, 8> CNT_W{};
    Cardinal CNT_Ctrl_R = 0;
    Cardinal CNT_Ctrl_W = 0;
    Cardinal CNT_Clr = 0;
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};

class TStav : public TStavModulu<TModul>, public TStavCitacu {};

// The state text of an input: "1 - vstupní napětí " or "0 - vstupní napětí ", then the level
// words: `uroven1` when the state equals the input's active value, else `uroven0`.
QString TextVstupu(bool stav, bool aktivni, const QString& uroven1, const QString& uroven0);

// 63, 62, 60, 59, 57, 58, then 33 = DIN_Negace.
const TTabulkaParametru<TModul_Cfg>& TabulkaParametru();

// What one unit of the family differs in.
struct TVarianta {
    TPopisPanelu Popis;
    int Pocet = 8;                 // inputs and counters
    QString Aktivni0, Aktivni1;    // the active-value list items (index 0, 1)
    QString Uroven1, Uroven0;      // voltage text of the active level and of the other one
    std::function<QString(const QString& typ)> PopisModulu;  // Label2 by model name
};

class TKomThreadVstupy : public TKomThreadT<TStav> {
public:
    TKomThreadVstupy(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v,
                     const TPauzyPanelu& pauzy, std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool VlastniZapisy() override;
    bool CteniInitAktual() override;
    bool CteniAktual() override;

private:
    TCitaceVlakno<TStav> citace_;
};

class TFormVstupy : public TFormPaneluT<TStav> {
public:
    TFormVstupy(QWidget* parent, const TVarianta& varianta);

    QVector<QComboBox*> AktivniHodnoty;  // ComboBox4 ...
    QTableWidget* StringGrid2;
    const TCitaceForm<TStav>& Citace() const { return *citace_; }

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

} // namespace vstupy
