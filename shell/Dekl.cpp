#include "Dekl.h"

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
