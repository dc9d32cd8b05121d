// AC/DC measuring modules FL-403 (six analog inputs) and FL-5120, FL-5121, FL-5122 (twelve):
// each input's range code is parameter i; the input values come in blocks 202/0-2 and the
// line-to-line values in blocks 202/4-6, four values of four bytes each in the mantissa and
// decimal-exponent form. Two digital inputs (register 64) with 32-bit counters (block 202/20,
// presets by writing 80 + n, run mask 112, clear mask 113 whose reply names the counters
// cleared) and two digital outputs written with command 1 / 64 (kept apart from the inputs
// the module reports on register 64). Parameters 32, 33, 34 and 52 hold the outputs' initial
// states, the active values and the validity time. A running counter advances by one each
// time the counter block is read.
#pragma once

#include "SimModule.h"

namespace flsim {

class AcDcInputs : public Module {
public:
    AcDcInputs(std::uint8_t address, const std::string& type, const std::string& version, int inputs);

    int inputCount() const { return inputs_; }
    // Values shown by the blocks; raw sets the four bytes as they go on the line.
    void setInput(int n, double value, int decimals = 4);
    void setLineToLine(int n, double value, int decimals = 4);
    void setRawValue(std::uint8_t block, int slot, const std::array<std::uint8_t, 4>& bytes);
    void setInputs(std::uint8_t states);
    std::uint32_t counter(int n) const;
    void setCounter(int n, std::uint32_t value);
    std::uint8_t runMask() const;
    void setRunMask(std::uint8_t mask);
    // Output patterns written with 1 / 64, oldest first, and the one in force.
    std::vector<std::uint8_t> outputWrites() const;
    std::uint8_t outputs() const;
    // While held, a clear request clears nothing and its reply names no counter.
    void holdClear(bool hold);

protected:
    Response respond(const Request& request) override;
    std::array<std::uint32_t, 4> onBlockRead(std::uint8_t subCode) override;

private:
    void setSlot(std::uint8_t block, int slot, std::uint32_t value);

    int inputs_;
    std::array<std::uint32_t, 2> counters_{};
    std::uint8_t runMask_ = 0;
    std::uint8_t outputs_ = 0;
    std::vector<std::uint8_t> outputWrites_;
    bool holdClear_ = false;
};

} // namespace flsim
