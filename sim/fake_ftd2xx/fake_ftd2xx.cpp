// A stand-in for the D2XX library with USB-2090 converters attached. Each converter has a
// description, a serial number and a busy flag, speaks the converter's nibble frames,
// identifies itself and performs bus transactions on the simulated bus a test hands over.
// Extra exported fake_ftd2xx_* functions let a test set it up and switch faults on.

#include "FakeCommon.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>


namespace {

using Clock = std::chrono::steady_clock;
using u8 = std::uint8_t;
using u32 = std::uint32_t;

constexpr u32 kOk = 0;
constexpr u32 kInvalidHandle = 1;
constexpr u32 kDeviceNotFound = 2;
constexpr u32 kDeviceNotOpened = 3;
constexpr u32 kIoError = 4;

struct Device {
    std::string description = "USB-2090";
    std::string serial;
    bool busy = false;      // opened by another program
    bool plugged = true;
    std::string type = "USB-2090    ";
    std::string version = "1.00";
    bool open = false;
    std::uintptr_t handle = 0;
    std::vector<u8> input;                              // bytes written, not yet a frame
    std::vector<std::pair<Clock::time_point, u8>> rx;   // answer bytes and when they arrive
    std::vector<u8> written;                            // every byte ever written
    int opens = 0;
    int closes = 0;
};

struct State : fakecommon::Common {
    std::vector<Device> devices;
    std::uintptr_t nextHandle = 0x5000;

