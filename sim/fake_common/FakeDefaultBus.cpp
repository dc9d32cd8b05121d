// The bus a fake driver library uses when no test has handed it one: the simulated modules
// named in the environment variable FL_FAKE_MODULES ("ADDR:TYPE:VERSION,..." as flsim's
// --module takes them, e.g. "3:FL-615:3.00,7:FL-714:3.15"), so that the program can be tried
// with a fake library instead of the real driver. Without the variable the bus is silent.

#include "FakeBus.h"
#include "SimBus.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace fakebus {

namespace {

int adapter(void* ctx, const std::uint8_t request[8], std::uint8_t* reply, int capacity, int* delayMs)
{
    const flsim::Reply r = static_cast<flsim::Bus*>(ctx)->transactRequest(request);
    const int n = std::min<int>(capacity, static_cast<int>(r.bytes.size()));
    if (n > 0)
        std::memcpy(reply, r.bytes.data(), static_cast<std::size_t>(n));
    *delayMs = r.delayMs;
    return n;
}

std::unique_ptr<flsim::Bus> fromEnvironment()
{
    const char* text = std::getenv("FL_FAKE_MODULES");
    if (!text || !*text)
        return nullptr;
    auto bus = std::make_unique<flsim::Bus>();
    std::stringstream all(text);
    std::string item;
    while (std::getline(all, item, ',')) {
        std::stringstream parts(item);
        std::string address, type = "FL-615", version = "3.00";
        std::getline(parts, address, ':');
        std::getline(parts, type, ':');
        std::getline(parts, version, ':');
        char* end = nullptr;
        const long a = std::strtol(address.c_str(), &end, 10);
        if (address.empty() || *end != 0 || a < 0 || a > 255)
            continue;
        bus->add(static_cast<std::uint8_t>(a), type, version);
    }
    return bus;
}

} // namespace

bool defaultBus(FakeBusFn& bus, void*& ctx)
{
    static const std::unique_ptr<flsim::Bus> fromEnv = fromEnvironment();
    if (!fromEnv)
        return false;
    bus = adapter;
    ctx = fromEnv.get();
    return true;
}

} // namespace fakebus
