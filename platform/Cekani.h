// Waiting on the monotonic clock, and a wait that another thread can cut short.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace flplat {

using Hodiny = std::chrono::steady_clock;

// Sleeps for the given time on the monotonic clock (a wall-clock change does not matter).
void Spi(std::chrono::milliseconds doba);
void SpiDo(Hodiny::time_point konec);

// A pause that Preruseni() ends at once, from any thread. Once interrupted, every further
// Cekej returns at once until Obnov() is called.
class TCekani {
public:
    // Waits for the given time; false when the wait was interrupted.
    bool Cekej(std::chrono::milliseconds doba);
    void Preruseni();
    void Obnov();
    bool Preruseno() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable podminka_;
    bool preruseno_ = false;
};

// The timer resolution calls of the original platform: nothing to do on Linux.
inline void timeBeginPeriod(unsigned) {}
inline void timeEndPeriod(unsigned) {}

} // namespace flplat
