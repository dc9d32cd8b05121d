#include "SeriovyPort.h"

#include "Cekani.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace flplat {

std::string CestaComPortu(unsigned cislo)
{
    const std::string promenna = "FL_COM" + std::to_string(cislo);
    if (const char* cesta = std::getenv(promenna.c_str()); cesta && *cesta)
        return cesta;
    if (cislo >= 1 && cislo <= 32)
        return "/dev/ttyS" + std::to_string(cislo - 1);
    if (cislo >= 33 && cislo <= 64)
        return "/dev/ttyUSB" + std::to_string(cislo - 33);
    if (cislo >= 65 && cislo <= 96)
        return "/dev/ttyACM" + std::to_string(cislo - 65);
    return {};
}

namespace {

bool RychlostTermios(unsigned baud, speed_t& rychlost)
{
    switch (baud) {
    case 600: rychlost = B600; return true;
    case 1200: rychlost = B1200; return true;
    case 2400: rychlost = B2400; return true;
    case 4800: rychlost = B4800; return true;
    case 9600: rychlost = B9600; return true;
    case 19200: rychlost = B19200; return true;
    case 38400: rychlost = B38400; return true;
    case 57600: rychlost = B57600; return true;
    case 115200: rychlost = B115200; return true;
    case 230400: rychlost = B230400; return true;
    default: return false;
    }
}

// Pause after a failed read, so that repeated failures do not spin.
void KratkaPauza()
{
    Spi(std::chrono::milliseconds(1));
}

} // namespace

SeriovyPort::~SeriovyPort()
{
    Zavri();
}

bool SeriovyPort::Otevri(const std::string& cesta)
{
    Zavri();
    if (cesta.empty())
        return false;
    const int fd = ::open(cesta.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // flock holds against every other opener, TIOCEXCL against other programs that do
    // not use flock (except privileged ones).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    fd_ = fd;
    return true;
}

void SeriovyPort::Zavri()
{
    if (fd_ < 0)
        return;
    // The exclusive flag belongs to the device, not to this descriptor: clear it, or a
    // device that someone else keeps open would stay locked for the next opener.
    ::ioctl(fd_, TIOCNXCL);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

bool SeriovyPort::PripravTermios(termios& t, unsigned baud, Parita parita)
{
    speed_t rychlost{};
    if (!RychlostTermios(baud, rychlost))
        return false;
    ::cfmakeraw(&t);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | PARMRK | IGNPAR);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CRTSCTS | HUPCL);
    t.c_cflag |= CS8 | CSTOPB | CREAD | CLOCAL;
    if (parita == Parita::Suda)
        t.c_cflag |= PARENB;
    else if (parita == Parita::Licha)
        t.c_cflag |= PARENB | PARODD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return ::cfsetispeed(&t, rychlost) == 0 && ::cfsetospeed(&t, rychlost) == 0;
}

SeriovyPort::Nastaveni SeriovyPort::Nastav(unsigned baud, Parita parita)
{
    termios t{};
    if (fd_ < 0 || ::tcgetattr(fd_, &t) != 0)
        return Nastaveni::ChybaCteni;
    if (!PripravTermios(t, baud, parita))
        return Nastaveni::ChybaZapisu;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
        // A pseudo-terminal has no parity: the kernel drops the parity bits and the C
        // library then reports EINVAL when nothing else changed. Accept the line when
        // everything but the parity is as asked.
        termios ted{};
        const tcflag_t bezParity = ~static_cast<tcflag_t>(PARENB | PARODD);
        if (errno != EINVAL || ::tcgetattr(fd_, &ted) != 0
            || (ted.c_cflag & bezParity) != (t.c_cflag & bezParity)
            || ::cfgetospeed(&ted) != ::cfgetospeed(&t) || ted.c_lflag != t.c_lflag
            || ted.c_iflag != t.c_iflag)
            return Nastaveni::ChybaZapisu;
    }

    const int priznaky = ::fcntl(fd_, F_GETFL);
    if (priznaky < 0 || ::fcntl(fd_, F_SETFL, priznaky | O_NONBLOCK) != 0)
        return Nastaveni::ChybaRezimu;
    return Nastaveni::OK;
}

void SeriovyPort::ZapniDtrRts()
{
    if (fd_ < 0)
        return;
    int dtr = TIOCM_DTR;
    ::ioctl(fd_, TIOCMBIS, &dtr);
    int rts = TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIS, &rts);
}

bool SeriovyPort::Vyprazdni()
{
    return fd_ >= 0 && ::tcflush(fd_, TCIOFLUSH) == 0;
}

long SeriovyPort::Zapis(const std::uint8_t* data, std::size_t n)
{
    if (fd_ < 0)
        return -1;
    // A full output queue is waited for, but not for ever: a line that takes nothing for
    // a second counts as a short write.
    constexpr int LimitMs = 1000;
    const auto konec = Hodiny::now() + std::chrono::milliseconds(LimitMs);
    std::size_t zapsano = 0;
    while (zapsano < n) {
        const ssize_t r = ::write(fd_, data + zapsano, n - zapsano);
        if (r > 0) {
            zapsano += static_cast<std::size_t>(r);
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return zapsano == 0 ? -1 : static_cast<long>(zapsano);
        const auto zbyva = std::chrono::duration_cast<std::chrono::milliseconds>(konec - Hodiny::now());
        if (zbyva.count() <= 0)
            break;
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(zbyva.count()));
    }
    // The reply timeout starts when the request is on the line, as with the Windows port.
    ::tcdrain(fd_);
    return static_cast<long>(zapsano);
}

long SeriovyPort::Cti(std::uint8_t* data, std::size_t max, std::chrono::microseconds cekani)
{
    if (fd_ < 0) {
        KratkaPauza();
        return -1;
    }
    const long long us = cekani.count() < 0 ? 0 : cekani.count();
    const timespec ts{static_cast<time_t>(us / 1'000'000), static_cast<long>(us % 1'000'000) * 1000};
    pollfd p{fd_, POLLIN, 0};
    const int r = ::ppoll(&p, 1, &ts, nullptr);
    if (r == 0)
        return 0;
    if (r < 0) {
        if (errno == EINTR)
            return 0;
        KratkaPauza();
        return -1;
    }
    if (p.revents & POLLIN) {
        const ssize_t n = ::read(fd_, data, max);
        if (n > 0)
            return static_cast<long>(n);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return 0;
    }
    // Error, hang-up or end of input: the device is gone or failing.
    KratkaPauza();
    return -1;
}

} // namespace flplat
