/*
 * Registers the five combined panels (FL-207, FL-208, FL-406, FL-605 and FL-606), each through its
 * own namespace's Registruj.
 */
#include "PanelyKombinovane.h"

#include "Panel_FL207_v300.h"
#include "Panel_FL208_v300.h"
#include "Panel_FL406_v300.h"
#include "Panel_FL605_v300.h"
#include "Panel_FL606_v300.h"

void RegistrujPanelyKombinovane()
{
    Panel_FL207_v300::Registruj();
    Panel_FL208_v300::Registruj();
    Panel_FL406_v300::Registruj();
    Panel_FL605_v300::Registruj();
    Panel_FL606_v300::Registruj();
}
