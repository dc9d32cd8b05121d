/*
 * Serves a simulated LAN converter on a loopback UDP socket. start binds the socket and runs run
 * on its own thread; run polls, records each datagram, cuts its text at the first line end and
 * lets answer choose a reply. Transaction requests go to answerTransaction, which decodes the hex
 * fields, calls the Responder with repeats and encodes status, timing and reply data back as hex
 * with a checksum. The mutex guards the identification flags, the hook and the received list,
 * because tests change them while the thread runs.
 */
#include "SimUdp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace flsim {

namespace {

const char Hex[] = "0123456789ABCDEF";

void hex(std::string& s, std::uint8_t b)
{
    s += Hex[b >> 4];
    s += Hex[b & 15];
}

// Only uppercase hex digits are accepted, so a request written in lowercase hex fails readHex and
// gets no answer.
int digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool readHex(const std::string& s, std::size_t pos, std::uint8_t& b)
{
    // Two characters must remain from pos, so a truncated field yields false instead of reading
    // past the end.
    if (pos + 2 > s.size())
        return false;
    const int h = digit(s[pos]), l = digit(s[pos + 1]);
    if (h < 0 || l < 0)
        return false;
    b = static_cast<std::uint8_t>(h * 16 + l);
    return true;
}

// (0 - the sum of the character codes from..to, inclusive) mod 256.
std::uint8_t checksum(const std::string& s, std::size_t from, std::size_t to)
{
    unsigned sum = 0;
    for (std::size_t i = from; i <= to; ++i)
        sum += static_cast<unsigned char>(s[i]);
    // Negating the sum makes the range's sum plus the checksum a multiple of 256: the characters
    // "AB" sum to 131, which gives 125.
    return static_cast<std::uint8_t>(0u - sum);
}

std::string padded(std::string s, std::size_t n)
{
    // resize pads with spaces or cuts, so the result has exactly n characters.
    s.resize(n, ' ');
    return s;
}

} // namespace

Bytes udpDatagram(const std::string& text)
{
    Bytes b(text.begin(), text.end());
    b.push_back('\r');
    b.push_back('\n');
    // Example: "[TYP]" plus CR LF is 7 bytes, padding makes 8, and the final NUL makes 9.
    while (b.size() % 4)
        b.push_back(0);
    b.push_back(0);
    return b;
}

UdpConverter::UdpConverter(Responder bus, std::string type, std::string version)
    : bus_(std::move(bus)), type_(padded(std::move(type), 8)), version_(padded(std::move(version), 4))
{
}

UdpConverter::~UdpConverter() { stop(); }

bool UdpConverter::start(std::uint16_t port)
{
    // Already running: the current socket and thread are kept.
    if (fd_ >= 0)
        return true;
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    socklen_t len = sizeof a;
    // getsockname reads back the port the system picked when port is 0; on either failure the
    // socket is closed so a later start can try again.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    port_ = ntohs(a.sin_port);
    // Cleared here because an earlier stop left it set.
    stop_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void UdpConverter::stop()
{
    // run checks the flag after each poll, which waits at most 20 ms, so the join returns soon;
    // closing only after the join keeps the thread off a closed descriptor.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void UdpConverter::setIdentification(bool answerType, bool answerVersion)
{
    std::lock_guard<std::mutex> l(mutex_);
    answerType_ = answerType;
    answerVersion_ = answerVersion;
}

void UdpConverter::setAnswerHook(AnswerHook hook)
{
    std::lock_guard<std::mutex> l(mutex_);
    hook_ = std::move(hook);
}

std::vector<Bytes> UdpConverter::received() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return received_;
}

void UdpConverter::clearReceived()
{
    std::lock_guard<std::mutex> l(mutex_);
    received_.clear();
}

void UdpConverter::run()
{
    std::uint8_t buf[2048];
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n <= 0)
            continue;
        std::size_t k = 0;
        // The text ends at the first CR, LF or NUL, while received_ still gets all n bytes.
        while (k < static_cast<std::size_t>(n) && buf[k] != '\r' && buf[k] != '\n' && buf[k] != 0)
            ++k;
        const std::string text(reinterpret_cast<const char*>(buf), k);
        AnswerHook hook;
        {
            // The hook is copied under the lock and called outside it; answer takes the same
            // non-recursive mutex, so it must run after the lock is released.
            std::lock_guard<std::mutex> l(mutex_);
            received_.emplace_back(buf, buf + n);
            hook = hook_;
        }
        const std::string a = answer(text);
        std::vector<std::string> out;
        // A hook's list decides what is sent even when the proper answer is empty; without a hook
        // an empty answer sends nothing.
        if (hook)
            out = hook(text, a);
        else if (!a.empty())
            out.push_back(a);
        for (const std::string& t : out) {
            const Bytes d = udpDatagram(t);
            ::sendto(fd_, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
        }
    }
}

