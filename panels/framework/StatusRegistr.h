// The names a panel gives the flags of the module's status register. Most panels name the
// first byte's bits as the shell does; the incremental-encoder panels call bit 3 "VALUE"
// and bit 7 "DEV_ERR"; the temperature-sensor panel leaves bit 6 unnamed and adds "ErrCFG"
// for bit 0 of the second byte.
#pragma once

#include <array>

#include <QString>

#include "Dekl.h"

enum class TPriznakyStatusu { Zakladni, Enkoder, ErrCfg };

// The names of the set flags joined by ", ", "žádné" when none is set.
QString StatusRegistrNaText(const std::array<Byte, 4>& statusR, TPriznakyStatusu varianta);
