// Panel of the FL-615 and FL-616: eight digital inputs with counters, firmware 3.0x.
#pragma once

#include "VstupyCitace.h"

namespace Panel_FL615_v300 {
using TModul_Cfg = vstupy::TModul_Cfg;
using TModul_Aktual = vstupy::TModul_Aktual;
using TModul = vstupy::TModul;
using TKomThread_FL615 = vstupy::TKomThreadVstupy;

const vstupy::TVarianta& Varianta();
TModul_Cfg TovarniNastaveni();

class TForm_FL615_v300 : public vstupy::TFormVstupy {
public:
    explicit TForm_FL615_v300(QWidget* parent = nullptr) : vstupy::TFormVstupy(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL615_v300

using Panel_FL615_v300::TForm_FL615_v300;
