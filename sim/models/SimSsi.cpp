/*
 * Models the SSI modules. Sensor values sit in registers 80 + i, and a read of register i computes
 * the user value from K and Q, held as singles in the parameter store, unless a test has fixed
 * that register's bytes. On the one-input types, reads of registers 79 and 65 are worked out at
 * each read from the timeout and bit-count flags and the comparator singles, and reads of 79 also
 * add to the remembered flags. Writes to 79 and 64 are handled here and every other write goes to
 * the common firmware.
 */
#include "SimSsi.h"

#include "SimCisloModulu.h"

#include <cmath>
#include <cstring>

namespace flsim {

SsiModule::SsiModule(std::uint8_t address, const std::string& type, const std::string& version, int inputs)
    : Module(address, type, version), inputs_(inputs)
{
    // Factory settings: 32 bits, binary, no shift, K 1, Q 0 on every input.
    for (int i = 0; i < inputs_; ++i) {
        // Input i gets bit count 32 in parameter 128 + 4i and K = 1.0 at 144 + 8i. Q at 148 + 8i
        // keeps whatever the store holds.
        setParameter(std::uint8_t(128 + 4 * i), 32);
        setSingle(std::uint8_t(144 + 8 * i), 1.0f);
    }
    if (inputs_ == 1) {
        // Stores 1000 as the bytes 0xE8, 0x03, on the one-input types only.
        setParameter(131, 1000 & 0xFF);
        setParameter(132, 1000 >> 8);
        // flags() compares against these: the lower point at 160 with its width at 164, and the
        // upper point at 168 with its width at 172. With these values a user value above 1990 sets
        // bit 2 and one below 1010 sets bit 3.
        setSingle(160, 1000.0f);
        setSingle(164, 20.0f);
        setSingle(168, 2000.0f);
        setSingle(172, 20.0f);
        setParameter(34, 0xFF);
    }
}

void SsiModule::setSensor(int input, std::uint32_t value)
{
    if (input >= 0 && input < inputs_)
        setRegisterValue(std::uint8_t(80 + input), value);
}

void SsiModule::setTimeout(bool timeout)
{
    // Takes the module mutex, as the other setters here do.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    timeout_ = timeout;
}

void SsiModule::setWrongBitCount(bool wrong)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    wrongBits_ = wrong;
}

float SsiModule::single(std::uint8_t first) const
{
    // Reassembles the four parameters least significant first, the order setSingle writes them in.
    const std::uint32_t bits = std::uint32_t(parameter(first)) | std::uint32_t(parameter(std::uint8_t(first + 1))) << 8 |
                               std::uint32_t(parameter(std::uint8_t(first + 2))) << 16 |
                               std::uint32_t(parameter(std::uint8_t(first + 3))) << 24;
    float f = 0;
    std::memcpy(&f, &bits, 4);
    return f;
}

void SsiModule::setSingle(std::uint8_t first, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        setParameter(std::uint8_t(first + i), std::uint8_t(bits >> (8 * i)));
}

double SsiModule::userValue(int input) const
{
    const double ssi = registerValue(std::uint8_t(80 + input));
    // For example, a sensor value of 500 with Q 0 and K 1 gives 500.
    return (ssi + single(std::uint8_t(148 + 8 * input))) * single(std::uint8_t(144 + 8 * input));
}

void SsiModule::setUserBytes(int input, std::optional<std::array<std::uint8_t, 4>> bytes)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (input >= 0 && input < inputs_)
        userBytes_[std::size_t(input)] = bytes;
}

std::array<std::uint8_t, 4> SsiModule::numberForm(double value)
{
    return realToModuleNumberBytes(value, 6);
}

std::uint8_t SsiModule::flags() const
{
    // Bit 0 is the timeout and bit 1 the wrong bit count. The comparator bits 2 and 3 are added
    // only on one-input types.
    std::uint8_t now = (timeout_ ? 1 : 0) | (wrongBits_ ? 2 : 0);
    if (inputs_ == 1) {
        const double v = userValue(0);
        if (v > single(168) - single(172) / 2)
            now |= 4;
        if (v < single(160) + single(164) / 2)
            now |= 8;
    }
    return now;
}

std::uint32_t SsiModule::onRegisterRead(std::uint8_t reg)
{
    if (reg < inputs_) {
        // Fixed bytes from setUserBytes take precedence. Otherwise the computed user value is
        // encoded.
        const auto b = userBytes_[reg] ? *userBytes_[reg] : numberForm(userValue(reg));
        return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    }
    if (inputs_ == 1 && reg == 79) {
        const std::uint8_t now = flags();
        // The high nibble holds every flag seen since the last clear. For example, after a timeout
        // that has ended, a read returns 0x10.
        seen_ |= now;
        return std::uint32_t(now | (seen_ << 4));
    }
    if (inputs_ == 1 && reg == 65) {
        const std::uint8_t f = flags();
        const bool timeout = f & 1;
        // True when the value is above the upper point or below the lower one.
        const bool outside = f & 0x0C;
        std::uint32_t out = 0;
        for (int i = 0; i < 2; ++i) {
            bool on = false;
            // Parameter 64 + i is output i's mode: 0 follows bit i of register 64, 1 is on during
            // a timeout, 2 is on when there is no timeout and the value is inside, 3 is on when
            // there is no timeout and the value is outside, and any other mode is off.
            switch (parameter(std::uint8_t(64 + i))) {
            case 0: on = registerValue(64) & (1u << i); break;
            case 1: on = timeout; break;
            case 2: on = !timeout && !outside; break;
            case 3: on = !timeout && outside; break;
            default: break;
            }
            out |= on ? 1u << i : 0;
        }
        return out;
    }
    return Module::onRegisterRead(reg);
}

std::uint8_t SsiModule::onRegisterWrite(std::uint8_t reg, std::uint32_t value)
{
    if (inputs_ == 1 && reg == 79) {
        // Only a low byte of 255 clears the remembered flags. Any other value is still answered OK
        // and changes nothing.
        if ((value & 0xFF) == 255)
            seen_ = 0;
        return kStatusOk;
    }
    if (reg == 64) {
        // Keeps two bits on every SSI type, so a write of 6 is stored as 2.
        setRegisterValue(64, value & 3);
        return kStatusOk;
    }
    return Module::onRegisterWrite(reg, value);
}

namespace {
const ModelRegistration jeden({"FL-718", "FL-719"},
                              [](std::uint8_t address, const std::string& type, const std::string& version) {
                                  return std::make_unique<SsiModule>(address, type, version, 1);
                              });
const ModelRegistration dva({"FL-342", "FL-344"},
                            [](std::uint8_t address, const std::string& type, const std::string& version) {
                                return std::make_unique<SsiModule>(address, type, version, 2);
                            });
} // namespace

} // namespace flsim