std::string UdpConverter::answer(const std::string& text)
{
    bool typ, verze;
    {
        std::lock_guard<std::mutex> l(mutex_);
        typ = answerType_;
        verze = answerVersion_;
    }
    // A disabled query gets an empty answer, so it goes unanswered unless a hook sends something.
    if (text == "[TYP]")
        return typ ? "[TYP]" + type_ : std::string();
    if (text == "[VERZE]")
        return verze ? "[VERZE]" + version_ : std::string();
    // rfind at position 0 is a prefix test.
    if (text.rfind("[LINQO2]", 0) == 0)
        return answerTransaction(text);
    return {};
}

std::string UdpConverter::answerTransaction(const std::string& q)
{
    // [LINQO2] id(4) baud(1) timeout(2) repeats(1) request(8) checksum(1), all hex.
    if (q.size() != 42 || q.compare(0, 8, "[LINQO2]") != 0)
        return {};
    // 42 is the 8-character tag, 16 bytes as 32 hex characters and a 2-character checksum over
    // characters 8-39.
    std::uint8_t sum = 0;
    if (!readHex(q, 40, sum) || sum != checksum(q, 8, 39))
        return {};
    std::uint8_t f[16];
    for (int i = 0; i < 16; ++i)
        if (!readHex(q, 8 + 2 * i, f[i]))
            return {};
    // The timeout is little-endian in bytes 5-6: 0xF4 0x01 gives 500 ms.
    const int timeoutMs = f[5] | (f[6] << 8);
    const int repeats = f[7] & 15;
    const std::uint8_t* request = f + 8;
    const Bytes req(request, request + 8);

    const auto start = std::chrono::steady_clock::now();
    LineResult result;
    int attempts = 0;
    // The loop runs at most repeats + 1 times: with repeats 2, attempts reaches 3, and 3 <= 2 ends
    // it.
    do {
        ++attempts;
        Reply r = bus_ ? bus_(withCrc(request, 8)) : Reply{};
        // A reply is used only within the timeout; the sleep puts its delay into the measured bus
        // time.
        if (!r.bytes.empty() && r.delayMs <= timeoutMs) {
            if (r.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
            result = checkReply(req, r.bytes);
        } else {
            result = LineResult{};   // silence, or an answer after the timeout
        }
    } while (result.status != 0 && attempts <= repeats);

    const auto busMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The answer echoes the tag and the four id bytes (16 characters). Status, time and repeats
    // bring it to 24 characters, the zero field to 32, and the 17 data bytes to 66.
    std::string a = q.substr(0, 16);
    hex(a, static_cast<std::uint8_t>(result.status));
    hex(a, static_cast<std::uint8_t>(busMs));
    hex(a, static_cast<std::uint8_t>(busMs >> 8));
    hex(a, static_cast<std::uint8_t>(attempts - 1));
    a += "00000000";
    std::uint8_t data[17] = {};
    if (result.status == 0) {
        // For a 10-byte frame the loop copies frame bytes 4-7 into data 1-4 and stops before the
        // last two bytes.
        data[0] = result.frame[3];
        // Data bytes of the reply, without its CRC.
        for (std::size_t i = 4; i + 2 < result.frame.size() && i < 20; ++i)
            data[i - 3] = result.frame[i];
    }
    for (std::uint8_t b : data)
        hex(a, b);
    // The checksum covers everything after the tag, characters 8-65, so the answer has 68
    // characters.
    hex(a, checksum(a, 8, 65));
    return a;
}

} // namespace flsim
