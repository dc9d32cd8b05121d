/*
 * Represents analog output modules mostly through Module's register store: written set values stay
 * in registers 0-3 and setValue reads them back as bytes. respond adds two cases for the FL-361
 * with firmware 3.x, its keyed restart and its output error register, which other types refuse to
 * read. A single registration binds all three types to this class.
 */
#include "SimAnalogOutputs.h"

namespace flsim {

AnalogOutputs::AnalogOutputs(std::uint8_t address, const std::string& type, const std::string& version)
    : Module(address, type, version)
{
}

std::array<std::uint8_t, 4> AnalogOutputs::setValue(int channel) const
{
    // The channel is masked with 3, so channel 5 reads register 1.
    const std::uint32_t v = registerValue(std::uint8_t(channel & 3));
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

void AnalogOutputs::setOutputErrors(std::uint8_t bits)
{
    // Only bits 0 and 1 are kept, one bit per channel.
    setRegisterValue(78, bits & 3u);
}

Response AnalogOutputs::respond(const Request& r)
{
    // Both tests are prefix tests, so any version beginning with "3." counts.
    const bool fl361v3 = type().rfind("FL-361", 0) == 0 && version().rfind("3.", 0) == 0;
    if (r.command == 101 && r.subCode == 255 && fl361v3) {
        static constexpr std::array<std::uint8_t, 5> key{0, 255, 101, 0, 255};
        Response out;
        // The restart happens only when all five data bytes equal the key; otherwise the request
        // is refused. Data bytes 1-4 are echoed in either case.
        out.restart = r.data == key;
        out.status = out.restart ? kStatusOk : kStatusRefused;
        out.data = {r.data[1], r.data[2], r.data[3], r.data[4]};
        return out;
    }
    // Only the FL-361 with firmware 3.x has the output error register.
    if (r.command == 0 && r.subCode == 78 && !fl361v3) {
        Response out;
        out.status = kStatusRefused;
        return out;
    }
    return Module::respond(r);
}

namespace {
const ModelRegistration registration({"FL-245", "FL-357", "FL-361"}, [](std::uint8_t address, const std::string& type,
                                                               const std::string& version) {
    return std::make_unique<AnalogOutputs>(address, type, version);
});
} // namespace

} // namespace flsim
