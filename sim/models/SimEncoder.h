// Incremental-encoder modules: FL-923 (three counters on an FPGA, inputs DIN0-DIN8 in
// register 64, error bits in register 114, an FPGA version that reads "FFFF" while the FPGA
// is not initialised) and FL-714/715 (one counter, inputs DIN0-DIN3, clock registers 249-254
// answered by both). Counter n is register 80 + n and counts while its bit of the run mask
// (112) is set; a mask written to 113 clears those counters and the reply's first data byte
// names the ones cleared. The configuration lives in areas 1 and 3 with their factory values.
#pragma once

#include "models/SimDigitalInputs.h"

namespace flsim {

class EncoderModule : public DigitalInputs {
public:
    EncoderModule(std::uint8_t address, const std::string& type, const std::string& version, int counters);

    void setInputStates(std::uint32_t states);  // register 64
    void setErrors(std::uint8_t errors);        // register 114
    // DEV_ERR: bit 7 of the status register's first byte.
    void setDeviceError(bool error);
};

} // namespace flsim
