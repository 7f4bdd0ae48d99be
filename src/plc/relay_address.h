// The PLC's flat bit address space (relays, holding relays, timer and counter bits), the
// four-character texts by which the user names a bit, the bit operands of the instructions and
// the preset fields of timers and counters.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plc {

constexpr int kRelayCount = 0x500;  // relays 0000..2377 (octal), indices 0..04FFh
constexpr int kHoldingRelayBase = 0x500;
constexpr int kTimerBitBase = 0x540;
constexpr int kCounterBitBase = 0x580;
constexpr int kBitCount = 0x5C0;  // indices 0..05BFh
constexpr uint16_t kBitOperandBase = 0x8700;
constexpr uint16_t kHoldingRelayOperand = kBitOperandBase + kHoldingRelayBase;  // 8C00h
constexpr int kMaxPreset = 9999;

enum class RelayKind : uint8_t { Relay, HoldingRelay, Timer, Counter, Invalid };

// Text to index: four octal digits, or "hr", "tm", "ct" and two octal digits. Pure
// arithmetic: the caller checks the text first (RelayTextKind).
int RelayTextToIndex(std::string_view text);
// Index 0..05BFh to its text: octal digits below 0500h, else the range's prefix and the two
// octal digits of (index AND 3Fh).
std::string IndexToRelayText(int index);
// The text of any 16-bit operand, as the listings of a code file show it: from 8C00h up the
// range's prefix and the low six bits (counters from 8C80h on); below, the low twelve bits of
// (operand - 8700h) as four octal digits, so a damaged operand still gives four characters.
std::string OperandRelayText(uint16_t operand);

// The kind of a well-formed text: four octal digits up to 2377, or a lower-case prefix and
// two octal digits. Invalid for anything else (short, other letters, 8 or 9, above 2377).
RelayKind RelayTextKind(std::string_view text);

constexpr uint16_t BitOperand(int index) { return static_cast<uint16_t>(kBitOperandBase + index); }
constexpr int IndexOfOperand(uint16_t operand) {
    return (operand >> 8) >= 0x87 ? operand - kBitOperandBase : operand;
}

// The preset of a six-character text field: characters 2..5 when the first is a blank, else
// characters 1..4, read as a decimal number. Nothing when those four are not all digits.
std::optional<int> ParsePreset(std::string_view field);

}  // namespace plc
