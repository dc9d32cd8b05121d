/*
 * Models digital input, output and counter modules shaped by a DigitalPorts description: how many
 * inputs, outputs, counters and counter registers there are, whether masks take four bytes,
 * whether edge flags exist and whether factory parameters are written. All state lives in Module
 * registers: 64 for the inputs, 65 for the outputs, 66 and 67 for the edge flags, 80 + n for the
 * counters and 112 for the run mask. Reading a running counter's register advances it, and command
 * 1 / 113 clears counters. The registrations build a port description for each type family.
 */
#include "SimDigitalInputs.h"

namespace flsim {

namespace {
DigitalPorts countingInputs(int inputs)
{
    DigitalPorts p;
    // Every input gets its own counter and counter register, and no factory parameters are
    // written.
    p.inputs = p.counters = p.counterRegisters = inputs;
    p.factoryParameters = false;
    return p;
}
} // namespace

DigitalInputs::DigitalInputs(std::uint8_t address, const std::string& type, const std::string& version, int inputs)
    : DigitalInputs(address, type, version, countingInputs(inputs))
{
}

DigitalInputs::DigitalInputs(std::uint8_t address, const std::string& type, const std::string& version,
                             const DigitalPorts& ports)
    : Module(address, type, version), ports_(ports)
{
    // Factory values: inputs read 1 at 24 V, outputs off and switched by 1, no validity time.
    for (int b = 0; b < 4 && ports_.factoryParameters; ++b) {
        if (ports_.inputs > 8 * b)
            setParameter(std::uint8_t(33 + 3 * b), 0xFF);
        if (ports_.outputs > 8 * b) {
            setParameter(std::uint8_t(32 + 3 * b), 0);
            setParameter(std::uint8_t(34 + 3 * b), 0xFF);
        }
    }
}

void DigitalInputs::setInputs(std::uint32_t states)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::uint32_t nove = states & maskOf(ports_.inputs);
    const std::uint32_t stare = registerValue(64);
    if (ports_.edges) {
        // Edges are computed against the previous register 64 and accumulate until cleared. For
        // example, old 0b01 and new 0b10 add 0b10 to 66 (rising) and 0b01 to 67 (falling).
        setRegisterValue(66, registerValue(66) | (nove & ~stare));
        setRegisterValue(67, registerValue(67) | (stare & ~nove));
    }
    setRegisterValue(64, nove);
}

std::uint32_t DigitalInputs::counter(int n) const
{
    // Indexes outside the counter registers read 0 and are ignored on write.
    return n >= 0 && n < ports_.counterRegisters ? registerValue(std::uint8_t(80 + n)) : 0;
}

void DigitalInputs::setCounter(int n, std::uint32_t value)
{
    if (n >= 0 && n < ports_.counterRegisters)
        setRegisterValue(std::uint8_t(80 + n), value);
}

std::uint32_t DigitalInputs::runMask() const
{
    return registerValue(112) & maskOf(ports_.counters);
}

void DigitalInputs::setRunMask(std::uint32_t runMask)
{
    setRegisterValue(112, runMask & maskOf(ports_.counters));
}

std::uint32_t DigitalInputs::outputs() const
{
    return registerValue(65);
}

void DigitalInputs::setOutputs(std::uint32_t states)
{
    setRegisterValue(65, states & maskOf(ports_.outputs));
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
    if (reg == 112)
        return ports_.wideMasks ? runMask() : runMask() & 0xFF;
    const std::uint32_t value = Module::onRegisterRead(reg);
    // The value before the increment is returned, and only counters with their run bit set
    // advance.
    if (reg >= 80 && reg < 80 + ports_.counters && (runMask() & (1u << (reg - 80))))
        setRegisterValue(reg, value + 1);
    return value;
}

std::uint8_t DigitalInputs::onRegisterWrite(std::uint8_t reg, std::uint32_t value)
{
    switch (reg) {
    case 64:  // the outputs, read back from 65; the inputs are not written
        if (ports_.outputs == 0)
            break;
        // On models without outputs, writes to 64 and 65 fall through to Module.
        setOutputs(value);
        return kStatusOk;
    case 65:
        if (ports_.outputs == 0)
            break;
        // Register 65 is read-only for output models.
        return kStatusRefused;
    case 66:
    case 67:  // ones clear edge flags
        if (!ports_.edges)
            break;
        // For example, flags 0b110 written with 0b010 leave 0b100.
        setRegisterValue(reg, registerValue(reg) & ~value);
        return kStatusOk;
    default:
        break;
    }
    return Module::onRegisterWrite(reg, value);
}

