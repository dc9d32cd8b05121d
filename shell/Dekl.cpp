/*
 * Implements the shell's shared helpers: resetting the records, decoding the module's byte number
 * forms, turning typed texts into numbers and codes into texts, loading and saving the settings
 * file, and the module configuration requests. The settings file is driven by one table,
 * KliceVyhledat, of key names and member pointers, so NactiINI and UlozINI visit the same keys in
 * the same order. Every configuration request goes through Prikaz, which calls Txxx090_Prikaz;
 * CtiBajt, ZapisBajt and the four memory-area requests each build one request, and the phase
 * functions chain them. After each request, VyhodnotKrok checks the caller's TRizeniFaze, so a
 * phase can stop between requests.
 */
#include "Dekl.h"

#include "IniSoubor.h"
#include "Txxx090.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>
#include <variant>

// The records' member initialisers are the defaults.
void VychoziNalezeneFL(TNalezeneFL& n)
{
    // Assigning a value-initialised record puts every field back to its member initialiser,
    // including all 256 TabFL entries and Par.
    n = TNalezeneFL{};
}

void VychoziVyhledatIni(TVyhledatIni& v)
{
    v = TVyhledatIni{};
}

void InicializaceDat(TData& d)
{
    VychoziNalezeneFL(d.NalezeneFL);
    VychoziVyhledatIni(d.VyhledatINI);
}

// ---------------------------------------------------------------------------------------
// Number forms

Cardinal BajtyNaCardinal(Byte b0, Byte b1, Byte b2, Byte b3)
{
    // Least significant byte first: bytes 0x10, 0x27, 0, 0 give 0x2710 = 10000.
    return Cardinal(b0) | Cardinal(b1) << 8 | Cardinal(b2) << 16 | Cardinal(b3) << 24;
}

double BajtyNaReal(Byte b0, Byte b1, Byte b2, Byte b3)
{
    // The mantissa has 23 bits: b0, b1 and the low 7 bits of b2. Example: b0 = 0x39, b1 = 0x30, b2
    // = 0 and b3 = 0x82 give m = 48 * 256 + 57 = 12345, which is divided by 10 twice to give
    // 123.45.
    double m = double((Cardinal(b2 & 0x7F) << 16) | (Cardinal(b1) << 8) | b0);
    if (b2 & 0x80)
        m = -m;
    // The exponent is a count from 0 to 127; when it is 0, bit 7 of b3 has no effect and the
    // mantissa is returned as it is.
    const int n = b3 & 0x7F;
    // One rounding step per power of ten, as the module's own arithmetic does.
    for (int i = 0; i < n; ++i) {
        if (b3 & 0x80)
            m /= 10;
        else
            m *= 10;
    }
    return m;
}

// ---------------------------------------------------------------------------------------
// Texts to numbers

namespace {

// A signed 32-bit decimal integer: optional sign and digits, no blanks anywhere.
bool TextNaInt32(const QString& text, std::int32_t& vysledek)
{
    // An empty text, a lone sign, a blank or any other non-digit fails, so "+", " 5" and "5 " are
    // all rejected.
    qsizetype i = 0;
    bool zaporne = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        zaporne = text[i] == u'-';
        ++i;
    }
    if (i >= text.size())
        return false;
    std::int64_t hodnota = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        hodnota = hodnota * 10 + (c - u'0');
        // The limit is 2147483648, one above INT32_MAX, so that "-2147483648" can still pass.
        // Stopping here also keeps a long run of digits from overflowing the 64-bit sum.
        if (hodnota > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
    }
    if (zaporne)
        hodnota = -hodnota;
    // A positive 2147483648 gets this far and fails here, while "-2147483648" becomes INT32_MIN.
    if (hodnota > std::numeric_limits<std::int32_t>::max())
        return false;
    vysledek = std::int32_t(hodnota);
    return true;
}

template <typename T>
bool TextNaCislo(const QString& text, T min, T max, T& hodnota)
{
    std::int32_t v = 0;
    if (text.isEmpty() || !TextNaInt32(text, v))
        return false;
    // The bounds are compared as 64-bit values, so a negative text fails against Byte or Word
    // bounds instead of wrapping; for example, "-1" with min 0 is rejected.
    if (v < std::int64_t(min) || v > std::int64_t(max))
        return false;
    hodnota = T(v);
    return true;
}

} // namespace

