// Panel of the FL-413, FL-415 and FL-416: six digital inputs with counters, firmware 3.0x.
#pragma once

#include "VstupyCitace.h"

namespace Panel_FL415_v300 {
using TModul_Cfg = vstupy::TModul_Cfg;
using TModul_Aktual = vstupy::TModul_Aktual;
using TModul = vstupy::TModul;
using TKomThread_FL415 = vstupy::TKomThreadVstupy;

const vstupy::TVarianta& Varianta();
TModul_Cfg TovarniNastaveni();

class TForm_FL415_v300 : public vstupy::TFormVstupy {
public:
    explicit TForm_FL415_v300(QWidget* parent = nullptr) : vstupy::TFormVstupy(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL415_v300

using Panel_FL415_v300::TForm_FL415_v300;
