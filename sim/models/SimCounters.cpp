/*
 * Simulates counter modules with a clock on top of DigitalInputs. Counter values sit in registers
 * 80 + i, consumption models keep decimal and whole parts in slots 0 and 1 of blocks 136 + i, and
 * the clock is system time shifted by a stored offset. The constructor writes the factory
 * configuration into areas 3 and 4 and their copies, starts every counter and stamps the
 * power-time registers. respond watches memory area closes to copy areas 3 and 4 into their
 * mirrors, and answers clear requests itself. The register and block hooks serve the clock,
 * consumption writes and counter reads that advance running counters.
 */
#include "SimCounters.h"

namespace flsim {

namespace {
using namespace std::chrono;

std::array<std::uint8_t, 4> dateBytes(system_clock::time_point t)
{
    // The date is taken from the system clock's day count, so it is a UTC calendar date; the year
    // is split into low and high bytes.
    const year_month_day d{floor<days>(t)};
    const int y = int(d.year());
    return {std::uint8_t(unsigned(d.day())), std::uint8_t(unsigned(d.month())), std::uint8_t(y), std::uint8_t(y >> 8)};
}

std::array<std::uint8_t, 4> timeBytes(system_clock::time_point t)
{
    // The seconds since midnight are split by hh_mm_ss; the fourth byte is always 0.
    const auto s = floor<seconds>(t) - floor<days>(t);
    const hh_mm_ss<seconds> h{s};
    return {std::uint8_t(h.seconds().count()), std::uint8_t(h.minutes().count()), std::uint8_t(h.hours().count()), 0};
}

std::uint32_t le(const std::array<std::uint8_t, 4>& b)
{
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}
} // namespace

CounterModule::CounterModule(std::uint8_t address, const std::string& type, const std::string& version, int counters,
                             bool consumption)
    : DigitalInputs(address, type, version, counters), counters_(counters), consumption_(consumption)
{
    // countingInputs turns off the base factory parameters, so only parameter 33 is set, here to
    // all ones.
    setParameter(33, 0xFF);
    // Factory configuration in areas 3 and 4 and in their second copies.
    for (std::uint16_t area : {std::uint16_t(3), std::uint16_t(257)}) {
        for (int i = 0; i < 8; ++i) {
            const auto a = std::uint16_t(32 * i);
            storeMemory(area, std::uint16_t(a + 4), 1);    // impulse number 1
            storeMemory(area, std::uint16_t(a + 8), 1);    // interval 1 s
            storeMemory(area, std::uint16_t(a + 15), 1);   // counting enabled after power-on
        }
    }
    for (std::uint16_t area : {std::uint16_t(4), std::uint16_t(258)}) {
        storeMemory(area, 8, 1);
        storeMemory(area, 9, 1);
        // 2000 is stored least significant first, as 0xD0 then 0x07.
        storeMemory(area, 10, 2000 & 0xFF);
        storeMemory(area, 11, 2000 >> 8);
    }
    // All counters start running: 4 counters give 0x0F, 8 give 0xFF.
    setRunMask(std::uint8_t((1u << counters) - 1));
    const auto t = now();
    // Registers 249 and 251 get the time and 250 and 252 the date; both pairs start as the
    // construction moment.
    for (std::uint8_t r : {249, 251})
        setRegisterValue(r, le(timeBytes(t)));
    for (std::uint8_t r : {250, 252})
        setRegisterValue(r, le(dateBytes(t)));
}

system_clock::time_point CounterModule::now() const
{
    // clockOffset_ is zero until setClock, so the clock follows system time.
    return system_clock::now() + clockOffset_;
}

void CounterModule::setClock(int year, int month, int day, int hour, int minute, int second)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const sys_days d{std::chrono::year(year) / std::chrono::month(unsigned(month)) / std::chrono::day(unsigned(day))};
    const system_clock::time_point t = d + hours(hour) + minutes(minute) + seconds(second);
    // Only the difference is stored, so the clock keeps running from the moment it was set.
    clockOffset_ = t - system_clock::now();
}

std::array<std::uint8_t, 4> CounterModule::clockTime() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return timeBytes(now());
}

std::array<std::uint8_t, 4> CounterModule::clockDate() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return dateBytes(now());
}

void CounterModule::setConsumption(int i, std::uint32_t whole, std::uint32_t decimals)
{
    // The consumption is split across block 136 + i: the decimals go in slot 0 and the whole part
    // in slot 1.
    auto b = block(std::uint8_t(136 + i));
    b[0] = decimals;
    b[1] = whole;
    setBlock(std::uint8_t(136 + i), b);
}

std::uint32_t CounterModule::consumptionWhole(int i) const
{
    return block(std::uint8_t(136 + i))[1];
}

void CounterModule::freezeMirror(std::uint16_t area, bool frozen)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (frozen)
        frozenMirrors_.insert(area);
    else
        frozenMirrors_.erase(area);
}

std::uint32_t CounterModule::counterValue(int i)
{
    const auto reg = std::uint8_t(80 + i);
    // The value before the increment is returned, so a running counter reads 7, then 8.
    const std::uint32_t v = registerValue(reg);
    if (runMask() & (1u << i))
        setRegisterValue(reg, v + 1);
    return v;
}

