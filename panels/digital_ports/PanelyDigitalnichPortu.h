// Registration of the digital port module panels with the shell's opening table.
#pragma once

void RegistrujPanelyDigitalnichPortu();
