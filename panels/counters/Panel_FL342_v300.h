// Panel of the FL-342 and FL-344: two SSI inputs with their own frame settings and user
// scaling. Firmware 3.0x.
#pragma once

#include "SnimaceSSI.h"

namespace Panel_FL342_v300 {
using TModul_Cfg = ssi::TModul_Cfg;
using TModul_Aktual = ssi::TModul_Aktual;
using TModul = ssi::TModul;
using TKomThread_FL342 = ssi::TKomThreadSSI;

const ssi::TVarianta& Varianta();

class TForm_FL342_v300 : public ssi::TFormSSI {
public:
    explicit TForm_FL342_v300(QWidget* parent = nullptr) : ssi::TFormSSI(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL342_v300

using Panel_FL342_v300::TForm_FL342_v300;
