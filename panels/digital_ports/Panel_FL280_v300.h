// Panel of the FL-280 to FL-284 with firmware 3.0x: inputs with counters and outputs by model.
#pragma once

#include "PortyFL280.h"

namespace Panel_FL280_v300 {
using TModul_Cfg = porty280::TModul_Cfg;
using TModul_Aktual = porty280::TModul_Aktual;
using TModul = porty280::TModul;
using TKomThread_FL280 = porty280::TKomThread280;

const porty280::TVarianta& Varianta();

class TForm_FL280_v300 : public porty280::TForm280 {
public:
    explicit TForm_FL280_v300(QWidget* parent = nullptr) : porty280::TForm280(parent, Varianta()) {}
};

void Registruj();
} // namespace Panel_FL280_v300

using Panel_FL280_v300::TForm_FL280_v300;
