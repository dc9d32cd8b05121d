/*
 * Holds the four-input analog models' configuration in memory areas 5 and 15, sets factory values
 * that depend on the kind, and lets tests put live values into registers in the module number form
 * with up to six decimals. Range and filter are single bytes of area 5. The constants in area 15
 * are read and written as little-endian 32-bit words through word32 and setWord32. The kind chosen
 * at registration decides both the register offset of the inputs and the layout of the constants.
 */
#include "SimFourAnalogInputs.h"

#include "SimCisloModulu.h"

#include <bit>
#include <cmath>

namespace flsim {

namespace {
constexpr std::uint16_t kAreaInputs = 5;
constexpr std::uint16_t kAreaConstants = 15;
constexpr std::uint32_t kDenominator = 10000;
} // namespace

FourAnalogInputs::FourAnalogInputs(std::uint8_t address, const std::string& type, const std::string& version,
                                   Kind kind)
    : Module(address, type, version), kind_(kind)
{
    // Factory state: FL-205 on range 0, the others on range 4; filters off; K 1, Q 0.
    for (int i = 0; i < 4; ++i) {
        const auto a = std::uint16_t(16 * i);
        // Input i's block starts at 16·i, with byte 0 the range and byte 1 the filter. Range is 0
        // on the FL-205 and 4 on the other kinds.
        storeMemory(kAreaInputs, a, kind == Kind::FL205 ? 0 : 4);
        storeMemory(kAreaInputs, std::uint16_t(a + 1), 0);
        if (kind == Kind::FL205) {
            // On the FL-205, K is stored as the bit pattern of 1.0f at 16·i and Q as that of 0.0f
            // at 16·i + 4.
            setWord32(a, std::bit_cast<std::uint32_t>(1.0f));
            setWord32(std::uint16_t(a + 4), std::bit_cast<std::uint32_t>(0.0f));
        } else {
            // On the other kinds, Q is 0/10000 and K is 10000/10000, which gives Q 0 and K 1.
            setWord32(a, 0);
            setWord32(std::uint16_t(a + 4), kDenominator);
            setWord32(std::uint16_t(a + 8), kDenominator);
            setWord32(std::uint16_t(a + 12), kDenominator);
        }
    }
}

std::array<std::uint8_t, 4> FourAnalogInputs::numberForm(double value)
{
    return realToModuleNumberBytes(value, 6);
}

namespace {
std::uint32_t le32(const std::array<std::uint8_t, 4>& b)
{
    // Assembles the bytes least significant first, so the register holds them in the order
    // numberForm returns them.
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}
} // namespace

void FourAnalogInputs::setInput(int i, double value)
{
    // Indices outside 0-3 are ignored. The FL-205 uses registers 32-35 (input 2 is register 34)
    // and the other kinds use 0-3.
    if (i >= 0 && i < 4)
        setRegisterValue(std::uint8_t((kind_ == Kind::FL205 ? 32 : 0) + i), le32(numberForm(value)));
}

void FourAnalogInputs::setTemperature(double celsius)
{
    // Written to register 16 whatever the kind.
    setRegisterValue(16, le32(numberForm(celsius)));
}

void FourAnalogInputs::setBreakFlags(std::uint8_t flags)
{
    setRegisterValue(78, flags);
}

std::uint8_t FourAnalogInputs::range(int i) const
{
    return memory(kAreaInputs, std::uint16_t(16 * i));
}

std::uint8_t FourAnalogInputs::filter(int i) const
{
    return memory(kAreaInputs, std::uint16_t(16 * i + 1));
}

std::uint32_t FourAnalogInputs::word32(std::uint16_t address) const
{
    std::array<std::uint8_t, 4> b{};
    // Reads four consecutive bytes of area 15, least significant first. For example, word32(16) is
    // input 1's first constant.
    for (int k = 0; k < 4; ++k)
        b[k] = memory(kAreaConstants, std::uint16_t(address + k));
    return le32(b);
}

void FourAnalogInputs::setWord32(std::uint16_t address, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        storeMemory(kAreaConstants, std::uint16_t(address + k), std::uint8_t(value >> (8 * k)));
}

namespace {
ModelFactory factory(FourAnalogInputs::Kind kind)
{
    // Captures the kind by value, so each registration builds modules of its own kind.
    return [kind](std::uint8_t address, const std::string& type, const std::string& version) {
        return std::make_unique<FourAnalogInputs>(address, type, version, kind);
    };
}
const ModelRegistration fl205({"FL-205"}, factory(FourAnalogInputs::Kind::FL205));
const ModelRegistration fl210({"FL-210"}, factory(FourAnalogInputs::Kind::FL210));
const ModelRegistration fl211({"FL-211"}, factory(FourAnalogInputs::Kind::FL211));
} // namespace

} // namespace flsim
