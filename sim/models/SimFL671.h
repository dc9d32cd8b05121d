// FL-671 temperature-sensor module: eight inputs read on registers 0-7 in the module's
// number form, sensor-error flags on register 78, configuration in memory areas 1, 3 and 4,
// each laid out as a checksum word (sum of the data bytes), a length word (6, 6, 64) and the
// data from address 4: area 1 protocol, address, baud code, parity, response delay; area 3 the
// reaction to a failed sensor, a zero byte and the error value as an IEEE single; area 4 the
// constants Q and K of each input as singles. Closing an area whose checksum does not match
// its data sets "ErrCFG" (bit 0 of the status register's second byte). A restart takes the
// address, baud code and protocol from area 1.
#pragma once

#include "SimModule.h"

namespace flsim {

class FL671 : public Module {
public:
    FL671(std::uint8_t address, const std::string& type, const std::string& version);

    void setTemperature(int n, double value);
    void setSensorErrors(std::uint8_t flags);
    // Writes an area's data with its checksum and length words, as a configured module holds it.
    void storeArea(std::uint16_t area, const std::vector<std::uint8_t>& data);
    static std::uint16_t areaLength(std::uint16_t area);

protected:
    Response respond(const Request& request) override;
    void onRestart() override;
};

} // namespace flsim