bool TextNaByte(const QString& text, Byte min, Byte max, Byte& hodnota)
{
    return TextNaCislo(text, min, max, hodnota);
}

bool TextNaWord(const QString& text, Word min, Word max, Word& hodnota)
{
    return TextNaCislo(text, min, max, hodnota);
}

bool TextNaInteger(const QString& text, std::int32_t min, std::int32_t max, std::int32_t& hodnota)
{
    return TextNaCislo(text, min, max, hodnota);
}

bool TextNaCardinal(const QString& text, Cardinal min, Cardinal max, Cardinal& hodnota)
{
    std::int32_t v = 0;
    if (text.isEmpty() || !TextNaInt32(text, v))
        return false;
    // Compared unsigned: a negative text stands for 2^32 plus its value.
    const Cardinal u = Cardinal(v);
    if (u < min || u > max)
        return false;
    hodnota = u;
    return true;
}

bool TextNaReal(const QString& text, double min, double max, double& hodnota)
{
    if (text.isEmpty())
        return false;
    // Both separators are replaced with the locale's decimal point, so "1.5" and "1,5" parse the
    // same way under any locale. RejectGroupSeparator makes a text that holds the locale's group
    // separator fail.
    QLocale locale = LokalniNastaveni();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    const QString oddelovac = locale.decimalPoint();
    QString t;
    t.reserve(text.size());
    for (QChar c : text) {
        if (c == u'.' || c == u',')
            t += oddelovac;
        else
            t += c;
    }
    bool ok = false;
    const double v = locale.toDouble(t, &ok);
    // isfinite turns away texts that convert to infinity or NaN; the range check comes after, so
    // min and max are inclusive.
    if (!ok || !std::isfinite(v) || v < min || v > max)
        return false;
    hodnota = v;
    return true;
}

bool TextNaDesetinne(const QString& text, Cardinal& cela, Cardinal& zlomek)
{
    if (text.isEmpty())
        return false;
    QString celaCast;
    QString zlomekCast;
    bool vZlomku = false;
    // A minus sign anywhere fails. Each '.' or ',' switches to the fraction and is itself dropped.
    for (QChar c : text) {
        if (c == u'-')
            return false;
        if (c == u'.' || c == u',') {
            vZlomku = true;
            continue;
        }
        (vZlomku ? zlomekCast : celaCast) += c;
    }
    // A whole part of 10 or more characters is rejected, so at most 9 digits remain and the value
    // always fits in an int32.
    if (celaCast.size() >= 10)
        return false;
    if (celaCast.isEmpty())
        celaCast = QStringLiteral("0");
    // The fraction is padded on the right with zeros and cut to 9 digits, so it counts units of
    // 10^-9, and any digits past the ninth are cut off, not rounded. For example, "2.5" gives the
    // fraction "500000000" and "0.1234567899" gives 123456789.
    zlomekCast = (zlomekCast + QStringLiteral("0000000000")).left(9);

    std::int32_t z = 0;
    // Blanks or other non-digits in either part fail here in TextNaInt32. An empty fraction became
    // nine zeros above, so "7" gives 7 and 0.
    if (!TextNaInt32(zlomekCast, z) || z < 0)
        return false;
    zlomek = Cardinal(z);
    std::int32_t c = 0;
    if (!TextNaInt32(celaCast, c) || c < 0)
        return false;
    cela = Cardinal(c);
    return true;
}

QString DesetinneNaText(Cardinal cela, Cardinal zlomek)
{
    // A fraction of a whole unit or more carries into the whole part.
    const std::uint64_t celkem = std::uint64_t(cela) + zlomek / 1000000000u;
    zlomek %= 1000000000u;
    QString text = QString::number(celkem);
    QString z = QStringLiteral("%1").arg(zlomek, 9, 10, QLatin1Char('0'));
    // Trailing zeros are removed; a zero fraction leaves z empty, so no separator is written and
    // (7, 0) gives "7".
    while (!z.isEmpty() && z.endsWith(u'0'))
        z.chop(1);
    if (!z.isEmpty())
        text += LokalniNastaveni().decimalPoint() + z;
    return text;
}

