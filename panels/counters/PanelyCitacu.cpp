#include "PanelyCitacu.h"

#include "Panel_FL342_v300.h"
#include "Panel_FL718_v300.h"

void RegistrujPanelyCitacu()
{
    Panel_FL718_v300::Registruj();
    Panel_FL342_v300::Registruj();
}
