// The SSI position-sensor modules: FL-718/719 (one input with timeout, comparator, two
// outputs, clock on the FL-719) and FL-342/344 (two inputs). One implementation driven by a
// table of variants; the units Panel_FL718_v300 and Panel_FL342_v300 each give their variant.
// Configuration in parameter style (CtiBajt/ZapisBajt), reals as IEEE singles over four
// parameters; a failed transfer is dropped.
#pragma once

#include "Hodiny.h"
#include "PristupKonfigurace.h"
#include "RamecPanelu.h"
#include "Vystupy.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TDobaPlatnosti;
template <class TStavT>
class TVystupyForm;

namespace ssi {

struct TModul_Cfg : TCfgHlava {
    Byte SSI0_PocetBitu = 32;
    Byte SSI0_TypPrepoctu = 0;  // 0 binary, 1 Gray
    Byte SSI0_PosunBitu = 0;
    Byte SSI0_SmerPosunu = 0;   // 0 left, 1 right
    Word SSI0_TimeoutMax = 1000;
    Byte SSI1_PocetBitu = 32;
    Byte SSI1_TypPrepoctu = 0;
    Byte SSI1_PosunBitu = 0;
    Byte SSI1_SmerPosunu = 0;
    double USER0_Prepocet_K = 1.0;
    double USER0_Prepocet_Q = 0.0;
    double USER1_Prepocet_K = 1.0;
    double USER1_Prepocet_Q = 0.0;
    double KOMP_MezH = 2000.0;
    double KOMP_MezD = 1000.0;
    double KOMP_HysterezeH = 20.0;
    double KOMP_HysterezeD = 20.0;
    Byte DOUT_Rezim0 = 0;
    Byte DOUT_Rezim1 = 0;
    Byte DOUT_Init = 0;
    Byte DOUT_Negace = 0xFF;
    Byte DOUT_Platnost = 0;
};

struct TModul_Aktual : TAktualHlava, THodinyAktual {
    std::array<Cardinal, 2> SSI_Hodnota{};
    std::array<double, 2> SSI_HodnotaUser{};
    Byte SSI_Priznaky = 0;
    Byte DOUT_R = 0;
    Byte DOUT_W = 0;
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};

class TStav : public TStavModulu<TModul>, public TStavHodin, public TStavVystupu {
public:
    TPozadavek fMazaniPriznakuSSI{false};
};

// The output modes' texts: in the lists and in the ".cfg" file (which carries "SSI" after
// "timeoutu"); any other code gives "neznámý režim" in the file.
QString RezimDOUTNaText(int kod);
QStringList TextyRezimuDOUT();

// What one unit of the family differs in.
struct TVarianta {
    TPopisPanelu Popis;
    int Vstupu = 1;                // SSI inputs
    bool Komparator = false;       // timeout, comparator, outputs, flags P0-P7, clock
    QString Rodina;                // Label1
    std::function<QStringList(const QString& typ)> PopisModulu;  // Label2's lines by model
    std::function<bool(const QString& typ)> MaHodiny;            // the clock shown
};

// Parameter lists of the configuration read and write, in the module's order.
TTabulkaParametru<TModul_Cfg> ParametryCteni(const TVarianta& v);
TTabulkaParametru<TModul_Cfg> ParametryZapisu(const TVarianta& v);

class TKomThreadSSI : public TKomThreadT<TStav> {
public:
    TKomThreadSSI(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v, const TPauzyPanelu& pauzy,
                  std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool VlastniZapisy() override;
    bool VlastniOperace() override;
    bool CteniAktual() override;

private:
    const TVarianta& v_;
    TVystupyVlakno<TStav> vystupy_{2, 2};
};

// The controls of one input on the configuration tab.
struct TVstupSSI {
    QComboBox* Kodovani = nullptr;
    QLineEdit* PocetBitu = nullptr;
    QLineEdit* PosunBitu = nullptr;
    QComboBox* Smer = nullptr;
    QLineEdit* Q = nullptr;
    QLineEdit* K = nullptr;
};

class TFormSSI : public TFormPaneluT<TStav> {
public:
    TFormSSI(QWidget* parent, const TVarianta& varianta);
    ~TFormSSI() override;

    QVector<TVstupSSI> Vstupy;
    QLineEdit* Timeout = nullptr;
    QLineEdit* MezH = nullptr;
    QLineEdit* HysterezeH = nullptr;
    QLineEdit* MezD = nullptr;
    QLineEdit* HysterezeD = nullptr;
    std::array<QComboBox*, 2> Rezim{};
    std::array<QComboBox*, 2> Init{};
    std::array<QComboBox*, 2> Aktivace{};
    TDobaPlatnosti* Platnost = nullptr;
    QTableWidget* StringGrid2 = nullptr;  // SSI values
    QTableWidget* PriznakySSI = nullptr;  // flags P0-P7
    QPushButton* Button9 = nullptr;       // "Smazat" of the flags
    QGroupBox* SkupinaHodin = nullptr;
    const TVystupyForm<TStav>* Vystupy_() const { return vystupy_.get(); }
    const THodinyForm<TStav>* Hodiny() const { return hodiny_.get(); }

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
    void PravidloPlatnosti();
    TVarianta v_;
    std::unique_ptr<TVystupyForm<TStav>> vystupy_;
    std::unique_ptr<THodinyForm<TStav>> hodiny_;
    QLabel* radekHodin_ = nullptr;
};

} // namespace ssi
