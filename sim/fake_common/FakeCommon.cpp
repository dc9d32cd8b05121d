/*
 * Counts down the fault switches and checks whether FL_FAKE_MODULES is set and not empty.
 */
#include "FakeCommon.h"

#include <cstdlib>

namespace fakecommon {

bool Faults::shot(const std::string& name)
{
    auto it = map_.find(name);
    if (it == map_.end() || it->second == 0)
        return false;
    // -1 is never decremented, so such a switch fires on every call.
    if (it->second > 0)
        --it->second;
    return true;
}

int Faults::value(const std::string& name) const
{
    auto it = map_.find(name);
    return it == map_.end() ? 0 : it->second;
}

bool triedByHand()
{
    const char* modules = std::getenv("FL_FAKE_MODULES");
    return modules && *modules;
}

} // namespace fakecommon
