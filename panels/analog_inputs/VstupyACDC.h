// The AC/DC measuring modules FL-403 (six analog inputs, each taking any range) and FL-5120,
// FL-5121, FL-5122 (twelve inputs: all voltage, voltage and current, all current), each with
// two digital inputs with counters and two digital outputs: one implementation driven by a
// table of variants. The units Panel_FL403_v100 ... Panel_FL5122_v300 each give their variant.
#pragma once

#include <optional>
#include <vector>

#include "Citace.h"
#include "DobaPlatnosti.h"
#include "PristupKonfigurace.h"
#include "RamecPanelu.h"
#include "Vystupy.h"
#include "VystupyForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace acdc {

// The range list of an input: voltage ranges ("U"), current ranges ("I") or, on the FL-403,
// every range in code order.
enum class TDruhVstupu { Napeti, Proud, Plny };

// Range code <-> position in the voltage ("U") or current ("I") list. Every code has a
// position (a current code on a voltage input shows as "+/- 10V ss", a voltage code on a
// current input as the current range of the same kind); a position outside the list gives the
// list's first range.
int RozsahNaIndex(const QString& druh, Byte kod);
Byte IndexNaRozsah(const QString& druh, int index);

// The same for any list: the position that shows the code, -1 when no item does (a code above
// 13 on the full list). A position of -1 gives no code: the caller keeps the one it had.
int PoziceRozsahu(TDruhVstupu druh, Byte kod);
std::optional<Byte> KodRozsahu(TDruhVstupu druh, int pozice);
const QStringList& SeznamRozsahu(TDruhVstupu druh);
// The overview's text of a code: "rozsah " and the item the list shows for it ("rozsah " alone
// when no item does).
QString TextRozsahu(TDruhVstupu druh, Byte kod);
// The codes an input of this kind takes, as a ".cfg" refusal names them.
QString RozsahyDruhu(TDruhVstupu druh);
// Decimals of an input's live values: 4 on voltage inputs, 6 on current inputs and on every
// FL-403 input.
int DesetinHodnoty(TDruhVstupu druh);

struct TModul_Cfg : TCfgHlava {
    std::array<Byte, 12> AIN{};  // range code of each input (parameter i); the factory codes are the variant's
    Byte DIN_Negace = 255;       // bit i: the register value of DINi while it is active
    Byte DOUT_Init = 0;          // bit i: initial state of DOUTi
    Byte DOUT_Negace = 255;      // bit i: the register value that switches DOUTi on
    Byte DOUT_Platnost = 0;      // validity time of the outputs in s (0 or 255: none)
};

struct TModul_Aktual : TAktualHlava {
    std::array<double, 12> AIN{};
    std::array<double, 12> SdrAIN{};  // line-to-line values as the module reports them
    Byte DIN = 0;
    Byte DOUT_R = 0;  // the pattern last written, taken over at each live read
    Byte DOUT_W = 0;
    std::array<Cardinal, 2> CNT_R{};
    std::array<Cardinal, 2> CNT_W{};
    Cardinal CNT_Ctrl_R = 0;
    Cardinal CNT_Ctrl_W = 0;
    Cardinal CNT_Clr = 0;
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};

class TStav : public TStavModulu<TModul>, public TStavCitacu, public TStavVystupu {};

// What one unit of the family differs in.
struct TVarianta {
    TPopisPanelu Popis;
    std::vector<TDruhVstupu> Druhy;  // one per input
    bool Protokol = true;            // parameters 59 and 60: read, written, shown, in the ".cfg"
    bool Platnost = true;            // parameter 52: the outputs' validity time
    QString Jednotka;                // of the live headers: "[V]", "[A]", "[V,A]"
    QString PopisRozsahu;            // second line of the description
    int Pocet() const { return int(Druhy.size()); }
};

// The variant of a model ("FL-403", "FL-5120", "FL-5121", "FL-5122") for firmware with or
// without the protocol choice and the outputs' validity time.
TVarianta VariantaModelu(const QString& model, bool protokol, bool platnost);

TModul_Cfg TovarniNastaveni(const TVarianta& v);
// The parameters read and written, in order: 63, 62, (59, 60), 0 ... n-1, 32, 34, 33, (52).
// A unit without 59 and 60 sets protocol and parity 0 where the others read them; one without
// 52 sets the validity time 0 at the end of a read.
TTabulkaParametru<TModul_Cfg> ParametryCteni(const TVarianta& v);
TTabulkaParametru<TModul_Cfg> ParametryZapisu(const TVarianta& v);

class TKomThreadACDC : public TKomThreadT<TStav> {
public:
    TKomThreadACDC(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v, const TPauzyPanelu& pauzy,
                   std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool VlastniZapisy() override;
    bool CteniInitAktual() override;
    bool CteniAktual() override;

private:
    int bloku_;
    TCitaceVlakno<TStav> citace_;
    TVystupyVlakno<TStav> vystupy_;
};

class TFormACDC : public TFormPaneluT<TStav> {
public:
    TFormACDC(QWidget* parent, const TVarianta& varianta);

    QVector<QComboBox*> Rozsahy;  // ComboBox4 ... ComboBox15
    QComboBox* ComboBox16;        // DIN0 active value
    QComboBox* ComboBox25;        // DIN1 active value
    QComboBox* ComboBox18;        // DOUT0 initial state
    QComboBox* ComboBox19;        // DOUT1 initial state
    QComboBox* ComboBox17;        // DOUT0 active value
    QComboBox* ComboBox27;        // DOUT1 active value
    TDobaPlatnosti* Platnost;     // ComboBox34 "Aktivace doby", Edit3 the time in s
    QTableWidget* StringGrid2;    // input values
    QTableWidget* StringGrid4;    // line-to-line values
    QTableWidget* StringGrid5;    // digital inputs
    QTableWidget* StringGrid8;    // digital outputs
    QPushButton* Button7;         // DOUT0 "1"
    QPushButton* Button8;         // DOUT0 "0"
    QPushButton* Button12;        // DOUT1 "1"
    QPushButton* Button9;         // DOUT1 "0"
    QPushButton* Button29;        // walking one

protected:
    void PoZobrazeni() override;
    TModul_Cfg TovarniNastaveni() const override;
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

// The state texts of a digital input or output: the bit, then whether the input carries 24 V
// or the output is switched on, which is the case exactly when the bit equals its active value.
QString DINNaText(int n, const TModul& m);
QString DOUTNaText(int n, const TModul& m);

} // namespace acdc
