#include "SimPwmOutputs.h"

namespace flsim {

PwmOutputs::PwmOutputs(std::uint8_t address, const std::string& type, const std::string& version)
    : DigitalInputs(address, type, version, 2)
{
    setParameter(33, 0xFF);
    setParameter(34, 0xFF);
    for (int n = 0; n < 2; ++n) {
        setParameter(std::uint8_t(64 + 8 * n), 1);
        setParameter(std::uint8_t(65 + 8 * n), 0xE8);
        setParameter(std::uint8_t(66 + 8 * n), 0x03);
        setParameter(std::uint8_t(71 + 8 * n), 0x80);
    }
}

std::uint8_t PwmOutputs::outputs() const
{
    return std::uint8_t(registerValue(65));
}

std::uint32_t PwmOutputs::pwm(int block) const
{
    return registerValue(std::uint8_t(block & 1));
}

std::uint8_t PwmOutputs::onRegisterWrite(std::uint8_t reg, std::uint32_t value)
{
    // Register 64 reads the inputs; a write to it sets the outputs.
    if (reg == 64) {
        setRegisterValue(65, value & 3u);
        return kStatusOk;
    }
    return DigitalInputs::onRegisterWrite(reg, value);
}

namespace {
const ModelRegistration registration({"FL-365"}, [](std::uint8_t address, const std::string& type,
                                                    const std::string& version) {
    return std::make_unique<PwmOutputs>(address, type, version);
});
} // namespace

} // namespace flsim
