// Panel of the FL-5121 AC/DC measuring module, firmware 1.00-1.03.
#pragma once

#include "VstupyACDC.h"

namespace Panel_FL5121_v103 {
using TModul_Cfg = acdc::TModul_Cfg;
using TModul_Aktual = acdc::TModul_Aktual;
using TModul = acdc::TModul;
using TKomThread_FL5121 = acdc::TKomThreadACDC;

// The form constructor below hands this variant to TFormACDC, which takes its input kinds and
// flags from it.
const acdc::TVarianta& Varianta();
TModul_Cfg TovarniNastaveni();

class TForm_FL5121_v103 : public acdc::TFormACDC {
public:
    // Everything specific to the model reaches TFormACDC through Varianta(); this class adds no
    // members.
    explicit TForm_FL5121_v103(QWidget* parent = nullptr) : acdc::TFormACDC(parent, Varianta()) {}
};

// Registers the form with the shell's opening table.
void Registruj();
} // namespace Panel_FL5121_v103

using Panel_FL5121_v103::TForm_FL5121_v103;
