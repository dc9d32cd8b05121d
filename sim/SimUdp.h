// The LAN converter over UDP on 127.0.0.1: answers "[TYP]", "[VERZE]" and "[LINQO2]"
// datagrams, performing each bus transaction on the simulated bus behind it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimLan.h"

namespace flsim {

class UdpConverter {
public:
    explicit UdpConverter(Responder bus, std::string type = "FL-2090U", std::string version = "1.02");
    ~UdpConverter();
    UdpConverter(const UdpConverter&) = delete;
    UdpConverter& operator=(const UdpConverter&) = delete;

    // Binds 127.0.0.1 with the given port (0: one chosen by the system) and starts serving;
    // false on failure.
    bool start(std::uint16_t port = 0);
    void stop();
    std::uint16_t port() const { return port_; }

    // Whether the converter answers the identification queries (default: both).
    void setIdentification(bool answerType, bool answerVersion);
    // Lets a test rewrite the answers to one request: given the request text (without the
    // line end) and the proper answer text, returns the texts to send, in order.
    using AnswerHook = std::function<std::vector<std::string>(const std::string& request, const std::string& answer)>;
    void setAnswerHook(AnswerHook hook);

    // Every datagram received, as it arrived (thread-safe).
    std::vector<Bytes> received() const;
    void clearReceived();

    // The answer text for one "[LINQO2]" request text, or empty when the request is not
    // one the converter accepts (public for the converter's own checks).
    std::string answerTransaction(const std::string& request);

private:
    void run();
    std::string answer(const std::string& text);

    Responder bus_;
    std::string type_, version_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    bool answerType_ = true, answerVersion_ = true;
    AnswerHook hook_;
    std::vector<Bytes> received_;
};

// A text as the converter puts it on the wire: CR LF, NUL padding to a multiple of 4, NUL.
Bytes udpDatagram(const std::string& text);

} // namespace flsim
