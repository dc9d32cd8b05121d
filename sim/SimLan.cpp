#include "SimLan.h"

namespace flsim {

namespace {

std::uint16_t crc(const std::uint8_t* data, std::size_t n)
{
    std::uint16_t r = 0xFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        r ^= data[i];
        for (int b = 0; b < 8; ++b)
            r = (r & 1) ? static_cast<std::uint16_t>((r >> 1) ^ 0xA001) : static_cast<std::uint16_t>(r >> 1);
    }
    return r;
}

std::size_t expectedReply(std::uint8_t command)
{
    switch (command) {
    case 0xCA: return 22;
    case 0xCC: return 266;
    case 0xCE: return 522;
    default: return 10;
    }
}

} // namespace

Bytes withCrc(const std::uint8_t* data, std::size_t n)
{
    Bytes f(data, data + n);
    const std::uint16_t c = crc(data, n);
    f.push_back(static_cast<std::uint8_t>(c));
    f.push_back(static_cast<std::uint8_t>(c >> 8));
    return f;
}

LineResult checkReply(const Bytes& request, const Bytes& line)
{
    LineResult r;
    if (request.size() < 3)
        return r;
    const std::size_t len = expectedReply(request[1]);
    // The reply starts where address, command and sub-code are echoed; noise before it is skipped.
    for (std::size_t i = 0; i + 3 <= line.size(); ++i) {
        if (line[i] != request[0] || line[i + 1] != request[1] || line[i + 2] != request[2])
            continue;
        if (line.size() - i < len) {
            r.status = 6;
            return r;
        }
        const std::uint16_t c = crc(&line[i], len - 2);
        if (line[i + len - 2] != static_cast<std::uint8_t>(c) || line[i + len - 1] != static_cast<std::uint8_t>(c >> 8)) {
            r.status = 9;
            return r;
        }
        r.status = 0;
        r.frame.assign(line.begin() + static_cast<std::ptrdiff_t>(i), line.begin() + static_cast<std::ptrdiff_t>(i + len));
        return r;
    }
    return r;
}

} // namespace flsim
