// The simulated module bus: modules that answer Linqo-2 request frames as real modules do.
// Written from the module side of the protocol, independently of comm/, so that a fault in
// one cannot hide a fault in the other. Carriers (pty, UDP, Modbus TCP, fake driver
// libraries) put a Bus behind each interface.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace flsim {

using Bytes = std::vector<std::uint8_t>;

// CRC-16/MODBUS (init 0xFFFF, poly 0xA001 reflected, no final xor).
std::uint16_t crc16(const std::uint8_t* data, std::size_t n);
inline std::uint16_t crc16(const Bytes& b) { return crc16(b.data(), b.size()); }
// Appends the CRC, low byte first.
void appendCrc(Bytes& frame);

// Request and reply lengths (before the CRC / with the CRC) by command, as on the line.
std::size_t requestLength(std::uint8_t command);   // 8, 264 (0xCD), 520 (0xCF)
std::size_t replyLength(std::uint8_t command);     // 10, 22 (0xCA), 266 (0xCC), 522 (0xCE)

class Module;

// What goes back on the line for one request.
struct Reply {
    Bytes bytes;        // complete reply frame(s) including CRC and any injected noise; empty = silence
    int delayMs = 0;    // how long the module waits before it answers
};

class Bus {
public:
    Bus();
    ~Bus();
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    // Adds a module; the bus owns it. Returns it for further set-up.
    Module& add(std::unique_ptr<Module> module);
    // The module answering at an address, or nullptr.
    Module* module(std::uint8_t address);
    std::vector<Module*> modules();

    // Offers one complete Linqo-2 request frame (with CRC) to the bus.
    Reply transact(const Bytes& requestFrame);
    // The same for a bare 8-byte request (converters add the CRC themselves).
    Reply transactRequest(const std::uint8_t request[8]);

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Module>> modules_;
};

} // namespace flsim
