// SSI position-sensor modules: FL-718 and FL-719 (one input with timeout, comparator and two
// outputs; the FL-719 also keeps a clock, the FL-718 answers the clock registers the same
// way) and FL-342, FL-344 (two inputs). The sensor value of input i is register 80 + i; the
// user value (SSI + Q) * K is register i in the module number form. On the one-input models
// register 79 holds the flags P0-P7 (timeout, wrong bit count, above the upper and below the
// lower switching point, and the same four remembered until a write of 255 clears them) and
// register 65 the outputs as their modes (parameters 64, 65) drive them. K, Q and the
// comparator values live as IEEE singles in parameters 144-175, least significant first.
#pragma once

#include "SimModule.h"

namespace flsim {

class SsiModule : public Module {
public:
    SsiModule(std::uint8_t address, const std::string& type, const std::string& version, int inputs);

    int inputCount() const { return inputs_; }
    void setSensor(int input, std::uint32_t value);
    void setTimeout(bool timeout);         // P0 of the one-input models
    void setWrongBitCount(bool wrong);     // P1
    // A single of the parameter store at four parameters from `first`.
    float single(std::uint8_t first) const;
    void setSingle(std::uint8_t first, float value);
    // The user value (SSI + Q) * K of input i.
    double userValue(int input) const;
    // Makes register i answer these four bytes instead of the computed value (nullopt: computed).
    void setUserBytes(int input, std::optional<std::array<std::uint8_t, 4>> bytes);
    // The module number form of a value: three magnitude bytes with the sign in bit 7 of the
    // third, and a byte of decimals (bit 7 set) chosen as many as the 23 bits can hold, up to 6.
    static std::array<std::uint8_t, 4> numberForm(double value);

protected:
    std::uint32_t onRegisterRead(std::uint8_t reg) override;
    std::uint8_t onRegisterWrite(std::uint8_t reg, std::uint32_t value) override;

private:
    std::uint8_t flags() const;
    int inputs_;
    bool timeout_ = false, wrongBits_ = false;
    std::uint8_t seen_ = 0;
    std::array<std::optional<std::array<std::uint8_t, 4>>, 2> userBytes_{};   // P4-P7: the flags that occurred since the last clear
};

} // namespace flsim
