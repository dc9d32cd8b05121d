// Panel of the FL-365 PWM module, firmware 3.0x.
#pragma once

#include "PwmVystupy.h"

namespace Panel_FL365_v300 {
using TModul_Cfg = pwm::TModul_Cfg;
using TModul_Aktual = pwm::TModul_Aktual;
using TModul = pwm::TModul;
using TKomThread_FL365 = pwm::TKomThreadPwm;

// Returns the same static variant object on every call.
const pwm::TVarianta& Varianta();
// Factory settings are the default-constructed configuration.
inline TModul_Cfg TovarniNastaveni() { return TModul_Cfg{}; }

class TForm_FL365_v300 : public pwm::TFormPwm {
public:
    // Passes this panel's variant to the shared PWM form, which builds its controls from it.
    explicit TForm_FL365_v300(QWidget* parent = nullptr) : pwm::TFormPwm(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL365_v300

using Panel_FL365_v300::TForm_FL365_v300;
