// The simulated module bus: modules that answer Linqo-2 request frames as real modules do.
// Written from the module side of the protocol, independently of comm/, so that a fault in
// one cannot hide a fault in the other. Carriers (pty, UDP, Modbus TCP, fake driver
// libraries) put a Bus behind each interface.
#pragma once

#include "SimFrame.h"
#include "SimModule.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace flsim {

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
    // Adds the model registered for the type text (a plain Module when none is).
    Module& add(std::uint8_t address, const std::string& type, const std::string& version);
    // The module answering at an address, or nullptr.
    Module* module(std::uint8_t address);
    std::vector<Module*> modules();

    // The answer of the module at the request's address; silence when none is there.
    Answer answer(const Request& request);

    // Offers one complete Linqo-2 request frame (with CRC) to the bus. A frame with a wrong
    // CRC or length is not heard by any module.
    Reply transact(const Bytes& requestFrame);
    // The same for a bare 8-byte request (converters add the CRC themselves).
    Reply transactRequest(const std::uint8_t request[8]);
    // One complete Modbus RTU frame with function 0x45 (with CRC); the reply in the same framing.
    Reply transactModbus(const Bytes& modbusFrame);

    // Every request the bus heard, answered or not (thread-safe).
    struct LogEntry {
        Request request;
        bool answered = false;
        std::chrono::steady_clock::time_point when;
    };
    std::vector<LogEntry> log() const;
    std::size_t logSize() const;
    void clearLog();
    // Waits until the log holds at least n entries; false on timeout.
    bool waitForLog(std::size_t n, int timeoutMs) const;
    // Called on the carrier's thread for every request heard (flsim prints them).
    void setObserver(std::function<void(const LogEntry&)> observer);

private:
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Module>> modules_;
    mutable std::mutex logMutex_;
    mutable std::condition_variable logChanged_;
    std::vector<LogEntry> log_;
    std::function<void(const LogEntry&)> observer_;
};

} // namespace flsim
