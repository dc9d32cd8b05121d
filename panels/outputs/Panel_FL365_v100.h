// Panel of the FL-365 PWM module, firmware 1.0x: "Linqo-2" is the only protocol offered, yet the
// protocol and parity are read and written as the module has them.
#pragma once

#include "PwmVystupy.h"

namespace Panel_FL365_v100 {
using TModul_Cfg = pwm::TModul_Cfg;
using TModul_Aktual = pwm::TModul_Aktual;
using TModul = pwm::TModul;
using TKomThread_FL365 = pwm::TKomThreadPwm;

const pwm::TVarianta& Varianta();
inline TModul_Cfg TovarniNastaveni() { return TModul_Cfg{}; }

class TForm_FL365_v100 : public pwm::TFormPwm {
public:
    explicit TForm_FL365_v100(QWidget* parent = nullptr) : pwm::TFormPwm(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL365_v100

using Panel_FL365_v100::TForm_FL365_v100;
