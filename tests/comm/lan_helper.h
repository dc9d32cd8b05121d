// What the tests of the two LAN transports share: the module their simulated converters and
// gateways put on the bus.
#pragma once

#include "SimBus.h"
#include "SimLan.h"

namespace lantest {

// A module at address 5 that answers every request with status 0 and data 11 22 33 44;
// every other address is silent.
inline flsim::Reply modul5(const flsim::Bytes& f)
{
    if (f.size() < 8 || f[0] != 5)
        return {};
    const std::uint8_t r[8] = {f[0], f[1], f[2], 0, 0x11, 0x22, 0x33, 0x44};
    return {flsim::withCrc(r, 8), 0};
}

} // namespace lantest
