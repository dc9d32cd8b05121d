// Panel of the FL-226/227/236/237 counter modules and their B variants: four counters with consumption and capture, clock on the FL-227 and FL-237, TTL inputs on the FL-226 and FL-227.
#pragma once

#include "CitaceRTC.h"

namespace Panel_FL237_v300 {
using TModul_CfgCNT = citacertc::TModul_CfgCNT;
using TModul_Cfg = citacertc::TModul_Cfg;
using TModul_Aktual = citacertc::TModul_Aktual;
using TModul = citacertc::TModul;
using TKomThread_FL237 = citacertc::TKomThreadCitace;

const citacertc::TVarianta& Varianta();
TModul_Cfg TovarniNastaveni();

class TForm_FL237_v300 : public citacertc::TFormCitace {
public:
    explicit TForm_FL237_v300(QWidget* parent = nullptr) : citacertc::TFormCitace(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL237_v300

using Panel_FL237_v300::TForm_FL237_v300;
