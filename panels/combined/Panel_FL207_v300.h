// Panel of the FL-207 (firmware 1.03-1.07, 1.10, 3.0x): four universal analog inputs, two outputs.
#pragma once

#include "UniverzalniVstupy.h"

namespace Panel_FL207_v300 {
using TModul_Cfg = univerzalni::TModul_Cfg;
using TModul_Aktual = univerzalni::TModul_Aktual;
using TModul = univerzalni::TModul;
using TKomThread_FL207 = univerzalni::TKomThreadUniverzalni;

const univerzalni::TVarianta& Varianta();
TModul_Cfg TovarniNastaveni();

class TForm_FL207_v300 : public univerzalni::TFormUniverzalni {
public:
    explicit TForm_FL207_v300(QWidget* parent = nullptr) : univerzalni::TFormUniverzalni(parent, Panel_FL207_v300::Varianta()) {}
};

void Registruj();
} // namespace Panel_FL207_v300

using Panel_FL207_v300::TForm_FL207_v300;
