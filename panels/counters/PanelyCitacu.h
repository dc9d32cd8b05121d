// Registration of the counter and position-sensor module panels with the shell's opening table.
#pragma once

void RegistrujPanelyCitacu();
