// A stand-in for the PCI-2090 card's driver library. Each simulated card has a device
// identifier, a PCI bus and slot, and a register memory that the program reads and writes
// directly. A card thread watches the command register and carries out the identification
// (mode 0) or a bus transaction on the simulated bus (mode 1), then clears the command.
// While a card is closed its register memory is not accessible at all, so a program that
// touches it then fails at once instead of silently working on stale memory.
// Extra exported fake_kx7710_* functions let a test set the cards up and switch faults on.

#include "FakeCommon.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using u8 = std::uint8_t;
using u32 = std::uint32_t;

constexpr size_t kMemSize = 4096;
constexpr int kRegs = 258;

struct Card {
    u32 did = 384, bus = 0, slot = 0;
    bool plugged = true;
    std::string ident = "PCI-2090  --1.00";
    u32 openResult = 0;
    // Card faults, see fake_kx7710_card_fault.
    bool hang = false;
    int lateMs = 0;
    int status = -1;

    u8* mem = nullptr;   // kMemSize bytes, PROT_NONE while the card is closed
    bool open = false;
    u32 openIndex = 0;   // list index under which it was opened
    std::thread thread;
    std::atomic<bool> running{false};
    int opens = 0, closes = 0, commands = 0, resets = 0;
    u8 snapshot[kRegs] = {};   // registers as they stood when the last command was given
};

struct State : fakecommon::Common {
    std::vector<std::unique_ptr<Card>> cards;

    // Tried by hand: one card, at bus 0, slot 0.
    State()
    {
        if (fakecommon::triedByHand())
            cards.push_back(std::make_unique<Card>());
    }
    ~State();
};

State& st()
{
    static State s;
    return s;
}

u8 rd(Card& c, int n)
{
    return std::atomic_ref<u8>(c.mem[4 * n]).load();
}

void wr(Card& c, int n, u8 v)
{
    std::atomic_ref<u8>(c.mem[4 * n]).store(v);
}

bool failing(const char* function)
{
    return st().faults.failing(function);
}

std::vector<Card*> listed()
{
    std::vector<Card*> v;
    for (auto& c : st().cards)
        if (c->plugged)
            v.push_back(c.get());
    return v;
}

Card* card(u32 i)
{
    auto v = listed();
    return i < v.size() ? v[i] : nullptr;
}

void cardThread(Card* c)
{
    u8 lastReset = 0;
    while (c->running.load()) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        const u8 reset = rd(*c, 256);
        if (reset == 8 && lastReset == 0) {
            std::lock_guard lock(st().mutex);
            ++c->resets;
        }
        lastReset = reset;

        const u8 command = rd(*c, 254);
        if (command == 0)
            continue;
        bool hang;
        int late;
        int statusOverride;
        std::string ident;
        FakeBusFn bus;
        void* ctx;
        {
            std::lock_guard lock(st().mutex);
            ++c->commands;
            for (int n = 0; n < kRegs; ++n)
                c->snapshot[n] = rd(*c, n);
            hang = c->hang;
            late = c->lateMs;
            statusOverride = c->status;
            ident = c->ident;
            bus = st().bus;
            ctx = st().busCtx;
        }
        const auto start = Clock::now();
        if (command == 1 && rd(*c, 255) == 0) {
            for (int i = 0; i < 16; ++i)
                wr(*c, i, i < static_cast<int>(ident.size()) ? static_cast<u8>(ident[i]) : ' ');
        } else if (command == 1 && rd(*c, 255) == 1) {
            u8 req[8];
            for (int i = 0; i < 8; ++i)
                req[i] = rd(*c, i);
            const u32 timeout = rd(*c, 248) | (rd(*c, 249) << 8);
            const fakebus::Result r = fakebus::transact(bus, ctx, req, fakebus::baudOfIndex(rd(*c, 252)),
                                                        timeout, rd(*c, 28) & 15);
            for (int i = 0; i < 16; ++i)
                wr(*c, 8 + i, r.data[i]);
            wr(*c, 29, r.repeats);
            wr(*c, 30, r.replyStatus);
            wr(*c, 31, statusOverride >= 0 ? static_cast<u8>(statusOverride) : r.status);
            const u32 ms = r.busTime / 10;
            wr(*c, 224, ms & 0xFF);
            wr(*c, 225, (ms >> 8) & 0xFF);
        }
        // Hold the command until the card is "done" (never, for a hanging card).
        while (c->running.load() && (hang || Clock::now() - start < std::chrono::milliseconds(late)))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!c->running.load())
            break;
        wr(*c, 254, 0);
    }
}

