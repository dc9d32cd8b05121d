/*
 * Serves Modbus TCP on the loopback interface from one background thread. start() binds the
 * listener and launches run(), which polls the listener and every client, buffers each client's
 * bytes, cuts complete ADUs by their MBAP length and hands each to answer(). answer() logs the
 * request, snapshots the injected exception and bus timeout under mutex_, sends the embedded frame
 * with a CRC to the Responder, and wraps the checked reply into the response ADU. stop() sets the
 * atomic flag that run() sees within about 20 ms, joins the thread and closes the listener.
 */
#include "SimModbusTcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>

namespace flsim {

namespace {

// Big-endian 16-bit read, as every MBAP and byte-count field is sent high byte first.
std::uint16_t be16(const std::uint8_t* b) { return static_cast<std::uint16_t>((b[0] << 8) | b[1]); }

// Copies the transaction id (bytes 0-1) and unit id (byte 6) from the request and leaves the
// protocol id zero. The length field counts the unit id plus the PDU, so PDU {0xC5, 11} gives
// length 3 in a 9-byte ADU.
Bytes adu(const Bytes& request, const Bytes& pdu)
{
    Bytes a(7 + pdu.size());
    a[0] = request[0];
    a[1] = request[1];
    a[4] = static_cast<std::uint8_t>((pdu.size() + 1) >> 8);
    a[5] = static_cast<std::uint8_t>(pdu.size() + 1);
    a[6] = request[6];
    for (std::size_t i = 0; i < pdu.size(); ++i)
        a[7 + i] = pdu[i];
    return a;
}

} // namespace

ModbusTcpGateway::ModbusTcpGateway(Responder bus) : bus_(std::move(bus)) {}

ModbusTcpGateway::~ModbusTcpGateway() { stop(); }

bool ModbusTcpGateway::start(std::uint16_t port)
{
    // Already listening: reports success without starting a second thread.
    if (listen_ >= 0)
        return true;
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0)
        return false;
    const int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    // getsockname reads back the port actually bound, which is how port 0 turns into the system's
    // choice stored in port_.
    socklen_t len = sizeof a;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 16) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(listen_);
        listen_ = -1;
        return false;
    }
    port_ = ntohs(a.sin_port);
    // Cleared before the thread starts so that start() after stop() runs the loop again.
    stop_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void ModbusTcpGateway::stop()
{
    // The thread is joined before the listener is closed, so run() never polls a closed
    // descriptor. Calling stop() when never started does nothing beyond setting the flag.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listen_ >= 0)
        ::close(listen_);
    listen_ = -1;
}

void ModbusTcpGateway::setException(std::uint8_t code)
{
    std::lock_guard<std::mutex> l(mutex_);
    exception_ = code;
}

void ModbusTcpGateway::setBusTimeoutMs(int ms)
{
    std::lock_guard<std::mutex> l(mutex_);
    busTimeoutMs_ = ms;
}

std::vector<Bytes> ModbusTcpGateway::requests() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return requests_;
}

int ModbusTcpGateway::connections() const
{
    std::lock_guard<std::mutex> l(mutex_);
    return connections_;
}

Bytes ModbusTcpGateway::answer(const Bytes& request)
{
    std::uint8_t exception;
    int busTimeout;
    {
        // The settings are copied under the lock so that the bus call and the reply delay run
        // without holding mutex_.
        std::lock_guard<std::mutex> l(mutex_);
        requests_.push_back(request);
        exception = exception_;
        busTimeout = busTimeoutMs_;
    }
    // run() only passes ADUs with an MBAP length of at least 2, so byte 7, the function code,
    // always exists.
    const std::uint8_t function = request[7];
    if (function != 0x45)
        return adu(request, {static_cast<std::uint8_t>(function | 0x80), 1});   // illegal function
    if (exception)
        return adu(request, {0xC5, exception});
    // Bytes 8-9 give the embedded frame's length, which must fill the rest of the ADU exactly and
    // be at least 8. An 8-byte frame thus arrives in an 18-byte ADU with MBAP length 12.
    const std::size_t n = request.size() >= 10 ? be16(&request[8]) : 0;
    if (request.size() < 10 || n + 10 != request.size() || n < 8)
        return adu(request, {0xC5, 3});   // illegal data value
    const Bytes frame(request.begin() + 10, request.end());
    // Without a Responder the empty Reply is handled as silence.
    Reply r = bus_ ? bus_(withCrc(frame.data(), frame.size())) : Reply{};
    LineResult line;
    // A reply slower than the bus timeout counts as silence at once; a reply in time has its delay
    // slept out, so the client sees the module's latency.
    if (!r.bytes.empty() && r.delayMs <= busTimeout) {
        if (r.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
        line = checkReply(frame, r.bytes);
    }
    // Any line outcome other than 0 (no answer, cut short, bad CRC) becomes exception 11.
    if (line.status != 0)
        return adu(request, {0xC5, 11});   // the module did not answer properly
    // The response PDU is the function code, the frame length high byte first, then the reply
    // frame with its CRC.
    Bytes pdu{0x45, static_cast<std::uint8_t>(line.frame.size() >> 8), static_cast<std::uint8_t>(line.frame.size())};
    pdu.insert(pdu.end(), line.frame.begin(), line.frame.end());
    return adu(request, pdu);
}

void ModbusTcpGateway::run()
{
    std::map<int, Bytes> clients;   // socket -> bytes received and not yet served
    while (!stop_) {
        // Rebuilt every pass: index 0 is the listener, the rest are the clients in map order.
        std::vector<pollfd> fds{{listen_, POLLIN, 0}};
        for (const auto& [fd, _] : clients)
            fds.push_back({fd, POLLIN, 0});
        // The 20 ms timeout bounds how long stop() waits; poll errors also just loop.
        if (::poll(fds.data(), fds.size(), 20) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                // Creates the client's empty buffer; the new socket is polled from the next pass
                // on.
                clients[c];
                std::lock_guard<std::mutex> l(mutex_);
                ++connections_;
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            // Hang-up and error also lead to recv, which then returns 0 or -1 and drops the
            // client.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const int fd = fds[i].fd;
            std::uint8_t buf[2048];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            bool drop = n <= 0;
            Bytes& in = clients[fd];
            if (n > 0)
                in.insert(in.end(), buf, buf + n);
            // Serves every complete ADU already buffered, so pipelined requests are answered in
            // order.
            while (!drop && in.size() >= 7) {
                const std::size_t len = be16(&in[4]);
                if (be16(&in[2]) != 0 || len < 2 || len > 1500) {
                    drop = true;   // not Modbus TCP: hang up
                    break;
                }
                // The MBAP length counts from the unit id, so the whole ADU is len + 6 bytes;
                // length 12 means 18 bytes.
                if (in.size() < len + 6)
                    break;
                const Bytes request(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(len + 6));
                in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(len + 6));
                const Bytes a = answer(request);
                // A partial or failed send drops the client; MSG_NOSIGNAL keeps a closed peer from
                // raising SIGPIPE.
                if (a.empty() || ::send(fd, a.data(), a.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(a.size()))
                    drop = true;
            }
            if (drop) {
                ::close(fd);
                // Erasing from clients is harmless here because the loop walks fds, a separate
                // vector.
                clients.erase(fd);
            }
        }
    }
    for (const auto& [fd, _] : clients)
        ::close(fd);
}

} // namespace flsim