Response DigitalInputs::respond(const Request& r)
{
    if (r.command == 1 && r.subCode == 113) {
        // Narrow models take the mask from data byte 1 only; wide ones add bytes 2-4.
        std::uint32_t asked = r.data[1];
        if (ports_.wideMasks)
            asked |= std::uint32_t(r.data[2]) << 8 | std::uint32_t(r.data[3]) << 16 | std::uint32_t(r.data[4]) << 24;
        // While clearing is held, nothing is cleared and every reply byte is 0.
        const std::uint32_t cleared = holdClear_ ? 0 : asked & maskOf(ports_.counters);
        for (int n = 0; n < ports_.counters; ++n)
            if (cleared & (1u << n))
                setRegisterValue(std::uint8_t(80 + n), 0);
        Response out;
        // The reply carries the cleared mask, least significant byte first.
        out.data = {std::uint8_t(cleared), std::uint8_t(cleared >> 8), std::uint8_t(cleared >> 16),
                    std::uint8_t(cleared >> 24)};
        return out;
    }
    return Module::respond(r);
}

namespace {
ModelFactory ports(DigitalPorts p)
{
    return [p](std::uint8_t address, const std::string& type, const std::string& version) {
        return std::make_unique<DigitalInputs>(address, type, version, p);
    };
}

// The 32-input types: edge flags on the B types and from firmware 3.1x of the A types.
ModelFactory inputs32(bool counters)
{
    // Edge flags depend on the eighth character of the padded type and on a string comparison of
    // versions, under which "3.12" and "3.5" pass and "3.0" does not.
    return [counters](std::uint8_t address, const std::string& type, const std::string& version) {
        DigitalPorts p;
        p.inputs = 32;
        p.counters = p.counterRegisters = counters ? 32 : 0;
        p.wideMasks = true;
        const std::string t = padText(type, 8);
        p.edges = t[7] == 'B' || version >= std::string("3.1");
        return std::make_unique<DigitalInputs>(address, type, version, p);
    };
}

// FL-280 .. FL-284: k inputs with counters and 4 - k outputs; counter registers 80-87.
DigitalPorts fl28x(int inputs)
{
    DigitalPorts p;
    p.inputs = p.counters = inputs;
    // There are always eight counter registers; only the first k count. For example, FL-283 has
    // one input and three outputs.
    p.counterRegisters = 8;
    p.outputs = 4 - inputs;
    return p;
}

// Outputs only: no inputs, counters or edge flags.
DigitalPorts outputsOnly(int outputs)
{
    DigitalPorts p;
    p.outputs = outputs;
    return p;
}

// Each registration binds its type names to a port description.
const ModelRegistration sest({"FL-413", "FL-415", "FL-416"}, ports(countingInputs(6)));
const ModelRegistration osm({"FL-615", "FL-616"}, ports(countingInputs(8)));
const ModelRegistration fl280({"FL-280"}, ports(fl28x(4)));
const ModelRegistration fl281({"FL-281"}, ports(fl28x(3)));
const ModelRegistration fl282({"FL-282"}, ports(fl28x(2)));
const ModelRegistration fl283({"FL-283"}, ports(fl28x(1)));
const ModelRegistration fl284({"FL-284"}, ports(fl28x(0)));
const ModelRegistration vstupy32({"FL-7405A", "FL-7406A", "FL-7405B", "FL-7406B"}, inputs32(true));
const ModelRegistration vstupy32BezCitacu({"FL-7402A", "FL-7402B"}, inputs32(false));
const ModelRegistration vystupy8({"FL-641", "FL-643"}, ports(outputsOnly(8)));
const ModelRegistration rele6({"FL-437"}, ports(outputsOnly(6)));
const ModelRegistration vystupy32({"FL-7431A", "FL-7433A", "FL-7431B", "FL-7433B"}, ports(outputsOnly(32)));
} // namespace

} // namespace flsim