// Stops the card thread and makes the register memory inaccessible. Called without the lock.
void shut(Card* c)
{
    c->running.store(false);
    if (c->thread.joinable())
        c->thread.join();
    if (c->mem)
        ::mprotect(c->mem, kMemSize, PROT_NONE);
    c->open = false;
}

State::~State()
{
    for (auto& c : cards) {
        shut(c.get());
        if (c->mem)
            ::munmap(c->mem, kMemSize);
    }
}

} // namespace

// ---- the driver functions ------------------------------------------------------------------

FAKE_EXPORT u32 KX7710_DriverVersion(u32* version)
{
    if (version)
        *version = 0x0100;
    return 0;
}

FAKE_EXPORT u32 KX7710_CardsInSystem(u32* count)
{
    std::lock_guard lock(st().mutex);
    if (failing("KX7710_CardsInSystem") || !count)
        return 1;
    *count = static_cast<u32>(listed().size());
    return 0;
}

FAKE_EXPORT u32 KX7710_Card_DID(u32 i, u32* did)
{
    return fakecommon::cardValue(st(), "KX7710_Card_DID", card, i, did, &Card::did);
}

FAKE_EXPORT u32 KX7710_Card_BUS(u32 i, u32* bus)
{
    return fakecommon::cardValue(st(), "KX7710_Card_BUS", card, i, bus, &Card::bus);
}

FAKE_EXPORT u32 KX7710_Card_SLOT(u32 i, u32* slot)
{
    return fakecommon::cardValue(st(), "KX7710_Card_SLOT", card, i, slot, &Card::slot);
}

