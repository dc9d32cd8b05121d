/*
 * Builds request frames with a CRC appended and finds a module's reply among the bytes a line
 * returned, reporting it as a good frame, cut short, CRC-corrupted or absent.
 */
#include "SimLan.h"

#include "SimFrame.h"

namespace flsim {

Bytes withCrc(const std::uint8_t* data, std::size_t n)
{
    Bytes f(data, data + n);
    appendCrc(f);
    return f;
}

LineResult checkReply(const Bytes& request, const Bytes& line)
{
    LineResult r;
    if (request.size() < 3)
        return r;
    // len is the full reply frame length for the command in request[1], so a match at i needs len
    // bytes left from i on.
    const std::size_t len = replyLength(request[1]);
    // The reply starts where address, command and sub-code are echoed; noise before it is skipped.
    for (std::size_t i = 0; i + 3 <= line.size(); ++i) {
        if (line[i] != request[0] || line[i + 1] != request[1] || line[i + 2] != request[2])
            continue;
        if (line.size() - i < len) {
            r.status = 6;
            return r;
        }
        // Only the len bytes from the echo are checked; bytes after the frame are ignored. If the
        // request is under 3 bytes or no echo is found, status keeps its default of 4.
        if (!crcMatches(&line[i], len)) {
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