    // Tried by hand: one free converter, serial number 1.
    State()
    {
        if (fakecommon::triedByHand()) {
            devices.emplace_back();
            devices.back().serial = "1";
        }
    }
};

State& st()
{
    static State s;
    return s;
}

bool shot(const char* name)
{
    return st().faults.shot(name);
}

int value(const char* name)
{
    return st().faults.value(name);
}

bool failing(const char* function)
{
    return st().faults.failing(function);
}

std::vector<Device*> listed()
{
    std::vector<Device*> v;
    for (auto& d : st().devices)
        if (d.plugged)
            v.push_back(&d);
    return v;
}

Device* byHandle(void* h)
{
    const auto id = reinterpret_cast<std::uintptr_t>(h);
    if (id == 0)
        return nullptr;
    for (auto& d : st().devices)
        if (d.plugged && d.open && d.handle == id)
            return &d;
    return nullptr;
}

size_t ready(const Device& d)
{
    const auto now = Clock::now();
    size_t n = 0;
    while (n < d.rx.size() && d.rx[n].first <= now)
        ++n;
    return n;
}

void putByte(std::vector<u8>& w, u8 v)
{
    w.push_back(v & 0x0F);
    w.push_back(static_cast<u8>(v >> 4));
}

std::vector<u8> buildFrame(unsigned msgNo, u8 command, const std::vector<u8>& payload)
{
    std::vector<u8> w = {0xFF, 0xFF};
    w.push_back(msgNo & 0x0F);
    w.push_back((msgNo >> 4) & 0x0F);
    w.push_back((msgNo >> 8) & 0x0F);
    w.push_back((msgNo >> 12) & 0x0F);
    w.push_back(0);
    w.push_back(0);
    putByte(w, command);
    putByte(w, 0);
    putByte(w, static_cast<u8>(2 * payload.size()));
    unsigned sum = 0;
    for (u8 b : w)
        sum += b;
    putByte(w, static_cast<u8>(0u - sum));
    if (!payload.empty()) {
        unsigned psum = 0;
        const size_t start = w.size();
        for (u8 b : payload)
            putByte(w, b);
        for (size_t i = start; i < w.size(); ++i)
            psum += w[i];
        putByte(w, static_cast<u8>(0u - psum));
    }
    return w;
}

// Queues an answer. The answer faults apply to bus-transaction answers only.
void answer(Device& d, std::vector<u8> frame, bool transaction)
{
    if (!transaction) {
        for (u8 b : frame)
            d.rx.emplace_back(Clock::now(), b);
        return;
    }
    if (shot("corrupt") && frame.size() > 18)
        frame[frame.size() - 3] ^= 0x01;   // a payload nibble: the checksum no longer holds
    if (shot("bad_length") && frame.size() >= 16) {
        // Header says 127 payload bytes, with a checksum that still holds.
        frame[12] = 0x0E;
        frame[13] = 0x0F;
        unsigned sum = 0;
        for (int i = 0; i < 14; ++i)
            sum += frame[i];
        const u8 c = static_cast<u8>(0u - sum);
        frame[14] = c & 0x0F;
        frame[15] = c >> 4;
    }
    if (shot("short") && frame.size() > 4)
        frame.resize(frame.size() - 4);
    if (shot("noise"))
        frame.insert(frame.begin(), {0x12, 0x34});
    const auto when = Clock::now() + std::chrono::milliseconds(value("late_ms"));
    for (u8 b : frame)
        d.rx.emplace_back(when, b);
}

// Takes complete frames out of the device's input and answers them.
void process(Device& d)
{
    auto& in = d.input;
    for (;;) {
        size_t s = 0;
        while (s + 1 < in.size() && !(in[s] == 0xFF && in[s + 1] == 0xFF))
            ++s;
        in.erase(in.begin(), in.begin() + static_cast<long>(s));
        if (in.size() < 16)
            return;
        unsigned sum = 0;
        for (int i = 0; i < 14; ++i)
            sum += in[i];
        bool nibbles = true;
        for (int i = 2; i < 16; ++i)
            nibbles = nibbles && in[i] < 16;
        if (!nibbles || ((sum + in[14] + 16u * in[15]) & 0xFF) != 0) {
            in.erase(in.begin(), in.begin() + 2);
            continue;
        }
        const unsigned n = in[12] + 16u * in[13];
        const size_t total = 16 + n + (n ? 2 : 0);
        if (in.size() < total)
            return;
        std::vector<u8> payload;
        bool good = true;
        if (n) {
            unsigned psum = 0;
            for (size_t i = 16; i < 16 + n; ++i) {
                psum += in[i];
                good = good && in[i] < 16;
            }
            good = good && ((psum + in[16 + n] + 16u * in[17 + n]) & 0xFF) == 0 && n % 2 == 0;
            for (size_t i = 16; good && i < 16 + n; i += 2)
                payload.push_back(static_cast<u8>(in[i] | (in[i + 1] << 4)));
        }
        const unsigned msgNo = in[2] | (in[3] << 4) | (in[4] << 8) | (in[5] << 12);
        const u8 command = static_cast<u8>(in[8] | (in[9] << 4));
        in.erase(in.begin(), in.begin() + static_cast<long>(total));
        if (!good)
            continue;
        if (command == 0) {
            if (shot("ident_silent"))
                continue;
            std::vector<u8> id(16, ' ');
            for (size_t i = 0; i < 12 && i < d.type.size(); ++i)
                id[i] = static_cast<u8>(d.type[i]);
            for (size_t i = 0; i < 4 && i < d.version.size(); ++i)
                id[12 + i] = static_cast<u8>(d.version[i]);
            answer(d, buildFrame(msgNo, 0, id), false);
        } else if (command == 10 && payload.size() == 12) {
            if (shot("lost"))
                continue;
            const u32 baud = fakebus::baudOfIndex(payload[0]);
            const u32 timeout = payload[1] | (payload[2] << 8);
            const fakebus::Result r = fakebus::transact(st().bus, st().busCtx, &payload[4], baud,
                                                        timeout, payload[3] & 15);
            std::vector<u8> p(25, 0);
            p[0] = r.status;
            const u32 ms = r.busTime / 10;
            p[1] = ms & 0xFF;
            p[2] = (ms >> 8) & 0xFF;
            p[3] = r.repeats;
            p[8] = r.replyStatus;
            std::memcpy(&p[9], r.data, 16);
            answer(d, buildFrame(shot("wrong_msgno") ? msgNo + 1 : msgNo, 10, p), true);
        }
    }
}

void copyText(char* dst, size_t cap, const std::string& s)
{
    if (!dst)
        return;
    const size_t n = std::min(cap - 1, s.size());
    std::memcpy(dst, s.data(), n);
    dst[n] = 0;
}

} // namespace

// ---- the D2XX functions --------------------------------------------------------------------

FAKE_EXPORT u32 FT_CreateDeviceInfoList(u32* count)
{
    std::lock_guard lock(st().mutex);
    if (failing("FT_CreateDeviceInfoList") || !count)
        return kIoError;
    *count = static_cast<u32>(listed().size());
    return kOk;
}

#ifndef FAKE_WITHOUT_GETDEVICEINFOLIST
FAKE_EXPORT u32 FT_GetDeviceInfoList(void*, u32* count)
{
    std::lock_guard lock(st().mutex);
    if (count)
        *count = static_cast<u32>(listed().size());
    return kOk;
}
#endif

