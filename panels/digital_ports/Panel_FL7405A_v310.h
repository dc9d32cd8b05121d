// Panel of the FL-7402A, FL-7405A and FL-7406A with firmware 3.1x: 32 inputs with edge flags, counters.
#pragma once

#include "Vstupy32.h"

namespace Panel_FL7405A_v310 {
using TModul_Cfg = vstupy32::TModul_Cfg;
using TModul_Aktual = vstupy32::TModul_Aktual;
using TModul = vstupy32::TModul;
using TKomThread_FL7405A = vstupy32::TKomThreadVstupy32;

const vstupy32::TVarianta& Varianta();

class TForm_FL7405A_v310 : public vstupy32::TFormVstupy32 {
public:
    explicit TForm_FL7405A_v310(QWidget* parent = nullptr) : vstupy32::TFormVstupy32(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL7405A_v310

using Panel_FL7405A_v310::TForm_FL7405A_v310;
