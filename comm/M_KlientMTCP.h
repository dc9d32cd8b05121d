// Modbus TCP client: exchanges Modbus TCP messages (one or more application data units)
// with one server. Every attempt opens its own TCP connection, writes the request, reads one
// reply ADU and closes the connection again; it runs on a short-lived thread that the
// requesting thread waits for. While an instance is open a background worker runs as well.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Uxxx090_dekl.h"

constexpr std::size_t KlientMTCP_VelikostBufferu = 1500;
using TKlientMTCP_BufByte = std::array<Byte, KlientMTCP_VelikostBufferu>;

// One message, owned by the caller.
struct TKlientMTCP_Zprava {
    TKlientMTCP_BufByte Dotaz{};      // one or more ADUs back to back
    Cardinal DotazPocet = 0;          // 8-1500
    TKlientMTCP_BufByte Odpoved{};    // the received reply ADU (header and data)
    Cardinal OdpovedPocet = 0;
    double DobaOdpovedi = 0.0;        // ms from the start of the (last) header read to the end
    Cardinal Status = 0;              // outcome, see KlientMTCP_Status
    Byte ErrCode = 0;                 // Modbus exception code of the reply, 0 if none
};

// Final status of a message.
enum KlientMTCP_Status : Cardinal {
    KMTCP_OK = 0,
    KMTCP_Odmitnuto = 2,      // message refused (lengths)
    KMTCP_Preruseno = 3,      // the cycle stopped on termination before an outcome
    KMTCP_Connect = 4,        // connecting failed
    KMTCP_Write = 5,          // writing failed
    KMTCP_Neuplne = 6,        // a read returned fewer bytes than asked (reads here complete or fail)
    KMTCP_Read = 7,           // a read failed (read timeout included)
    KMTCP_Vyjimka = 8,        // exception response; ErrCode holds its code
    KMTCP_Predvolba = 88,     // refused before any attempt, or no attempt made
};

constexpr std::size_t KlientMTCP_DelkaFronty = 10;
using TKlientMTCP_PoleZprav = std::array<TKlientMTCP_Zprava, KlientMTCP_DelkaFronty>;

// Queue of messages for the background worker (nothing in the program fills it).
struct TKlientMTCP_ZpravyKZ {
    TKlientMTCP_PoleZprav Zprava{};
    Cardinal Pocet = 0;   // messages waiting
    Cardinal Volno = KlientMTCP_DelkaFronty;
    Cardinal Cteni = 0;
    Cardinal Zapis = 0;
};

struct TKlientMTCP_CFG_LAN {
    std::string ServerIP;
    int ServerPort = 502;
    int VerzeIP = 0;            // 1 = IPv6, anything else IPv4
    int ConnectTimeout = 2000;  // ms
    int ReadTimeout = 1000;     // ms
    int Opakovani = 0;          // repeats after a failed attempt
};

// The log window: receives each line with its level (0 errors, 1 operations, 2 stages,
// 3 details) from whichever thread logs; the receiver colours it and hands it to its own
// thread. Empty: no window.
using TKlientMTCP_LogOkno = std::function<void(int uroven, const std::string& radek)>;

struct TKlientMTCP_CFG_LOG {
    TKlientMTCP_LogOkno RichEdit;
    std::string JmenoSouboru;   // log file, or empty
    int Filtr = 99;             // highest level logged
};

using TKlientMTCP_Callback = std::function<void(TKlientMTCP_Zprava*)>;

struct TKlientMTCP_CFG {
    TKlientMTCP_Callback OdpovedCallback;
    TKlientMTCP_CFG_LAN LAN;
    TKlientMTCP_CFG_LOG LOG;
};

struct TKlientMTCP;

// The background worker of an open instance.
class TKlientMTCP_ThreadKlient {
public:
    explicit TKlientMTCP_ThreadKlient(TKlientMTCP* vlastnik) : PKMTCP(vlastnik) {}
    ~TKlientMTCP_ThreadKlient();
    void Start();
    void Terminate();
    void WaitFor();

    std::atomic<bool> Spusten{false};
    TKlientMTCP* PKMTCP = nullptr;

private:
    void Execute();
    std::thread vlakno_;
    std::atomic<bool> ukoncit_{false};
};

struct TKlientMTCP_ID {
    std::unique_ptr<TKlientMTCP_ThreadKlient> ThreadKlient;
    TKlientMTCP_ZpravyKZ KZZ;
    std::mutex FrontaMutex;   // guards KZZ between a producer and the worker
};

// One client instance, embedded in its owner.
struct TKlientMTCP {
    TKlientMTCP_CFG CFG;
    TKlientMTCP_ID ID;
};

void KlientMTCP_Vychozi(TKlientMTCP_CFG& cfg);
int KlientMTCP_Init(TKlientMTCP* klient, const TKlientMTCP_CFG& cfg);
int KlientMTCP_Done(TKlientMTCP* klient);
// Sends one message synchronously: up to 1 + Opakovani attempts, each on its own short-lived
// thread, until one succeeds. Returns the message's final Status, or 2 when it is refused
// before any attempt (its Status then stays 88).
int PrectiModul(TKlientMTCP* klient, TKlientMTCP_Zprava* zprava);
void KlientMTCP_ZapisLog(const TKlientMTCP_CFG& cfg, int uroven, const std::string& text);

// Shared by the request layer's log: true when a line of this level would go anywhere.
bool KlientMTCP_LogPovolen(const TKlientMTCP_CFG_LOG& log, int uroven);
// Writes one prepared line to the log window and the file of a log configuration.
void KlientMTCP_ZapisRadek(const TKlientMTCP_CFG_LOG& log, int uroven, const std::string& tag,
                           const std::string& text);
// Bytes as upper-case hexadecimal pairs, each followed by a blank.
std::string KlientMTCP_HexVypis(const Byte* data, std::size_t n);
