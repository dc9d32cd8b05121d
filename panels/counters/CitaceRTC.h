// The counter modules with a real-time clock: 4 or 8 counters, with or without consumption
// calculation and value capture (FL-223/224/233/234, FL-226/227/236/237, FL-631/632,
// FL-636/637 and their B variants). One implementation driven by a table of variants; the
// units Panel_FL234_v300, Panel_FL237_v300, Panel_FL632_v300 and Panel_FL637_v300 each give
// their variant. The configuration travels in memory areas 1, 3 and 4 (second copies 257
// and 258), the live values in registers and block reads.
#pragma once

#include "Citace.h"
#include "Hodiny.h"
#include "PametovyPlan.h"
#include "RamecPanelu.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace citacertc {

struct TModul_CfgCNT {
    Cardinal ImpulsniCisloD = 0;
    Cardinal ImpulsniCisloJ = 1;
    Cardinal IntervalVypoctu = 1;
    std::int32_t AktivniHrana = 0;
    std::int32_t Filtr = 0;
    std::int32_t CitacPoZapnuti = 0;
    std::int32_t CitaniPoZapnuti = 1;
};

struct TModul_CfgCasZachyt {
    Byte Ctrl = 0;
    Byte Uzamceni = 0;
    Byte MSek = 0;
    Byte Sek = 0;
    Byte Min = 0;
    Byte Hod = 0;
    Byte Den = 1;
    Byte Mes = 1;
    Word Rok = 2000;
};

// Member defaults are the factory configuration.
struct TModul_Cfg : TCfgHlava {
    Byte DIN_Negace = 0xFF;
    std::array<TModul_CfgCNT, 8> CNT{};
    TModul_CfgCasZachyt CasZachyt;
    Byte UzamceniCNT = 0;
};

using TCitace8 = std::array<Cardinal, 8>;

struct TModul_Aktual : TAktualHlava, THodinyAktual {
    Byte DIN = 0;
    Byte Zachyt = 0;
    TCitace8 CNT_R{}, CNT_W{}, PreteceniCNT{}, DobaPulsu{};
    TCitace8 OdberD{}, Odber{}, PreteceniOdber{}, OdberD_W{}, Odber_W{}, OdberD_Z{}, Odber_Z{};
    TCitace8 VykonD{}, Vykon{}, M15_CNT{}, M15_OdberD{}, M15_Odber{}, M15_CNT_Z{}, M15_OdberD_Z{}, M15_Odber_Z{};
    std::array<bool, 8> CNT_OVFL{}, Odber_OVFL{};
    Cardinal CNT_Ctrl_R = 0;
    Cardinal CNT_Ctrl_W = 0;
    Cardinal CNT_Clr = 0;
    Cardinal Odber_Clr = 0;
    TBajtyHodin RTC_DatumZachyt{}, RTC_CasZachyt{};
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};

class TStav : public TStavModulu<TModul>, public TStavCitacu, public TStavHodin {
public:
    TPozadavek fClrOdber{false};
    TPozadavek fClrZachyt{false};
    TPozadavekCislo ZapisOdber{99};  // consumption whose preset is to be written; 99 = none
};

// What one unit of the family differs in.
struct TVarianta {
    TPopisPanelu Popis;  // log tag, model names by reported type, default name
    int Pocet = 8;       // counters and digital inputs
    bool Odber = false;  // consumption calculation and value capture
    QStringList Ttl;       // models whose counters take TTL signals
    QStringList BezHodin;  // models without the clock
};

// The configuration read and write of a variant, as memory plans.
TPlanPameti<TModul_Cfg> PlanCteni(const TVarianta& v);
TPlanPameti<TModul_Cfg> PlanZapisu(const TVarianta& v, const TModul_Cfg& c);

// Texts of the mode fields ("???" for a code without one).
QString HranaNaText(std::int32_t kod);
QString FiltrNaText(std::int32_t kod);
QString CitacPoZapnutiNaText(std::int32_t kod);
QString CitaniPoZapnutiNaText(std::int32_t kod);
// An impulse number J.D with J at most 9999.
bool TextNaImpulsniCislo(const QString& text, Cardinal& cela, Cardinal& desetinna);
// "m:ss" from milliseconds.
QString DobaPulsuNaText(Cardinal ms);

class TKomThreadCitace : public TKomThreadT<TStav> {
public:
    TKomThreadCitace(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v, const TPauzyPanelu& pauzy,
                     std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool VlastniZapisy() override;
    bool VlastniOperace() override;
    bool CteniInitAktual() override;
    bool CteniAktual() override;

private:
    bool CtiRegistr(Byte r, std::array<Byte, 5>& d) { d = {}; return Prikaz(0, r, d); }
    bool CteniOdberu();
    TVarianta v_;
    TCitaceVlakno<TStav> citace_;
};

class TFormCitace : public TFormPaneluT<TStav> {
public:
    TFormCitace(QWidget* parent, const TVarianta& varianta);

    const TVarianta& VariantaFormy() const { return v_; }
    QVector<QComboBox*> AktivniHodnoty;                       // ComboBox4 ...
    QVector<std::array<QComboBox*, 4>> Rezimy;                // ComboBox12+4i .. 15+4i
    QVector<QLineEdit*> ImpulsniCisla, Intervaly;             // Edit100+i, Edit200+i
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QComboBox* ComboBox44 = nullptr;
    std::array<QLineEdit*, 6> CasoveEdity{};                  // Edit3 .. Edit8: hour, minute, second, day, month, year
    QTableWidget* StringGrid2 = nullptr;
    QTableWidget* StringGrid9 = nullptr;
    QTableWidget* StringGrid10 = nullptr;
    QTableWidget* StringGrid11 = nullptr;
    QTableWidget* StringGrid12 = nullptr;
    QTableWidget* StringGrid13 = nullptr;
    QVector<QPushButton*> NastavitOdber, VynulovatOdber;      // Button210+i, Button310+i
    QPushButton* Button320 = nullptr;
    const TCitaceForm<TStav>& Citace() const { return *citace_; }
    const THodinyForm<TStav>& Hodiny() const { return *hodiny_; }

    void ComboBox44Change();
    void NastavitOdberClick(int i);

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
    bool MaHodiny() const;
    QString TextZachyceni(Byte kod) const;
    TVarianta v_;
    std::unique_ptr<TCitaceForm<TStav>> citace_;
    std::unique_ptr<THodinyForm<TStav>> hodiny_;
    QLabel* popisCasu_ = nullptr;
    std::array<QLabel*, 6> popisyCasu_{};
    QStringList polozkyZachyceni_;
};

} // namespace citacertc
