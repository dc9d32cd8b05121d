#pragma once

// Registers the factory of every built module panel with the shell's panel-opening table.
// Called once at program start (and by tests) before any module is opened.
void RegistrujVsechnyPanely();
