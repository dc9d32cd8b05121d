/*
 * Calls Registruj of each of the ten output panel namespaces, each of which adds its form's key to
 * the opening table; a new panel needs its header included here and its call added.
 */
#include "PanelyVystupu.h"

#include "Panel_FL245_v300.h"
#include "Panel_FL252_v100.h"
#include "Panel_FL252_v300.h"
#include "Panel_FL357_v300.h"
#include "Panel_FL361_v100.h"
#include "Panel_FL361_v300.h"
#include "Panel_FL365_v100.h"
#include "Panel_FL365_v300.h"
#include "Panel_FL736_v101.h"
#include "Panel_FL736_v300.h"

void RegistrujPanelyVystupu()
{
    Panel_FL245_v300::Registruj();
    Panel_FL252_v100::Registruj();
    Panel_FL252_v300::Registruj();
    Panel_FL357_v300::Registruj();
    Panel_FL361_v100::Registruj();
    Panel_FL361_v300::Registruj();
    Panel_FL365_v100::Registruj();
    Panel_FL365_v300::Registruj();
    Panel_FL736_v101::Registruj();
    Panel_FL736_v300::Registruj();
}
