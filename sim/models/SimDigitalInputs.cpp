#include "SimDigitalInputs.h"

namespace flsim {

DigitalInputs::DigitalInputs(std::uint8_t address, const std::string& type, const std::string& version, int inputs)
    : Module(address, type, version), inputs_(inputs)
{
}

std::uint8_t DigitalInputs::mask() const
{
    return std::uint8_t((1u << inputs_) - 1);
}

void DigitalInputs::setInputs(std::uint8_t states)
{
    setRegisterValue(64, states & mask());
}

std::uint32_t DigitalInputs::counter(int n) const
{
    return n >= 0 && n < inputs_ ? registerValue(std::uint8_t(80 + n)) : 0;
}

void DigitalInputs::setCounter(int n, std::uint32_t value)
{
    if (n >= 0 && n < inputs_)
        setRegisterValue(std::uint8_t(80 + n), value);
}

std::uint8_t DigitalInputs::runMask() const
{
    return std::uint8_t(registerValue(112) & mask());
}

void DigitalInputs::setRunMask(std::uint8_t runMask)
{
    setRegisterValue(112, runMask);
}

void DigitalInputs::holdClear(bool hold)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    holdClear_ = hold;
}

bool DigitalInputs::clearHeld() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return holdClear_;
}

std::uint32_t DigitalInputs::onRegisterRead(std::uint8_t reg)
{
    const std::uint32_t value = Module::onRegisterRead(reg);
    if (reg >= 80 && reg < 80 + inputs_ && (runMask() & (1u << (reg - 80))))
        setRegisterValue(reg, value + 1);
    return value;
}

Response DigitalInputs::respond(const Request& r)
{
    if (r.command == 1 && r.subCode == 113) {
        const std::uint8_t cleared = holdClear_ ? 0 : std::uint8_t(r.data[1] & mask());
        for (int n = 0; n < inputs_; ++n)
            if (cleared & (1u << n))
                setRegisterValue(std::uint8_t(80 + n), 0);
        Response out;
        out.data = {cleared, 0, 0, 0};
        return out;
    }
    return Module::respond(r);
}

namespace {
const ModelRegistration sest({"FL-413", "FL-415", "FL-416"},
                             [](std::uint8_t address, const std::string& type, const std::string& version) {
                                 return std::make_unique<DigitalInputs>(address, type, version, 6);
                             });
const ModelRegistration osm({"FL-615", "FL-616"},
                            [](std::uint8_t address, const std::string& type, const std::string& version) {
                                return std::make_unique<DigitalInputs>(address, type, version, 8);
                            });
} // namespace

} // namespace flsim
