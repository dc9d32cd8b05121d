/*
 * Puts a simulated bus behind a pseudo-terminal. The constructor opens the master, unlocks the
 * slave and keeps it open, creates a wake pipe and starts a thread that runs run(). run() gathers
 * bytes from the master, cuts complete frames out by command length and CRC, and passes each to
 * serve(). serve() asks the Bus for the reply and writes it back after the module's delay. stop()
 * sets stopping_ and writes to the pipe, so every poll in the thread returns at once, including
 * the one inside sleepMs().
 */
#include "PtyCarrier.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace flsim {

namespace {
std::string sysError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Only the listed rates have a termios constant. Any other rate gives B0, so under strictLine such
// a module answers only while the line speed reads as B0.
speed_t speedOf(std::uint32_t baud)
{
    switch (baud) {
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
    }
}
} // namespace

PtyCarrier::PtyCarrier(Bus& bus) : PtyCarrier(bus, Options{}) {}

PtyCarrier::PtyCarrier(Bus& bus, Options options) : bus_(bus), options_(options)
{
    // O_NOCTTY keeps the pseudo-terminal from becoming the process's controlling terminal.
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        error_ = sysError("posix_openpt");
        return;
    }
    char name[128];
    // ptsname_r writes the slave path into the local buffer, and the path is kept in slavePath_
    // only after every later step succeeds.
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        error_ = sysError("grantpt/unlockpt/ptsname");
        ::close(master);
        return;
    }
    // Holding the slave open keeps the master from seeing a hang-up whenever the program
    // closes and reopens the port. No TIOCEXCL here, so the program can still take the port
    // exclusively for itself.
    int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        error_ = sysError("open slave");
        ::close(master);
        return;
    }
    // The slave starts raw at 9600 baud. The program may change it when it opens the port.
    termios t{};
    if (tcgetattr(slave, &t) == 0) {
        cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        cfsetispeed(&t, B9600);
        cfsetospeed(&t, B9600);
        tcsetattr(slave, TCSANOW, &t);
    }
    // Writing to wake_[1] wakes the polls in run() and sleepMs(). The pipe is non-blocking, so
    // stop() can never block on the write.
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        error_ = sysError("pipe2");
        ::close(slave);
        ::close(master);
        return;
    }
    // A non-blocking master makes write() in serve() return EAGAIN instead of hanging when nothing
    // reads the slave.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    master_ = master;
    slave_ = slave;
    slavePath_ = name;
    // The thread starts only after every step has succeeded. After any earlier failure master_
    // stays -1, isOpen() is false and no thread runs.
    thread_ = std::thread([this] { run(); });
}

PtyCarrier::~PtyCarrier()
{
    // Joining the thread before closing the descriptors keeps it from polling or writing a closed
    // or reused descriptor.
    stop();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    for (int fd : wake_)
        if (fd >= 0)
            ::close(fd);
}

void PtyCarrier::stop()
{
    // The flag is set before the wake byte is written, so a woken thread always sees it.
    stopping_ = true;
    if (wake_[1] >= 0) {
        const char c = 1;
        // The byte is never read, so the pipe stays readable from then on. That is harmless
        // because stopping_ is already set.
        [[maybe_unused]] auto n = ::write(wake_[1], &c, 1);
    }
    if (thread_.joinable())
        thread_.join();
}

