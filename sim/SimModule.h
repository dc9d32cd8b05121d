// A simulated bus module: identification, parameter store, registers, memory areas, block
// reads, status register and restart, answering requests as the module firmware does.
// Models of particular module types derive from Module and override the hooks; they are
// registered by type text so that makeModule() and flsim create them by name.
#pragma once

#include "SimFrame.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace flsim {

// Faults a module can be told to show; they combine as bits.
enum Fault : unsigned {
    NoFault = 0,
    NoReply = 1u << 0,        // the module does not hear the request: no reply, nothing changes
    LateReply = 1u << 1,      // the reply comes lateDelayMs() later than usual
    WrongCrc = 1u << 2,       // the reply's CRC is wrong
    WrongAddress = 1u << 3,   // the reply echoes another address
    WrongCommand = 1u << 4,   // the reply echoes another command
    WrongSubCode = 1u << 5,   // the reply echoes another sub-code
    Noise = 1u << 6,          // noise() goes out before the reply frame
};
using Faults = unsigned;

// Reply status byte values of the simulated firmware.
constexpr std::uint8_t kStatusOk = 0;
constexpr std::uint8_t kStatusRefused = 1;   // unknown command or sub-code, bad restart key, no open area

// Status register, first byte: the flags the module sets itself.
constexpr std::uint8_t kStatusFlagPower = 0x10;     // "PWR": set at power-on
constexpr std::uint8_t kStatusFlagRestart = 0x20;   // "RST": set by a restart

// Parameters every module shares.
constexpr std::uint8_t kParamResponseDelayLow = 57;
constexpr std::uint8_t kParamResponseDelayHigh = 58;
constexpr std::uint8_t kParamProtocol = 59;
constexpr std::uint8_t kParamParity = 60;
constexpr std::uint8_t kParamBaud = 62;
constexpr std::uint8_t kParamAddress = 63;

// Baud rate of a baud code 0-9 (600 ... 230400), 0 for an unknown code.
std::uint32_t baudOfCode(std::uint8_t code);
// Pads or cuts a text to n characters (type texts are 8, versions 4).
std::string padText(const std::string& text, std::size_t n);

// What the module firmware answers before any fault is applied.
struct Response {
    std::uint8_t status = kStatusOk;
    Bytes data;          // reply data bytes; sized to the command's reply length when sent
    bool silent = false; // the firmware does not answer this request at all
    bool restart = false; // restart (onRestart) once the reply has been sent
};

class Module {
public:
    // type: the 8-character type text ("FL-615  "), version: 4 characters ("3.00"); shorter
    // texts are padded with blanks. The parameter store starts with this address, 9600 Bd,
    // Linqo-2 and even parity; the status register with the power-on flag.
    Module(std::uint8_t address, std::string type, std::string version);
    virtual ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Serves one request addressed to this module (thread-safe): logs it, applies the faults
    // and asks the firmware (respond) for the reply.
    Answer handle(const Request& request);

    // Identity and the communication settings in force (applied at start and at restart).
    std::uint8_t address() const;
    std::string type() const;
    std::string version() const;
    std::string fpgaVersion() const;
    void setFpgaVersion(const std::string& text);
    std::uint8_t baudCode() const;
    std::uint32_t baudRate() const;
    std::uint8_t protocol() const;   // 0 Linqo-2, 1 Modbus RTU
    // Takes the address, baud code and protocol of the parameter store into force now, as a
    // power-on does (set-up of a module whose parameters were changed before it "starts").
    void applyParameters();

    // Stores. The parameter store is memory area 1 at addresses 0-255.
    std::uint8_t parameter(std::uint8_t number) const;
    void setParameter(std::uint8_t number, std::uint8_t value);
    std::uint32_t registerValue(std::uint8_t reg) const;
    void setRegisterValue(std::uint8_t reg, std::uint32_t value);
    std::uint8_t memory(std::uint16_t area, std::uint16_t address) const;
    void setMemory(std::uint16_t area, std::uint16_t address, std::uint8_t value);
    std::optional<std::uint16_t> openArea() const;
    std::array<std::uint32_t, 4> block(std::uint8_t subCode) const;
    void setBlock(std::uint8_t subCode, const std::array<std::uint32_t, 4>& values);
    std::array<std::uint8_t, 4> statusRegister() const;
    void setStatusRegister(const std::array<std::uint8_t, 4>& value);
    int restartCount() const;
    // How long the module stays silent after a restart (default 0).
    void setRestartSilenceMs(int ms);
    // A response delay the module always keeps before it answers (default 0).
    void setReplyDelayMs(int ms);

