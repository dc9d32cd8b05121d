/*
 * Test helpers that turn one request into a decoded reply and that drive a serial device directly.
 * ask packs an eight-byte request and hands it to the Bus. It fills in status and data only when
 * the reply has the length replyLength gives for the command, a matching CRC, and the request's
 * address, command and sub-code echoed back; raw and delayMs are copied in every case. le32 reads
 * little-endian words from those data bytes. RawPort opens a path non-blocking, can take exclusive
 * use of it, and sets raw mode; it then offers plain writes and timed reads on that descriptor.
 */
#include "sim_helper.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace simtest {

Rx ask(flsim::Bus& bus, std::uint8_t address, std::uint8_t command, std::uint8_t subCode,
       std::initializer_list<std::uint8_t> data)
{
    // Bytes 3 to 7 start at zero, so a shorter data list leaves trailing zeros; no CRC is appended
    // here.
    std::uint8_t req[8] = {address, command, subCode, 0, 0, 0, 0, 0};
    int i = 3;
    // Data bytes past the fifth are dropped without notice: with {1,2,3,4,5,6}, only 1 to 5 land
    // in req[3..7].
    for (std::uint8_t b : data)
        if (i < 8)
            req[i++] = b;
    const flsim::Reply reply = bus.transactRequest(req);
    Rx rx;
    rx.raw = reply.bytes;
    rx.delayMs = reply.delayMs;
    const std::size_t len = flsim::replyLength(command);
    // Any mismatch in length, CRC or echoed header leaves valid false and status and data empty,
    // while raw still shows what came back.
    if (reply.bytes.size() == len && flsim::crcMatches(reply.bytes.data(), len) && reply.bytes[0] == address
        && reply.bytes[1] == command && reply.bytes[2] == subCode) {
        rx.valid = true;
        rx.status = reply.bytes[3];
        // Data runs from byte 4 up to the two trailing CRC bytes, so a 10-byte reply gives four
        // data bytes.
        rx.data.assign(reply.bytes.begin() + 4, reply.bytes.end() - 2);
    }
    return rx;
}

std::uint32_t le32(const flsim::Bytes& data, std::size_t at)
{
    // A buffer that is too short yields 0 rather than a read past its end, so a missing reply
    // reads as zero.
    if (data.size() < at + 4)
        return 0;
    // For example, bytes {0x39, 0x30, 0x00, 0x83} give 0x83003039.
    return std::uint32_t(data[at]) | (std::uint32_t(data[at + 1]) << 8) | (std::uint32_t(data[at + 2]) << 16)
        | (std::uint32_t(data[at + 3]) << 24);
}

RawPort::RawPort(const std::string& path, bool exclusive)
{
    // O_NONBLOCK stops read() from blocking, so read relies on poll for its timeout.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // On failure the descriptor is closed and reset, so isOpen reports false and error says why.
    if (exclusive && ::ioctl(fd_, TIOCEXCL) != 0) {
        error_ = QStringLiteral("TIOCEXCL: ") + QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd_);
        fd_ = -1;
        return;
    }
    termios t{};
    tcgetattr(fd_, &t);
    cfmakeraw(&t);
    // CSTOPB selects two stop bits, CLOCAL ignores the modem lines and CREAD enables the receiver.
    t.c_cflag |= CLOCAL | CREAD | CSTOPB;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    tcsetattr(fd_, TCSANOW, &t);
}

RawPort::~RawPort()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool RawPort::setBaud(std::uint32_t baud)
{
    termios t{};
    if (tcgetattr(fd_, &t) != 0)
        return false;
    // Any rate other than 19200 or 115200 falls back to 9600.
    const speed_t s = baud == 19200 ? B19200 : baud == 115200 ? B115200 : B9600;
    cfsetispeed(&t, s);
    cfsetospeed(&t, s);
    return tcsetattr(fd_, TCSANOW, &t) == 0;
}

bool RawPort::write(const flsim::Bytes& bytes)
{
    // A short write counts as failure; nothing is retried.
    return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

flsim::Bytes RawPort::read(std::size_t n, int timeoutMs)
{
    flsim::Bytes out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < n) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{fd_, POLLIN, 0};
        // On a timeout or error the loop goes round again; the remaining time is recomputed each
        // pass, so the total wait stays bounded by timeoutMs.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        std::uint8_t buf[1024];
        // Asks for no more than is still missing, so the result never exceeds n bytes.
        const ssize_t got = ::read(fd_, buf, std::min(sizeof buf, n - out.size()));
        if (got > 0)
            out.insert(out.end(), buf, buf + got);
    }
    return out;
}

void RawPort::flushInput()
{
    tcflush(fd_, TCIFLUSH);
}

} // namespace simtest
