// FL-736 relay module with two watchdog blocks. Register 64 takes the relay bits, register 65
// reports them; registers 80 and 81 take a watchdog time and count it down by one second on
// every read until 0. Parameters 16n ... 16n + 7 hold the initialisation and activation times
// of output n (least significant byte first) and 16n + 15 its mode, 32 the initial states,
// 34 the active values and 52 the validity time; the factory values put both outputs into
// watchdog mode (60 s, 10 s).
#pragma once

#include "SimModule.h"

namespace flsim {

class RelayOutputs : public Module {
public:
    RelayOutputs(std::uint8_t address, const std::string& type, const std::string& version);
    std::uint8_t relays() const;
    std::uint32_t watchdog(int n) const;

protected:
    std::uint32_t onRegisterRead(std::uint8_t reg) override;
    std::uint8_t onRegisterWrite(std::uint8_t reg, std::uint32_t value) override;
};

} // namespace flsim
