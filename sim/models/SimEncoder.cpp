/*
 * Sets up the encoder models' factory configuration and gives test code setters for their inputs,
 * error bits and device-error flag, while counting, the run mask and clearing come from
 * DigitalInputs, which is built with the counter count as its input count. The constructor
 * branches on that count: 3 selects the FPGA layout with three 16-byte counter blocks in area 3,
 * and any other value selects the one-counter layout.
 */
#include "SimEncoder.h"

namespace flsim {

EncoderModule::EncoderModule(std::uint8_t address, const std::string& type, const std::string& version, int counters)
    : DigitalInputs(address, type, version, counters)
{
    setParameter(33, 0xFF);
    if (counters == 3) {
        setFpgaVersion("0102");
        for (std::uint8_t a : {36, 39, 42, 0, 1})
            setParameter(a, 0xFF);
        for (int n = 0; n < 3; ++n) {
            // Each counter's block in area 3 is 16 bytes long, so counter 2 starts at 32 and its
            // range bytes are 36 to 39.
            const std::uint16_t z = std::uint16_t(16 * n);
            for (int i = 4; i < 8; ++i)
                storeMemory(3, std::uint16_t(z + i), 0xFF);   // range 4294967295
            storeMemory(3, std::uint16_t(z + 9), 0x11);        // R processed, counting after power-on
        }
        storeMemory(3, 128, 1);
    } else {
        storeMemory(3, 4, 0xFF);   // full range
        storeMemory(3, 5, 0xFF);
        storeMemory(3, 9, 0x10);
        storeMemory(3, 11, 2);     // counting as before the power-off
    }
}

void EncoderModule::setInputStates(std::uint32_t states)
{
    // Keeps only the inputs the type has: 0x1FF leaves DIN0-DIN8 on the three-counter type and
    // 0x0F leaves DIN0-DIN3 on the others, so a value of 0xFFF is stored as 0x1FF or 0xF.
    setRegisterValue(64, states & (inputCount() == 3 ? 0x1FFu : 0x0Fu));
}

void EncoderModule::setErrors(std::uint8_t errors)
{
    setRegisterValue(114, errors);
}

void EncoderModule::setDeviceError(bool error)
{
    auto s = statusRegister();
    // Reads, changes and writes back the status register, so only bit 7 of byte 0 changes and
    // every other bit keeps its value.
    s[0] = error ? std::uint8_t(s[0] | 0x80) : std::uint8_t(s[0] & 0x7F);
    setStatusRegister(s);
}

namespace {
const ModelRegistration tri({"FL-923"}, [](std::uint8_t address, const std::string& type, const std::string& version) {
    return std::make_unique<EncoderModule>(address, type, version, 3);
});
const ModelRegistration jeden({"FL-714", "FL-715"},
                              [](std::uint8_t address, const std::string& type, const std::string& version) {
                                  return std::make_unique<EncoderModule>(address, type, version, 1);
                              });
} // namespace

} // namespace flsim
