// Shared declarations of the shell: the records that the main window, the module search
// and the module panels share, and the base form of every panel.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Uxxx090_dekl.h"

// Default address of the three LAN interfaces.
inline const QString VychoziAdresaIP = QStringLiteral("192.168.1.100");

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
    QString AdresaIP = VychoziAdresaIP;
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

// The search settings, one field per key of section "Vyhledat" (and the log mask), with
// their defaults.
struct TVyhledatIni {
    int StupenLOG = 0;
    int Rozhrani = 0;
    bool PouzeJednaAdresa = true;
    QString JednaAdresa = QStringLiteral("1");
    bool IntervalAdres = false;
    QString Interval = QStringLiteral("0 - 10");
    bool VsechnyAdresy = false;
    QString COMx_Port = QStringLiteral("1");
    int COMx_Baud = 4;
    QString COMx_Timeout = QStringLiteral("100");
    int COMx_Opakovani = 2;
    QString MCOMx_Port = QStringLiteral("1");
    int MCOMx_Parita = 0;
    int MCOMx_Baud = 4;
    QString MCOMx_Timeout = QStringLiteral("100");
    int MCOMx_Opakovani = 2;
    int USB2090_Detekce = 0;
    QString USB2090_VyrCislo = QStringLiteral("18000043");
    QString USB2090_TimeoutUSB = QStringLiteral("1000");
    int USB2090_Baud = 4;
    QString USB2090_Timeout = QStringLiteral("100");
    int USB2090_Opakovani = 2;
    QString FL2090_AdresaIP = VychoziAdresaIP;
    QString FL2090_Port = QStringLiteral("5000");
    QString FL2090_TimeoutLAN = QStringLiteral("1000");
    int FL2090_Baud = 4;
    QString FL2090_Timeout = QStringLiteral("100");
    int FL2090_Opakovani = 2;
    int PCI2090_Detekce = 0;
    QString PCI2090_Bus = QStringLiteral("0");
    QString PCI2090_Slot = QStringLiteral("0");
    int PCI2090_Baud = 4;
    QString PCI2090_Timeout = QStringLiteral("100");
    int PCI2090_Opakovani = 2;
    int PCI2094U_Detekce = 0;
    QString PCI2094U_Bus = QStringLiteral("0");
    QString PCI2094U_Slot = QStringLiteral("0");
    int PCI2094U_EUART = 0;
    int PCI2094U_Baud = 4;
    QString PCI2094U_Timeout = QStringLiteral("100");
    int PCI2094U_Opakovani = 2;
    QString FL2090M_AdresaIP = VychoziAdresaIP;
    QString FL2090M_Port = QStringLiteral("502");
    QString FL2090M_TimeoutLAN = QStringLiteral("1000");
    QString MBTCP_AdresaIP = VychoziAdresaIP;
    QString MBTCP_Port = QStringLiteral("502");
    QString MBTCP_TimeoutLAN = QStringLiteral("1000");
};

// The shell's one shared record.
struct TData {
    TNalezeneFL NalezeneFL;
    TVyhledatIni VyhledatINI;
    Word StupenLOG = 0;  // log mask in force, taken once at start
};
using PTData = TData*;

// Fill the records with their defaults (every TabFL entry empty, every Par value 0).
// InicializaceDat leaves d.StupenLOG as it is.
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

// ---------------------------------------------------------------------------------------
// Locale of the texts that depend on it (decimal separator, date and time of the log).
// It is the system's locale unless a test has put another in its place.

QLocale LokalniNastaveni();
// Puts a locale in place of the system's one; std::nullopt goes back to the system's.
void NastavLokalniNastaveni(const std::optional<QLocale>& locale);

// ---------------------------------------------------------------------------------------
// The module's two number forms.

// Four bytes, least significant first.
Cardinal BajtyNaCardinal(Byte b0, Byte b1, Byte b2, Byte b3);
// Low and middle mantissa byte, high mantissa bits with the sign in bit 7, decimal exponent
// byte (bit 7 set: the mantissa is divided by 10 n times, else multiplied).
double BajtyNaReal(Byte b0, Byte b1, Byte b2, Byte b3);

// ---------------------------------------------------------------------------------------
// Texts typed by the user to numbers. True and the value stored only when the text converts
// and lies within min..max (inclusive); the variable keeps its value otherwise.

bool TextNaByte(const QString& text, Byte min, Byte max, Byte& hodnota);
bool TextNaWord(const QString& text, Word min, Word max, Word& hodnota);
bool TextNaInteger(const QString& text, std::int32_t min, std::int32_t max, std::int32_t& hodnota);
bool TextNaCardinal(const QString& text, Cardinal min, Cardinal max, Cardinal& hodnota);
// "." and "," are both taken as the decimal separator.
bool TextNaReal(const QString& text, double min, double max, double& hodnota);

// Decimal text with up to 9 fraction digits: whole part and fraction in units of 10^-9.
bool TextNaDesetinne(const QString& text, Cardinal& cela, Cardinal& zlomek);
QString DesetinneNaText(Cardinal cela, Cardinal zlomek);

// ---------------------------------------------------------------------------------------
// Texts of codes.

QString CasNaText(Word hodiny, Word minuty, Word sekundy);  // "7:05:09"
QString DatumNaText(Word den, Word mesic, Word rok);         // "5.3.2024"
QString StavNaText(Byte priznaky);                           // "SMPL, PWR" or "žádné"
QString BaudNaText(Byte kod);                                // "9600 Bd"
Byte TextNaBaud(const QString& text);
QString ProtokolNaText(Byte kod);                            // "Linqo-2", "Modbus RTU"
bool JeModbusRTU(const QString& text);
QString ParitaNaText(Byte kod);                              // "sudá parita" ...
Byte TextNaParitu(const QString& text);
QString ProtokolParitaNaText(Byte protokol, Byte parita);    // "Modbus RTU (bez parity)"

