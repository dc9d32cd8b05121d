#include "IniSoubor.h"

// Provisional bodies; filled in step by step.
QString DekodujText(const QByteArray& data) { return QString::fromUtf8(data); }
QByteArray KodujText(const QString& text, TKodovani) { return text.toUtf8(); }
bool UlozTextovySoubor(const QString&, const QStringList&, TKodovani) { return false; }
TIniSoubor::TNacteni TIniSoubor::Nacti(const QString&) { return TNacteni::NelzeCist; }
void TIniSoubor::NastavText(const QString&) {}
QString TIniSoubor::Text() const { return {}; }
bool TIniSoubor::Uloz(const QString&, TKodovani) const { return false; }
bool TIniSoubor::ExistujeSekce(const QString&) const { return false; }
bool TIniSoubor::ExistujeKlic(const QString&, const QString&) const { return false; }
QStringList TIniSoubor::Sekce() const { return {}; }
QStringList TIniSoubor::Klice(const QString&) const { return {}; }
QString TIniSoubor::CtiText(const QString&, const QString&, const QString& vychozi) const { return vychozi; }
std::int32_t TIniSoubor::CtiInteger(const QString&, const QString&, std::int32_t vychozi) const { return vychozi; }
std::uint32_t TIniSoubor::CtiCardinal(const QString&, const QString&, std::uint32_t vychozi) const { return vychozi; }
double TIniSoubor::CtiReal(const QString&, const QString&, double vychozi) const { return vychozi; }
bool TIniSoubor::CtiBool(const QString&, const QString&, bool vychozi) const { return vychozi; }
void TIniSoubor::ZapisText(const QString&, const QString&, const QString&) {}
void TIniSoubor::ZapisInteger(const QString&, const QString&, std::int64_t) {}
void TIniSoubor::ZapisReal(const QString&, const QString&, double) {}
void TIniSoubor::ZapisBool(const QString&, const QString&, bool) {}
void TIniSoubor::SmazSekci(const QString&) {}
void TIniSoubor::SmazKlic(const QString&, const QString&) {}
