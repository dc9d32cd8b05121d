/*
 * Registers each analog input panel's form with the shell's opening table by calling that panel's
 * Registruj once, under names such as "FL210_v300" or "FL671_v100".
 */
#include "PanelyAnalogovychVstupu.h"

#include "Panel_FL205_v300.h"
#include "Panel_FL210_v100.h"
#include "Panel_FL210_v300.h"
#include "Panel_FL211_v100.h"
#include "Panel_FL211_v300.h"
#include "Panel_FL403_v100.h"
#include "Panel_FL403_v105.h"
#include "Panel_FL403_v300.h"
#include "Panel_FL5120_v103.h"
#include "Panel_FL5120_v300.h"
#include "Panel_FL5121_v103.h"
#include "Panel_FL5121_v300.h"
#include "Panel_FL5122_v103.h"
#include "Panel_FL5122_v300.h"
#include "Panel_FL671_v100.h"

// Adding a panel takes its header include and one call here; otherwise its form is never
// registered.
void RegistrujPanelyAnalogovychVstupu()
{
    Panel_FL205_v300::Registruj();
    Panel_FL210_v100::Registruj();
    Panel_FL210_v300::Registruj();
    Panel_FL211_v100::Registruj();
    Panel_FL211_v300::Registruj();
    Panel_FL403_v100::Registruj();
    Panel_FL403_v105::Registruj();
    Panel_FL403_v300::Registruj();
    Panel_FL5120_v103::Registruj();
    Panel_FL5120_v300::Registruj();
    Panel_FL5121_v103::Registruj();
    Panel_FL5121_v300::Registruj();
    Panel_FL5122_v103::Registruj();
    Panel_FL5122_v300::Registruj();
    Panel_FL671_v100::Registruj();
}
