// Panel of the FL-7402A, FL-7405A and FL-7406A with firmware 1.00 and 3.0x: 32 inputs, counters, no edge flags.
#pragma once

#include "Vstupy32.h"

namespace Panel_FL7405A_v300 {
using TModul_Cfg = vstupy32::TModul_Cfg;
using TModul_Aktual = vstupy32::TModul_Aktual;
using TModul = vstupy32::TModul;
using TKomThread_FL7405A = vstupy32::TKomThreadVstupy32;

const vstupy32::TVarianta& Varianta();

class TForm_FL7405A_v300 : public vstupy32::TFormVstupy32 {
public:
    explicit TForm_FL7405A_v300(QWidget* parent = nullptr) : vstupy32::TFormVstupy32(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL7405A_v300

using Panel_FL7405A_v300::TForm_FL7405A_v300;