FAKE_EXPORT u32 KX7710_Open(u32 i, u32)
{
    std::lock_guard lock(st().mutex);
    Card* c = card(i);
    if (failing("KX7710_Open") || !c)
        return 1;
    if (c->openResult == 1)
        return 1;
    if (!c->open) {
        if (!c->mem) {
            void* p = ::mmap(nullptr, kMemSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                return 1;
            c->mem = static_cast<u8*>(p);
        }
        ::mprotect(c->mem, kMemSize, PROT_READ | PROT_WRITE);
        std::memset(c->mem, 0, kMemSize);
        c->open = true;
        c->openIndex = i;
        c->running.store(true);
        c->thread = std::thread(cardThread, c);
    }
    ++c->opens;
    return c->openResult;
}

FAKE_EXPORT u32 KX7710_Close(u32 i)
{
    Card* c;
    {
        std::lock_guard lock(st().mutex);
        c = nullptr;
        for (auto& k : st().cards)
            if (k->open && k->openIndex == i)
                c = k.get();
        if (failing("KX7710_Close") || !c)
            return 1;
        ++c->closes;
    }
    shut(c);
    return 0;
}

#ifndef FAKE_WITHOUT_IRQ_WAIT
FAKE_EXPORT u32 KX7710_IRQ_Wait(u32, u32* count)
{
    if (count)
        *count = 0;
    return 1;
}
#endif

FAKE_EXPORT u32 KX7710_BAR4_BaseAdr(u32 i, std::uintptr_t* base, u32* range)
{
    std::lock_guard lock(st().mutex);
    Card* c = card(i);
    if (failing("KX7710_BAR4_BaseAdr") || !c || !c->open || !base)
        return 1;
    *base = reinterpret_cast<std::uintptr_t>(c->mem);
    if (range)
        *range = kMemSize;
    return 0;
}

// ---- control of the fake, for tests --------------------------------------------------------

// Removes every card (closing open ones), fault and the bus.
FAKE_EXPORT void fake_kx7710_reset()
{
    std::vector<std::unique_ptr<Card>> old;
    {
        std::lock_guard lock(st().mutex);
        old.swap(st().cards);
        st().clearCommon();
    }
    for (auto& c : old) {
        shut(c.get());
        if (c->mem)
            ::munmap(c->mem, kMemSize);
    }
}

// Adds a card; returns its number (0, 1, ...), which the other control functions take.
FAKE_EXPORT int fake_kx7710_add_card(u32 did, u32 bus, u32 slot)
{
    std::lock_guard lock(st().mutex);
    auto c = std::make_unique<Card>();
    c->did = did;
    c->bus = bus;
    c->slot = slot;
    st().cards.push_back(std::move(c));
    return static_cast<int>(st().cards.size()) - 1;
}

// The card's 16-character identification (type 1-10, two characters, version 13-16).
FAKE_EXPORT void fake_kx7710_set_identity(int n, const char* text)
{
    std::lock_guard lock(st().mutex);
    if (n >= 0 && static_cast<size_t>(n) < st().cards.size() && text)
        st().cards[static_cast<size_t>(n)]->ident = text;
}

FAKE_EXPORT void fake_kx7710_set_bus(FakeBusFn bus, void* ctx)
{
    st().setBus(bus, ctx);
}

// Global fault switches, counted (the next `value` calls, -1 = always, 0 = off):
//   "fail:<driver function name>"   the call fails
FAKE_EXPORT void fake_kx7710_fault(const char* name, int value)
{
    st().setFault(name, value);
}

// Faults and settings of one card:
//   "open_result"   what KX7710_Open returns (1 is a failure, anything else success)
//   "hang"          1: the card never clears the command register
//   "late_ms"       the card clears the command register that many ms after it was given
//   "status"        register 31 after a transaction (-1: the real outcome)
//   "plugged"       0: the card leaves the driver's list; while open its registers read 0xFF
//                   and it stops working
FAKE_EXPORT void fake_kx7710_card_fault(int n, const char* name, int value)
{
    Card* c = nullptr;
    {
        std::lock_guard lock(st().mutex);
        if (n < 0 || static_cast<size_t>(n) >= st().cards.size() || !name)
            return;
        c = st().cards[static_cast<size_t>(n)].get();
        const std::string w = name;
        if (w == "open_result")
            c->openResult = static_cast<u32>(value);
        else if (w == "hang")
            c->hang = value != 0;
        else if (w == "late_ms")
            c->lateMs = value;
        else if (w == "status")
            c->status = value;
        else if (w == "plugged")
            c->plugged = value != 0;
        if (w != "plugged" || value != 0 || !c->open)
            return;
    }
    // Pulled while open: the thread stops, the registers read all ones. The memory stays
    // readable until the program closes the card.
    c->running.store(false);
    if (c->thread.joinable())
        c->thread.join();
    std::memset(c->mem, 0xFF, kMemSize);
}

// A register of an open card, read or written directly; -1 when the card is closed.
FAKE_EXPORT int fake_kx7710_reg(int n, int reg)
{
    std::lock_guard lock(st().mutex);
    if (n < 0 || static_cast<size_t>(n) >= st().cards.size() || reg < 0 || reg >= kRegs)
        return -1;
    Card& c = *st().cards[static_cast<size_t>(n)];
    return c.open ? rd(c, reg) : -1;
}

FAKE_EXPORT void fake_kx7710_set_reg(int n, int reg, int v)
{
    std::lock_guard lock(st().mutex);
    if (n < 0 || static_cast<size_t>(n) >= st().cards.size() || reg < 0 || reg >= kRegs)
        return;
    Card& c = *st().cards[static_cast<size_t>(n)];
    if (c.open)
        wr(c, reg, static_cast<u8>(v));
}

// A register as it stood when the card last saw a command (readable after closing too).
FAKE_EXPORT int fake_kx7710_snapshot(int n, int reg)
{
    std::lock_guard lock(st().mutex);
    if (n < 0 || static_cast<size_t>(n) >= st().cards.size() || reg < 0 || reg >= kRegs)
        return -1;
    return st().cards[static_cast<size_t>(n)]->snapshot[reg];
}

// "opens", "closes", "commands", "resets" (counts) or "open" (1 while open).
FAKE_EXPORT int fake_kx7710_stat(const char* what, int n)
{
    std::lock_guard lock(st().mutex);
    if (!what || n < 0 || static_cast<size_t>(n) >= st().cards.size())
        return -1;
    const Card& c = *st().cards[static_cast<size_t>(n)];
    const std::string w = what;
    if (w == "opens")
        return c.opens;
    if (w == "closes")
        return c.closes;
    if (w == "commands")
        return c.commands;
    if (w == "resets")
        return c.resets;
    if (w == "open")
        return c.open ? 1 : 0;
    return -1;
}
