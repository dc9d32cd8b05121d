#include "Panely.h"

void RegistrujVsechnyPanely()
{
}
