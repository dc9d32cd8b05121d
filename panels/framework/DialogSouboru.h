// The file dialogs of the ".cfg" buttons, laid out for the font in use.
#pragma once

class QFileDialog;

// Gives the dialog's file list room for every column: the name takes the width left over,
// size, type and date are as wide as their texts (also as the folder's files arrive), and
// the dialog opens wide enough for them all.
void RozlozDialogSouboru(QFileDialog& dialog);