Response CounterModule::respond(const Request& r)
{
    if (r.command == 101 && r.subCode == 22) {
        // The area number is little-endian in data bytes 1-2. area - 254 maps 257 to 3 and 258 to
        // 4.
        const auto area = std::uint16_t(r.data[1] | r.data[2] << 8);
        // A mirror is filled only if its source area was the last one closed. Any other close in
        // between, or sub-code 24, breaks the pairing. The request then still falls through to the
        // base response.
        const bool mirror = (area == 257 && lastClosed_ == 3) || (area == 258 && lastClosed_ == 4);
        if (mirror && !frozenMirrors_.count(area))
            for (std::uint16_t a = 0; a < 512; ++a)
                storeMemory(area, a, storedMemory(std::uint16_t(area - 254), a));
        lastClosed_ = area;
    } else if (r.command == 101 && r.subCode == 24) {
        lastClosed_.reset();
    }
    if (r.command == 1 && r.subCode == 113) {
        // The mask of existing counters, for example 0xFF for eight.
        const std::uint8_t all = std::uint8_t((1u << counters_) - 1);
        Response out;
        std::uint8_t counters = 0, consumptions = 0;
        if (!clearHeld()) {
            counters = std::uint8_t(r.data[1] & all);
            // The second byte counts only on consumption models; while clearing is held, both
            // masks stay 0.
            consumptions = consumption_ ? std::uint8_t(r.data[2] & all) : 0;
        }
        for (int i = 0; i < counters_; ++i) {
            if (counters & (1u << i))
                setRegisterValue(std::uint8_t(80 + i), 0);
            if (consumptions & (1u << i))
                setConsumption(i, 0, 0);
        }
        // The reply names what was actually cleared: counters in byte 0 and consumptions in byte
        // 1.
        out.data = {counters, consumptions, 0, 0};
        return out;
    }
    return DigitalInputs::respond(r);
}

std::uint32_t CounterModule::onRegisterRead(std::uint8_t reg)
{
    switch (reg) {
    // The clock registers are computed at each read rather than stored.
    case 253:
        return le(timeBytes(now()));
    case 254:
        return le(dateBytes(now()));
    default:
        return Module::onRegisterRead(reg);
    }
}

std::uint8_t CounterModule::onRegisterWrite(std::uint8_t reg, std::uint32_t value)
{
    // b(k) is byte k of the written value, least significant first.
    const auto b = [value](int k) { return int((value >> (8 * k)) & 0xFF); };
    if (reg == 253 || reg == 254) {
        const auto d = dateBytes(now());
        const auto t = timeBytes(now());
        // A time write keeps the current date and a date write keeps the current time. For
        // example, writing 0x000C1E05 to 253 sets 12:30:05.
        if (reg == 253)
            setClock(d[2] | d[3] << 8, d[1], d[0], b(2), b(1), b(0));
        else
            setClock(b(2) | b(3) << 8, b(1), b(0), t[2], t[1], t[0]);
        return kStatusOk;
    }
    // Only 255 in the low byte resets register 78; any other value is acknowledged without change.
    if (consumption_ && reg == 78) {
        if (b(0) == 255)
            setRegisterValue(78, 0);
        return kStatusOk;
    }
    // A write to 128 + i sets the decimals in slot 0 of block 136 + i (register 130 goes to block
    // 138), while 136 + i sets the whole part in slot 1.
    if (consumption_ && reg >= 128 && reg < 128 + counters_) {
        auto blk = block(std::uint8_t(136 + reg - 128));
        blk[0] = value;
        setBlock(std::uint8_t(136 + reg - 128), blk);
        return kStatusOk;
    }
    if (consumption_ && reg >= 136 && reg < 136 + counters_) {
        auto blk = block(reg);
        blk[1] = value;
        setBlock(reg, blk);
        return kStatusOk;
    }
    return Module::onRegisterWrite(reg, value);
}

std::array<std::uint32_t, 4> CounterModule::onBlockRead(std::uint8_t k)
{
    // On counter-only models, block 0 carries counters 0-3 and block 1 carries counters 4-7, but
    // block 1 only exists on eight-counter models. Each read advances the running counters.
    if (!consumption_ && (k == 0 || (k == 1 && counters_ == 8))) {
        std::array<std::uint32_t, 4> v{};
        for (int i = 0; i < 4; ++i)
            v[i] = counterValue(4 * k + i);
        return v;
    }
    if (consumption_ && k >= 128 && k < 128 + counters_) {
        auto v = Module::onBlockRead(k);
        // Slot 0 of the stored block is replaced with the live counter value, which advances it.
        v[0] = counterValue(k - 128);
        return v;
    }
    return Module::onBlockRead(k);
}

void CounterModule::onRestart()
{
    const auto t = now();
    // Both time pairs take the same restart moment before the base restart runs.
    setRegisterValue(249, le(timeBytes(t)));
    setRegisterValue(250, le(dateBytes(t)));
    setRegisterValue(251, le(timeBytes(t)));
    setRegisterValue(252, le(dateBytes(t)));
    DigitalInputs::onRestart();
}

namespace {
ModelFactory factory(int counters, bool consumption)
{
    // The counter count and consumption flag are captured by value for each created module.
    return [counters, consumption](std::uint8_t address, const std::string& type, const std::string& version) {
        return std::make_unique<CounterModule>(address, type, version, counters, consumption);
    };
}
const ModelRegistration ctyri({"FL-223", "FL-224", "FL-233", "FL-234", "FL-223B", "FL-224B", "FL-233B", "FL-234B"},
                              factory(4, false));
const ModelRegistration osm({"FL-631", "FL-632", "FL-631B", "FL-632B"}, factory(8, false));
const ModelRegistration ctyriOdber({"FL-226", "FL-227", "FL-236", "FL-237", "FL-226B", "FL-227B", "FL-236B", "FL-237B"},
                                   factory(4, true));
const ModelRegistration osmOdber({"FL-636", "FL-637", "FL-636B", "FL-637B"}, factory(8, true));
} // namespace

} // namespace flsim
