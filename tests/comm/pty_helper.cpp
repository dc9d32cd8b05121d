/*
 * Plays the device on the master side of a pseudo-terminal. The constructor opens the master and
 * starts Smycka on its own thread. Smycka reads bytes, cuts them into frames by DelkaPozadavku,
 * logs each frame under mutex_, and writes back the pieces the script returns. ZavriMaster and the
 * destructor only set atomic flags, and the loop thread acts on them. TComPromenna points an
 * FL_COM variable at the slave path. The free functions build CRC-terminated replies for the
 * scripts.
 */
#include "pty_helper.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace ptytest {

Bytes sCrc(Bytes b)
{
    // Reflected CRC with start value 0xFFFF and polynomial 0xA001. The low byte is appended first.
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t x : b) {
        crc ^= x;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    b.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    b.push_back(static_cast<std::uint8_t>(crc >> 8));
    return b;
}

Bytes LinqoOdpoved(const Bytes& pozadavek, std::uint8_t status, Bytes data)
{
    // Resizing also truncates: the 16 bytes 1..16 become 01 02 03 04 for any command other than
    // 0xCA.
    data.resize(pozadavek[1] == 0xCA ? 16 : 4, 0);
    Bytes b{pozadavek[0], pozadavek[1], pozadavek[2], status};
    b.insert(b.end(), data.begin(), data.end());
    return sCrc(b);
}

Bytes ModbusOdpoved(const Bytes& pozadavek, std::uint8_t status, Bytes data)
{
    // pozadavek is the line frame: the inner request starts at byte 4.
    const Bytes vnitrni(pozadavek.begin() + 4, pozadavek.begin() + 12);
    Bytes linqo = LinqoOdpoved(vnitrni, status, std::move(data));
    // The inner reply loses its own CRC, and only the outer frame gets one. With 4 data bytes the
    // inner part is 8 bytes, the length byte is 8, and the line frame is 4 + 8 + 2 = 14 bytes.
    linqo.resize(linqo.size() - 2);
    Bytes b{pozadavek[0], 0x45, 0x00, static_cast<std::uint8_t>(linqo.size())};
    b.insert(b.end(), linqo.begin(), linqo.end());
    return sCrc(b);
}

TPtyPartner::TPtyPartner(Ramce ramce) : ramce_(ramce)
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    // The path is taken before the thread starts, so Cesta() is valid as soon as construction
    // ends.
    cesta_ = ::ptsname(master_);
    vlakno_ = std::thread([this] { Smycka(); });
}

TPtyPartner::~TPtyPartner()
{
    // The loop sees the flag within one 10 ms poll or sleep. The join comes before close, so the
    // thread never uses a closed descriptor.
    konec_ = true;
    vlakno_.join();
    if (master_ >= 0)
        ::close(master_);
}

void TPtyPartner::NastavOdpovidac(Odpovidac o)
{
    std::lock_guard z(mutex_);
    odpovidac_ = std::move(o);
}

std::vector<TPrijatyPozadavek> TPtyPartner::Pozadavky() const
{
    std::lock_guard z(mutex_);
    return pozadavky_;
}

void TPtyPartner::ZavriMaster()
{
    // The loop thread closes it, so that it never polls a descriptor number that someone
    // else has meanwhile been given.
    zavrit_ = true;
    while (true) {
        {
            std::lock_guard z(mutex_);
            if (master_ < 0)
                return;
        }
        // Waits until the loop thread has closed the master and set it to -1.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::size_t TPtyPartner::DelkaPozadavku(const Bytes& b) const
{
    auto delka = [](std::uint8_t prikaz) -> std::size_t {
        // Commands 0xCD and 0xCF carry 264 and 520 bytes, and every other command carries 8.
        return prikaz == 0xCD ? 264 : prikaz == 0xCF ? 520 : 8;
    };
    if (ramce_ == Ramce::Linqo)
        return b.size() >= 2 ? delka(b[1]) + 2 : 0;
    return b.size() >= 6 ? delka(b[5]) + 6 : 0;
}

void TPtyPartner::Smycka()
{
    Bytes prijato;
    int cislo = 0;
    while (!konec_) {
        int fd;
        {
            std::lock_guard z(mutex_);
            if (zavrit_ && master_ >= 0) {
                ::close(master_);
                master_ = -1;
            }
            fd = master_;
        }
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0)
            continue;
        std::uint8_t buf[1024];
        const ssize_t n = (p.revents & POLLIN) ? ::read(fd, buf, sizeof buf) : -1;
        if (n <= 0) {
            // No one has the other side open (between tests): wait for it.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // A partial frame from the previous user is dropped, so it cannot merge with the next
            // request.
            prijato.clear();
            continue;
        }
        prijato.insert(prijato.end(), buf, buf + n);
        // One read can hold several frames, or only part of one. The loop cuts whole frames while
        // enough bytes remain.
        for (std::size_t delka = DelkaPozadavku(prijato); delka && prijato.size() >= delka;
             delka = DelkaPozadavku(prijato)) {
            Bytes ramec(prijato.begin(), prijato.begin() + static_cast<long>(delka));
            prijato.erase(prijato.begin(), prijato.begin() + static_cast<long>(delka));
            Odpovidac o;
            std::size_t index;
            {
                std::lock_guard z(mutex_);
                pozadavky_.push_back({ramec, Hodiny::now()});
                index = pozadavky_.size() - 1;
                // The script is copied and then called without the lock, so it may call Pozadavky
                // without deadlocking.
                o = odpovidac_;
            }
            if (!o)
                continue;
            bool prvni = true;
            for (const TCast& c : o(ramec, cislo)) {
                // Only sets the flag. The remaining pieces are still written, and the close
                // happens at the next turn of the loop.
                if (c.zavritMaster)
                    zavrit_ = true;
                if (c.prodlevaMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.prodlevaMs));
                if (prvni && !c.data.empty()) {
                    std::lock_guard z(mutex_);
                    // Stamped after the pause and before the first write, so a timing check can
                    // rely on it as a lower bound.
                    pozadavky_[index].predOdpovedi = Hodiny::now();
                    prvni = false;
                }
                std::size_t zapsano = 0;
                while (zapsano < c.data.size()) {
                    const ssize_t w = ::write(fd, c.data.data() + zapsano, c.data.size() - zapsano);
                    // A failed write abandons the rest of this piece.
                    if (w <= 0)
                        break;
                    zapsano += static_cast<std::size_t>(w);
                }
            }
            ++cislo;
        }
    }
}

// Overwrites any existing value. The destructor removes the variable and does not restore it.
TComPromenna::TComPromenna(unsigned cislo, const std::string& cesta)
    : jmeno_("FL_COM" + std::to_string(cislo))
{
    ::setenv(jmeno_.c_str(), cesta.c_str(), 1);
}

TComPromenna::~TComPromenna()
{
    ::unsetenv(jmeno_.c_str());
}

} // namespace ptytest
