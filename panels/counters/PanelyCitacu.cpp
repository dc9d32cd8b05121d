/*
 * Calls the Registruj function of each of the eight counter and position-sensor panel namespaces
 * in turn. Each call adds that panel's form under its own key.
 */
#include "PanelyCitacu.h"

#include "Panel_FL234_v300.h"
#include "Panel_FL237_v300.h"
#include "Panel_FL342_v300.h"
#include "Panel_FL632_v300.h"
#include "Panel_FL637_v300.h"
#include "Panel_FL714_v300.h"
#include "Panel_FL718_v300.h"
#include "Panel_FL923_v300.h"

void RegistrujPanelyCitacu()
{
    Panel_FL718_v300::Registruj();
    Panel_FL342_v300::Registruj();
    Panel_FL234_v300::Registruj();
    Panel_FL237_v300::Registruj();
    Panel_FL632_v300::Registruj();
    Panel_FL637_v300::Registruj();
    Panel_FL923_v300::Registruj();
    Panel_FL714_v300::Registruj();
}
