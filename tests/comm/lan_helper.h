// What the tests of the two LAN transports share: the module their simulated converters and
// gateways put on the bus.
#pragma once

#include <cstdint>
#include <memory>

#include "SimBus.h"
#include "SimLan.h"
#include "SimModbusTcp.h"
#include "SimUdp.h"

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

// The simulated LAN converter (interface 3) or Modbus TCP converter/gateway (4, 5) with a
// bus behind it, on 127.0.0.1 at a port the system picks.
class LanNosic {
public:
    // False when the carrier could not start.
    bool start(int rozhrani, flsim::Bus& bus)
    {
        if (rozhrani == 3) {
            prevodnik_ = std::make_unique<flsim::UdpConverter>(flsim::busResponder(bus));
            return prevodnik_->start();
        }
        brana_ = std::make_unique<flsim::ModbusTcpGateway>(flsim::busResponder(bus));
        return brana_->start();
    }
    std::uint16_t port() const { return prevodnik_ ? prevodnik_->port() : brana_ ? brana_->port() : 0; }

private:
    std::unique_ptr<flsim::UdpConverter> prevodnik_;
    std::unique_ptr<flsim::ModbusTcpGateway> brana_;
};

} // namespace lantest
