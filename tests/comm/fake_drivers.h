// What the tests of the driver-library transports share: loading one of the fake driver
// libraries by its build path (the transport is pointed at the same file through its
// environment variable, so both use one instance), and handing the fakes a simulated bus.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>

#include "SimBus.h"
#include "Uxxx090_dekl.h"

namespace fakedrivers {

// The simulated bus as the fake libraries call it (see sim/fake_common/FakeBus.h).
inline int busAdapter(void* ctx, const std::uint8_t request[8], std::uint8_t* reply, int capacity,
                      int* delayMs)
{
    const flsim::Reply r = static_cast<flsim::Bus*>(ctx)->transactRequest(request);
    const int n = std::min<int>(capacity, static_cast<int>(r.bytes.size()));
    if (n > 0)
        std::memcpy(reply, r.bytes.data(), static_cast<std::size_t>(n));
    *delayMs = r.delayMs;
    return n;
}
using BusFn = int (*)(void*, const std::uint8_t*, std::uint8_t*, int, int*);

inline QByteArray buildPath(const char* relative)
{
    return QByteArray(FL_BUILD_DIR) + relative;
}

// One fake library, loaded from the build tree and named in the transport's variable.
class FakeLib {
public:
    FakeLib(const char* relative, const char* variable) : path_(buildPath(relative)), variable_(variable)
    {
        qputenv(variable_, path_);
        handle_ = ::dlopen(path_.constData(), RTLD_NOW | RTLD_LOCAL);
    }
    ~FakeLib()
    {
        if (handle_)
            ::dlclose(handle_);
    }
    FakeLib(const FakeLib&) = delete;
    FakeLib& operator=(const FakeLib&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    QByteArray error() const { return handle_ ? QByteArray() : QByteArray(::dlerror()); }
    const QByteArray& path() const { return path_; }
    // Points the transport at another file (or back at the fake when empty).
    void pointAt(const QByteArray& file) const { qputenv(variable_, file.isEmpty() ? path_ : file); }

    template <class F>
    F fn(const char* name) const
    {
        return reinterpret_cast<F>(handle_ ? ::dlsym(handle_, name) : nullptr);
    }

private:
    QByteArray path_;
    const char* variable_;
    void* handle_ = nullptr;
};

// A bus with a few simulated modules.
inline std::unique_ptr<flsim::Bus> busWith(std::initializer_list<std::tuple<int, const char*, const char*>> modules)
{
    auto bus = std::make_unique<flsim::Bus>();
    for (const auto& [address, type, version] : modules)
        bus->add(std::make_unique<flsim::Module>(static_cast<std::uint8_t>(address), type, version));
    return bus;
}

inline std::string text16(const TPole16& t)
{
    return std::string(t.begin(), t.end());
}

} // namespace fakedrivers
