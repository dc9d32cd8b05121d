// Registration of the output module panels with the shell's opening table.
#pragma once

void RegistrujPanelyVystupu();
