/*
 * Configures the PWM output models on top of DigitalInputs. The port table gives each type one
 * output per PWM block and, when counting inputs are requested, two counting inputs. The
 * constructor writes every block's factory parameters, and pwm() reads a block's set value back
 * from registers 0 to blocks-1.
 */
#include "SimPwmOutputs.h"

namespace flsim {

namespace {
DigitalPorts porty(int blocks, bool countingInputs)
{
    DigitalPorts p;
    p.outputs = blocks;
    if (countingInputs)
        p.inputs = p.counters = p.counterRegisters = 2;
    return p;
}
} // namespace

PwmOutputs::PwmOutputs(std::uint8_t address, const std::string& type, const std::string& version, int blocks,
                       bool countingInputs)
    : DigitalInputs(address, type, version, porty(blocks, countingInputs)), blocks_(blocks)
{
    // Block n's parameters start at 64 + 8n: mode 1, and the period bytes 0xE8, 0x03, which are
    // 1000 least significant first.
    for (int n = 0; n < blocks_; ++n) {
        setParameter(std::uint8_t(64 + 8 * n), 1);
        setParameter(std::uint8_t(65 + 8 * n), 0xE8);
        setParameter(std::uint8_t(66 + 8 * n), 0x03);
        setParameter(std::uint8_t(71 + 8 * n), 0x80);
    }
}

std::uint32_t PwmOutputs::pwm(int block) const
{
    // A block outside 0 to blocks-1 answers 0 instead of reading an unrelated register.
    return block >= 0 && block < blocks_ ? registerValue(std::uint8_t(block)) : 0;
}

namespace {
ModelFactory pwmModel(int blocks, bool countingInputs)
{
    return [blocks, countingInputs](std::uint8_t address, const std::string& type, const std::string& version) {
        return std::make_unique<PwmOutputs>(address, type, version, blocks, countingInputs);
    };
}

const ModelRegistration fl365({"FL-365"}, pwmModel(2, true));
const ModelRegistration fl252({"FL-252"}, pwmModel(4, false));
} // namespace

} // namespace flsim
