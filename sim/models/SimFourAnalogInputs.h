// Analog input modules with four inputs AIN0-AIN3: FL-205 (standard signals), FL-210
// (thermocouples and millivolts) and FL-211 (resistive sensors). Their configuration lies in
// memory areas served by the common firmware: area 1 the communication settings, area 5 at
// 16·i range and filter of input i (kept as whole bytes), area 15 from 16·i on the constants
// K and Q of input i: on the FL-205 two IEEE singles (K, then Q), on the FL-210 and FL-211
// numerator and denominator of Q, then of K. The live value of input i is in register 32 + i
// (FL-205) or i, in the module number form; the FL-210 also reports its temperature in
// register 16 and the thermocouple break flags in register 78.
#pragma once

#include "SimModule.h"

namespace flsim {

class FourAnalogInputs : public Module {
public:
    enum class Kind { FL205, FL210, FL211 };
    FourAnalogInputs(std::uint8_t address, const std::string& type, const std::string& version, Kind kind);

    Kind kind() const { return kind_; }
    // Live values, stored in the module number form (sign-magnitude mantissa, decimal exponent).
    void setInput(int i, double value);
    void setTemperature(double celsius);
    void setBreakFlags(std::uint8_t flags);
    // The four bytes of a value in the module number form, least significant first.
    static std::array<std::uint8_t, 4> numberForm(double value);

    // Area 5 and area 15 of input i as stored.
    std::uint8_t range(int i) const;
    std::uint8_t filter(int i) const;
    std::uint32_t word32(std::uint16_t address) const;   // area 15, four bytes from address
    void setWord32(std::uint16_t address, std::uint32_t value);

private:
    Kind kind_;
};

} // namespace flsim
