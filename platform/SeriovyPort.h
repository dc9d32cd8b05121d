// Serial port on termios, standing in for the Windows COM port API.
//
// COM port number n (1-255) names a device: the environment variable FL_COM<n> when it is
// set and not empty (tests and flsim point it at a pseudo-terminal), else
//   COM1-COM32  -> /dev/ttyS0   .. /dev/ttyS31
//   COM33-COM64 -> /dev/ttyUSB0 .. /dev/ttyUSB31
//   COM65-COM96 -> /dev/ttyACM0 .. /dev/ttyACM31
// and no device for the other numbers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <termios.h>

namespace flplat {

std::string CestaComPortu(unsigned cislo);

enum class Parita { Suda, Licha, Zadna };

class SeriovyPort {
public:
    // Outcome of setting up the line, by the step that failed.
    enum class Nastaveni { OK, ChybaCteni, ChybaZapisu, ChybaRezimu };

    SeriovyPort() = default;
    ~SeriovyPort();
    SeriovyPort(const SeriovyPort&) = delete;
    SeriovyPort& operator=(const SeriovyPort&) = delete;

    // Opens the device for exclusive use (TIOCEXCL and flock): false when it does not exist,
    // cannot be opened or is in use.
    bool Otevri(const std::string& cesta);
    void Zavri();
    bool JeOtevreny() const { return fd_ >= 0; }
    int Popisovac() const { return fd_; }

    // Raw line: the baud rate, 8 data bits, the parity, 2 stop bits, no flow control, no
    // character processing, reads that never block. An unknown baud rate fails as ChybaZapisu.
    Nastaveni Nastav(unsigned baud, Parita parita);
    // The line settings Nastav asks for, applied to t; false for an unknown baud rate.
    static bool PripravTermios(termios& t, unsigned baud, Parita parita);
    // Raises DTR and RTS; errors are ignored (a pseudo-terminal has no modem lines).
    void ZapniDtrRts();
    // Drops unread input and unsent output.
    bool Vyprazdni();
    // Writes all n bytes and waits until they have left. Returns the count written
    // (less than n when the line stopped taking bytes), or -1 when the first write failed.
    long Zapis(const std::uint8_t* data, std::size_t n);
    // Waits up to the given time for input and reads what has arrived (at most max bytes).
    // Returns the count (> 0), 0 when nothing came in time, or -1 when the read failed;
    // a failure returns only after a pause of about 1 ms, so that a caller that keeps
    // reading a failing device (an adapter pulled out) does not spin.
    long Cti(std::uint8_t* data, std::size_t max, std::chrono::microseconds cekani);

private:
    int fd_ = -1;
};

} // namespace flplat
