/*
 * Builds the FL-671's factory configuration areas, keeps their checksum and length words in step
 * with the data written, and refreshes the ErrCFG flag whenever a request with command 101 and
 * subcode 22 names one of the three known areas. That request then goes on to the common firmware.
 * The restart handler copies area 1's first three data bytes into the communication parameters, so
 * a changed area 1 takes effect only at a restart. Temperatures are held in registers 0-7 as
 * module numbers with one decimal.
 */
#include "SimFL671.h"

#include <cstring>

#include "SimCisloModulu.h"

namespace flsim {

namespace {
std::array<std::uint8_t, 4> singleBytes(float f)
{
    std::uint32_t u = 0;
    // Copies the IEEE single's bit pattern and splits it into bytes, least significant first.
    std::memcpy(&u, &f, 4);
    return {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
}
} // namespace

FL671::FL671(std::uint8_t address, const std::string& type, const std::string& version)
    : Module(address, type, version)
{
    // Six bytes, as areaLength(1) expects: protocol 0, the module's own address and baud code 4,
    // followed by zeros.
    storeArea(1, {0, address, 4, 0, 0, 0});
    const auto err = singleBytes(-999.9f);
    storeArea(3, {0, 0, err[0], err[1], err[2], err[3]});
    std::vector<std::uint8_t> uk;
    const auto one = singleBytes(1.0f);
    // Eight inputs, each with Q as four zero bytes followed by K = 1.0f, make the 64 bytes that
    // areaLength(4) expects.
    for (int i = 0; i < 8; ++i) {
        uk.insert(uk.end(), {0, 0, 0, 0});
        uk.insert(uk.end(), one.begin(), one.end());
    }
    storeArea(4, uk);
    for (int i = 0; i < 8; ++i)
        setTemperature(i, 21.5 + 0.5 * i);
    applyParameters();
}

std::uint16_t FL671::areaLength(std::uint16_t area)
{
    // Any other area yields 0, so respond skips the check for it.
    return area == 4 ? 64 : area == 1 || area == 3 ? 6 : 0;
}

void FL671::storeArea(std::uint16_t area, const std::vector<std::uint8_t>& data)
{
    // The data bytes and the header words are written under a single lock, so other holders of the
    // mutex never see data without its matching checksum.
    std::lock_guard lock(mutex_);
    // The checksum is a 16-bit sum that wraps. For example, with address 5 the bytes 0,5,4,0,0,0
    // sum to 9, which is stored as 9,0 with the length word 6,0.
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        storeMemory(area, std::uint16_t(4 + i), data[i]);
        sum = std::uint16_t(sum + data[i]);
    }
    storeMemory(area, 0, std::uint8_t(sum));
    storeMemory(area, 1, std::uint8_t(sum >> 8));
    storeMemory(area, 2, std::uint8_t(data.size()));
    storeMemory(area, 3, std::uint8_t(data.size() >> 8));
}

void FL671::setTemperature(int n, double value)
{
    if (n >= 0 && n < 8)
        setRegisterValue(std::uint8_t(n), realToModuleNumber(value, 1));
}

void FL671::setSensorErrors(std::uint8_t flags) { setRegisterValue(78, flags); }

Response FL671::respond(const Request& r)
{
    if (r.command == 101 && r.subCode == 22) {
        // The area number is little-endian in data bytes 1 and 2.
        const auto area = std::uint16_t(r.data[1] | r.data[2] << 8);
        if (const std::uint16_t n = areaLength(area)) {
            std::uint16_t sum = 0;
            // Sums the n data bytes the area should hold. A wrong length word is caught separately
            // below.
            for (std::uint16_t i = 0; i < n; ++i)
                sum = std::uint16_t(sum + storedMemory(area, std::uint16_t(4 + i)));
            const std::uint16_t stored = std::uint16_t(storedMemory(area, 0) | storedMemory(area, 1) << 8);
            const std::uint16_t length = std::uint16_t(storedMemory(area, 2) | storedMemory(area, 3) << 8);
            auto status = statusRegister();
            // A mismatch in either word sets bit 0 and a match clears it, so the flag reflects the
            // last area checked.
            if (sum != stored || length != n)
                status[1] |= 1u;
            else
                status[1] &= std::uint8_t(~1u);
            setStatusRegister(status);
        }
    }
    // The flag is updated before the request is handed to the common handling.
    return Module::respond(r);
}

void FL671::onRestart()
{
    // Data bytes 4, 5 and 6 of area 1 are the protocol, address and baud code, in the order the
    // constructor stores them.
    setParameter(kParamProtocol, storedMemory(1, 4));
    setParameter(kParamAddress, storedMemory(1, 5));
    setParameter(kParamBaud, storedMemory(1, 6));
    Module::onRestart();
}

namespace {
const ModelRegistration registration({"FL-671"}, [](std::uint8_t address, const std::string& type,
                                                    const std::string& version) {
    return std::make_unique<FL671>(address, type, version);
});
} // namespace

} // namespace flsim
