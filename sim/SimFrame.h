// Frames as a module sees them on the line: CRC-16, request and reply lengths by command,
// the decoded request, the module's answer and how it goes on the line in the Linqo-2 frame
// and in Modbus RTU function 0x45. Kept apart from comm/ on purpose.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace flsim {

using Bytes = std::vector<std::uint8_t>;

// CRC-16/MODBUS (init 0xFFFF, poly 0xA001 reflected, no final xor).
std::uint16_t crc16(const std::uint8_t* data, std::size_t n);
inline std::uint16_t crc16(const Bytes& b) { return crc16(b.data(), b.size()); }
// Appends the CRC of the whole buffer, low byte first.
void appendCrc(Bytes& frame);
// True when the last two bytes of a frame are the CRC of the bytes before them.
bool crcMatches(const std::uint8_t* frame, std::size_t lengthWithCrc);

// Lengths of the Linqo-2 frame by command.
std::size_t requestLength(std::uint8_t command);   // before the CRC: 8, 264 (0xCD), 520 (0xCF)
std::size_t replyLength(std::uint8_t command);     // with the CRC: 10, 22 (0xCA), 266 (0xCC), 522 (0xCE)
// Number of reply data bytes (from reply byte 4 on) for a command: 4, 16, 260 or 516.
inline std::size_t replyDataLength(std::uint8_t command) { return replyLength(command) - 6; }

// Modbus RTU carriage: [address, 0x45, 0x00, 0x08, inner request, CRC]; the reply is
// [address, 0x45, inner length high, low, inner reply without its CRC, CRC].
constexpr std::uint8_t kModbusFunction = 0x45;
std::size_t modbusRequestLength(std::uint8_t innerCommand);   // before the CRC: 12, 268, 524
std::size_t modbusReplyLength(std::uint8_t innerCommand);     // with the CRC: 14, 26, 270, 526
// Wraps an inner request (without its CRC) into a complete Modbus RTU frame with CRC.
Bytes modbusWrapRequest(const Bytes& innerRequest);

// One request as the module decodes it.
struct Request {
    std::uint8_t address = 0;
    std::uint8_t command = 0;
    std::uint8_t subCode = 0;
    std::array<std::uint8_t, 5> data{};   // request bytes 3..7 (B3..B7 of the program)
    Bytes payload;                        // bytes 8.. of the long block writes 0xCD and 0xCF

    // From a frame without its CRC (at least 8 bytes).
    static Request fromBytes(const std::uint8_t* frame, std::size_t length);
    Bytes bytes() const;                  // back to the frame without CRC
    std::string toString() const;         // "5 102/0 [0 63 63 0 0]" for logs and test messages
};

// What a module puts on the line for one request, before the carrier frames it.
struct Answer {
    bool silent = true;        // nothing at all goes back
    Bytes noise;               // bytes sent before the frame
    Bytes frame;               // reply without CRC: address, command, sub-code, status, data
    bool corruptCrc = false;   // the CRC is sent wrong
    int delayMs = 0;           // how long the module waits before it answers
};

// The line bytes of an answer: Linqo-2 frame, or the same inner reply in Modbus RTU 0x45.
Bytes linqoLine(const Answer& answer);
Bytes modbusLine(const Answer& answer);

} // namespace flsim
