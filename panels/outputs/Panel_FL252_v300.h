// Panel of the FL-252 digital and PWM output module, firmware 3.x.
#pragma once

#include "PwmVystupy.h"

namespace Panel_FL252_v300 {
using TModul_Cfg = pwm::TModul_Cfg;
using TModul_Aktual = pwm::TModul_Aktual;
using TModul = pwm::TModul;
using TKomThread_FL252 = pwm::TKomThreadPwm;

const pwm::TVarianta& Varianta();
inline TModul_Cfg TovarniNastaveni() { return TModul_Cfg{}; }

class TForm_FL252_v300 : public pwm::TFormPwm {
public:
    explicit TForm_FL252_v300(QWidget* parent = nullptr) : pwm::TFormPwm(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL252_v300

using Panel_FL252_v300::TForm_FL252_v300;
