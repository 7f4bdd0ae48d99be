// The messages between the workbench and the PLC on top of the serial line: hex lines with their
// checksum, the select and echo messages, the release that ends a transaction. The PLC commands
// and the monitor are built from these:
//
//   SerialLink line(pc, state);
//   line.InitPort(settings);                       // once, at the start of a command
//   LinkResult r = StartCommand(line, 's');        // select the PLC, send the letter, check echo
//   std::string digits = SendHexBlock(line, data); // a hex line; the PLC answers the digits
//   HexLine h = ReceiveHexLine(line);              // status, decoded bytes, checksum verdict
//   SendRelease(line);                             // after the last exchange of a success
//
// A hex line carries n bytes and their checksum A5h ^ d1 ^ ... ^ dn, each byte as two upper-case
// hex digits, low nibble first: 12h, 34h are sent as "214338".
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "link/link_result.h"
#include "link/serial_port.h"

namespace plclink {

inline constexpr uint8_t kChecksumSeed = 0xA5;
inline constexpr uint8_t kSelectStart = '#';
inline constexpr uint8_t kReleaseAddress = 0xF4;  // outside every PLC address
inline constexpr std::string_view kReleaseMessage = "#\xF4";
inline constexpr uint8_t kTransactionTimeout = 2;  // seconds, set by every transaction's start
inline constexpr size_t kMaxHexBytes = (kMaxLineBytes + 1) / 2;

// LinkChecksum of a block: A5h XOR every byte.
uint8_t LinkChecksum(std::span<const uint8_t> data);
// The two digits of b as sent: low nibble, then high nibble.
std::array<char, 2> HexDigits(uint8_t b);

void SendHexByte(SerialLink& line, uint8_t b);
// Sends data as one hex line and waits for the transmitter to be empty; returns the checksum's
// two digits as sent (low nibble first), which a PLC answers to a download block.
std::string SendHexBlock(SerialLink& line, std::span<const uint8_t> data);

struct HexLine {
    RxStatus status = RxStatus::kTimedOut;      // kMalformed: an odd digit count or 256 characters
    std::array<uint8_t, kMaxHexBytes> bytes{};  // decoded, the checksum byte last
    size_t count = 0;
    bool checksum_good = false;  // A5h XOR every pair of valid digits, checksum included, is 0
    std::span<const uint8_t> decoded() const { return {bytes.data(), count}; }
};
// A pair holding a character that is no upper-case hex digit still makes a byte of the line
// (0 in place of that digit) but is left out of the checksum.
HexLine ReceiveHexLine(SerialLink& line);

// Selects the PLC: sets RxTimeout to 2 s, sends the select message, and takes the answer. A
// three-byte answer starting with NUL loses the NUL (a PLC waking its line); an answer that is
// neither the select message nor a time-out earns one more line. kSuccess or kNoAnswer.
LinkResult PingPlc(SerialLink& line);
// PingPlc, then the one-letter command line and its echo '#', address, letter. kSuccess,
// kNoAnswer (nobody selected) or kWrongFormat (any other reply, a time-out included).
LinkResult StartCommand(SerialLink& line, char letter);
// Ends a successful transaction: no PLC is selected afterwards. No answer is expected.
void SendRelease(SerialLink& line);

}  // namespace plclink
