// Panel of the FL-5122 AC/DC measuring module, firmware 3.0x.
#pragma once

#include "VstupyACDC.h"

namespace Panel_FL5122_v300 {
using TModul_Cfg = acdc::TModul_Cfg;
using TModul_Aktual = acdc::TModul_Aktual;
using TModul = acdc::TModul;
using TKomThread_FL5122 = acdc::TKomThreadACDC;

const acdc::TVarianta& Varianta();
TModul_Cfg TovarniNastaveni();

class TForm_FL5122_v300 : public acdc::TFormACDC {
public:
    explicit TForm_FL5122_v300(QWidget* parent = nullptr) : acdc::TFormACDC(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL5122_v300

using Panel_FL5122_v300::TForm_FL5122_v300;
