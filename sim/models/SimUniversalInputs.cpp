/*
 * Simulates a family of universal input modules on top of Module. The constructor loads the
 * factory memory image and an internal temperature. Tests then set live values through the
 * setters, and the three overrides answer the bus: 202/17-19 block reads, register 64 writes, and
 * command 1 with subcode 113 for clearing counters. Anything else goes to Module. The five
 * registrations at the end map type names to factories that fix the input count, output count and
 * resistive flag.
 */
#include "SimUniversalInputs.h"

#include "SimCisloModulu.h"

namespace flsim {

UniversalInputs::UniversalInputs(std::uint8_t address, const std::string& type, const std::string& version,
                                 int inputs, int outputs, bool resistive)
    : Module(address, type, version), inputs_(inputs), outputs_(outputs), resistive_(resistive)
{
    // Runs before any request is served, so the first read already sees the factory memory.
    factoryConfiguration();
    setInternalTemperature(253, 0x81);  // 25.3 °C
}

std::uint32_t UniversalInputs::memory32(std::uint16_t area, std::uint16_t address) const
{
    std::uint32_t v = 0;
    // Assembles the value from the highest address down, least significant byte first: bytes 10 27
    // 00 00 give 0x2710 = 10000.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | memory(area, std::uint16_t(address + i));
    return v;
}

void UniversalInputs::setMemory32(std::uint16_t area, std::uint16_t address, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        setMemory(area, std::uint16_t(address + i), std::uint8_t(value >> (8 * i)));
}

void UniversalInputs::factoryConfiguration()
{
    // The mutex is recursive, because setMemory32 and setParameter are called with it already
    // held.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (std::uint8_t p : {32, 33, 34, 35, 52, 53})
        setParameter(p, 0);
    for (int i = 0; i < inputs_; ++i) {
        // Each input owns a 16-byte block, so input 3 starts at 48 in both the input and scaling
        // areas.
        const auto b = std::uint16_t(16 * i);
        setMemory(inputArea(), b, resistive_ ? 5 : 4);
        setMemory(inputArea(), std::uint16_t(b + 1), 0);
        setMemory(inputArea(), std::uint16_t(b + 2), 1);
        setMemory(inputArea(), std::uint16_t(b + 3), 0);
        setMemory32(inputArea(), std::uint16_t(b + 8), 0);
        setMemory32(inputArea(), std::uint16_t(b + 12), 10000);
        setMemory32(scalingArea(), b, 0);
        setMemory32(scalingArea(), std::uint16_t(b + 4), 1000000);
        setMemory32(scalingArea(), std::uint16_t(b + 8), 1000000);
        setMemory32(scalingArea(), std::uint16_t(b + 12), 1000000);
        // Only non-resistive modules get terminal compensation in area 18, four bytes per input.
        if (!resistive_)
            setMemory32(18, std::uint16_t(4 * i), 0);
    }
    // Records the count of measured inputs at 128, past the last block: eight inputs end at 127.
    setMemory(inputArea(), 128, std::uint8_t(inputs_));
    setMemory(inputArea(), 129, 0);
}

void UniversalInputs::setInputValue(int input, std::int32_t mantissa, std::uint8_t exponent)
{
    const std::uint32_t v = mantissaToModuleNumber(mantissa, exponent);
    setInputBytes(input, std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24));
}

void UniversalInputs::setInputBytes(int input, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    // Indices outside 0-7 are dropped silently, because values_ has eight slots whatever the input
    // count.
    if (input < 0 || input >= 8)
        return;
    const std::uint32_t v = b0 | (std::uint32_t(b1) << 8) | (std::uint32_t(b2) << 16) | (std::uint32_t(b3) << 24);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    values_[std::size_t(input)] = v;
    // FL-406 publishes its inputs in registers 0-5, and the others only through blocks 202/17 and
    // 202/18. So on a six-input resistive module, inputs 6 and 7 are stored but never shown.
    if (resistive_ && input < inputs_)
        setRegisterValue(std::uint8_t(input), v);
}

void UniversalInputs::setInternalTemperature(std::int32_t mantissa, std::uint8_t exponent)
{
    setRegisterValue(16, mantissaToModuleNumber(mantissa, exponent));
}

void UniversalInputs::setInputs(std::uint8_t states)
{
    // Only the two counting inputs exist, so higher bits are cleared.
    setRegisterValue(64, states & 3u);
}

void UniversalInputs::setOutputs(std::uint8_t pattern)
{
    // Masks to the fitted outputs: with 2 outputs the mask is 3, with 4 it is 15.
    setRegisterValue(65, pattern & ((1u << outputs_) - 1));
}

std::array<std::uint32_t, 4> UniversalInputs::onBlockRead(std::uint8_t subCode)
{
    if (!resistive_) {
        if (subCode == 17)
            return {values_[0], values_[1], values_[2], values_[3]};
        if (subCode == 18)
            return {values_[4], values_[5], values_[6], values_[7]};
        // Counter 0 fills data bytes 4-7 and counter 1 fills bytes 8-11, with the first and last
        // words zero.
        if (subCode == 19)
            return {0, counter(0), counter(1), 0};
    }
    return Module::onBlockRead(subCode);
}

std::uint8_t UniversalInputs::onRegisterWrite(std::uint8_t reg, std::uint32_t value)
{
    if (reg == 64) {  // the outputs: register 65 shows the pattern written
        setOutputs(std::uint8_t(value));
        // Answered here and not passed on, so register 64 keeps the input states.
        return kStatusOk;
    }
    return Module::onRegisterWrite(reg, value);
}

Response UniversalInputs::respond(const Request& r)
{
    if (r.command == 1 && r.subCode == 113) {
        // Only bits 0 and 1 count. A mask of 0xFF clears both counters, and the reply names them
        // as 3.
        const std::uint8_t cleared = std::uint8_t(r.data[1] & 3u);
        for (int n = 0; n < 2; ++n)
            if (cleared & (1u << n))
                setCounter(n, 0);
        Response out;
        out.data = {cleared, 0, 0, 0};
        return out;
    }
    return Module::respond(r);
}

namespace {
ModelFactory model(int inputs, int outputs, bool resistive)
{
    // Captures the counts by value, so each registration keeps its own configuration.
    return [=](std::uint8_t address, const std::string& type, const std::string& version) {
        return std::make_unique<UniversalInputs>(address, type, version, inputs, outputs, resistive);
    };
}
const ModelRegistration ctyri2({"FL-207"}, model(4, 2, false));
const ModelRegistration ctyri4({"FL-208"}, model(4, 4, false));
const ModelRegistration osm2({"FL-605"}, model(8, 2, false));
const ModelRegistration osm4({"FL-606"}, model(8, 4, false));
const ModelRegistration odporove({"FL-406"}, model(6, 2, true));
} // namespace

} // namespace flsim
