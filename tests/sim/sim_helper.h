// Small tools shared by the simulator tests: one request through a Bus, and a raw serial
// client on termios (written here, not taken from comm/).
#pragma once

#include "SimBus.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <string>

namespace simtest {

// A reply as the program would see it.
struct Rx {
    bool valid = false;      // a complete frame with a good CRC came back
    flsim::Bytes raw;        // what came back, as on the line
    std::uint8_t status = 0;
    flsim::Bytes data;       // reply data bytes (from byte 4)
    int delayMs = 0;
};

// Sends [address, command, sub-code, d0..d4] to the bus and decodes the Linqo-2 reply.
Rx ask(flsim::Bus& bus, std::uint8_t address, std::uint8_t command, std::uint8_t subCode,
       std::initializer_list<std::uint8_t> data = {});

// Four reply data bytes as a 32-bit value, least significant first.
std::uint32_t le32(const flsim::Bytes& data, std::size_t at = 0);

// A serial client on the slave side of a pseudo-terminal: raw mode, exclusive.
class RawPort {
public:
    explicit RawPort(const std::string& path, bool exclusive = true);
    ~RawPort();
    bool isOpen() const { return fd_ >= 0; }
    QString error() const { return error_; }
    int fd() const { return fd_; }
    bool setBaud(std::uint32_t baud);
    bool write(const flsim::Bytes& bytes);
    // Reads until n bytes came or the time is up.
    flsim::Bytes read(std::size_t n, int timeoutMs);
    void flushInput();

private:
    int fd_ = -1;
    QString error_;
};

} // namespace simtest
