// Universal input modules: FL-207 and FL-208 (four universal analog inputs), FL-605 and
// FL-606 (eight) and FL-406 (six inputs for resistive sensors), each with two counting
// digital inputs and two (FL-207, FL-605, FL-406) or four (FL-208, FL-606) digital outputs.
//
// Configuration memory: area 1 is the parameter store (32 initial output states, 33 active
// values of the inputs, 34 of the outputs, 52 validity time, 59/60/62/63 communication);
// the analog inputs keep a 16-byte block each in area 5 (range, wiring, filter, connection,
// lead compensation numerator and denominator) with the count of measured inputs at 128, the
// user scaling a 16-byte block each in area 15 (Q and K, numerators and denominators), the
// terminal compensation four bytes each in area 18 (tenths of °C). FL-406 keeps its inputs in
// area 7 and its scaling in area 9 and has no area 18. A new module holds the factory values.
//
// Live values: blocks 202/17 and 202/18 give the measured values of inputs 0-3 and 4-7 in the
// module's number form (three mantissa bytes, sign in bit 7 of the third, decimal exponent
// byte), register 78 the thermocouple break flags, 16 the internal temperature, 64 the inputs,
// 65 the outputs (the pattern last written to register 64 through 1/64), 112 the counters'
// run mask, 80 + i counter i; writing a mask to 113 clears those counters and the reply's
// first data byte names them; block 202/19 gives counter 0 in bytes 4-7 and counter 1 in
// bytes 8-11. FL-406 gives its inputs in registers 0-5 and has no blocks or register 78.
#pragma once

#include "SimModule.h"

namespace flsim {

class UniversalInputs : public Module {
public:
    UniversalInputs(std::uint8_t address, const std::string& type, const std::string& version, int inputs,
                    int outputs, bool resistive);

    int inputCount() const { return inputs_; }
    int outputCount() const { return outputs_; }
    bool resistive() const { return resistive_; }
    std::uint16_t inputArea() const { return resistive_ ? 7 : 5; }
    std::uint16_t scalingArea() const { return resistive_ ? 9 : 15; }

    // Memory helpers: a 32-bit value least significant byte first.
    std::uint32_t memory32(std::uint16_t area, std::uint16_t address) const;
    void setMemory32(std::uint16_t area, std::uint16_t address, std::uint32_t value);

    // Live values. An input value in the module's number form: mantissa bytes and exponent.
    void setInputValue(int input, std::int32_t mantissa, std::uint8_t exponent);
    void setInputBytes(int input, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
    void setThermocoupleBreaks(std::uint8_t flags) { setRegisterValue(78, flags); }
    void setInternalTemperature(std::int32_t mantissa, std::uint8_t exponent);
    void setInputs(std::uint8_t states);
    std::uint8_t outputs() const { return std::uint8_t(registerValue(65)); }
    void setOutputs(std::uint8_t pattern);
    std::uint32_t counter(int n) const { return registerValue(std::uint8_t(80 + n)); }
    void setCounter(int n, std::uint32_t value) { setRegisterValue(std::uint8_t(80 + n), value); }
    std::uint8_t runMask() const { return std::uint8_t(registerValue(112)); }
    void setRunMask(std::uint8_t mask) { setRegisterValue(112, mask); }
    // Writes the factory configuration into the memory areas.
    void factoryConfiguration();

protected:
    Response respond(const Request& request) override;
    std::array<std::uint32_t, 4> onBlockRead(std::uint8_t subCode) override;
    std::uint8_t onRegisterWrite(std::uint8_t reg, std::uint32_t value) override;

private:
    int inputs_;
    int outputs_;
    bool resistive_;
    std::array<std::uint32_t, 8> values_{};
};

} // namespace flsim
