// What the two LAN carriers share: the bus behind them and the converter's check of a
// module's reply.
#pragma once

#include <cstdint>
#include <functional>

#include "SimBus.h"

namespace flsim {

// The bus behind a carrier: takes one complete request frame (with CRC) and gives the
// line's answer. A carrier built on a Bus uses busResponder(bus).
using Responder = std::function<Reply(const Bytes& requestFrame)>;

inline Responder busResponder(Bus& bus)
{
    return [&bus](const Bytes& frame) { return bus.transact(frame); };
}

// The bytes with their CRC-16/MODBUS appended, low byte first.
Bytes withCrc(const std::uint8_t* data, std::size_t n);

// What a converter makes of the bytes that came back on the line for a request: the
// outcome (0 success, 4 nothing that answers the request, 6 the reply stopped short,
// 9 CRC wrong) and, on success, the reply frame itself.
struct LineResult {
    int status = 4;
    Bytes frame;
};
LineResult checkReply(const Bytes& request, const Bytes& line);

} // namespace flsim
