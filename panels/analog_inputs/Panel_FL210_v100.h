// Panel of the FL-210 (four thermocouple and millivolt inputs), firmware 1.00.
#pragma once

#include "CtyriAnalogoveVstupy.h"

namespace Panel_FL210_v100 {
using TModul_Cfg = ain4::TModul_Cfg;
using TModul_Aktual = ain4::TModul_Aktual;
using TModul = ain4::TModul;
using TKomThread_FL210 = ain4::TKomThreadAIN;

const ain4::TVarianta& Varianta();
TModul_Cfg TovarniNastaveni();

class TForm_FL210_v100 : public ain4::TFormAIN {
public:
    explicit TForm_FL210_v100(QWidget* parent = nullptr) : ain4::TFormAIN(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL210_v100

using Panel_FL210_v100::TForm_FL210_v100;
