// Panel of the FL-606 (firmware 1.08, 3.0x): eight universal analog inputs, four outputs.
#pragma once

#include "UniverzalniVstupy.h"

namespace Panel_FL606_v300 {
using TModul_Cfg = univerzalni::TModul_Cfg;
using TModul_Aktual = univerzalni::TModul_Aktual;
using TModul = univerzalni::TModul;
using TKomThread_FL606 = univerzalni::TKomThreadUniverzalni;

const univerzalni::TVarianta& Varianta();
TModul_Cfg TovarniNastaveni();

class TForm_FL606_v300 : public univerzalni::TFormUniverzalni {
public:
    explicit TForm_FL606_v300(QWidget* parent = nullptr) : univerzalni::TFormUniverzalni(parent, Panel_FL606_v300::Varianta()) {}
};

void Registruj();
} // namespace Panel_FL606_v300

using Panel_FL606_v300::TForm_FL606_v300;
