// How the workbench reaches the PLC: the serial rate, the COM port and the PLC's address
// character. The values live in plc.h51 (bytes 9, 10 and the last byte); start-up corrects the
// rate and the port, never the address.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace plclink {

struct LinkSettings {
    uint8_t baud_index = 4;   // BaudIndex, 0..6
    uint8_t com_port = 1;     // ComPort, 1 or 2
    uint8_t plc_address = 0;  // PlcAddress, 24h..80h
};

inline constexpr int kBaudCount = 7;
// BaudDivisors: 115200 / divisor bit/s.
inline constexpr std::array<uint8_t, kBaudCount> kBaudDivisors = {96, 48, 24, 12, 6, 4, 2};
// BaudNames, blank-padded to 5.
inline constexpr std::array<std::string_view, kBaudCount> kBaudNames = {
    "1200 ", "2400 ", "4800 ", "9600 ", "19200", "28800", "57600"};

inline constexpr uint8_t kLowestAddress = 0x24, kHighestAddress = 0x80;
constexpr bool IsPlcAddress(uint8_t c) { return c >= kLowestAddress && c <= kHighestAddress; }

}  // namespace plclink
