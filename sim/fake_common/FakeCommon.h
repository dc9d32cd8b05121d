// What every fake driver library keeps besides its devices: the lock, the simulated bus a
// test handed it, and the fault switches; plus the answers of the PCI fakes' card list.
#pragma once

#include "FakeBus.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace fakecommon {

// Fault switches by name: a count of the next occasions that fail (-1 = always, 0 = off),
// or a plain value.
class Faults {
public:
    void set(const char* name, int value)
    {
        if (name)
            map_[name] = value;
    }
    void clear() { map_.clear(); }
    // Consumes one occasion of a counted switch; false when it is off.
    bool shot(const std::string& name);
    int value(const std::string& name) const;
    // The switch "fail:<function>" of a driver function.
    bool failing(const char* function) { return shot(std::string("fail:") + function); }

private:
    std::map<std::string, int> map_;
};

struct Common {
    std::mutex mutex;
    FakeBusFn bus = nullptr;
    void* busCtx = nullptr;
    Faults faults;

    // The control functions every fake exports.
    void setBus(FakeBusFn b, void* ctx)
    {
        std::lock_guard lock(mutex);
        bus = b;
        busCtx = ctx;
    }
    void setFault(const char* name, int value)
    {
        std::lock_guard lock(mutex);
        faults.set(name, value);
    }
    // Forgets the bus and every fault; the caller holds the lock.
    void clearCommon()
    {
        faults.clear();
        bus = nullptr;
        busCtx = nullptr;
    }
};

// True when the fakes are tried by hand: FL_FAKE_MODULES names modules, and each fake then
// offers one converter or card of its own.
bool triedByHand();

// A card's device identifier, bus or slot as the PCI drivers give it: 1 when the driver
// function is switched to fail, the card is not in the list (`card` gives nullptr) or no
// place is given.
template <class Card, class Lookup>
std::uint32_t cardValue(Common& s, const char* function, Lookup card, std::uint32_t i,
                        std::uint32_t* out, std::uint32_t Card::*field)
{
    std::lock_guard lock(s.mutex);
    Card* c = card(i);
    if (s.faults.failing(function) || !c || !out)
        return 1;
    *out = c->*field;
    return 0;
}

} // namespace fakecommon