// ---------------------------------------------------------------------------------------
// Texts of codes

QString CasNaText(Word hodiny, Word minuty, Word sekundy)
{
    // Hours are not padded, while minutes and seconds are padded to two digits: 7, 5, 9 gives
    // "7:05:09".
    return QStringLiteral("%1:%2:%3")
        .arg(hodiny)
        .arg(minuty, 2, 10, QLatin1Char('0'))
        .arg(sekundy, 2, 10, QLatin1Char('0'));
}

QString DatumNaText(Word den, Word mesic, Word rok)
{
    return QStringLiteral("%1.%2.%3").arg(den).arg(mesic).arg(rok);
}

QString StavNaText(Byte priznaky)
{
    // The index is the bit number, and names are listed from bit 0 upward.
    static const char* const jmena[8] = {"SMPL", "FN", "PRF", "bit3", "PWR", "RST", "ERR24", "bit7"};
    QStringList nastavene;
    for (int bit = 0; bit < 8; ++bit)
        if (priznaky & (1u << bit))
            nastavene.append(QString::fromLatin1(jmena[bit]));
    if (nastavene.isEmpty())
        return QStringLiteral("žádné");
    return nastavene.join(QStringLiteral(", "));
}

namespace {
// The index is the baud code. BaudNaText and TextNaBaud both fall back to code 4, which is 9600 in
// this table.
const Cardinal RychlostiBaud[10] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
constexpr Byte VychoziKodBaud = 4;

// Only the ASCII letters A to Z are lowered, so an upper-case accented letter such as "Á" stays as
// it is and "LICHÁ" will not match "lichá".
QString MalaAscii(const QString& text)
{
    QString t = text;
    for (QChar& c : t)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return t;
}
} // namespace

QString BaudNaText(Byte kod)
{
    const Cardinal rychlost = kod < 10 ? RychlostiBaud[kod] : RychlostiBaud[VychoziKodBaud];
    return QString::number(rychlost) + QStringLiteral(" Bd");
}

Byte TextNaBaud(const QString& text)
{
    // Only the exact forms "9600", "9600Bd" and "9600 Bd" match, and case counts; any other text
    // gives the default code 4.
    for (Byte kod = 0; kod < 10; ++kod) {
        const QString cislo = QString::number(RychlostiBaud[kod]);
        if (text == cislo || text == cislo + QStringLiteral("Bd") || text == cislo + QStringLiteral(" Bd"))
            return kod;
    }
    return VychoziKodBaud;
}

QString ProtokolNaText(Byte kod)
{
    // Every code other than 1 reads as Linqo-2.
    return kod == 1 ? QStringLiteral("Modbus RTU") : QStringLiteral("Linqo-2");
}

bool JeModbusRTU(const QString& text)
{
    return MalaAscii(text) == QStringLiteral("modbus rtu");
}

QString ParitaNaText(Byte kod)
{
    switch (kod) {
    case 1:
        return QStringLiteral("lichá parita");
    case 2:
        return QStringLiteral("bez parity");
    default:
        return QStringLiteral("sudá parita");
    }
}

Byte TextNaParitu(const QString& text)
{
    // Any text that is not recognised, "sudá" included, gives code 0, the even-parity code of
    // ParitaNaText.
    const QString t = MalaAscii(text);
    static const QStringList liche = {QStringLiteral("liché"), QStringLiteral("lichá parita"),
                                      QStringLiteral("parita lichá")};
    static const QStringList zadne = {QStringLiteral("žádná"), QStringLiteral("žádná parita"),
                                      QStringLiteral("parita žádná"), QStringLiteral("bez parity")};
    if (liche.contains(t))
        return 1;
    if (zadne.contains(t))
        return 2;
    return 0;
}

QString ProtokolParitaNaText(Byte protokol, Byte parita)
{
    // The parity is shown only for Modbus RTU, because Linqo-2 takes no parity here.
    if (protokol != 1)
        return QStringLiteral("Linqo-2");
    return QStringLiteral("Modbus RTU (") + ParitaNaText(parita) + u')';
}

