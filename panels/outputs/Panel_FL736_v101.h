// Panel of the FL-736 relay and watchdog module, firmware 1.0x: protocol and parity hidden yet
// read and written, no protocol or parity lines in its files.
#pragma once

#include "ReleWatchdog.h"

namespace Panel_FL736_v101 {
using TModul_Cfg = rele::TModul_Cfg;
using TModul_Aktual = rele::TModul_Aktual;
using TModul = rele::TModul;
using TKomThread_FL736 = rele::TKomThreadRele;

const rele::TVarianta& Varianta();
inline TModul_Cfg TovarniNastaveni() { return TModul_Cfg{}; }

class TForm_FL736_v101 : public rele::TFormRele {
public:
    explicit TForm_FL736_v101(QWidget* parent = nullptr) : rele::TFormRele(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL736_v101

using Panel_FL736_v101::TForm_FL736_v101;
