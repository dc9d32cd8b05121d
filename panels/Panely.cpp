/*
 * Calls each panel family's registration function in turn, so this one call registers every module
 * panel at start-up.
 */
#include "Panely.h"

#include "PanelyAnalogovychVstupu.h"
#include "PanelyCitacu.h"
#include "PanelyDigitalnichPortu.h"
#include "PanelyKombinovane.h"
#include "PanelyVystupu.h"

void RegistrujVsechnyPanely()
{
    RegistrujPanelyDigitalnichPortu();
    RegistrujPanelyVystupu();
    RegistrujPanelyCitacu();
    RegistrujPanelyAnalogovychVstupu();
    RegistrujPanelyKombinovane();
}