// ---------------------------------------------------------------------------------------
// Settings file

namespace {

const QString SekceLog = QStringLiteral("Log");
const QString KlicStupen = QStringLiteral("Stupeň");
const QString SekceVyhledat = QStringLiteral("Vyhledat");

// One key of section "Vyhledat" and the field that holds it.
struct TKlicVyhledat {
    const char* Klic;  // UTF-8
    // The variant lets one table drive both loading and saving: the alternative it holds picks the
    // matching typed Cti/Zapis call.
    std::variant<int TVyhledatIni::*, bool TVyhledatIni::*, QString TVyhledatIni::*> Pole;
};

// Every key of section "Vyhledat", in the order in which it is read and written.
const TKlicVyhledat KliceVyhledat[] = {
    {"Rozhraní", &TVyhledatIni::Rozhrani},
    {"Pouze jedna adresa", &TVyhledatIni::PouzeJednaAdresa},
    {"Jedna adresa", &TVyhledatIni::JednaAdresa},
    {"Interval adres", &TVyhledatIni::IntervalAdres},
    {"Interval", &TVyhledatIni::Interval},
    {"Všechny adresy", &TVyhledatIni::VsechnyAdresy},
    {"COMx/Port", &TVyhledatIni::COMx_Port},
    {"COMx/Baud", &TVyhledatIni::COMx_Baud},
    {"COMx/Timeout", &TVyhledatIni::COMx_Timeout},
    {"COMx/Opakování", &TVyhledatIni::COMx_Opakovani},
    {"MCOMx/Port", &TVyhledatIni::MCOMx_Port},
    {"MCOMx/Parita", &TVyhledatIni::MCOMx_Parita},
    {"MCOMx/Baud", &TVyhledatIni::MCOMx_Baud},
    {"MCOMx/Timeout", &TVyhledatIni::MCOMx_Timeout},
    {"MCOMx/Opakování", &TVyhledatIni::MCOMx_Opakovani},
    {"USB2090/Detekce", &TVyhledatIni::USB2090_Detekce},
    {"USB2090/Výrobní číslo", &TVyhledatIni::USB2090_VyrCislo},
    {"USB2090/USB timeout", &TVyhledatIni::USB2090_TimeoutUSB},
    {"USB2090/Baud", &TVyhledatIni::USB2090_Baud},
    {"USB2090/Timeout", &TVyhledatIni::USB2090_Timeout},
    {"USB2090/Opakování", &TVyhledatIni::USB2090_Opakovani},
    {"FL2090/IP adresa", &TVyhledatIni::FL2090_AdresaIP},
    {"FL2090/Port", &TVyhledatIni::FL2090_Port},
    {"FL2090/LAN timeout", &TVyhledatIni::FL2090_TimeoutLAN},
    {"FL2090/Baud", &TVyhledatIni::FL2090_Baud},
    {"FL2090/Timeout", &TVyhledatIni::FL2090_Timeout},
    {"FL2090/Opakování", &TVyhledatIni::FL2090_Opakovani},
    {"PCI2090/Detekce", &TVyhledatIni::PCI2090_Detekce},
    {"PCI2090/BUS", &TVyhledatIni::PCI2090_Bus},
    {"PCI2090/SLOT", &TVyhledatIni::PCI2090_Slot},
    {"PCI2090/Baud", &TVyhledatIni::PCI2090_Baud},
    {"PCI2090/Timeout", &TVyhledatIni::PCI2090_Timeout},
    {"PCI2090/Opakování", &TVyhledatIni::PCI2090_Opakovani},
    {"PCI2094U/Detekce", &TVyhledatIni::PCI2094U_Detekce},
    {"PCI2094U/BUS", &TVyhledatIni::PCI2094U_Bus},
    {"PCI2094U/SLOT", &TVyhledatIni::PCI2094U_Slot},
    {"PCI2094U/EUART", &TVyhledatIni::PCI2094U_EUART},
    {"PCI2094U/Baud", &TVyhledatIni::PCI2094U_Baud},
    {"PCI2094U/Timeout", &TVyhledatIni::PCI2094U_Timeout},
    {"PCI2094U/Opakování", &TVyhledatIni::PCI2094U_Opakovani},
    {"FL2090M/IP adresa", &TVyhledatIni::FL2090M_AdresaIP},
    {"FL2090M/Port", &TVyhledatIni::FL2090M_Port},
    {"FL2090M/LAN timeout", &TVyhledatIni::FL2090M_TimeoutLAN},
    {"MBTCP/IP adresa", &TVyhledatIni::MBTCP_AdresaIP},
    {"MBTCP/Port", &TVyhledatIni::MBTCP_Port},
    {"MBTCP/LAN timeout", &TVyhledatIni::MBTCP_TimeoutLAN},
};

} // namespace

