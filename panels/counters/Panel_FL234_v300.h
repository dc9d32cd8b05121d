// Panel of the FL-223/224/233/234 counter modules and their B variants: four counters, clock on the FL-224 and FL-234, TTL inputs on the FL-223 and FL-224.
#pragma once

#include "CitaceRTC.h"

namespace Panel_FL234_v300 {
using TModul_CfgCNT = citacertc::TModul_CfgCNT;
using TModul_Cfg = citacertc::TModul_Cfg;
using TModul_Aktual = citacertc::TModul_Aktual;
using TModul = citacertc::TModul;
using TKomThread_FL234 = citacertc::TKomThreadCitace;

const citacertc::TVarianta& Varianta();
TModul_Cfg TovarniNastaveni();

class TForm_FL234_v300 : public citacertc::TFormCitace {
public:
    explicit TForm_FL234_v300(QWidget* parent = nullptr) : citacertc::TFormCitace(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL234_v300

using Panel_FL234_v300::TForm_FL234_v300;
