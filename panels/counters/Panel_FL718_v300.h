// Panel of the FL-718 and FL-719: one SSI input with timeout, comparator and two outputs;
// the FL-719 also has a clock. Firmware 3.0x.
#pragma once

#include "SnimaceSSI.h"

namespace Panel_FL718_v300 {
using TModul_Cfg = ssi::TModul_Cfg;
using TModul_Aktual = ssi::TModul_Aktual;
using TModul = ssi::TModul;
using TKomThread_FL718 = ssi::TKomThreadSSI;

const ssi::TVarianta& Varianta();

class TForm_FL718_v300 : public ssi::TFormSSI {
public:
    explicit TForm_FL718_v300(QWidget* parent = nullptr) : ssi::TFormSSI(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL718_v300

using Panel_FL718_v300::TForm_FL718_v300;
