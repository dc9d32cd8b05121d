// Analog output modules FL-357 (voltage) and FL-361 (current) with two channels and FL-245
// (voltage) with four: set values arrive as register writes 0 ... 3 in the module number form
// and stay there; parameters n
// (range and format), 48 + n (validity) and 64 + 4n ... 67 + 4n (initial value). The FL-361
// with firmware 3.x reports its output errors in register 78 (bit n = channel n) and restarts
// on command 101 / 255 under its own key (0, 255, 101, 0, 255) instead of the usual 1 / 255.
#pragma once

#include "SimModule.h"

namespace flsim {

class AnalogOutputs : public Module {
public:
    AnalogOutputs(std::uint8_t address, const std::string& type, const std::string& version);

    // The four bytes last written to register 0 ... 3, least significant first.
    std::array<std::uint8_t, 4> setValue(int channel) const;
    void setOutputErrors(std::uint8_t bits);

protected:
    Response respond(const Request& request) override;
};

} // namespace flsim
