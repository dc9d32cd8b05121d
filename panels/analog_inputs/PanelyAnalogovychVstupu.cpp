#include "PanelyAnalogovychVstupu.h"

void RegistrujPanelyAnalogovychVstupu()
{
}
