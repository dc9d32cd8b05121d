#include "SimDigitalInputs.h"

namespace flsim {

DigitalInputs::DigitalInputs(std::uint8_t address, const std::string& type, const std::string& version, int inputs)
    : Module(address, type, version), inputs_(inputs)
{
    setParameter(33, 0xFF);
}

void DigitalInputs::setInputs(std::uint8_t states)
{
    setRegisterValue(64, states & ((1u << inputs_) - 1));
}

std::uint32_t DigitalInputs::counter(int n) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return n >= 0 && n < inputs_ ? counters_[n] : 0;
}

void DigitalInputs::setCounter(int n, std::uint32_t value)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (n >= 0 && n < inputs_)
        counters_[n] = value;
}

std::uint8_t DigitalInputs::runMask() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return run_;
}

void DigitalInputs::setRunMask(std::uint8_t mask)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    run_ = mask & std::uint8_t((1u << inputs_) - 1);
}

void DigitalInputs::holdClear(bool hold)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    holdClear_ = hold;
}

std::uint32_t DigitalInputs::onRegisterRead(std::uint8_t reg)
{
    if (reg == 112)
        return run_;
    if (reg >= 80 && reg < 80 + inputs_) {
        const int n = reg - 80;
        const std::uint32_t value = counters_[n];
        if (run_ & (1u << n))
            ++counters_[n];
        return value;
    }
    return Module::onRegisterRead(reg);
}

Response DigitalInputs::respond(const Request& r)
{
    if (r.command != 1)
        return Module::respond(r);
    const std::uint8_t mask = std::uint8_t((1u << inputs_) - 1);
    Response out;
    out.data = {r.data[1], r.data[2], r.data[3], r.data[4]};
    if (r.subCode == 112) {
        run_ = r.data[1] & mask;
        return out;
    }
    if (r.subCode == 113) {
        const std::uint8_t cleared = holdClear_ ? 0 : std::uint8_t(r.data[1] & mask);
        for (int n = 0; n < inputs_; ++n)
            if (cleared & (1u << n))
                counters_[n] = 0;
        out.data = {cleared, 0, 0, 0};
        return out;
    }
    if (r.subCode >= 80 && r.subCode < 80 + inputs_) {
        counters_[r.subCode - 80] = std::uint32_t(r.data[1]) | std::uint32_t(r.data[2]) << 8 |
                                    std::uint32_t(r.data[3]) << 16 | std::uint32_t(r.data[4]) << 24;
        return out;
    }
    if (r.subCode == 64) {
        out.status = kStatusRefused;  // inputs cannot be written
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
