// Panel of the FL-403 AC/DC measuring module, firmware 1.05.
#pragma once

#include "VstupyACDC.h"

namespace Panel_FL403_v105 {
using TModul_Cfg = acdc::TModul_Cfg;
using TModul_Aktual = acdc::TModul_Aktual;
using TModul = acdc::TModul;
using TKomThread_FL403 = acdc::TKomThreadACDC;

// The form below passes this variant to TFormACDC; the factory settings come from it too.
const acdc::TVarianta& Varianta();
TModul_Cfg TovarniNastaveni();

class TForm_FL403_v105 : public acdc::TFormACDC {
public:
    // Everything specific to the model reaches TFormACDC through Varianta(); this class adds no
    // members.
    explicit TForm_FL403_v105(QWidget* parent = nullptr) : acdc::TFormACDC(parent, Varianta()) {}
};

// Registers the form under "FL403_v105".
void Registruj();
} // namespace Panel_FL403_v105

using Panel_FL403_v105::TForm_FL403_v105;
