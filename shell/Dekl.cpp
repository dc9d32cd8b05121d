#include "Dekl.h"

#include "Txxx090.h"

void VychoziNalezeneFL(TNalezeneFL& n)
{
    n = TNalezeneFL{};
    n.AdresaIP = VychoziAdresaIP;
}

void VychoziVyhledatIni(TVyhledatIni& v)
{
    v = TVyhledatIni{};
    v.JednaAdresa = QStringLiteral("1");
    v.Interval = QStringLiteral("0 - 10");
    v.COMx_Port = QStringLiteral("1");
    v.COMx_Timeout = QStringLiteral("100");
    v.MCOMx_Port = QStringLiteral("1");
    v.MCOMx_Timeout = QStringLiteral("100");
    v.USB2090_VyrCislo = QStringLiteral("18000043");
    v.USB2090_TimeoutUSB = QStringLiteral("1000");
    v.USB2090_Timeout = QStringLiteral("100");
    v.FL2090_AdresaIP = VychoziAdresaIP;
    v.FL2090_Port = QStringLiteral("5000");
    v.FL2090_TimeoutLAN = QStringLiteral("1000");
    v.FL2090_Timeout = QStringLiteral("100");
    v.PCI2090_Bus = QStringLiteral("0");
    v.PCI2090_Slot = QStringLiteral("0");
    v.PCI2090_Timeout = QStringLiteral("100");
    v.PCI2094U_Bus = QStringLiteral("0");
    v.PCI2094U_Slot = QStringLiteral("0");
    v.PCI2094U_Timeout = QStringLiteral("100");
    v.FL2090M_AdresaIP = VychoziAdresaIP;
    v.FL2090M_Port = QStringLiteral("502");
    v.FL2090M_TimeoutLAN = QStringLiteral("1000");
    v.MBTCP_AdresaIP = VychoziAdresaIP;
    v.MBTCP_Port = QStringLiteral("502");
    v.MBTCP_TimeoutLAN = QStringLiteral("1000");
}

void InicializaceDat(TData& d)
{
    VychoziNalezeneFL(d.NalezeneFL);
    VychoziVyhledatIni(d.VyhledatINI);
}

// Provisional bodies; filled in step by step.
QLocale LokalniNastaveni() { return QLocale::system(); }
void NastavLokalniNastaveni(const std::optional<QLocale>&) {}
Cardinal BajtyNaCardinal(Byte b0, Byte b1, Byte b2, Byte b3)
{
    return Cardinal(b0) | Cardinal(b1) << 8 | Cardinal(b2) << 16 | Cardinal(b3) << 24;
}
double BajtyNaReal(Byte, Byte, Byte, Byte) { return 0; }
bool TextNaByte(const QString&, Byte, Byte, Byte&) { return false; }
bool TextNaWord(const QString&, Word, Word, Word&) { return false; }
bool TextNaInteger(const QString&, std::int32_t, std::int32_t, std::int32_t&) { return false; }
bool TextNaCardinal(const QString&, Cardinal, Cardinal, Cardinal&) { return false; }
bool TextNaReal(const QString&, double, double, double&) { return false; }
bool TextNaDesetinne(const QString&, Cardinal&, Cardinal&) { return false; }
QString DesetinneNaText(Cardinal, Cardinal) { return {}; }
QString CasNaText(Word, Word, Word) { return {}; }
QString DatumNaText(Word, Word, Word) { return {}; }
QString StavNaText(Byte) { return {}; }
QString BaudNaText(Byte) { return QStringLiteral("9600 Bd"); }
Byte TextNaBaud(const QString&) { return 4; }
QString ProtokolNaText(Byte) { return QStringLiteral("Linqo-2"); }
bool JeModbusRTU(const QString&) { return false; }
QString ParitaNaText(Byte) { return QStringLiteral("sudá parita"); }
Byte TextNaParitu(const QString&) { return 0; }
QString ProtokolParitaNaText(Byte, Byte) { return QStringLiteral("Linqo-2"); }
QString CestaINI() { return {}; }
bool NactiINI(TData&) { return true; }
bool NactiINI(TData&, const QString&) { return true; }
bool UlozINI(const TData&) { return false; }
bool UlozINI(const TData&, const QString&) { return false; }
bool LogPropusti(Word, Word) { return false; }
QString RadekLogu(const QDateTime&, const QString&) { return {}; }
void ZapisLog(Word, Word, const QString&) {}
int CtiBajt(Byte, THandle, Byte, Word, Byte&) { return ChybaHandle; }
int ZapisBajt(Byte, THandle, Byte, Word, Byte) { return ChybaHandle; }
int OtevriOblast(Byte, THandle, Byte, Word) { return ChybaHandle; }
int ZapisParPameti(Byte, THandle, Byte, Word, Byte, Byte) { return ChybaHandle; }
int ZavriOblast(Byte, THandle, Byte, Word) { return ChybaHandle; }
int CtiPamet(Byte, THandle, Byte, Word, Word, std::array<Byte, 4>&) { return ChybaHandle; }
int CteniParametru(Byte, THandle, Byte, const std::vector<Word>&,
                   const std::function<void(Word, Byte)>&, const TRizeniFaze&, int& status)
{
    status = ChybaHandle;
    return FazeChyba;
}
int ZapisParametru(Byte, THandle, Byte, const std::vector<std::pair<Word, Byte>>&, const TRizeniFaze&,
                   int& status)
{
    status = ChybaHandle;
    return FazeChyba;
}
int ZapisOblasti(Byte, THandle, Byte, Word, const std::vector<TParPameti>&, const TRizeniFaze&, int& status)
{
    status = ChybaHandle;
    return FazeChyba;
}
int CteniOblasti(Byte, THandle, Byte, Word, const std::vector<Word>&,
                 const std::function<void(Word, const std::array<Byte, 4>&)>&, const TRizeniFaze&, int& status)
{
    status = ChybaHandle;
    return FazeChyba;
}
