#include "PanelyDigitalnichPortu.h"

#include "Panel_FL415_v300.h"
#include "Panel_FL615_v300.h"

void RegistrujPanelyDigitalnichPortu()
{
    Panel_FL415_v300::Registruj();
    Panel_FL615_v300::Registruj();
}