QString CestaINI()
{
    // completeBaseName drops only the last suffix, so /opt/q/fl.bin gives /opt/q/fl.ini and a name
    // with no suffix simply gains ".ini".
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.dir().filePath(program.completeBaseName() + QStringLiteral(".ini"));
}

bool NactiINI(TData& d)
{
    return NactiINI(d, CestaINI());
}

bool NactiINI(TData& d, const QString& cesta)
{
    TIniSoubor ini;
    // Chybi is accepted, so a missing file reads as empty and every field keeps its current value.
    if (const auto r = ini.Nacti(cesta); r != TIniSoubor::TNacteni::Nacteno && r != TIniSoubor::TNacteni::Chybi)
        return false;

    // The current values act as the fallbacks for each key. The copy replaces d.VyhledatINI only
    // after every key has been read.
    TVyhledatIni v = d.VyhledatINI;
    // The log level from section "Log" goes into VyhledatINI.StupenLOG, not into d.StupenLOG.
    v.StupenLOG = ini.CtiInteger(SekceLog, KlicStupen, v.StupenLOG);
    for (const TKlicVyhledat& k : KliceVyhledat) {
        const QString klic = QString::fromUtf8(k.Klic);
        if (auto p = std::get_if<int TVyhledatIni::*>(&k.Pole))
            v.*(*p) = ini.CtiInteger(SekceVyhledat, klic, v.*(*p));
        else if (auto p = std::get_if<bool TVyhledatIni::*>(&k.Pole))
            v.*(*p) = ini.CtiBool(SekceVyhledat, klic, v.*(*p));
        else if (auto p = std::get_if<QString TVyhledatIni::*>(&k.Pole))
            v.*(*p) = ini.CtiText(SekceVyhledat, klic, v.*(*p));
    }
    d.VyhledatINI = v;
    return true;
}

bool UlozINI(const TData& d)
{
    return UlozINI(d, CestaINI());
}

bool UlozINI(const TData& d, const QString& cesta)
{
    // The file's other lines are kept, so a file that exists but cannot be read (or is too
    // large to be read) is not overwritten.
    TIniSoubor ini;
    // Loading first puts the file's existing lines into ini, so that Uloz writes them back with
    // only the keys of "Vyhledat" changed.
    if (const auto r = ini.Nacti(cesta); r != TIniSoubor::TNacteni::Nacteno && r != TIniSoubor::TNacteni::Chybi)
        return false;

    const TVyhledatIni& v = d.VyhledatINI;
    for (const TKlicVyhledat& k : KliceVyhledat) {
        const QString klic = QString::fromUtf8(k.Klic);
        if (auto p = std::get_if<int TVyhledatIni::*>(&k.Pole))
            ini.ZapisInteger(SekceVyhledat, klic, v.*(*p));
        else if (auto p = std::get_if<bool TVyhledatIni::*>(&k.Pole))
            ini.ZapisBool(SekceVyhledat, klic, v.*(*p));
        else if (auto p = std::get_if<QString TVyhledatIni::*>(&k.Pole))
            ini.ZapisText(SekceVyhledat, klic, v.*(*p));
    }
    return ini.Uloz(cesta, TKodovani::Utf8);
}

// ---------------------------------------------------------------------------------------
// Module configuration access

