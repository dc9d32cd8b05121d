/*
 * Simulates a converter's bus transaction. transact repeats attempt until one succeeds or the
 * repeats run out, and adds up the bus time in tenths of a millisecond. Each attempt asks the
 * callback for a reply, finds the echo of the request's first three bytes, then checks the length
 * expected for the command and the CRC. It sets the status to 4 for silence or a late reply, 6 for
 * too short, 8 for no echo, 9 for a CRC mismatch and 0 for success.
 */
#include "FakeBus.h"

#include <cstring>

namespace fakebus {

namespace {

// Reflected CRC-16 with polynomial 0xA001 and start value 0xFFFF; the frame carries it low byte
// first.
std::uint16_t crc16(const std::uint8_t* p, int n)
{
    std::uint16_t crc = 0xFFFF;
    for (int i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

int replyLength(std::uint8_t command)
{
    switch (command) {
    case 0xCA: return 22;
    case 0xCC: return 266;
    case 0xCE: return 522;
    default: return 10;
    }
}

// One attempt; fills r except repeats.
void attempt(FakeBusFn bus, void* ctx, const std::uint8_t req[8], std::uint32_t baud,
             std::uint32_t timeoutMs, Result& r, std::uint32_t& time01)
{
    std::uint8_t reply[1024];
    int delay = 0;
    int n = bus ? bus(ctx, req, reply, static_cast<int>(sizeof reply), &delay) : 0;
    if (n < 0)
        n = 0;
    if (n > static_cast<int>(sizeof reply))
        n = sizeof reply;
    // 11 bits per byte on the line: start, 8 data, parity or stop, stop.
    const std::uint32_t reqTime = 10u * 10u * 11u * 1000u / (baud ? baud : 9600);
    // Cleared on every attempt so that a failed repeat keeps no data from an earlier one.
    std::memset(r.data, 0, sizeof r.data);
    r.replyStatus = 0;
    // A negative delay or one over the timeout counts as silence and costs the request plus the
    // whole timeout; at 9600 baud the request costs 1100000 / 9600 = 114 tenths.
    if (n == 0 || delay < 0 || static_cast<std::uint32_t>(delay) > timeoutMs) {
        time01 += reqTime + timeoutMs * 10u;
        r.status = 4;
        return;
    }
    time01 += reqTime + static_cast<std::uint32_t>(delay) * 10u
              + static_cast<std::uint32_t>(n) * 10u * 11u * 1000u / (baud ? baud : 9600);
    const int expected = replyLength(req[1]);
    // Skip anything before the echo of address, command and sub-code.
    int start = -1;
    // Needs at least three bytes, and leading stray bytes are skipped.
    for (int i = 0; i + 2 < n; ++i) {
        if (reply[i] == req[0] && reply[i + 1] == req[1] && reply[i + 2] == req[2]) {
            start = i;
            break;
        }
    }
    if (start < 0) {
        // Three or more bytes without the echo give status 8; fewer than three give status 6.
        r.status = (n >= 3) ? 8 : 6;
        return;
    }
    if (n - start < expected) {
        r.status = 6;
        return;
    }
    const std::uint8_t* f = reply + start;
    const std::uint16_t crc = crc16(f, expected - 2);
    if (f[expected - 2] != (crc & 0xFF) || f[expected - 1] != (crc >> 8)) {
        r.status = 9;
        return;
    }
    r.status = 0;
    r.replyStatus = f[3];
    for (int i = 0; i < 16 && 4 + i < expected; ++i)
        r.data[i] = f[4 + i];
}

} // namespace

std::uint32_t baudOfIndex(unsigned index)
{
    static const std::uint32_t tab[] = {600,    1200,   2400,   4800,   9600,   19200,  38400,
                                        57600,  115200, 230400, 460800, 691200, 921600, 1382400};
    // Any index past the 14 entries gives 9600.
    return index < sizeof tab / sizeof tab[0] ? tab[index] : 9600;
}

Result transact(FakeBusFn bus, void* ctx, const std::uint8_t request[8], std::uint32_t baud,
                std::uint32_t timeoutMs, unsigned repeats)
{
    // With no bus at all the callback stays null, so every attempt is silence with status 4.
    if (!bus)
        defaultBus(bus, ctx);
    Result r;
    std::uint32_t time01 = 0;
    unsigned attempts = 0;
    do {
        attempt(bus, ctx, request, baud, timeoutMs, r, time01);
        ++attempts;
    } while (r.status != 0 && attempts <= repeats);
    r.repeats = static_cast<std::uint8_t>(attempts - 1);
    r.busTime = time01;
    return r;
}

} // namespace fakebus
