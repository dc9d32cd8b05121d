// Digital port modules, one model driven by a table of what each type has:
// - inputs (register 64 read), with a 32-bit counter per input from register 80 on where
//   the type counts; the counters' run mask in register 112; writing a mask to 113 clears
//   those counters and the reply's data bytes name the counters cleared. A running counter
//   advances by one each time it is read, so a watcher sees it count;
// - rising and falling edge flags per input (registers 66 and 67) on the types and
//   firmware that have them: set by input changes, cleared by writing ones;
// - outputs (types that have them): register 64 written sets them, register 65 holds them;
// - masks of one byte (up to 8 counters) or of four bytes (32 counters).
// Types: FL-413/415/416 (6 inputs with counters), FL-615/616 (8), the FL-280 family (4
// channels split between inputs with counters and outputs; counter registers 80-87 answered),
// the 32-input FL-7402/7405/7406 A and B (counters except FL-7402, edge flags from firmware
// 3.1x of the A types and on the B types), the 8-output FL-641/643, the 6-relay FL-437 and
// the 32-output FL-7431/7433 A and B. Parameters hold their factory values at power-on
// (the 6- and 8-input types start with an empty store); everything else is the common
// firmware's.
#pragma once

#include "SimModule.h"

namespace flsim {

struct DigitalPorts {
    int inputs = 0;
    int counters = 0;          // inputs 0 .. counters-1 count
    int counterRegisters = 0;  // registers 80 .. 80+counterRegisters-1 hold counters
    int outputs = 0;
    bool edges = false;
    bool wideMasks = false;    // masks of 112 and 113 in four bytes
    bool factoryParameters = true;  // active values and initial states set at power-on
};

class DigitalInputs : public Module {
public:
    DigitalInputs(std::uint8_t address, const std::string& type, const std::string& version, int inputs);
    DigitalInputs(std::uint8_t address, const std::string& type, const std::string& version,
                  const DigitalPorts& ports);

    const DigitalPorts& ports() const { return ports_; }
    int inputCount() const { return ports_.inputs; }
    // New input states; edge flags record what changed.
    void setInputs(std::uint32_t states);
    std::uint32_t counter(int n) const;
    void setCounter(int n, std::uint32_t value);
    std::uint32_t runMask() const;
    void setRunMask(std::uint32_t runMask);
    std::uint32_t risingEdges() const { return registerValue(66); }
    std::uint32_t fallingEdges() const { return registerValue(67); }
    std::uint32_t outputs() const;
    void setOutputs(std::uint32_t states);
    // While held, a clear request clears nothing and its reply names no counter.
    void holdClear(bool hold);
    bool clearHeld() const;

protected:
    std::uint32_t onRegisterRead(std::uint8_t reg) override;
    std::uint8_t onRegisterWrite(std::uint8_t reg, std::uint32_t value) override;
    Response respond(const Request& request) override;

private:
    static std::uint32_t maskOf(int bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

    DigitalPorts ports_;
    bool holdClear_ = false;
};

} // namespace flsim