FAKE_EXPORT u32 FT_GetDeviceInfoDetail(u32 index, u32* flags, u32* type, u32* id, u32* location,
                                       char* serial, char* description, void** handle)
{
    std::lock_guard lock(st().mutex);
    if (failing("FT_GetDeviceInfoDetail"))
        return kIoError;
    auto v = listed();
    if (index >= v.size())
        return kDeviceNotFound;
    Device& d = *v[index];
    if (flags)
        *flags = (d.busy || d.open) ? 1u : 0u;
    if (type)
        *type = 5;
    if (id)
        *id = 0x04036001;
    if (location)
        *location = 0x100 + index;
    copyText(serial, 16, d.serial);
    copyText(description, 64, d.description);
    if (handle)
        *handle = d.open ? reinterpret_cast<void*>(d.handle) : nullptr;
    return kOk;
}

FAKE_EXPORT u32 FT_ListDevices(void*, void*, u32)
{
    return kOk;
}

FAKE_EXPORT u32 FT_Open(int index, void** handle)
{
    std::lock_guard lock(st().mutex);
    if (!handle)
        return kInvalidHandle;
    *handle = nullptr;
    if (failing("FT_Open"))
        return kIoError;
    auto v = listed();
    if (index < 0 || static_cast<size_t>(index) >= v.size())
        return kDeviceNotFound;
    Device& d = *v[static_cast<size_t>(index)];
    if (d.busy || d.open)
        return kDeviceNotOpened;
    d.open = true;
    d.handle = ++st().nextHandle;
    d.input.clear();
    d.rx.clear();
    ++d.opens;
    *handle = reinterpret_cast<void*>(d.handle);
    return kOk;
}

FAKE_EXPORT u32 FT_Close(void* h)
{
    std::lock_guard lock(st().mutex);
    const auto id = reinterpret_cast<std::uintptr_t>(h);
    for (auto& d : st().devices) {
        if (d.open && d.handle == id) {
            d.open = false;
            d.handle = 0;
            ++d.closes;
            return d.plugged ? kOk : kIoError;
        }
    }
    return kInvalidHandle;
}

FAKE_EXPORT u32 FT_Read(void* h, void* buffer, u32 count, u32* got)
{
    std::lock_guard lock(st().mutex);
    if (got)
        *got = 0;
    Device* d = byHandle(h);
    if (!d)
        return kInvalidHandle;
    if (failing("FT_Read") || !buffer || !got)
        return kIoError;
    const size_t n = std::min<size_t>(count, ready(*d));
    auto* out = static_cast<u8*>(buffer);
    for (size_t i = 0; i < n; ++i)
        out[i] = d->rx[i].second;
    d->rx.erase(d->rx.begin(), d->rx.begin() + static_cast<long>(n));
    *got = static_cast<u32>(n);
    if (n > 0 && shot("read_over"))
        *got = count + 16;   // more than was asked for, let alone delivered
    return kOk;
}

FAKE_EXPORT u32 FT_Write(void* h, const void* buffer, u32 count, u32* written)
{
    std::lock_guard lock(st().mutex);
    if (written)
        *written = 0;
    Device* d = byHandle(h);
    if (!d)
        return kInvalidHandle;
    if (failing("FT_Write") || !buffer || !written)
        return kIoError;
    const auto* in = static_cast<const u8*>(buffer);
    d->written.insert(d->written.end(), in, in + count);
    d->input.insert(d->input.end(), in, in + count);
    *written = count;
    process(*d);
    return kOk;
}

FAKE_EXPORT u32 FT_ResetDevice(void* h)
{
    std::lock_guard lock(st().mutex);
    Device* d = byHandle(h);
    if (!d)
        return kInvalidHandle;
    if (failing("FT_ResetDevice"))
        return kIoError;
    d->input.clear();
    return kOk;
}

FAKE_EXPORT u32 FT_Purge(void* h, u32 mask)
{
    std::lock_guard lock(st().mutex);
    Device* d = byHandle(h);
    if (!d)
        return kInvalidHandle;
    if (failing("FT_Purge"))
        return kIoError;
    if (mask & 1)
        d->rx.clear();
    if (mask & 2)
        d->input.clear();
    return kOk;
}

FAKE_EXPORT u32 FT_SetTimeouts(void* h, u32, u32)
{
    std::lock_guard lock(st().mutex);
    if (!byHandle(h))
        return kInvalidHandle;
    return failing("FT_SetTimeouts") ? kIoError : kOk;
}

