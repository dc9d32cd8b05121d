/*
 * Sleeps on steady_clock by calling sleep_until until the deadline has passed. TCekani keeps one
 * interrupted flag under a mutex: Preruseni sets it and wakes every Cekej, and Obnov clears it.
 */
#include "Cekani.h"

#include <thread>

namespace flplat {

void Spi(std::chrono::milliseconds doba)
{
    SpiDo(Hodiny::now() + doba);
}

void SpiDo(Hodiny::time_point konec)
{
    // sleep_until on steady_clock sleeps on CLOCK_MONOTONIC.
    while (Hodiny::now() < konec)
        std::this_thread::sleep_until(konec);
}

bool TCekani::Cekej(std::chrono::milliseconds doba)
{
    std::unique_lock zamek(mutex_);
    const auto konec = Hodiny::now() + doba;
    // wait_until returns the predicate, true when interrupted, so the result is negated.
    return !podminka_.wait_until(zamek, konec, [this] { return preruseno_; });
}

void TCekani::Preruseni()
{
    {
        std::lock_guard zamek(mutex_);
        preruseno_ = true;
    }
    podminka_.notify_all();
}

void TCekani::Obnov()
{
    std::lock_guard zamek(mutex_);
    preruseno_ = false;
}

bool TCekani::Preruseno() const
{
    std::lock_guard zamek(mutex_);
    return preruseno_;
}

} // namespace flplat
