// A scripted partner on the far side of a pseudo-terminal: it collects each request frame
// that a COM transport writes, logs it with its arrival time and answers with whatever the
// test's script returns for it (pieces of bytes, each after a pause).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ptytest {

using Bytes = std::vector<std::uint8_t>;
using Hodiny = std::chrono::steady_clock;

// Appends CRC-16/MODBUS, low byte first.
Bytes sCrc(Bytes b);
// A Linqo-2 reply [adresa, prikaz, subkod, status, data...] with its CRC; data are padded
// with zeros to 4 bytes (16 for 0xCA).
Bytes LinqoOdpoved(const Bytes& pozadavek, std::uint8_t status, Bytes data);
// The same reply wrapped in Modbus RTU function 0x45.
Bytes ModbusOdpoved(const Bytes& pozadavek, std::uint8_t status, Bytes data);

struct TCast {
    int prodlevaMs = 0;  // pause before these bytes
    Bytes data;
    bool zavritMaster = false;  // then close the master side, as a device that disappears
};
using TScenar = std::vector<TCast>;

struct TPrijatyPozadavek {
    Bytes data;            // the whole frame as it arrived
    Hodiny::time_point cas;  // when its last byte was read
    Hodiny::time_point predOdpovedi{};  // just before the first byte of the reply was written
};

class TPtyPartner {
public:
    enum class Ramce { Linqo, Modbus };
    // Script: the reply to one request frame (the frame as on the line, CRC included);
    // the request number counts from 0.
    using Odpovidac = std::function<TScenar(const Bytes& ramec, int cislo)>;

    explicit TPtyPartner(Ramce ramce);
    ~TPtyPartner();
    TPtyPartner(const TPtyPartner&) = delete;
    TPtyPartner& operator=(const TPtyPartner&) = delete;

    const std::string& Cesta() const { return cesta_; }
    void NastavOdpovidac(Odpovidac o);
    std::vector<TPrijatyPozadavek> Pozadavky() const;
    // Closes the master side: the port behind it fails on every read from now on.
    void ZavriMaster();

private:
    void Smycka();
    std::size_t DelkaPozadavku(const Bytes& b) const;

    Ramce ramce_;
    int master_ = -1;
    std::string cesta_;
    mutable std::mutex mutex_;
    Odpovidac odpovidac_;
    std::vector<TPrijatyPozadavek> pozadavky_;
    std::atomic<bool> konec_{false};
    std::atomic<bool> zavrit_{false};
    std::thread vlakno_;
};

// Points FL_COM<cislo> at a path while it lives.
class TComPromenna {
public:
    TComPromenna(unsigned cislo, const std::string& cesta);
    ~TComPromenna();

private:
    std::string jmeno_;
};

} // namespace ptytest
