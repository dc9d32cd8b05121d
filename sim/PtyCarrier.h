// Puts a Bus behind a pseudo-terminal, as modules sit behind a serial line: the program opens
// the slave side (slavePath()) like a COM port; a thread reads request frames from the master
// side and writes the modules' replies back after their delay.
#pragma once

#include "SimBus.h"

#include <atomic>
#include <string>
#include <thread>

namespace flsim {

enum class Framing { Linqo2, ModbusRtu };

class PtyCarrier {
public:
    struct Options {
        Framing framing = Framing::Linqo2;
        // A receiver that has heard part of a frame drops it after this much silence.
        int frameGapMs = 20;
        // Modules answer only when the line's baud rate is theirs and the framing is that of
        // their protocol, as on a real line. Off by default: tests then need not set the line up.
        bool strictLine = false;
    };

    explicit PtyCarrier(Bus& bus);
    PtyCarrier(Bus& bus, Options options);
    // Stops the thread promptly (even inside a reply delay) and closes the pseudo-terminal.
    ~PtyCarrier();
    PtyCarrier(const PtyCarrier&) = delete;
    PtyCarrier& operator=(const PtyCarrier&) = delete;

    bool isOpen() const { return master_ >= 0; }
    std::string errorString() const { return error_; }
    // The device the program opens, e.g. /dev/pts/7.
    const std::string& slavePath() const { return slavePath_; }
    // Request frames recognised and bytes dropped while looking for one.
    long framesHeard() const { return frames_.load(); }
    long bytesDropped() const { return dropped_.load(); }
    void stop();

private:
    void run();
    void serve(const Bytes& frame);
    bool lineMatches(const Module* module) const;
    bool sleepMs(int ms);   // false when told to stop

    Bus& bus_;
    Options options_;
    int master_ = -1;
    int slave_ = -1;
    int wake_[2] = {-1, -1};
    std::string slavePath_;
    std::string error_;
    std::atomic<bool> stopping_{false};
    std::atomic<long> frames_{0};
    std::atomic<long> dropped_{0};
    std::thread thread_;
};

} // namespace flsim
