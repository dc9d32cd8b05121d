// Lists whose items stand for codes of the module or of a ".cfg" file. A code the list has no
// item for is kept: the list shows no selection ("???" as its placeholder) and reading the
// list gives the kept code back until the user picks an item. The same holds for an item
// that only stands in for a code (two codes sharing one text): the code stays as it was
// unless the user picks another item. A list with no selection never becomes a code.
#pragma once

#include <functional>

#include "Dekl.h"

class QComboBox;

// Shows `kod` in the list by selecting item `index` (-1: no item stands for it) and remembers both.
void ZobrazKod(QComboBox* seznam, int kod, int index);
// Shows `kod` as item `kod` when the list has it, else with no selection.
void ZobrazKod(QComboBox* seznam, int kod);
// The code the list stands for: the remembered one while its item (or no item) is still
// selected, else kodPolozky(index of the item chosen). With no selection and no remembered
// code, `kod` keeps its value.
void CtiKod(const QComboBox* seznam, Byte& kod, const std::function<int(int index)>& kodPolozky = {});