// ---------------------------------------------------------------------------------------
// Settings file.

// The executable's path with the extension ".ini".
QString CestaINI();
// Loads section "Log" and section "Vyhledat" into d.VyhledatINI; a missing key or a value
// that does not convert keeps the field's value. False only when the file exists but could
// not be read (the fields then keep their values); a missing file is no failure.
bool NactiINI(TData& d);
bool NactiINI(TData& d, const QString& cesta);
// Writes every key of section "Vyhledat" (never the section "Log"), keeping the file's other
// lines. False when the file could not be read or written; the old file is then unchanged.
bool UlozINI(const TData& d);
bool UlozINI(const TData& d, const QString& cesta);

// ---------------------------------------------------------------------------------------
// Log "Q_fl.log" in the current directory.

// Level bits of a line.
constexpr Word LogChyby = 1;
constexpr Word LogOperace = 2;
constexpr Word LogPodrobnosti = 4;
// Mask value that lets every line through.
constexpr Word LogVse = 0x8000;

// Whether a line of the level passes the mask.
bool LogPropusti(Word maska, Word uroven);
// The line for the instant and text, without the line end:
// "[" + short date + " " + long time (no time zone) + "." + 3-digit ms + "] - " + text.
QString RadekLogu(const QDateTime& cas, const QString& text);
// Appends one line when the level passes the mask. Safe from any thread; never throws; a
// file that cannot be written loses the line.
void ZapisLog(Word maska, Word uroven, const QString& text);

// ---------------------------------------------------------------------------------------
// Module configuration access over Txxx090_Prikaz.

// Parameter numbers shared by every module that has the setting.
constexpr Word ParAdresa = 63;
constexpr Word ParRychlost = 62;
constexpr Word ParProtokol = 59;
constexpr Word ParParita = 60;
constexpr Word ParProdlevaL = 57;
constexpr Word ParProdlevaH = 58;
constexpr Word ParPocatecniDOUT = 32;
constexpr Word ParAktivniDIN = 33;
constexpr Word ParAktivniDOUT = 34;
constexpr Word ParPlatnostDOUT = 52;
// Memory area of the communication parameters (memory style).
constexpr Word OblastKomunikace = 1;

// Result of ZapisBajt (and of a memory-area write) when the value read back differs.
constexpr int ChybaOvereni = 100;
// Result when no interface is open (handle 0): the common "invalid handle" code.
constexpr int ChybaHandle = 12;

// Reads parameter p (only its low byte reaches the module) into hodnota; returns the status
// of the request, the value is stored only on 0.
int CtiBajt(Byte rozhrani, THandle handle, Byte adresa, Word parametr, Byte& hodnota);
// Writes the value to parameter p and reads it back: 0, the failing request's status, or
// ChybaOvereni when the value read back differs.
int ZapisBajt(Byte rozhrani, THandle handle, Byte adresa, Word parametr, Byte hodnota);

// Memory-area requests; each returns the status of its request.
int OtevriOblast(Byte rozhrani, THandle handle, Byte adresa, Word oblast);                      // 101 / 24
int ZapisParPameti(Byte rozhrani, THandle handle, Byte adresa, Word misto, Byte d0, Byte d1);   // 103 / 20
int ZavriOblast(Byte rozhrani, THandle handle, Byte adresa, Word oblast);                       // 101 / 22
int CtiPamet(Byte rozhrani, THandle handle, Byte adresa, Word oblast, Word misto,
             std::array<Byte, 4>& data);                                                        // 102 / 22

// What a configuration phase asks of the thread that runs it.
struct TRizeniFaze {
    std::function<bool()> Ukonceno;  // the thread has been asked to stop
    std::function<void()> Predat;    // hand the processor over between requests
};
// Results of a phase.
constexpr int FazeHotova = 0;
constexpr int FazeUkoncena = 1;
constexpr int FazeChyba = 2;

// Parameter style: reads the parameters in order, handing each value to uloz at once.
// On FazeChyba, status holds the failing request's status.
int CteniParametru(Byte rozhrani, THandle handle, Byte adresa, const std::vector<Word>& parametry,
                   const std::function<void(Word parametr, Byte hodnota)>& uloz,
                   const TRizeniFaze& rizeni, int& status);
// Parameter style: writes and verifies (parameter, value) pairs in order. On FazeChyba,
// status is ChybaOvereni for a value that did not stick, else the failing request's status.
int ZapisParametru(Byte rozhrani, THandle handle, Byte adresa,
                   const std::vector<std::pair<Word, Byte>>& hodnoty, const TRizeniFaze& rizeni,
                   int& status);

// One byte pair of a memory area.
struct TParPameti {
    Word Misto = 0;
    Byte D0 = 0;
    Byte D1 = 0;
};
// Memory style, one area: open, write the pairs, close, read each address back and compare
// its first two bytes. On FazeChyba, status is ChybaOvereni for the first differing pair,
// else the failing request's status.
int ZapisOblasti(Byte rozhrani, THandle handle, Byte adresa, Word oblast,
                 const std::vector<TParPameti>& pary, const TRizeniFaze& rizeni, int& status);
// Memory style: reads the addresses of one area (no open or close), handing each group of
// four bytes to uloz at once.
int CteniOblasti(Byte rozhrani, THandle handle, Byte adresa, Word oblast,
                 const std::vector<Word>& mista,
                 const std::function<void(Word misto, const std::array<Byte, 4>& data)>& uloz,
                 const TRizeniFaze& rizeni, int& status);
