// Transistor output modules whose outputs are digital outputs or driven by PWM blocks:
// FL-365 with two outputs and two counting inputs, FL-252 with four outputs and no inputs.
// Register 64 written sets the outputs, which register 65 reports (on the FL-365 register 64
// reads the inputs); registers 0 .. blocks-1 take the PWM set values in the module number
// form and keep them; the FL-365's counters 80 and 81, run mask 112 and the clear on 113 (the
// reply names the counters cleared) are those of the counting inputs.
// Parameters: 33 input active values (FL-365), 32/34 output initial states and active values,
// 52 the outputs' validity, per block n 64 + 8n mode, 65 + 8n/66 + 8n period, 67 + 8n unit,
// 68 + 8n ... 71 + 8n initial value, 48 + n validity. Factory: PWM mode, 1000 ms, 0 ms
// initial value, outputs off and switched by 1, inputs read 1 at 24 V.
#pragma once

#include "SimDigitalInputs.h"

namespace flsim {

class PwmOutputs : public DigitalInputs {
public:
    PwmOutputs(std::uint8_t address, const std::string& type, const std::string& version, int blocks,
               bool countingInputs);
    int blocks() const { return blocks_; }
    // The set value last written to block n (0 for a block the module lacks).
    std::uint32_t pwm(int block) const;

private:
    int blocks_;
};

} // namespace flsim
