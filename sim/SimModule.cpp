/*
 * Implements the simulated module firmware and the registry of module models. handle() takes each
 * request under the recursive mutex: it logs and counts it, merges standing and windowed faults,
 * stays silent where told, lets the virtual respond() choose a Response through the overridable
 * hooks, and shape() builds the Answer frame with the faults applied. The hooks default to the
 * plain stores: params_ for area 1 below 256, memory_, registers_ and blocks_. A restart request
 * takes the parameter store into force only after its reply is shaped. A process-wide map from
 * padded type text to factory lets makeModule() build registered models, else a plain Module.
 */
#include "SimModule.h"

#include <algorithm>
#include <thread>

namespace flsim {

namespace {
// Area in the high 16 bits, address in the low: area 2, address 0x10 gives 0x00020010.
constexpr std::uint32_t key(std::uint16_t area, std::uint16_t address)
{
    return (std::uint32_t(area) << 16) | address;
}
// The whole data vector of a command 1, sub-code 255 request must equal these five bytes, d[0]
// included.
constexpr std::array<std::uint8_t, 5> kRestartKey{0, 255, 1, 0, 255};
} // namespace

std::uint32_t baudOfCode(std::uint8_t code)
{
    // The code indexes the table: 4 gives 9600, and 10 or more gives 0.
    static constexpr std::uint32_t rates[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
    return code < 10 ? rates[code] : 0;
}

std::string padText(const std::string& text, std::size_t n)
{
    // Cut first, then padded with blanks: "3.0" with n = 4 becomes "3.0 ".
    std::string s = text.substr(0, n);
    s.resize(n, ' ');
    return s;
}

Module::Module(std::uint8_t address, std::string type, std::string version)
    : address_(address), type_(padText(type, 8)), version_(padText(version, 4))
{
    // Only the address and baud parameters are seeded; every other parameter starts at 0. address_
    // and baudCode_ already match them without applyParameters().
    params_[kParamAddress] = address;
    params_[kParamBaud] = 4;   // 9600 Bd
}

Module::~Module() = default;

Answer Module::handle(const Request& request)
{
    std::lock_guard lock(mutex_);
    log_.push_back(request);
    // Counted before any silence, so the numbers failRequests() sets up include requests that got
    // no reply.
    ++counted_;
    Faults faults = faults_;
    // windowFrom_ = windowTo_ = 0 matches no request, since counted_ is at least 1 here.
    if (counted_ >= windowFrom_ && counted_ <= windowTo_)
        faults |= windowFaults_;

    // Returns before respond(), so the request changes no state; it is still logged and counted.
    if (faults & NoReply)
        return {};
    if (restartSilenceMs_ > 0 && std::chrono::steady_clock::now() < silentUntil_)
        return {};

    Response response = respond(request);
    // Read before the Response is moved into shape().
    const bool restart = response.restart;
    Answer answer = shape(request, std::move(response), faults);
    // Runs after the answer is built, so a new address, baud or protocol applies only from the
    // next request on.
    if (restart)
        onRestart();
    return answer;
}

Answer Module::shape(const Request& request, Response response, Faults faults)
{
    Answer a;
    if (response.silent)
        return a;
    a.silent = false;
    // Pads with zeros or truncates, so every reply has the command's data length whatever the hook
    // returned.
    response.data.resize(replyDataLength(request.command), 0);
    a.frame = {request.address, request.command, request.subCode, response.status};
    a.frame.insert(a.frame.end(), response.data.begin(), response.data.end());
    // The echo faults add 1 to the echoed byte, and the cast wraps 255 to 0.
    if (faults & WrongAddress)
        a.frame[0] = static_cast<std::uint8_t>(request.address + 1);
    if (faults & WrongCommand)
        a.frame[1] = static_cast<std::uint8_t>(request.command + 1);
    if (faults & WrongSubCode)
        a.frame[2] = static_cast<std::uint8_t>(request.subCode + 1);
    a.corruptCrc = (faults & WrongCrc) != 0;
    if (faults & Noise)
        a.noise = noise_;
    // replyDelayMs_ 5 with LateReply and the default lateDelayMs_ of 1000 gives 1005 ms.
    a.delayMs = replyDelayMs_ + ((faults & LateReply) ? lateDelayMs_ : 0);
    return a;
}

Response Module::respond(const Request& r)
{
    Response out;
    const auto& d = r.data;
    // Both helpers are little-endian: word takes low then high, and le32 yields the low byte
    // first.
    auto word = [](std::uint8_t lo, std::uint8_t hi) { return std::uint16_t(lo | (hi << 8)); };
    auto le32 = [](std::uint32_t v) {
        return Bytes{std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    };

    switch (r.command) {
    case 0:   // register read
        out.data = le32(onRegisterRead(r.subCode));
        return out;
    case 1:   // register write, or the restart under the key on register 255
        // The restart echoes d[1..4] either way and is refused unless the key matches.
        if (r.subCode == 255) {
            out.restart = d == kRestartKey;
            out.status = out.restart ? kStatusOk : kStatusRefused;
            out.data = {d[1], d[2], d[3], d[4]};
            return out;
        }
        // The register value is built little-endian from d[1..4]; d[0] is not used.
        out.status = onRegisterWrite(r.subCode, std::uint32_t(d[1]) | (std::uint32_t(d[2]) << 8)
                                                    | (std::uint32_t(d[3]) << 16) | (std::uint32_t(d[4]) << 24));
        out.data = {d[1], d[2], d[3], d[4]};
        return out;
    case 100:
        if (r.subCode == 0) {
            out.data.assign(status_.begin(), status_.end());
            return out;
        }
        break;
    case 101:
        if (r.subCode == 0) {
            out.status = onStatusClear();
            return out;
        }
        if (r.subCode == 24) {
            // Sub-code 24 opens the area numbered by d[1..2], low byte first; sub-code 22 closes
            // it. Both echo the data.
            openArea_ = word(d[1], d[2]);
            out.data = {d[1], d[2], d[3], d[4]};
            return out;
        }
        if (r.subCode == 22) {
            openArea_.reset();
            out.data = {d[1], d[2], d[3], d[4]};
            return out;
        }
        break;
    case 102:
        if (r.subCode == 0) {
            const std::uint8_t p = d[1];
            // Parameter read replies with the number twice and the value twice, calling the hook
            // twice.
            out.data = {p, p, onParameterRead(p), onParameterRead(p)};
            return out;
        }
        if (r.subCode == 22) {
            // Address from d[1..2] and area from d[3..4], both little-endian; four consecutive
            // bytes are read, and m + i wraps at 65535.
            const std::uint16_t m = word(d[1], d[2]);
            const std::uint16_t area = word(d[3], d[4]);
            for (int i = 0; i < 4; ++i)
                out.data.push_back(onMemoryRead(area, static_cast<std::uint16_t>(m + i)));
            return out;
        }
        break;
    case 103:
        if (r.subCode == 0) {
            const std::uint8_t p = d[1];
            // The value comes from d[3]; d[2] is not used.
            out.status = onParameterWrite(p, d[3]);
            out.data = {d[1], d[2], d[3], d[4]};
            return out;
        }
        // Sub-code 20 writes d[3] and d[4] to m and m + 1 in the open area; the first byte's
        // failing status wins over the second's.
        if (r.subCode == 20) {
            out.data = {d[1], d[2], d[3], d[4]};
            if (!openArea_) {
                out.status = kStatusRefused;
                return out;
            }
            const std::uint16_t m = word(d[1], d[2]);
            const std::uint8_t s0 = onMemoryWrite(*openArea_, m, d[3]);
            const std::uint8_t s1 = onMemoryWrite(*openArea_, static_cast<std::uint16_t>(m + 1), d[4]);
            out.status = s0 != kStatusOk ? s0 : s1;
            return out;
        }
        break;
    case 200:
        return identify(r.subCode);
    case 202: {
        for (std::uint32_t v : onBlockRead(r.subCode)) {
            const Bytes b = le32(v);
            out.data.insert(out.data.end(), b.begin(), b.end());
        }
        return out;
    }
    case 0xCC:
    case 0xCE:
        return onLongRead(r);
    case 0xCD:
    case 0xCF:
        out.status = onLongWrite(r);
        return out;
    default:
        break;
    }
    // Unknown commands and unknown sub-codes of known commands all end here as refused.
    out.status = kStatusRefused;
    return out;
}

Response Module::identify(std::uint8_t subCode)
{
    Response out;
    const std::string* text = nullptr;
    std::size_t from = 0;
    switch (subCode) {
    case 0: text = &type_; break;
    // Sub-code 1 gives the last four of the eight type characters. Every text is padded to at
    // least four characters, so from + 3 stays in range.
    case 1: text = &type_; from = 4; break;
    case 2: text = &version_; break;
    case 3: text = &fpga_; break;
    default:
        out.status = kStatusRefused;
        return out;
    }
    for (std::size_t i = 0; i < 4; ++i)
        out.data.push_back(static_cast<std::uint8_t>((*text)[from + i]));
    return out;
}

std::uint32_t Module::onRegisterRead(std::uint8_t reg) { return registerValue(reg); }

std::uint8_t Module::onRegisterWrite(std::uint8_t reg, std::uint32_t value)
{
    setRegisterValue(reg, value);
    return kStatusOk;
}

// Parameters are area 1 memory, so frozen parameters and overridden memory hooks also govern
// parameter commands.
std::uint8_t Module::onParameterRead(std::uint8_t number) { return onMemoryRead(1, number); }

std::uint8_t Module::onParameterWrite(std::uint8_t number, std::uint8_t value)
{
    return onMemoryWrite(1, number, value);
}

std::uint8_t Module::onMemoryRead(std::uint16_t area, std::uint16_t address) { return storedMemory(area, address); }

std::uint8_t Module::onMemoryWrite(std::uint16_t area, std::uint16_t address, std::uint8_t value)
{
    // A frozen address still answers OK but keeps its old value.
    if (!frozen_.count(key(area, address)))
        storeMemory(area, address, value);
    return kStatusOk;
}

std::array<std::uint32_t, 4> Module::onBlockRead(std::uint8_t subCode) { return block(subCode); }

// The empty data is zero-filled to the reply length by shape().
Response Module::onLongRead(const Request&) { return {}; }

std::uint8_t Module::onLongWrite(const Request&) { return kStatusOk; }

std::uint8_t Module::onStatusClear()
{
    // Clears all four bytes, the power-on flag included.
    status_ = {};
    return kStatusOk;
}

void Module::onRestart()
{
    ++restarts_;
    openArea_.reset();
    // Called with mutex_ already held by handle(); the recursive mutex lets applyParameters() lock
    // again.
    applyParameters();
    status_[0] |= kStatusFlagRestart;
    if (restartSilenceMs_ > 0)
        silentUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(restartSilenceMs_);
}

void Module::applyParameters()
{
    std::lock_guard lock(mutex_);
    address_ = params_[kParamAddress];
    baudCode_ = params_[kParamBaud];
    protocol_ = params_[kParamProtocol];
}

std::uint8_t Module::storedMemory(std::uint16_t area, std::uint16_t address) const
{
    std::lock_guard lock(mutex_);
    // Area 1 below 256 is params_, so setMemory(1, n, v) and setParameter(n, v) change the same
    // byte; area 1 from 256 up goes to memory_.
    if (area == 1 && address < 256)
        return params_[address];
    auto it = memory_.find(key(area, address));
    // Addresses never written read as 0.
    return it == memory_.end() ? 0 : it->second;
}

void Module::storeMemory(std::uint16_t area, std::uint16_t address, std::uint8_t value)
{
    std::lock_guard lock(mutex_);
    if (area == 1 && address < 256)
        params_[address] = value;
    else
        memory_[key(area, address)] = value;
}

std::uint8_t Module::address() const { std::lock_guard l(mutex_); return address_; }
std::string Module::type() const { std::lock_guard l(mutex_); return type_; }
std::string Module::version() const { std::lock_guard l(mutex_); return version_; }
std::string Module::fpgaVersion() const { std::lock_guard l(mutex_); return fpga_; }
void Module::setFpgaVersion(const std::string& text) { std::lock_guard l(mutex_); fpga_ = padText(text, 4); }
std::uint8_t Module::baudCode() const { std::lock_guard l(mutex_); return baudCode_; }
std::uint32_t Module::baudRate() const { return baudOfCode(baudCode()); }
std::uint8_t Module::protocol() const { std::lock_guard l(mutex_); return protocol_; }

// Goes straight to the store, bypassing the hooks and the frozen set.
std::uint8_t Module::parameter(std::uint8_t number) const { return storedMemory(1, number); }
void Module::setParameter(std::uint8_t number, std::uint8_t value) { storeMemory(1, number, value); }

std::uint32_t Module::registerValue(std::uint8_t reg) const
{
    std::lock_guard l(mutex_);
    auto it = registers_.find(reg);
    // Registers never written read as 0; unknown blocks below read as all zeros.
    return it == registers_.end() ? 0 : it->second;
}

void Module::setRegisterValue(std::uint8_t reg, std::uint32_t value) { std::lock_guard l(mutex_); registers_[reg] = value; }
std::uint8_t Module::memory(std::uint16_t area, std::uint16_t address) const { return storedMemory(area, address); }
void Module::setMemory(std::uint16_t area, std::uint16_t address, std::uint8_t value) { storeMemory(area, address, value); }
std::optional<std::uint16_t> Module::openArea() const { std::lock_guard l(mutex_); return openArea_; }

std::array<std::uint32_t, 4> Module::block(std::uint8_t subCode) const
{
    std::lock_guard l(mutex_);
    auto it = blocks_.find(subCode);
    return it == blocks_.end() ? std::array<std::uint32_t, 4>{} : it->second;
}

void Module::setBlock(std::uint8_t subCode, const std::array<std::uint32_t, 4>& values)
{
    std::lock_guard l(mutex_);
    blocks_[subCode] = values;
}

std::array<std::uint8_t, 4> Module::statusRegister() const { std::lock_guard l(mutex_); return status_; }
void Module::setStatusRegister(const std::array<std::uint8_t, 4>& value) { std::lock_guard l(mutex_); status_ = value; }
int Module::restartCount() const { std::lock_guard l(mutex_); return restarts_; }
void Module::setRestartSilenceMs(int ms) { std::lock_guard l(mutex_); restartSilenceMs_ = ms; }
void Module::setReplyDelayMs(int ms) { std::lock_guard l(mutex_); replyDelayMs_ = ms; }

void Module::setFaults(Faults faults) { std::lock_guard l(mutex_); faults_ = faults; }
Faults Module::faults() const { std::lock_guard l(mutex_); return faults_; }

void Module::failRequests(int nth, int count, Faults faults)
{
    std::lock_guard l(mutex_);
    // The window is relative to requests already counted: with counted_ 10, nth 2 and count 3 it
    // covers requests 12 to 14. An nth below 1 counts as 1, and a count of 0 leaves windowTo_
    // below windowFrom_, an empty window.
    windowFrom_ = counted_ + std::max(nth, 1);
    windowTo_ = windowFrom_ + std::max(count, 0) - 1;
    windowFaults_ = faults;
}

void Module::setLateDelayMs(int ms) { std::lock_guard l(mutex_); lateDelayMs_ = ms; }
void Module::setNoise(const Bytes& noise) { std::lock_guard l(mutex_); noise_ = noise; }

void Module::freezeParameter(std::uint8_t number, bool frozen) { freezeMemory(1, number, frozen); }

void Module::freezeMemory(std::uint16_t area, std::uint16_t address, bool frozen)
{
    std::lock_guard l(mutex_);
    if (frozen)
        frozen_.insert(key(area, address));
    else
        frozen_.erase(key(area, address));
}

// Also unfreezes every address; the late delay and noise bytes keep their values.
void Module::clearFaults()
{
    std::lock_guard l(mutex_);
    faults_ = NoFault;
    windowFaults_ = NoFault;
    windowFrom_ = windowTo_ = 0;
    frozen_.clear();
}

std::vector<Request> Module::requests() const { std::lock_guard l(mutex_); return log_; }
std::size_t Module::requestCount() const { std::lock_guard l(mutex_); return log_.size(); }
void Module::clearRequests() { std::lock_guard l(mutex_); log_.clear(); }

// --- models ---------------------------------------------------------------------------

namespace {
// Created on first use, so ModelRegistration objects in other translation units can register
// during static initialisation in any order.
std::map<std::string, ModelFactory>& registry()
{
    static std::map<std::string, ModelFactory> r;
    return r;
}
std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}
} // namespace

void registerModel(const std::string& type, ModelFactory factory)
{
    std::lock_guard l(registryMutex());
    // Keyed by the padded text, so "FL-615" and "FL-615  " name the same model; a later
    // registration replaces the factory.
    registry()[padText(type, 8)] = std::move(factory);
}

ModelRegistration::ModelRegistration(std::initializer_list<const char*> types, ModelFactory factory)
{
    // The same factory is copied in for every type text.
    for (const char* t : types)
        registerModel(t, factory);
}

std::unique_ptr<Module> makeModule(std::uint8_t address, const std::string& type, const std::string& version)
{
    // The factory is copied out so it runs without the registry lock. It receives padded texts,
    // and a null result falls back to a plain Module.
    ModelFactory factory;
    {
        std::lock_guard l(registryMutex());
        auto it = registry().find(padText(type, 8));
        if (it != registry().end())
            factory = it->second;
    }
    if (factory)
        if (auto m = factory(address, padText(type, 8), padText(version, 4)))
            return m;
    return std::make_unique<Module>(address, type, version);
}

std::vector<std::string> registeredModels()
{
    std::lock_guard l(registryMutex());
    std::vector<std::string> types;
    // std::map yields the padded type texts in sorted order.
    for (const auto& [t, f] : registry())
        types.push_back(t);
    return types;
}

} // namespace flsim
