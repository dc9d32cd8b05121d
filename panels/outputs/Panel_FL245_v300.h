// Panel of the FL-245 four voltage analog outputs, firmware 1.0x and 3.0x (protocol, parity and
// validity controls hidden for 1.00 and 1.01, yet still read and written).
#pragma once

#include "AnalogoveVystupy.h"

namespace Panel_FL245_v300 {
using TModul_Cfg = analogove::TModul_Cfg;
using TModul_Aktual = analogove::TModul_Aktual;
using TModul = analogove::TModul;
using TKomThread_FL245 = analogove::TKomThreadAnalog;

const analogove::TVarianta& Varianta();
inline TModul_Cfg TovarniNastaveni() { return TModul_Cfg{}; }

class TForm_FL245_v300 : public analogove::TFormAnalog {
public:
    explicit TForm_FL245_v300(QWidget* parent = nullptr) : analogove::TFormAnalog(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL245_v300

using Panel_FL245_v300::TForm_FL245_v300;
