#include "PanelyKombinovane.h"

void RegistrujPanelyKombinovane()
{
}
