// Registration of the analog input module panels with the shell's opening table.
#pragma once

void RegistrujPanelyAnalogovychVstupu();
