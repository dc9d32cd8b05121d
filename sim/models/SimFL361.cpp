// FL-361 analog output module: firmware 3.x restarts on command 101 / 255 under its own key
// (0, 255, 101, 0, 255) instead of the usual 1 / 255. Everything else is the common firmware.
#include "SimModule.h"

namespace flsim {
namespace {

class FL361 : public Module {
public:
    using Module::Module;

protected:
    Response respond(const Request& r) override
    {
        if (r.command == 101 && r.subCode == 255 && version().rfind("3.", 0) == 0) {
            static constexpr std::array<std::uint8_t, 5> key{0, 255, 101, 0, 255};
            Response out;
            out.restart = r.data == key;
            out.status = out.restart ? kStatusOk : kStatusRefused;
            out.data = {r.data[1], r.data[2], r.data[3], r.data[4]};
            return out;
        }
        return Module::respond(r);
    }
};

const ModelRegistration registration({"FL-361"}, [](std::uint8_t address, const std::string& type,
                                                    const std::string& version) {
    return std::make_unique<FL361>(address, type, version);
});

} // namespace
} // namespace flsim
