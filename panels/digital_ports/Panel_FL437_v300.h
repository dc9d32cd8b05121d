// Panel of the FL-437: six relay outputs, firmware 3.0x.
#pragma once

#include "VystupyPorty.h"

namespace Panel_FL437_v300 {
using TModul_Cfg = vystupy_porty::TModul_Cfg;
using TModul_Aktual = vystupy_porty::TModul_Aktual;
using TModul = vystupy_porty::TModul;
using TKomThread_FL437 = vystupy_porty::TKomThreadVystupy;

// Returns the same static object on every call, and Panel_FL437_v100 takes its copy from it.
const vystupy_porty::TVarianta& Varianta();

class TForm_FL437_v300 : public vystupy_porty::TFormVystupy {
public:
    // Passes this panel's variant to the shared output form. Marked explicit, so a QWidget pointer
    // never converts to this form on its own.
    explicit TForm_FL437_v300(QWidget* parent = nullptr) : vystupy_porty::TFormVystupy(parent, Varianta()) {}
};

// Registers the form under the key "FL437_v300".
void Registruj();
} // namespace Panel_FL437_v300

using Panel_FL437_v300::TForm_FL437_v300;