namespace {

// One module request; a closed interface (handle 0) fails without a request.
int Prikaz(Byte rozhrani, THandle handle, Byte adresa, Byte prikaz, Byte subkod, Byte& B3, Byte& B4,
           Byte& B5, Byte& B6, Byte& B7)
{
    // The check comes before any request, so Txxx090_Prikaz is never called with handle 0.
    if (handle == 0)
        return ChybaHandle;
    Cardinal status = ChybaHandle;
    TBuffer buffer{};
    // B3 to B7 carry the request bytes in and the reply bytes out; the caller reads its result
    // from them only when status is 0.
    Txxx090_Prikaz(rozhrani, handle, adresa, prikaz, subkod, B3, B4, B5, B6, B7, status, buffer);
    return int(status);
}

Byte Lo(Word w) { return Byte(w & 0xFF); }
Byte Hi(Word w) { return Byte(w >> 8); }

bool Ukonceno(const TRizeniFaze& r) { return r.Ukonceno && r.Ukonceno(); }
void Predat(const TRizeniFaze& r)
{
    if (r.Predat)
        r.Predat();
}

} // namespace

int CtiBajt(Byte rozhrani, THandle handle, Byte adresa, Word parametr, Byte& hodnota)
{
    const Byte p = Lo(parametr);
    // Request 102, subcode 0: the parameter's low byte goes in both B4 and B5, and the value comes
    // back in B6.
    Byte B3 = 0, B4 = p, B5 = p, B6 = 0, B7 = 0;
    const int status = Prikaz(rozhrani, handle, adresa, 102, 0, B3, B4, B5, B6, B7);
    if (status == 0)
        hodnota = B6;
    return status;
}

int ZapisBajt(Byte rozhrani, THandle handle, Byte adresa, Word parametr, Byte hodnota)
{
    const Byte p = Lo(parametr);
    // Request 103, subcode 0: the value goes in both B6 and B7.
    Byte B3 = 0, B4 = p, B5 = p, B6 = hodnota, B7 = hodnota;
    int status = Prikaz(rozhrani, handle, adresa, 103, 0, B3, B4, B5, B6, B7);
    if (status != 0)
        return status;
    Byte zpet = 0;
    // Reading the value back turns a write the module accepted but did not keep into ChybaOvereni.
    // A failure of the read itself returns that read's status.
    status = CtiBajt(rozhrani, handle, adresa, parametr, zpet);
    if (status != 0)
        return status;
    return zpet == hodnota ? 0 : ChybaOvereni;
}

int OtevriOblast(Byte rozhrani, THandle handle, Byte adresa, Word oblast)
{
    // The area number is split into its low byte in B4 and its high byte in B5.
    Byte B3 = 0, B4 = Lo(oblast), B5 = Hi(oblast), B6 = 0, B7 = 0;
    return Prikaz(rozhrani, handle, adresa, 101, 24, B3, B4, B5, B6, B7);
}

int ZapisParPameti(Byte rozhrani, THandle handle, Byte adresa, Word misto, Byte d0, Byte d1)
{
    Byte B3 = 0, B4 = Lo(misto), B5 = Hi(misto), B6 = d0, B7 = d1;
    return Prikaz(rozhrani, handle, adresa, 103, 20, B3, B4, B5, B6, B7);
}

int ZavriOblast(Byte rozhrani, THandle handle, Byte adresa, Word oblast)
{
    Byte B3 = 0, B4 = Lo(oblast), B5 = Hi(oblast), B6 = 0, B7 = 0;
    return Prikaz(rozhrani, handle, adresa, 101, 22, B3, B4, B5, B6, B7);
}

int CtiPamet(Byte rozhrani, THandle handle, Byte adresa, Word oblast, Word misto,
             std::array<Byte, 4>& data)
{
    // The address goes in B4/B5 and the area in B6/B7. On success, the four reply bytes become
    // data, in that order.
    Byte B3 = 0, B4 = Lo(misto), B5 = Hi(misto), B6 = Lo(oblast), B7 = Hi(oblast);
    const int status = Prikaz(rozhrani, handle, adresa, 102, 22, B3, B4, B5, B6, B7);
    if (status == 0)
        data = {B4, B5, B6, B7};
    return status;
}

