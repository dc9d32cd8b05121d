// A stand-in for the PCI-2094U card's driver library. Each simulated card has a device
// identifier, a PCI bus and slot, an information block and four bus ports; every register
// access goes through KX741_MemWrite / KX741_MemRead, so the fake sees each one as it happens.
// A port takes the request and parameter bytes through its data-in register, carries out
// the bus transaction on the simulated bus when its command register is written 1, and gives
// a 16-byte header and the 16 reply data bytes through its data-out register.
// Extra exported fake_kx741_* functions let a test set the cards up and switch faults on.

#include "FakeCommon.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using u8 = std::uint8_t;
using u32 = std::uint32_t;

constexpr u32 kRange = 0x400;

struct Port {
    u8 reg[16] = {};
    unsigned inPtr = 0;    // data-in address: 0.. request, 0x3F6.. parameters
    unsigned outPtr = 0;   // data-out address
    u8 request[8] = {};
    u8 params[8] = {};
    u8 result[32] = {};
    bool busy = false;
    bool hang = false;              // this command never finishes
    Clock::time_point doneAt{};
    bool prepared = false;
    int transactions = 0;
};

struct Card {
    u32 did = 1025, bus = 0, slot = 0;
    u32 openResult = 0;
    std::uintptr_t base = 0;
    bool open = false;
    int opens = 0, closes = 0;
    u8 info[1024] = {};
    unsigned infoPtr = 0;
    u32 range = kRange;     // the register window BAR11 reports
    int outside = 0;        // accesses at or past the reported window
    u8 infoReg[8] = {};
    Port ports[4];
    // Card faults, see fake_kx741_card_fault.
    bool hang = false;
    bool hangPrepare = false;
    int lateMs = 0;
    int status = -1;
};

struct Access {
    bool write;
    u32 offset;
    u8 value;
};

struct State : fakecommon::Common {
    std::vector<std::unique_ptr<Card>> cards;
    std::vector<Access> log;

    State();
};

State& st()
{
    static State s;
    return s;
}

bool failing(const char* function)
{
    return st().faults.failing(function);
}

Card* card(u32 i)
{
    return i < st().cards.size() ? st().cards[i].get() : nullptr;
}

Card* byBase(std::uintptr_t base)
{
    for (auto& c : st().cards)
        if (c->open && c->base == base)
            return c.get();
    return nullptr;
}

void setText(u8* dst, const char* text)
{
    std::memset(dst, ' ', 16);
    if (text)
        std::memcpy(dst, text, std::min<size_t>(16, std::strlen(text)));
}

std::unique_ptr<Card> newCard(u32 did, u32 bus, u32 slot, size_t number)
{
    auto c = std::make_unique<Card>();
    c->did = did;
    c->bus = bus;
    c->slot = slot;
    c->base = 0x40000000u + 0x10000u * static_cast<u32>(number);
    setText(c->info + 944, "SN-000001");
    setText(c->info + 960, "PCI-2094U");
    setText(c->info + 976, "FPGA 2.10");
    setText(c->info + 992, "FW 1.05");
    return c;
}

// Tried by hand: one card, at bus 0, slot 0.
State::State()
{
    if (fakecommon::triedByHand())
        cards.push_back(newCard(1025, 0, 0, 0));
}

bool portBusy(Port& p)
{
    if (p.busy && !p.hang && Clock::now() >= p.doneAt)
        p.busy = false;
    return p.busy;
}

void start(Card& c, Port& p)
{
    const u32 baud = fakebus::baudOfIndex(p.params[2]);
    const u32 timeout = p.params[6] | (p.params[7] << 8);
    const fakebus::Result r = fakebus::transact(st().bus, st().busCtx, p.request, baud, timeout, p.params[4] & 15);
    std::memset(p.result, 0, sizeof p.result);
    p.result[0] = c.status >= 0 ? static_cast<u8>(c.status) : r.status;
    p.result[1] = r.replyStatus;
    p.result[2] = r.repeats;
    for (int i = 0; i < 4; ++i)
        p.result[8 + i] = static_cast<u8>(r.busTime >> (8 * i));
    std::memcpy(p.result + 16, r.data, 16);
    ++p.transactions;
    p.busy = true;
    p.hang = c.hang;
    p.doneAt = Clock::now() + std::chrono::milliseconds(c.lateMs);
}

