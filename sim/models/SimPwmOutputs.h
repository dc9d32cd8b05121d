// FL-365 with two transistor outputs driven by PWM blocks and two counting inputs. Register 64
// reads the inputs and takes the output bits, which register 65 reports; registers 0 and 1
// take the PWM set values in the module number form; counters 80 and 81, run mask 112 and the
// clear on 113 (the reply names the counters cleared) are those of the counting inputs.
// Parameters: 33 input active values, 32/34 output initial states and active values, 52 the
// outputs' validity, per block n 64 + 8n mode, 65 + 8n/66 + 8n period, 67 + 8n unit,
// 68 + 8n ... 71 + 8n initial value, 48 + n validity. Factory: PWM mode, 1000 ms, masks 0xFF.
#pragma once

#include "SimDigitalInputs.h"

namespace flsim {

class PwmOutputs : public DigitalInputs {
public:
    PwmOutputs(std::uint8_t address, const std::string& type, const std::string& version);
    std::uint8_t outputs() const;
    std::uint32_t pwm(int block) const;

protected:
    std::uint8_t onRegisterWrite(std::uint8_t reg, std::uint32_t value) override;
};

} // namespace flsim
