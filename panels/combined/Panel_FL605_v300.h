// Panel of the FL-605 (firmware 1.03-1.07, 1.10, 3.0x): eight universal analog inputs, two outputs.
#pragma once

#include "UniverzalniVstupy.h"

namespace Panel_FL605_v300 {
using TModul_Cfg = univerzalni::TModul_Cfg;
using TModul_Aktual = univerzalni::TModul_Aktual;
using TModul = univerzalni::TModul;
using TKomThread_FL605 = univerzalni::TKomThreadUniverzalni;

const univerzalni::TVarianta& Varianta();
TModul_Cfg TovarniNastaveni();

class TForm_FL605_v300 : public univerzalni::TFormUniverzalni {
public:
    explicit TForm_FL605_v300(QWidget* parent = nullptr) : univerzalni::TFormUniverzalni(parent, Panel_FL605_v300::Varianta()) {}
};

void Registruj();
} // namespace Panel_FL605_v300

using Panel_FL605_v300::TForm_FL605_v300;
