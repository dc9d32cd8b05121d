// Panel of the FL-7431A (NPN) and FL-7433A (PNP): 32 transistor outputs, firmware 3.0x and 3.1x.
#pragma once

#include "VystupyPorty.h"

namespace Panel_FL7431A_v300 {
using TModul_Cfg = vystupy_porty::TModul_Cfg;
using TModul_Aktual = vystupy_porty::TModul_Aktual;
using TModul = vystupy_porty::TModul;
using TKomThread_FL7431A = vystupy_porty::TKomThreadVystupy;

const vystupy_porty::TVarianta& Varianta();

class TForm_FL7431A_v300 : public vystupy_porty::TFormVystupy {
public:
    explicit TForm_FL7431A_v300(QWidget* parent = nullptr) : vystupy_porty::TFormVystupy(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL7431A_v300

using Panel_FL7431A_v300::TForm_FL7431A_v300;
