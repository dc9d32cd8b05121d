// Counter modules with a real-time clock: FL-223/224/233/234 and FL-631/632 (4 or 8 counters)
// and FL-226/227/236/237 and FL-636/637 (4 or 8 counters with consumption and capture), each
// also as its B variant. The configuration lives in memory areas 1, 3 and 4; areas 257 and 258
// are the second copies of 3 and 4 and take their area's content when they are closed right
// after it. Counter values are registers 80 + i and come out in blocks 0 and 1 (counters only)
// or 128 + i (consumption models, with blocks 136 + i .. 160 + i); running counters advance
// each time they are read. Register 113 clears counters (first byte) or consumptions (second
// byte) and names what it cleared in the same reply bytes. The clock runs from the moment it
// was set through 253 (time) and 254 (date); a restart stores the power-off and power-on times.
#pragma once

#include "models/SimDigitalInputs.h"

#include <chrono>

namespace flsim {

class CounterModule : public DigitalInputs {
public:
    CounterModule(std::uint8_t address, const std::string& type, const std::string& version, int counters,
                  bool consumption);

    bool consumption() const { return consumption_; }
    // Consumption of counter i: whole part and nine decimal places.
    void setConsumption(int i, std::uint32_t whole, std::uint32_t decimals);
    std::uint32_t consumptionWhole(int i) const;
    // A mirror that no longer takes its area's content when closed.
    void freezeMirror(std::uint16_t area, bool frozen = true);
    // The clock as [second, minute, hour, 0] and [day, month, year low, year high].
    std::array<std::uint8_t, 4> clockTime() const;
    std::array<std::uint8_t, 4> clockDate() const;
    void setClock(int year, int month, int day, int hour, int minute, int second);

protected:
    Response respond(const Request& request) override;
    std::uint32_t onRegisterRead(std::uint8_t reg) override;
    std::uint8_t onRegisterWrite(std::uint8_t reg, std::uint32_t value) override;
    std::array<std::uint32_t, 4> onBlockRead(std::uint8_t subCode) override;
    void onRestart() override;

private:
    std::chrono::system_clock::time_point now() const;
    std::uint32_t counterValue(int i);   // advances a running counter

    int counters_;
    bool consumption_;
    std::chrono::system_clock::duration clockOffset_{};
    std::optional<std::uint16_t> lastClosed_;
    std::set<std::uint16_t> frozenMirrors_;
};

} // namespace flsim
