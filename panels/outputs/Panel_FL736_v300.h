// Panel of the FL-736 relay and watchdog module, firmware 3.0x.
#pragma once

#include "ReleWatchdog.h"

namespace Panel_FL736_v300 {
using TModul_Cfg = rele::TModul_Cfg;
using TModul_Aktual = rele::TModul_Aktual;
using TModul = rele::TModul;
using TKomThread_FL736 = rele::TKomThreadRele;

const rele::TVarianta& Varianta();
inline TModul_Cfg TovarniNastaveni() { return TModul_Cfg{}; }

class TForm_FL736_v300 : public rele::TFormRele {
public:
    explicit TForm_FL736_v300(QWidget* parent = nullptr) : rele::TFormRele(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL736_v300

using Panel_FL736_v300::TForm_FL736_v300;
