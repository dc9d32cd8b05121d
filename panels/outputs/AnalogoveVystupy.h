// The analog output modules: FL-357 (two voltage outputs), FL-361 (two current outputs) and
// FL-245 (four voltage outputs) with firmware 1 and 3, one implementation driven by a table of
// variants. Each channel has a range, the
// number format in which its set value is written, an initial value and a validity time; on
// the live-values tab a set value typed per channel is converted into the module number form
// by the channel's format, range and the protocol, and written. The units Panel_FL357_v300,
// Panel_FL361_v100, Panel_FL361_v300 and Panel_FL245_v300 each give their variant.
#pragma once

#include "CisloModulu.h"
#include "PristupKonfigurace.h"
#include "RamecPanelu.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace analogove {

struct TKanal {
    Byte Rozsah = 0;     // item of the range list
    Byte Format = 0;     // number format of the set value, 0-3
    Cardinal Init = 0;   // initial value, exponent 0: bits 0-22 magnitude, bit 23 sign
    Byte Platnost = 0;   // validity of a set value in s, 1-254; 0 and 255 off
};

struct TModul_Cfg : TCfgHlava {
    std::array<TKanal, 4> AOUT{};  // channels 0 to Kanalu - 1 are used
};

struct TModul_Aktual : TAktualHlava {
    std::array<std::array<Byte, 4>, 4> AOUT{};  // last converted set value per channel
    std::array<bool, 2> AOUT_Err{};             // output errors (FL-361 firmware 3)
};

struct TModul {
    TModul_Cfg Cfg;
    TModul_Aktual Aktual;
};

class TStav : public TStavModulu<TModul> {
public:
    std::array<TPozadavek, 4> fZapisAOUT{};  // fZapisAOUT0 ... fZapisAOUT3
};

// What one unit differs in.
struct TVarianta {
    TPopisPanelu Popis;
    bool Proud = false;        // FL-361: current ranges, µA
    bool FormatyPodleRozsahu = false;  // four format texts by range whatever the protocol; errors in register 78
    bool PlatnostSkryta = false;       // validity controls hidden (still filled and validated)
    bool CfgPlatnost = true;           // ".cfg" carries the validity keys
    int Kanalu = 2;                    // outputs AOUT0 ... AOUT(Kanalu - 1), 2 or 4
    int PrvniEditInit = 4;             // name of the first initial-value edit, "Edit<n>"
    // The configuration tab explains the range and the validity as well as the format and
    // the initial value.
    bool VysvetlivkyRozsahuAPlatnosti = false;
};

// Parameters in the order they are read and written: 63, 62, 59, 60, 57, 58, then per
// channel n < kanalu, n, 48 + n, 64 + 4n ... 67 + 4n.
TTabulkaParametru<TModul_Cfg> Parametry(int kanalu = 2);

// Texts of a channel's range and format (Modbus: the protocol is Modbus RTU).
QString TextRozsahu(const TVarianta& v, int rozsah);
QString TextFormatu(const TVarianta& v, int format, int rozsah, bool modbus);

// The conversion of a typed set value: the four bytes, or the message ("" for a format the
// conversion does not know).
struct TPrevod {
    bool Ok = false;
    std::array<Byte, 4> Bajty{};
    QString Chyba;
};
TPrevod PrevedHodnotu(const TVarianta& v, const TKanal& k, bool modbus, const QString& text);

class TKomThreadAnalog : public TKomThreadT<TStav> {
public:
    TKomThreadAnalog(TFormPanelu* form, std::shared_ptr<TStav> stav, const TVarianta& v, const TPauzyPanelu& pauzy,
                     std::shared_ptr<TRizeniVlakna> rizeni);

protected:
    bool VlastniZapisy() override;
    bool CteniAktual() override;

private:
    TVarianta v_;
};

class TFormAnalog : public TFormPaneluT<TStav> {
public:
    TFormAnalog(QWidget* parent, const TVarianta& varianta);

    std::array<QComboBox*, 4> Rozsahy{};   // ComboBox4 ...
    std::array<QComboBox*, 4> Formaty{};   // ComboBox(4 + Kanalu) ...
    std::array<QLineEdit*, 4> Inity{};     // Edit(PrvniEditInit) ...
    std::array<QCheckBox*, 4> Platnosti{}; // CheckBox1 ...
    std::array<QLineEdit*, 4> DobyPlatnosti{};  // following the initial-value edits
    std::array<QLabel*, 4> PopisyKanalu{};      // Label15 ... on the live-values tab
    std::array<QPushButton*, 4> Zapsat{};       // Button5 ...
    QLabel* Label13;  // format help
    QLabel* Label14;  // initial value help
    QLabel* PopisRozsahu = nullptr;    // range help (Label19), where the variant has it
    QLabel* PopisPlatnosti = nullptr;  // validity help (Label20), where the variant has it
    QTableWidget* StringGrid2;  // set values
    QTableWidget* StringGrid4 = nullptr;  // output errors

    // Converts the text for the channel into Modul.Aktual.AOUT; on failure the message shows
    // for a while and false comes back.
    bool PrevodZadaneHodnoty(int kanal, const QString& hodnota);
    void ZapsatKanal(int kanal);

protected:
    void PoZobrazeni() override;
    void PoZmeneProtokolu() override;
    void Prehled(const TModul& m) override;
    void VypisKonfigurace(const TModul_Cfg& c) override;
    bool NactiKonfiguraci(TModul_Cfg& c) override;
    void Okamzite(const TModul& m) override;
    void UlozVlastniCfg(TCfgZapis& z, const TModul_Cfg& c) const override;
    void NactiVlastniCfg(const TIniSoubor& ini, TModul_Cfg& c) override;
    TKomThreadZaklad* VytvorThread(std::shared_ptr<TRizeniVlakna> rizeni) override;

private:
    bool Modbus() const;  // the protocol list shows Modbus RTU
    bool DveFormy() const { return !v_.FormatyPodleRozsahu; }
    void NaplnFormaty(int n, bool modbus, int rozsah);
    void ZobrazFormat(int n, Byte format, bool modbus);
    int SignedInit(Cardinal init) const;
    TVarianta v_;
};

} // namespace analogove
