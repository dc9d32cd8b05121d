// Digital input modules with a 32-bit counter on every input: FL-413, FL-415, FL-416 (six
// inputs) and FL-615, FL-616 (eight). Register 64 holds the input states, 80 + n the value of
// counter n, 112 the counters' run mask; writing a mask to 113 clears those counters and the
// reply's first data byte names the counters cleared. Parameter 33 holds the inputs' active
// values. A running counter advances by one each time it is read, so a watcher sees it count.
// Everything else (and the register store itself) is the common firmware's.
#pragma once

#include "SimModule.h"

namespace flsim {

class DigitalInputs : public Module {
public:
    DigitalInputs(std::uint8_t address, const std::string& type, const std::string& version, int inputs);

    int inputCount() const { return inputs_; }
    void setInputs(std::uint8_t states);
    std::uint32_t counter(int n) const;
    void setCounter(int n, std::uint32_t value);
    std::uint8_t runMask() const;
    void setRunMask(std::uint8_t runMask);
    // While held, a clear request clears nothing and its reply names no counter.
    void holdClear(bool hold);
    bool clearHeld() const;

protected:
    std::uint32_t onRegisterRead(std::uint8_t reg) override;
    Response respond(const Request& request) override;

private:
    std::uint8_t mask() const;

    int inputs_;
    bool holdClear_ = false;
};

} // namespace flsim
