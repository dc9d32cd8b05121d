// What the fake driver libraries share: the way a test hands them the simulated bus, and
// the bus transaction as a converter or a card performs it on its own (request CRC,
// waiting for the reply, checking it, repeating).
#pragma once

#include <cstdint>

extern "C" {
// The simulated bus as the fakes see it: offers the 8-byte request (the fake adds no CRC;
// the bus side does) and receives the complete reply frame with its CRC, or nothing.
// Returns the number of reply bytes stored in `reply` (at most `capacity`), 0 for silence;
// `delayMs` receives how long the module takes to answer.
typedef int (*FakeBusFn)(void* ctx, const std::uint8_t request[8], std::uint8_t* reply,
                         int capacity, int* delayMs);
}

namespace fakebus {

struct Result {
    std::uint8_t status = 4;       // common status code: 0, 4, 5, 6, 8, 9
    std::uint8_t replyStatus = 0;  // reply frame byte 3
    std::uint8_t data[16] = {};    // reply frame bytes 4-19 (0 past the frame)
    std::uint8_t repeats = 0;      // repeats used
    std::uint32_t busTime = 0;     // time on the bus, tenths of a millisecond
};

// The bus of the environment (FL_FAKE_MODULES), for trying the program by hand; false when
// none is set.
bool defaultBus(FakeBusFn& bus, void*& ctx);

// Baud rate of a converter baud index (0 = 600 ... 8 = 115200, 9 = 230400 ... 13 = 1382400;
// anything else 9600).
std::uint32_t baudOfIndex(unsigned index);

// One bus transaction with `repeats` repeats, as a converter performs it. A reply slower
// than `timeoutMs` counts as no reply. The call itself does not wait. Without a bus the
// environment's bus is used, if there is one.
Result transact(FakeBusFn bus, void* ctx, const std::uint8_t request[8], std::uint32_t baud,
                std::uint32_t timeoutMs, unsigned repeats);

} // namespace fakebus