FAKE_EXPORT u32 FT_GetQueueStatus(void* h, u32* waiting)
{
    std::lock_guard lock(st().mutex);
    Device* d = byHandle(h);
    if (!d)
        return kInvalidHandle;
    if (failing("FT_GetQueueStatus") || !waiting)
        return kIoError;
    *waiting = static_cast<u32>(ready(*d));
    return kOk;
}

// ---- control of the fake, for tests --------------------------------------------------------

// Removes every converter, fault and the bus.
FAKE_EXPORT void fake_ftd2xx_reset()
{
    std::lock_guard lock(st().mutex);
    st().devices.clear();
    st().clearCommon();
}

// Adds a device; returns its number (0, 1, ...), which the other control functions take.
FAKE_EXPORT int fake_ftd2xx_add_device(const char* description, const char* serial, int busy)
{
    std::lock_guard lock(st().mutex);
    Device d;
    d.description = description ? description : "";
    d.serial = serial ? serial : "";
    d.busy = busy != 0;
    st().devices.push_back(d);
    return static_cast<int>(st().devices.size()) - 1;
}

// The converter's identification: type (12 characters) and version (4 characters).
FAKE_EXPORT void fake_ftd2xx_set_identity(int dev, const char* type, const char* version)
{
    std::lock_guard lock(st().mutex);
    if (dev < 0 || static_cast<size_t>(dev) >= st().devices.size())
        return;
    st().devices[static_cast<size_t>(dev)].type = type ? type : "";
    st().devices[static_cast<size_t>(dev)].version = version ? version : "";
}

// Unplugging drops the device from the list and invalidates its open handle.
FAKE_EXPORT void fake_ftd2xx_set_plugged(int dev, int plugged)
{
    std::lock_guard lock(st().mutex);
    if (dev < 0 || static_cast<size_t>(dev) >= st().devices.size())
        return;
    Device& d = st().devices[static_cast<size_t>(dev)];
    d.plugged = plugged != 0;
    if (!d.plugged) {
        d.open = false;
        d.handle = 0;
        d.rx.clear();
        d.input.clear();
    }
}

FAKE_EXPORT void fake_ftd2xx_set_bus(FakeBusFn bus, void* ctx)
{
    st().setBus(bus, ctx);
}

// Fault switches. Counted (the next `value` occasions, -1 = always, 0 = off):
//   "fail:<D2XX function name>"  the call returns an I/O error
//   "ident_silent"   an identification query gets no answer
//   "lost"           a bus-transaction frame gets no answer
//   "read_over"      a read that delivers bytes reports 16 more than were asked for
// and, for the answers to bus-transaction frames:
//   "corrupt"        the payload checksum is wrong
//   "wrong_msgno"    the answer carries another message number
//   "bad_length"     the header claims more payload than is sent (its checksum holds)
//   "short"          the last four bytes are missing
//   "noise"          two stray bytes precede the answer
// Value: "late_ms"   bus-transaction answers arrive that many milliseconds late.
FAKE_EXPORT void fake_ftd2xx_fault(const char* name, int value)
{
    st().setFault(name, value);
}

// Copies up to `capacity` of the bytes written to the device so far; returns their count.
FAKE_EXPORT int fake_ftd2xx_written(int dev, unsigned char* out, int capacity)
{
    std::lock_guard lock(st().mutex);
    if (dev < 0 || static_cast<size_t>(dev) >= st().devices.size())
        return -1;
    const auto& w = st().devices[static_cast<size_t>(dev)].written;
    const size_t n = std::min<size_t>(w.size(), static_cast<size_t>(std::max(capacity, 0)));
    if (out && n > 0)
        std::memcpy(out, w.data(), n);
    return static_cast<int>(w.size());
}

FAKE_EXPORT void fake_ftd2xx_clear_written(int dev)
{
    std::lock_guard lock(st().mutex);
    if (dev >= 0 && static_cast<size_t>(dev) < st().devices.size())
        st().devices[static_cast<size_t>(dev)].written.clear();
}

// "opens", "closes" (counts) or "open" (1 while open) of a device.
FAKE_EXPORT int fake_ftd2xx_stat(const char* what, int dev)
{
    std::lock_guard lock(st().mutex);
    if (!what || dev < 0 || static_cast<size_t>(dev) >= st().devices.size())
        return -1;
    const Device& d = st().devices[static_cast<size_t>(dev)];
    const std::string w = what;
    if (w == "opens")
        return d.opens;
    if (w == "closes")
        return d.closes;
    if (w == "open")
        return d.open ? 1 : 0;
    return -1;
}
