// Panel of the FL-361 current analog outputs, firmware 3.0x: format lists by range, output
// errors, restart on command 101.
#pragma once

#include "AnalogoveVystupy.h"

namespace Panel_FL361_v300 {
using TModul_Cfg = analogove::TModul_Cfg;
using TModul_Aktual = analogove::TModul_Aktual;
using TModul = analogove::TModul;
using TKomThread_FL361 = analogove::TKomThreadAnalog;

const analogove::TVarianta& Varianta();
inline TModul_Cfg TovarniNastaveni() { return TModul_Cfg{}; }

class TForm_FL361_v300 : public analogove::TFormAnalog {
public:
    explicit TForm_FL361_v300(QWidget* parent = nullptr) : analogove::TFormAnalog(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL361_v300

using Panel_FL361_v300::TForm_FL361_v300;