// Returns true after the full delay and false as soon as stopping_ is set. The remaining time is
// recomputed on each pass, so a poll that returns early, for EINTR or anything else, just waits
// again.
bool PtyCarrier::sleepMs(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (stopping_)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return true;
        pollfd p{wake_[0], POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
}

bool PtyCarrier::lineMatches(const Module* module) const
{
    // With strictLine off, or with no module at the address, the frame goes on to the Bus, which
    // answers an empty address with silence.
    if (!options_.strictLine || !module)
        return true;
    const std::uint8_t wantProtocol = options_.framing == Framing::ModbusRtu ? 1 : 0;
    if (module->protocol() != wantProtocol)
        return false;
    termios t{};
    if (tcgetattr(master_, &t) != 0)   // on Linux the master reports the slave's settings
        return true;
    // Only the output speed is compared. Example: a module at 19200 on a line set to 9600 gives
    // B19200 against B9600, so it stays silent.
    return cfgetospeed(&t) == speedOf(module->baudRate());
}

void PtyCarrier::serve(const Bytes& frame)
{
    ++frames_;
    const bool modbus = options_.framing == Framing::ModbusRtu;
    // A Modbus frame is [address, 0x45, 0x00, 0x08, inner request…]. The inner request's address
    // at byte 4 picks the module.
    const std::uint8_t address = modbus ? frame[4] : frame[0];
    // A refused frame still counts in frames_, but it never reaches Bus::answer, so the bus log
    // gets no entry for it.
    if (!lineMatches(bus_.module(address)))
        return;
    const Reply reply = modbus ? bus_.transactModbus(frame) : bus_.transact(frame);
    if (reply.bytes.empty())
        return;
    // If stop() comes during the delay, the reply is never written.
    if (reply.delayMs > 0 && !sleepMs(reply.delayMs))
        return;
    std::size_t done = 0;
    int waitedMs = 0;
    // Partial writes go on from where they stopped. waitedMs adds up over the whole reply, so 20
    // EAGAIN waits of 10 ms end the write even if some bytes got through.
    while (done < reply.bytes.size() && !stopping_) {
        const ssize_t n = ::write(master_, reply.bytes.data() + done, reply.bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN && waitedMs < 200) {
            // Nobody reads the line: give it a moment, then drop the rest as a real line would.
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 10);
            waitedMs += 10;
        } else {
            break;
        }
    }
}

void PtyCarrier::run()
{
    const bool modbus = options_.framing == Framing::ModbusRtu;
    Bytes buffer;
    std::uint8_t chunk[1024];
    while (!stopping_) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // Poll waits without limit while nothing is buffered. Mid-frame it waits frameGapMs (20 ms
        // by default), and after that much silence the partial frame is discarded.
        const int timeout = buffer.empty() ? -1 : options_.frameGapMs;
        const int r = ::poll(fds, 2, timeout);
        if (stopping_)
            break;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (r == 0) {   // silence in the middle of a frame: the receiver starts afresh
            dropped_ += static_cast<long>(buffer.size());
            buffer.clear();
            continue;
        }
        // Incoming data is read even if a hang-up is reported with it.
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n > 0)
                buffer.insert(buffer.end(), chunk, chunk + n);
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Cannot normally happen while we hold the slave; avoid spinning if it does.
            if (!sleepMs(10))
                break;
            continue;
        }
        // Take every complete frame out of the buffer; a byte that cannot start a valid
        // frame is dropped and the search goes on from the next one.
        for (;;) {
            // In Modbus a frame must have 0x45 as its second byte. Otherwise the first byte is
            // dropped and the check repeats on the shifted buffer.
            if (modbus && buffer.size() >= 2 && buffer[1] != kModbusFunction) {
                buffer.erase(buffer.begin());
                ++dropped_;
                continue;
            }
            // The command byte that gives the frame's length.
            const std::size_t commandAt = modbus ? 5 : 1;
            if (buffer.size() <= commandAt)
                break;
            // Length with CRC from the command byte. Example: Linqo-2 command 0xCD gives 264+2 =
            // 266, an ordinary command 8+2 = 10, and a Modbus inner 0xCD 268+2 = 270.
            const std::size_t len =
                (modbus ? modbusRequestLength(buffer[commandAt]) : requestLength(buffer[commandAt])) + 2;
            if (buffer.size() < len)
                break;
            if (crcMatches(buffer.data(), len)) {
                // serve() runs on this thread, including the reply delay. Requests sent meanwhile
                // wait in the pseudo-terminal's buffer.
                serve(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(len)));
                buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(len));
            } else {
                // On a CRC mismatch only one byte is dropped, so a real frame that starts inside
                // the rejected bytes is still found.
                buffer.erase(buffer.begin());
                ++dropped_;
            }
            if (stopping_)
                break;
        }
    }
}

} // namespace flsim
