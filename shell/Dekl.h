// Shared declarations of the shell: the records that the main window, the module search
// and the module panels share, and the base form of every panel.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "Uxxx090_dekl.h"

// One found module.
struct TFL {
    Byte Adresa = 255;
    QString Typ;    // 8 characters as reported, trailing blanks kept
    QString Verze;  // 4 characters
};

// The open interface and the found modules.
struct TNalezeneFL {
    Byte Rozhrani = 99;
    TPar Par{};
    QString AdresaIP;
    Cardinal Baud = 9600;
    Cardinal Timeout = 100;
    Cardinal Opakovani = 2;
    bool Otevreno = false;
    THandle HNDL = 0;
    QString RozhraniS;
    QString BaudS;
    int Pocet = 0;
    std::array<TFL, 256> TabFL{};
    bool Zmena = false;
    bool ProbihaHledani = false;
    bool UkoncitHledani = false;
};

// The search settings, one field per key of section "Vyhledat" (and the log mask).
struct TVyhledatIni {
    int StupenLOG = 0;
    int Rozhrani = 0;
    bool PouzeJednaAdresa = true;
    QString JednaAdresa;
    bool IntervalAdres = false;
    QString Interval;
    bool VsechnyAdresy = false;
    QString COMx_Port;
    int COMx_Baud = 4;
    QString COMx_Timeout;
    int COMx_Opakovani = 2;
    QString MCOMx_Port;
    int MCOMx_Parita = 0;
    int MCOMx_Baud = 4;
    QString MCOMx_Timeout;
    int MCOMx_Opakovani = 2;
    int USB2090_Detekce = 0;
    QString USB2090_VyrCislo;
    QString USB2090_TimeoutUSB;
    int USB2090_Baud = 4;
    QString USB2090_Timeout;
    int USB2090_Opakovani = 2;
    QString FL2090_AdresaIP;
    QString FL2090_Port;
    QString FL2090_TimeoutLAN;
    int FL2090_Baud = 4;
    QString FL2090_Timeout;
    int FL2090_Opakovani = 2;
    int PCI2090_Detekce = 0;
    QString PCI2090_Bus;
    QString PCI2090_Slot;
    int PCI2090_Baud = 4;
    QString PCI2090_Timeout;
    int PCI2090_Opakovani = 2;
    int PCI2094U_Detekce = 0;
    QString PCI2094U_Bus;
    QString PCI2094U_Slot;
    int PCI2094U_EUART = 0;
    int PCI2094U_Baud = 4;
    QString PCI2094U_Timeout;
    int PCI2094U_Opakovani = 2;
    QString FL2090M_AdresaIP;
    QString FL2090M_Port;
    QString FL2090M_TimeoutLAN;
    QString MBTCP_AdresaIP;
    QString MBTCP_Port;
    QString MBTCP_TimeoutLAN;
};

// The shell's one shared record.
struct TData {
    TNalezeneFL NalezeneFL;
    TVyhledatIni VyhledatINI;
    Word StupenLOG = 0;  // log mask in force, taken once at start
};
using PTData = TData*;

// Default address of the three LAN interfaces.
inline const QString VychoziAdresaIP = QStringLiteral("192.168.1.100");

void VychoziNalezeneFL(TNalezeneFL& n);
void VychoziVyhledatIni(TVyhledatIni& v);
void InicializaceDat(TData& d);

// Base of every module panel form, the About form and the unsupported-module panel.
class TFormDat : public QWidget {
    Q_OBJECT
public:
    explicit TFormDat(QWidget* parent = nullptr) : QWidget(parent) {}
    QWidget* FormFL = nullptr;
    PTData PDat = nullptr;
    int VybranyModul = 0;
    QString TypVerze;
};
