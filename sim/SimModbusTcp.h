// The Modbus TCP converter / gateway on 127.0.0.1: answers function 0x45 by passing the
// Linqo-2 frame to the simulated bus and returning the module's reply frame; a module that
// stays silent gives exception 11 (gateway target device failed to respond).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "SimLan.h"

namespace flsim {

class ModbusTcpGateway {
public:
    explicit ModbusTcpGateway(Responder bus);
    ~ModbusTcpGateway();
    ModbusTcpGateway(const ModbusTcpGateway&) = delete;
    ModbusTcpGateway& operator=(const ModbusTcpGateway&) = delete;

    // Listens on 127.0.0.1 with the given port (0: one chosen by the system); false on failure.
    bool start(std::uint16_t port = 0);
    void stop();
    std::uint16_t port() const { return port_; }

    // Answers every 0x45 request with this exception code instead (0: normal service).
    void setException(std::uint8_t code);
    // How long the gateway waits for a module (default 1000 ms): a later reply is silence.
    void setBusTimeoutMs(int ms);

    // Every request ADU received, and the number of connections accepted (thread-safe).
    std::vector<Bytes> requests() const;
    int connections() const;

    // The answer ADU for one complete request ADU (empty: the connection is dropped).
    Bytes answer(const Bytes& adu);

private:
    void run();

    Responder bus_;
    int listen_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::uint8_t exception_ = 0;
    int busTimeoutMs_ = 1000;
    std::vector<Bytes> requests_;
    int connections_ = 0;
};

} // namespace flsim
