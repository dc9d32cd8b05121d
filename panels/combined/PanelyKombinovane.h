// Registration of the combined analog and digital module panels with the shell's opening table.
#pragma once

void RegistrujPanelyKombinovane();