// Takes the result of one request of a phase: the phase goes on (-1) or ends with a result.
static int VyhodnotKrok(int vysledek, const TRizeniFaze& rizeni, int& status)
{
    // Stop is checked before the status, so a stop request wins over a failed request. Predat
    // hands the processor over between requests, and stop is checked again so that a stop arriving
    // during the handover ends the phase before the next request. A result of -1 means go on, so
    // callers test r >= 0.
    status = vysledek;
    if (Ukonceno(rizeni))
        return FazeUkoncena;
    if (status != 0)
        return FazeChyba;
    Predat(rizeni);
    if (Ukonceno(rizeni))
        return FazeUkoncena;
    return -1;
}

int CteniParametru(Byte rozhrani, THandle handle, Byte adresa, const std::vector<Word>& parametry,
                   const std::function<void(Word parametr, Byte hodnota)>& uloz,
                   const TRizeniFaze& rizeni, int& status)
{
    if (Ukonceno(rizeni))
        return FazeUkoncena;
    for (Word p : parametry) {
        Byte hodnota = 0;
        const int vysledek = CtiBajt(rozhrani, handle, adresa, p, hodnota);
        // A value is handed to uloz only when its read succeeded and no stop has been asked for.
        if (vysledek == 0 && !Ukonceno(rizeni) && uloz)
            uloz(p, hodnota);
        if (int r = VyhodnotKrok(vysledek, rizeni, status); r >= 0)
            return r;
    }
    return FazeHotova;
}

int ZapisParametru(Byte rozhrani, THandle handle, Byte adresa,
                   const std::vector<std::pair<Word, Byte>>& hodnoty, const TRizeniFaze& rizeni,
                   int& status)
{
    if (Ukonceno(rizeni))
        return FazeUkoncena;
    for (const auto& [p, hodnota] : hodnoty)
        if (int r = VyhodnotKrok(ZapisBajt(rozhrani, handle, adresa, p, hodnota), rizeni, status); r >= 0)
            return r;
    return FazeHotova;
}

int ZapisOblasti(Byte rozhrani, THandle handle, Byte adresa, Word oblast,
                 const std::vector<TParPameti>& pary, const TRizeniFaze& rizeni, int& status)
{
    if (Ukonceno(rizeni))
        return FazeUkoncena;
    auto krok = [&](int vysledek) { return VyhodnotKrok(vysledek, rizeni, status); };

    // The order is fixed: open the area, write the pairs, close it, and only then read each
    // address back.
    if (int r = krok(OtevriOblast(rozhrani, handle, adresa, oblast)); r >= 0)
        return r;
    for (const TParPameti& par : pary)
        if (int r = krok(ZapisParPameti(rozhrani, handle, adresa, par.Misto, par.D0, par.D1)); r >= 0)
            return r;
    if (int r = krok(ZavriOblast(rozhrani, handle, adresa, oblast)); r >= 0)
        return r;
    for (const TParPameti& par : pary) {
        std::array<Byte, 4> data{};
        if (int r = krok(CtiPamet(rozhrani, handle, adresa, oblast, par.Misto, data)); r >= 0)
            return r;
        // Only the first two bytes of each read-back are compared; data[2] and data[3] are
        // ignored.
        if (data[0] != par.D0 || data[1] != par.D1) {
            status = ChybaOvereni;
            return FazeChyba;
        }
    }
    return FazeHotova;
}

int CteniOblasti(Byte rozhrani, THandle handle, Byte adresa, Word oblast,
                 const std::vector<Word>& mista,
                 const std::function<void(Word misto, const std::array<Byte, 4>& data)>& uloz,
                 const TRizeniFaze& rizeni, int& status)
{
    if (Ukonceno(rizeni))
        return FazeUkoncena;
    // The area is read without opening or closing it, and each address is one request and one
    // step.
    for (Word misto : mista) {
        std::array<Byte, 4> data{};
        const int vysledek = CtiPamet(rozhrani, handle, adresa, oblast, misto, data);
        if (vysledek == 0 && !Ukonceno(rizeni) && uloz)
            uloz(misto, data);
        if (int r = VyhodnotKrok(vysledek, rizeni, status); r >= 0)
            return r;
    }
    return FazeHotova;
}
