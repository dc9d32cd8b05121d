/*
 * Simulates an AC/DC measuring module whose measured values sit in block slots in the module
 * number form, while its two counters, run mask, output pattern and output write log live in
 * fields of the object. The constructor picks voltage or current handling per input from the type
 * prefix and seeds each range parameter and a distinct starting value. The setters reach the
 * blocks through setSlot under the lock. respond takes command 1 writes to 64, 112, 113, 80 and 81
 * and the command 0 read of 112, and passes everything else to Module. onBlockRead serves block 20
 * from the counters.
 */
#include "SimACDC.h"

#include "SimCisloModulu.h"

namespace flsim {

AcDcInputs::AcDcInputs(std::uint8_t address, const std::string& type, const std::string& version, int inputs)
    : Module(address, type, version), inputs_(inputs)
{
    // rfind(prefix, 0) == 0 is a prefix test, so type names with suffixes still match.
    const bool current = type.rfind("FL-5122", 0) == 0;
    const bool mixed = type.rfind("FL-5121", 0) == 0;
    for (int i = 0; i < inputs_; ++i) {
        // On FL-5121 only inputs 6 and up are current inputs; for example, i = 7 is a current
        // input and i = 5 a voltage input.
        const bool isCurrent = current || (mixed && i >= 6);
        setParameter(std::uint8_t(i), isCurrent ? 6 : 0);
        // Something to watch: volts on voltage inputs, amperes on current inputs.
        if (isCurrent) {
            // For example, current input 2 gets 0.006 with six decimals, which is mantissa 6000
            // with exponent byte 0x86.
            setInput(i, 0.004 + 0.001 * i, 6);
            setLineToLine(i, 0.006 + 0.001 * i, 6);
        } else {
            // Voltage input 0 gets 1.25, stored as 12500 with exponent byte 0x84; its line-to-line
            // value is twice that.
            setInput(i, 1.25 * (i + 1), 4);
            setLineToLine(i, 2.5 * (i + 1), 4);
        }
    }
    setParameter(32, 0);
    setParameter(33, 3);
    setParameter(34, 3);
    setParameter(52, 0);
}

void AcDcInputs::setSlot(std::uint8_t blockNumber, int slot, std::uint32_t value)
{
    // The whole read-modify-write of the four-slot block stays under one lock, so two setters
    // writing different slots of the same block cannot lose each other's value.
    std::lock_guard lock(mutex_);
    auto b = block(blockNumber);
    b[std::size_t(slot)] = value;
    setBlock(blockNumber, b);
}

void AcDcInputs::setInput(int n, double value, int decimals)
{
    // The bound is 12 whatever inputs_ is; input n goes to block n / 4 and slot n % 4, so input 5
    // lands in block 1, slot 1.
    if (n >= 0 && n < 12)
        setSlot(std::uint8_t(n / 4), n % 4, realToModuleNumber(value, decimals));
}

void AcDcInputs::setLineToLine(int n, double value, int decimals)
{
    // The line-to-line values start four blocks higher, so value 9 lands in block 6, slot 1.
    if (n >= 0 && n < 12)
        setSlot(std::uint8_t(4 + n / 4), n % 4, realToModuleNumber(value, decimals));
}

void AcDcInputs::setRawValue(std::uint8_t blockNumber, int slot, const std::array<std::uint8_t, 4>& b)
{
    // Only the slot is checked. The bytes are joined least significant first, so {0x10, 0x27, 0,
    // 0x84} becomes 0x84002710.
    if (slot >= 0 && slot < 4)
        setSlot(blockNumber, slot,
                std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
}

// Only the two digital inputs are kept: states 0b101 leaves 1 in register 64.
void AcDcInputs::setInputs(std::uint8_t states) { setRegisterValue(64, states & 3u); }

std::uint32_t AcDcInputs::counter(int n) const
{
    std::lock_guard lock(mutex_);
    // An index other than 0 or 1 reads as 0 and is ignored by setCounter.
    return n >= 0 && n < 2 ? counters_[std::size_t(n)] : 0;
}

void AcDcInputs::setCounter(int n, std::uint32_t value)
{
    std::lock_guard lock(mutex_);
    if (n >= 0 && n < 2)
        counters_[std::size_t(n)] = value;
}

std::uint8_t AcDcInputs::runMask() const
{
    std::lock_guard lock(mutex_);
    return runMask_;
}

void AcDcInputs::setRunMask(std::uint8_t mask)
{
    std::lock_guard lock(mutex_);
    runMask_ = mask & 3u;
}

std::vector<std::uint8_t> AcDcInputs::outputWrites() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy of the log taken under the lock.
    return outputWrites_;
}

std::uint8_t AcDcInputs::outputs() const
{
    std::lock_guard lock(mutex_);
    return outputs_;
}

void AcDcInputs::holdClear(bool hold)
{
    std::lock_guard lock(mutex_);
    holdClear_ = hold;
}

std::array<std::uint32_t, 4> AcDcInputs::onBlockRead(std::uint8_t subCode)
{
    if (subCode == 20) {
        // The values are captured before the increment, so with run mask 1 and counter 0 at 5 this
        // read reports 5 and the next one 6.
        const std::array<std::uint32_t, 4> values{counters_[0], counters_[1], 0, 0};
        for (std::size_t n = 0; n < 2; ++n)
            if (runMask_ & (1u << n))
                ++counters_[n];
        return values;
    }
    return Module::onBlockRead(subCode);
}

Response AcDcInputs::respond(const Request& r)
{
    const auto& d = r.data;
    Response out;
    if (r.command == 1 && (r.subCode == 64 || r.subCode == 112 || r.subCode == 113 || r.subCode == 80 ||
                           r.subCode == 81)) {
        // Each handled write echoes its data bytes 1-4 unless its case replaces the reply.
        out.data = {d[1], d[2], d[3], d[4]};
        switch (r.subCode) {
        case 64:
            // Only the two output bits take effect, but the log keeps the whole written byte.
            outputs_ = d[1] & 3u;
            outputWrites_.push_back(d[1]);
            break;
        case 112:
            runMask_ = d[1] & 3u;
            break;
        case 113: {
            // While clearing is held, nothing is cleared. Otherwise d[1] = 3 zeroes both counters
            // and the reply reads {3, 0, 0, 0}.
            const std::uint8_t cleared = holdClear_ ? 0 : std::uint8_t(d[1] & 3u);
            for (std::size_t n = 0; n < 2; ++n)
                if (cleared & (1u << n))
                    counters_[n] = 0;
            out.data = {cleared, 0, 0, 0};
            break;
        }
        default:
            // Sub-code 80 or 81 selects counter 0 or 1; the preset is assembled least significant
            // byte first.
            counters_[std::size_t(r.subCode - 80)] =
                std::uint32_t(d[1]) | std::uint32_t(d[2]) << 8 | std::uint32_t(d[3]) << 16 | std::uint32_t(d[4]) << 24;
            break;
        }
        return out;
    }
    if (r.command == 0 && r.subCode == 112) {
        // The run mask read is answered from the field, because the mask is not kept in the
        // register store.
        out.data = {runMask_, 0, 0, 0};
        return out;
    }
    return Module::respond(r);
}

namespace {
// Factories by type: the FL-403 gets six inputs, and the three FL-512x types get twelve.
const ModelRegistration sest({"FL-403"}, [](std::uint8_t address, const std::string& type, const std::string& version) {
    return std::make_unique<AcDcInputs>(address, type, version, 6);
});
const ModelRegistration dvanact({"FL-5120", "FL-5121", "FL-5122"},
                                [](std::uint8_t address, const std::string& type, const std::string& version) {
                                    return std::make_unique<AcDcInputs>(address, type, version, 12);
                                });
} // namespace

} // namespace flsim
