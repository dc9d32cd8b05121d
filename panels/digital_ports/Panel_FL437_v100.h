// Panel of the FL-437: six relay outputs, firmware 1.00 to 1.02 (no protocol choice).
#pragma once

#include "VystupyPorty.h"

namespace Panel_FL437_v100 {
using TModul_Cfg = vystupy_porty::TModul_Cfg;
using TModul_Aktual = vystupy_porty::TModul_Aktual;
using TModul = vystupy_porty::TModul;
using TKomThread_FL437 = vystupy_porty::TKomThreadVystupy;

const vystupy_porty::TVarianta& Varianta();

class TForm_FL437_v100 : public vystupy_porty::TFormVystupy {
public:
    explicit TForm_FL437_v100(QWidget* parent = nullptr) : vystupy_porty::TFormVystupy(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL437_v100

using Panel_FL437_v100::TForm_FL437_v100;
