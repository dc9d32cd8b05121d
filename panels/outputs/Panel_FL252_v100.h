// Panel of the FL-252 digital and PWM output module, firmware 1.00: "Linqo-2" is the only
// protocol offered and the parity is hidden, yet both are read, written and saved as the
// module has them.
#pragma once

#include "PwmVystupy.h"

namespace Panel_FL252_v100 {
using TModul_Cfg = pwm::TModul_Cfg;
using TModul_Aktual = pwm::TModul_Aktual;
using TModul = pwm::TModul;
using TKomThread_FL252 = pwm::TKomThreadPwm;

const pwm::TVarianta& Varianta();
inline TModul_Cfg TovarniNastaveni() { return TModul_Cfg{}; }

class TForm_FL252_v100 : public pwm::TFormPwm {
public:
    explicit TForm_FL252_v100(QWidget* parent = nullptr) : pwm::TFormPwm(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL252_v100

using Panel_FL252_v100::TForm_FL252_v100;
