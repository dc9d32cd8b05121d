#include "PanelyCitacu.h"

void RegistrujPanelyCitacu()
{
}
