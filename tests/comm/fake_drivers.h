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
#include <vector>

#include "SimBus.h"
#include "Txxx090.h"
#include "Upci2090.h"
#include "Upci2094u.h"
#include "Uusb2090.h"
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

// Control functions every fake exports under its own prefix.
using ResetFn = void (*)();
using SetBusFn = void (*)(BusFn, void*);
using FaultFn = void (*)(const char*, int);
using CardFaultFn = void (*)(int, const char*, int);
using StatFn = int (*)(const char*, int);
using AddDeviceFn = int (*)(const char*, const char*, int);
using AddCardFn = int (*)(Cardinal, Cardinal, Cardinal);

// One request [bytes 0-7] through the facade; the status as Txxx090_Prikaz takes it: the
// code returned, else the status output.
inline Cardinal sendRequest(Byte interfaceIndex, THandle h, const std::vector<std::uint8_t>& request,
                            TBuffer& buf, Cardinal& statusR)
{
    TBuffer frame{};
    std::copy(request.begin(), request.end(), frame.begin());
    Cardinal status = 12345;
    const Cardinal r = Txxx090_Send(interfaceIndex, h, frame.data(), buf.data(), &statusR, &status);
    return r != 0 ? r : status;
}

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

// The fake reset, the transport pointed at it again and a new bus with modules 5 (FL-714) and
// 17 (FL-205) handed to it; the bus, to be kept while the fake is in use.
inline std::unique_ptr<flsim::Bus> freshFake(const FakeLib& lib, ResetFn reset, SetBusFn setBus)
{
    reset();
    lib.pointAt({});
    auto bus = busWith({{5, "FL-714", "3.00"}, {17, "FL-205", "2.10"}});
    setBus(busAdapter, bus.get());
    return bus;
}

inline std::string text16(const TPole16& t)
{
    return std::string(t.begin(), t.end());
}

// The three fake driver libraries together, each with one converter or card in front of a
// simulated bus: the USB-2090 with serial number 20901, the PCI-2090 at bus 1, slot 4, the
// PCI-2094U at bus 2, slot 6.
class FakeDrivers {
public:
    FakeLib usb{"/sim/fake_ftd2xx/libftd2xx.so", Uusb2090::PromennaFTD2XX};
    FakeLib pci{"/sim/fake_kx7710/libNORAX_KX7710.so", Upci2090::PromennaKX7710};
    FakeLib pciu{"/sim/fake_kx741/libNORAX_KX741.so", Upci2094u::PromennaKX741};

    // Puts the converter or card of interface 2, 6 or 7 in front of the bus.
    void prepare(int interfaceIndex, flsim::Bus* bus) const
    {
        switch (interfaceIndex) {
        case 2:
            usb.fn<ResetFn>("fake_ftd2xx_reset")();
            usb.fn<AddDeviceFn>("fake_ftd2xx_add_device")("USB-2090", "20901", 0);
            usb.fn<SetBusFn>("fake_ftd2xx_set_bus")(busAdapter, bus);
            break;
        case 6:
            pci.fn<ResetFn>("fake_kx7710_reset")();
            pci.fn<AddCardFn>("fake_kx7710_add_card")(384, 1, 4);
            pci.fn<SetBusFn>("fake_kx7710_set_bus")(busAdapter, bus);
            break;
        case 7:
            pciu.fn<ResetFn>("fake_kx741_reset")();
            pciu.fn<AddCardFn>("fake_kx741_add_card")(1025, 2, 6);
            pciu.fn<SetBusFn>("fake_kx741_set_bus")(busAdapter, bus);
            break;
        }
    }
    void prepareAll(flsim::Bus* bus) const
    {
        for (int i : {2, 6, 7})
            prepare(i, bus);
    }
    // Points the transports back at the fakes and empties them.
    void clear() const
    {
        usb.pointAt({});
        pci.pointAt({});
        pciu.pointAt({});
        usb.fn<ResetFn>("fake_ftd2xx_reset")();
        pci.fn<ResetFn>("fake_kx7710_reset")();
        pciu.fn<ResetFn>("fake_kx741_reset")();
    }
};

} // namespace fakedrivers
