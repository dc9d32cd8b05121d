// Panel of the FL-7402B, FL-7405B and FL-7406B (firmware 4.0x): 32 inputs with edge flags, counters.
#pragma once

#include "Vstupy32.h"

namespace Panel_FL7405B_v300 {
using TModul_Cfg = vstupy32::TModul_Cfg;
using TModul_Aktual = vstupy32::TModul_Aktual;
using TModul = vstupy32::TModul;
using TKomThread_FL7405B = vstupy32::TKomThreadVstupy32;

const vstupy32::TVarianta& Varianta();

class TForm_FL7405B_v300 : public vstupy32::TFormVstupy32 {
public:
    explicit TForm_FL7405B_v300(QWidget* parent = nullptr) : vstupy32::TFormVstupy32(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL7405B_v300

using Panel_FL7405B_v300::TForm_FL7405B_v300;
