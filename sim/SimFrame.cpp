/*
 * Frame arithmetic for the simulator: computing and checking the CRC, frame lengths by command
 * byte, Modbus 0x45 wrapping, decoding and re-encoding a Request, and turning a module's Answer
 * into line bytes. A reply can carry noise bytes before it and a deliberately wrong CRC.
 */
#include "SimFrame.h"

#include <algorithm>
#include <cstdio>

namespace flsim {

std::uint16_t crc16(const std::uint8_t* data, std::size_t n)
{
    std::uint16_t crc = 0xFFFF;
    // Bitwise, without a table: each byte is XORed into the low end, then eight shifts, XORing in
    // 0xA001 whenever the bit shifted out was 1.
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

void appendCrc(Bytes& frame)
{
    const std::uint16_t crc = crc16(frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

bool crcMatches(const std::uint8_t* frame, std::size_t lengthWithCrc)
{
    // Two bytes or fewer hold no data for a CRC to cover, so they never match.
    if (lengthWithCrc < 3)
        return false;
    const std::uint16_t crc = crc16(frame, lengthWithCrc - 2);
    return frame[lengthWithCrc - 2] == (crc & 0xFF) && frame[lengthWithCrc - 1] == (crc >> 8);
}

std::size_t requestLength(std::uint8_t command)
{
    switch (command) {
    case 0xCD: return 264;
    case 0xCF: return 520;
    // Any command other than the two long block writes is a plain 8-byte request. A receiver uses
    // this to know where a frame ends.
    default: return 8;
    }
}

std::size_t replyLength(std::uint8_t command)
{
    switch (command) {
    case 0xCA: return 22;
    case 0xCC: return 266;
    case 0xCE: return 522;
    default: return 10;
    }
}

std::size_t modbusRequestLength(std::uint8_t innerCommand)
{
    // The Modbus header adds 4 bytes: 8 becomes 12, 264 becomes 268.
    return 4 + requestLength(innerCommand);
}

std::size_t modbusReplyLength(std::uint8_t innerCommand)
{
    return 4 + replyLength(innerCommand);
}

Bytes modbusWrapRequest(const Bytes& innerRequest)
{
    // The header address repeats the inner address (0 for an empty request). The length bytes are
    // written as 0x00 0x08 whatever the inner size.
    Bytes frame{innerRequest.empty() ? std::uint8_t(0) : innerRequest[0], kModbusFunction, 0x00, 0x08};
    frame.insert(frame.end(), innerRequest.begin(), innerRequest.end());
    appendCrc(frame);
    return frame;
}

Request Request::fromBytes(const std::uint8_t* frame, std::size_t length)
{
    Request r;
    // A frame shorter than 8 bytes yields a default, all-zero Request.
    if (length < 8)
        return r;
    r.address = frame[0];
    r.command = frame[1];
    r.subCode = frame[2];
    for (int i = 0; i < 5; ++i)
        r.data[i] = frame[3 + i];
    // Empty for 8-byte requests. For 0xCD it holds the 256 bytes after the header.
    r.payload.assign(frame + 8, frame + length);
    return r;
}

Bytes Request::bytes() const
{
    Bytes b(8 + payload.size());
    b[0] = address;
    b[1] = command;
    b[2] = subCode;
    std::copy(data.begin(), data.end(), b.begin() + 3);
    std::copy(payload.begin(), payload.end(), b.begin() + 8);
    return b;
}

std::string Request::toString() const
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%u %u/%u [%u %u %u %u %u]%s", address, command, subCode, data[0], data[1],
                  data[2], data[3], data[4], payload.empty() ? "" : " +payload");
    return buf;
}

namespace {
void appendCrcMaybeWrong(Bytes& line, std::size_t from, bool corrupt)
{
    // The CRC covers only the bytes from `from` on, so noise sent before the frame is outside it.
    std::uint16_t crc = crc16(line.data() + from, line.size() - from);
    // XOR with a nonzero constant always changes the CRC, so the receiver sees a mismatch.
    if (corrupt)
        crc ^= 0x5A5A;
    line.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    line.push_back(static_cast<std::uint8_t>(crc >> 8));
}
} // namespace

Bytes linqoLine(const Answer& answer)
{
    if (answer.silent)
        return {};
    Bytes line = answer.noise;
    const std::size_t start = line.size();
    line.insert(line.end(), answer.frame.begin(), answer.frame.end());
    appendCrcMaybeWrong(line, start, answer.corruptCrc);
    return line;
}

Bytes modbusLine(const Answer& answer)
{
    // An empty frame is also silent here, because the Modbus header takes its address from
    // frame[0].
    if (answer.silent || answer.frame.empty())
        return {};
    Bytes line = answer.noise;
    const std::size_t start = line.size();
    const std::size_t inner = answer.frame.size();
    line.push_back(answer.frame[0]);
    line.push_back(kModbusFunction);
    // The length field is the inner reply's size without CRC. An 8-byte inner reply gives 0x00
    // 0x08 and a 14-byte line, matching modbusReplyLength.
    line.push_back(static_cast<std::uint8_t>(inner >> 8));
    line.push_back(static_cast<std::uint8_t>(inner & 0xFF));
    line.insert(line.end(), answer.frame.begin(), answer.frame.end());
    appendCrcMaybeWrong(line, start, answer.corruptCrc);
    return line;
}

} // namespace flsim