    // Fault injection.
    void setFaults(Faults faults);                        // every request from now on
    Faults faults() const;
    // The nth request from now (1 = the next) and the count-1 after it get these faults.
    void failRequests(int nth, int count = 1, Faults faults = NoReply);
    void setLateDelayMs(int ms);                          // for LateReply (default 1000)
    void setNoise(const Bytes& noise);                    // for Noise (default 0x07 0xFF 0x00)
    // A frozen parameter accepts writes but keeps its value, so a read-back differs.
    void freezeParameter(std::uint8_t number, bool frozen = true);
    void freezeMemory(std::uint16_t area, std::uint16_t address, bool frozen = true);
    void clearFaults();                                   // all of the above back to normal

    // Requests this module heard (thread-safe), oldest first.
    std::vector<Request> requests() const;
    std::size_t requestCount() const;
    void clearRequests();

protected:
    // The firmware. Everything below runs with the module's lock held (it is recursive, so
    // hooks may call the public accessors). A model overrides respond() to add commands and
    // calls Module::respond() for the rest, or overrides the narrower hooks.
    virtual Response respond(const Request& request);
    virtual Response identify(std::uint8_t subCode);
    virtual std::uint32_t onRegisterRead(std::uint8_t reg);
    virtual std::uint8_t onRegisterWrite(std::uint8_t reg, std::uint32_t value);   // returns the status byte
    virtual std::uint8_t onParameterRead(std::uint8_t number);
    virtual std::uint8_t onParameterWrite(std::uint8_t number, std::uint8_t value);
    virtual std::uint8_t onMemoryRead(std::uint16_t area, std::uint16_t address);
    virtual std::uint8_t onMemoryWrite(std::uint16_t area, std::uint16_t address, std::uint8_t value);
    virtual std::array<std::uint32_t, 4> onBlockRead(std::uint8_t subCode);
    virtual Response onLongRead(const Request& request);    // 0xCC, 0xCE: zeros
    virtual std::uint8_t onLongWrite(const Request& request); // 0xCD, 0xCF: accepted
    virtual std::uint8_t onStatusClear();
    // After the restart request was answered: applies the address, baud and protocol of the
    // parameter store, closes any open area, sets the restart flag. Models call the base.
    virtual void onRestart();

    // Stored values without any hook or fault.
    std::uint8_t storedMemory(std::uint16_t area, std::uint16_t address) const;
    void storeMemory(std::uint16_t area, std::uint16_t address, std::uint8_t value);

    mutable std::recursive_mutex mutex_;

private:
    Answer shape(const Request& request, Response response, Faults faults);

    std::uint8_t address_;
    std::string type_, version_, fpga_ = "    ";
    std::uint8_t baudCode_ = 4, protocol_ = 0;
    std::array<std::uint8_t, 256> params_{};
    std::map<std::uint32_t, std::uint8_t> memory_;           // (area << 16 | address), areas other than 1
    std::map<std::uint8_t, std::uint32_t> registers_;
    std::map<std::uint8_t, std::array<std::uint32_t, 4>> blocks_;
    std::array<std::uint8_t, 4> status_{kStatusFlagPower, 0, 0, 0};
    std::optional<std::uint16_t> openArea_;
    int restarts_ = 0;
    int restartSilenceMs_ = 0;
    int replyDelayMs_ = 0;
    std::chrono::steady_clock::time_point silentUntil_{};

    Faults faults_ = NoFault;
    Faults windowFaults_ = NoFault;
    long windowFrom_ = 0, windowTo_ = 0;   // request numbers (1-based, counted from failRequests)
    long counted_ = 0;
    int lateDelayMs_ = 1000;
    Bytes noise_{0x07, 0xFF, 0x00};
    std::set<std::uint32_t> frozen_;       // (area << 16 | address)

    std::vector<Request> log_;
};

// Models by type text.
using ModelFactory = std::function<std::unique_ptr<Module>(std::uint8_t address, const std::string& type,
                                                           const std::string& version)>;
// Registers a model for an 8-character type text (padded if shorter). Later calls win.
void registerModel(const std::string& type, ModelFactory factory);
// Registers a model from a static object in the model's source file.
struct ModelRegistration {
    ModelRegistration(std::initializer_list<const char*> types, ModelFactory factory);
};
// The model registered for the type, else a plain Module.
std::unique_ptr<Module> makeModule(std::uint8_t address, const std::string& type, const std::string& version);
// Type texts with a registered model.
std::vector<std::string> registeredModels();

} // namespace flsim
