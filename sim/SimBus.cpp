/*
 * Owns the simulated modules and routes each decoded request to the module at its address. Every
 * request, answered or not, goes into a log that waitForLog() and an optional observer follow.
 * transact() and transactModbus() check a whole frame, unwrap it to a Request, call answer() and
 * frame the reply in the same protocol. Modules and log have separate mutexes.
 */
#include "SimBus.h"

namespace flsim {

Bus::Bus() = default;
Bus::~Bus() = default;

Module& Bus::add(std::unique_ptr<Module> module)
{
    std::lock_guard lock(mutex_);
    modules_.push_back(std::move(module));
    // The reference stays valid when the vector grows, because only the unique_ptr moves, never
    // the module.
    return *modules_.back();
}

Module& Bus::add(std::uint8_t address, const std::string& type, const std::string& version)
{
    return add(makeModule(address, type, version));
}

Module* Bus::module(std::uint8_t address)
{
    std::lock_guard lock(mutex_);
    // Linear search. If two modules share an address, the one added first answers.
    for (auto& m : modules_)
        if (m->address() == address)
            return m.get();
    return nullptr;
}

std::vector<Module*> Bus::modules()
{
    std::lock_guard lock(mutex_);
    std::vector<Module*> list;
    for (auto& m : modules_)
        list.push_back(m.get());
    return list;
}

Answer Bus::answer(const Request& request)
{
    Module* target = module(request.address);
    // With no module there, the default Answer is silent.
    Answer a = target ? target->handle(request) : Answer{};
    const LogEntry entry{request, !a.silent, std::chrono::steady_clock::now()};
    std::function<void(const LogEntry&)> observer;
    {
        std::lock_guard lock(logMutex_);
        log_.push_back(entry);
        // The observer is copied under the lock and called after it is released, so it may call
        // log() or setObserver() without deadlocking.
        observer = observer_;
    }
    logChanged_.notify_all();
    if (observer)
        observer(entry);
    return a;
}

Reply Bus::transact(const Bytes& requestFrame)
{
    // A plain request is 8 bytes plus CRC, so 10 at least. The size must equal exactly what the
    // command gives, e.g. 266 for 0xCD.
    if (requestFrame.size() < 10 || requestFrame.size() != requestLength(requestFrame[1]) + 2
        || !crcMatches(requestFrame.data(), requestFrame.size()))
        return {};
    const Answer a = answer(Request::fromBytes(requestFrame.data(), requestFrame.size() - 2));
    return {linqoLine(a), a.delayMs};
}

Reply Bus::transactRequest(const std::uint8_t request[8])
{
    Bytes frame(request, request + 8);
    appendCrc(frame);
    return transact(frame);
}

Reply Bus::transactModbus(const Bytes& modbusFrame)
{
    // The outer Modbus address at byte 0 must equal the inner request's address at byte 4.
    if (modbusFrame.size() < 14 || modbusFrame[1] != kModbusFunction
        || modbusFrame.size() != modbusRequestLength(modbusFrame[5]) + 2
        || !crcMatches(modbusFrame.data(), modbusFrame.size()) || modbusFrame[0] != modbusFrame[4])
        return {};
    // Skips the 4 header bytes and drops them plus the 2 CRC bytes from the size: a 14-byte frame
    // yields an 8-byte request.
    const Answer a = answer(Request::fromBytes(modbusFrame.data() + 4, modbusFrame.size() - 6));
    return {modbusLine(a), a.delayMs};
}

std::vector<Bus::LogEntry> Bus::log() const
{
    std::lock_guard lock(logMutex_);
    return log_;
}

std::size_t Bus::logSize() const
{
    std::lock_guard lock(logMutex_);
    return log_.size();
}

void Bus::clearLog()
{
    std::lock_guard lock(logMutex_);
    log_.clear();
}

void Bus::setObserver(std::function<void(const LogEntry&)> observer)
{
    std::lock_guard lock(logMutex_);
    observer_ = std::move(observer);
}

bool Bus::waitForLog(std::size_t n, int timeoutMs) const
{
    std::unique_lock lock(logMutex_);
    // At the timeout wait_for returns the predicate's value, so a log that filled just in time
    // still gives true.
    return logChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return log_.size() >= n; });
}

} // namespace flsim