void portWrite(Card& c, Port& p, unsigned n, u8 v)
{
    p.reg[n] = v;
    switch (n) {
    case 0:
        if (p.inPtr < 8)
            p.request[p.inPtr] = v;
        else if (p.inPtr >= 0x3F6 && p.inPtr < 0x3FE)
            p.params[p.inPtr - 0x3F6] = v;
        ++p.inPtr;
        break;
    case 1:
    case 2:
        p.inPtr = p.reg[1] | (p.reg[2] << 8);
        break;
    case 5:
    case 6:
        p.outPtr = p.reg[5] | (p.reg[6] << 8);
        break;
    case 14:
        if (v == 1) {
            start(c, p);
        } else if (v == 0xFE) {
            p.prepared = p.reg[15] == 1;
            p.busy = true;
            p.hang = c.hangPrepare;
            p.doneAt = Clock::now();
        }
        break;
    default:
        break;
    }
}

u8 portRead(Port& p, unsigned n)
{
    switch (n) {
    case 4:
        return p.outPtr < 32 ? p.result[p.outPtr++] : 0;
    case 14:
        return portBusy(p) ? 1 : 0;
    default:
        return p.reg[n];
    }
}

} // namespace

// ---- the driver functions ------------------------------------------------------------------

FAKE_EXPORT u32 KX741_CardsInSystem(u32* count)
{
    std::lock_guard lock(st().mutex);
    if (failing("KX741_CardsInSystem") || !count)
        return 1;
    *count = static_cast<u32>(st().cards.size());
    return 0;
}

FAKE_EXPORT u32 KX741_Card_DID(u32 i, u32* did)
{
    return fakecommon::cardValue(st(), "KX741_Card_DID", card, i, did, &Card::did);
}

FAKE_EXPORT u32 KX741_Card_BUS(u32 i, u32* bus)
{
    return fakecommon::cardValue(st(), "KX741_Card_BUS", card, i, bus, &Card::bus);
}

FAKE_EXPORT u32 KX741_Card_SLOT(u32 i, u32* slot)
{
    return fakecommon::cardValue(st(), "KX741_Card_SLOT", card, i, slot, &Card::slot);
}

FAKE_EXPORT u32 KX741_OpenMulti(u32 i, u32)
{
    std::lock_guard lock(st().mutex);
    Card* c = card(i);
    if (failing("KX741_OpenMulti") || !c)
        return 0x10;
    if (c->openResult != 0 && c->openResult != 0x40000)
        return c->openResult;
    c->open = true;
    ++c->opens;
    return c->openResult;
}

FAKE_EXPORT u32 KX741_Close(u32 i)
{
    std::lock_guard lock(st().mutex);
    Card* c = card(i);
    if (failing("KX741_Close") || !c || !c->open)
        return 1;
    c->open = false;
    ++c->closes;
    return 0;
}

#ifndef FAKE_WITHOUT_BAR05
FAKE_EXPORT u32 KX741_BAR05_BaseAdr(u32, std::uintptr_t* base, u32* range)
{
    if (base)
        *base = 0;
    if (range)
        *range = 0;
    return 1;
}
#endif

FAKE_EXPORT u32 KX741_BAR11_BaseAdr(u32 i, std::uintptr_t* base, u32* range)
{
    std::lock_guard lock(st().mutex);
    Card* c = card(i);
    if (failing("KX741_BAR11_BaseAdr") || !c || !c->open || !base || !range)
        return 1;
    *base = c->base;
    *range = c->range;
    return 0;
}

FAKE_EXPORT void KX741_MemWrite(std::uintptr_t base, u32 offset, u8 data)
{
    std::lock_guard lock(st().mutex);
    if (st().log.size() < 200000)
        st().log.push_back({true, offset, data});
    Card* c = byBase(base);
    if (c && offset >= c->range)
        ++c->outside;
    if (!c || offset % 4 != 0 || offset >= c->range)
        return;
    const unsigned r = offset / 4;
    if (r < 64) {
        portWrite(*c, c->ports[r / 16], r % 16, data);
    } else if (r >= 196 && r <= 200) {
        c->infoReg[r - 196] = data;
        if (r == 197 || r == 198)
            c->infoPtr = c->infoReg[1] | (c->infoReg[2] << 8);
    }
}

FAKE_EXPORT u8 KX741_MemRead(std::uintptr_t base, u32 offset)
{
    std::lock_guard lock(st().mutex);
    if (st().log.size() < 200000)
        st().log.push_back({false, offset, 0});
    Card* c = byBase(base);
    if (c && offset >= c->range)
        ++c->outside;
    if (!c || offset % 4 != 0 || offset >= c->range)
        return 0xFF;
    const unsigned r = offset / 4;
    if (r < 64)
        return portRead(c->ports[r / 16], r % 16);
    if (r == 196)
        return c->info[c->infoPtr++ % 1024];
    if (r > 196 && r <= 200)
        return c->infoReg[r - 196];
    return 0;
}

