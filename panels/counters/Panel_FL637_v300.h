// Panel of the FL-636/637 counter modules and their B variants: eight counters with consumption and capture, clock on the FL-637.
#pragma once

#include "CitaceRTC.h"

namespace Panel_FL637_v300 {
using TModul_CfgCNT = citacertc::TModul_CfgCNT;
using TModul_Cfg = citacertc::TModul_Cfg;
using TModul_Aktual = citacertc::TModul_Aktual;
using TModul = citacertc::TModul;
using TKomThread_FL637 = citacertc::TKomThreadCitace;

const citacertc::TVarianta& Varianta();
TModul_Cfg TovarniNastaveni();

class TForm_FL637_v300 : public citacertc::TFormCitace {
public:
    explicit TForm_FL637_v300(QWidget* parent = nullptr) : citacertc::TFormCitace(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL637_v300

using Panel_FL637_v300::TForm_FL637_v300;
