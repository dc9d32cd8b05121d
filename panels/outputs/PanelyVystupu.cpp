#include "PanelyVystupu.h"

void RegistrujPanelyVystupu()
{
}