// ---- control of the fake, for tests --------------------------------------------------------

FAKE_EXPORT void fake_kx741_reset()
{
    std::lock_guard lock(st().mutex);
    st().cards.clear();
    st().clearCommon();
    st().log.clear();
}

// Adds a card; returns its number (0, 1, ...), which is also its index in the driver's list.
FAKE_EXPORT int fake_kx741_add_card(u32 did, u32 bus, u32 slot)
{
    std::lock_guard lock(st().mutex);
    st().cards.push_back(newCard(did, bus, slot, st().cards.size()));
    return static_cast<int>(st().cards.size()) - 1;
}

// Texts of the information block: serial number, card type, FPGA type, firmware type.
FAKE_EXPORT void fake_kx741_set_info(int n, const char* serial, const char* type, const char* fpga,
                                     const char* firmware)
{
    std::lock_guard lock(st().mutex);
    Card* c = card(static_cast<u32>(n));
    if (!c)
        return;
    setText(c->info + 944, serial);
    setText(c->info + 960, type);
    setText(c->info + 976, fpga);
    setText(c->info + 992, firmware);
}

FAKE_EXPORT void fake_kx741_set_bus(FakeBusFn bus, void* ctx)
{
    st().setBus(bus, ctx);
}

// Global fault switches, counted (the next `value` calls, -1 = always, 0 = off):
//   "fail:<driver function name>"   the call fails
FAKE_EXPORT void fake_kx741_fault(const char* name, int value)
{
    st().setFault(name, value);
}

// Faults and settings of one card:
//   "open_result"    what KX741_OpenMulti returns (0 and 0x40000 open the card)
//   "hang"           1: a port never clears its command register after a transaction start
//   "hang_prepare"   1: a port never clears its command register when it is prepared
//   "late_ms"        a port finishes a transaction that many ms after it was started
//   "status"         header byte 0 of the result (-1: the real outcome)
//   "range"          the register window in bytes that KX741_BAR11_BaseAdr reports
FAKE_EXPORT void fake_kx741_card_fault(int n, const char* name, int value)
{
    std::lock_guard lock(st().mutex);
    Card* c = card(static_cast<u32>(n));
    if (!c || !name)
        return;
    const std::string w = name;
    if (w == "open_result")
        c->openResult = static_cast<u32>(value);
    else if (w == "hang")
        c->hang = value != 0;
    else if (w == "hang_prepare")
        c->hangPrepare = value != 0;
    else if (w == "late_ms")
        c->lateMs = value;
    else if (w == "status")
        c->status = value;
    else if (w == "range")
        c->range = static_cast<u32>(value);
}

// "opens", "closes" (counts), "open" (1 while open), "outside" (register accesses at or
// past the reported window), "prepared<p>" (1 when port p was
// prepared), "transactions<p>" (transactions started on port p).
FAKE_EXPORT int fake_kx741_stat(const char* what, int n)
{
    std::lock_guard lock(st().mutex);
    Card* c = card(static_cast<u32>(n));
    if (!c || !what)
        return -1;
    const std::string w = what;
    if (w == "opens")
        return c->opens;
    if (w == "closes")
        return c->closes;
    if (w == "open")
        return c->open ? 1 : 0;
    if (w == "outside")
        return c->outside;
    for (int p = 0; p < 4; ++p) {
        if (w == "prepared" + std::to_string(p))
            return c->ports[p].prepared ? 1 : 0;
        if (w == "transactions" + std::to_string(p))
            return c->ports[p].transactions;
    }
    return -1;
}

// The register accesses since the last call: fills up to `capacity` entries of the three
// arrays (1 = write / 0 = read, byte offset, value written) and returns how many there were.
FAKE_EXPORT int fake_kx741_take_log(int* writes, unsigned* offsets, unsigned char* values, int capacity)
{
    std::lock_guard lock(st().mutex);
    const int n = static_cast<int>(st().log.size());
    for (int i = 0; i < n && i < capacity; ++i) {
        if (writes)
            writes[i] = st().log[static_cast<size_t>(i)].write ? 1 : 0;
        if (offsets)
            offsets[i] = st().log[static_cast<size_t>(i)].offset;
        if (values)
            values[i] = st().log[static_cast<size_t>(i)].value;
    }
    st().log.clear();
    return n;
}
