/*
 * Models the FL-736: a write to register 64 is kept as two relay bits in register 65, and each
 * read of watchdog register 80 or 81 returns the current value, then lowers it by one until it
 * reaches zero. The constructor writes the factory times and modes of both outputs.
 */
#include "SimRelayOutputs.h"

namespace flsim {

RelayOutputs::RelayOutputs(std::uint8_t address, const std::string& type, const std::string& version)
    : Module(address, type, version)
{
    for (int n = 0; n < 2; ++n) {
        // Output n's parameters start at 16n: byte 0 is 60, byte 4 is 10 and byte 15 is mode 1.
        // For n = 1 these are parameters 16, 20 and 31.
        setParameter(std::uint8_t(16 * n), 60);
        setParameter(std::uint8_t(16 * n + 4), 10);
        setParameter(std::uint8_t(16 * n + 15), 1);
    }
    setParameter(34, 0xFF);
}

std::uint8_t RelayOutputs::relays() const
{
    return std::uint8_t(registerValue(65));
}

std::uint32_t RelayOutputs::watchdog(int n) const
{
    // n & 1 maps even n to register 80 and odd n to 81.
    return registerValue(std::uint8_t(80 + (n & 1)));
}

std::uint32_t RelayOutputs::onRegisterRead(std::uint8_t reg)
{
    // Returns the value from before the decrement, so a watchdog set to 3 reads 3, 2, 1, 0, 0.
    const std::uint32_t v = Module::onRegisterRead(reg);
    if ((reg == 80 || reg == 81) && v > 0)
        setRegisterValue(reg, v - 1);
    return v;
}

std::uint8_t RelayOutputs::onRegisterWrite(std::uint8_t reg, std::uint32_t value)
{
    if (reg == 64) {
        // Keeps only the low two bits (0x07 becomes 3) and answers without the common handling.
        setRegisterValue(65, value & 3u);
        return kStatusOk;
    }
    return Module::onRegisterWrite(reg, value);
}

namespace {
const ModelRegistration registration({"FL-736"}, [](std::uint8_t address, const std::string& type,
                                                    const std::string& version) {
    return std::make_unique<RelayOutputs>(address, type, version);
});
} // namespace

} // namespace flsim
