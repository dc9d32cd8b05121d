// Panel of the FL-361 current analog outputs, firmware 1.0x: restarted by the user at the power
// supply, validity controls hidden, no protocol, parity or validity lines in its files.
#pragma once

#include "AnalogoveVystupy.h"

namespace Panel_FL361_v100 {
using TModul_Cfg = analogove::TModul_Cfg;
using TModul_Aktual = analogove::TModul_Aktual;
using TModul = analogove::TModul;
using TKomThread_FL361 = analogove::TKomThreadAnalog;

const analogove::TVarianta& Varianta();
inline TModul_Cfg TovarniNastaveni() { return TModul_Cfg{}; }

class TForm_FL361_v100 : public analogove::TFormAnalog {
public:
    explicit TForm_FL361_v100(QWidget* parent = nullptr) : analogove::TFormAnalog(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL361_v100

using Panel_FL361_v100::TForm_FL361_v100;
