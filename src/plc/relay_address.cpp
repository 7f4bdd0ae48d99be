/*
 * Translates between relay texts, flat bit indices and operand words, and reads preset fields. One
 * prefix table serves checking, parsing and formatting, so the three agree on the ranges.
 * RelayTextKind must accept a text before RelayTextToIndex is given it, as the latter reads four
 * characters unchecked.
 */
#include "plc/relay_address.h"

namespace plc {
namespace {

struct Prefix {
    char first, second;
    int base;
    RelayKind kind;
};
// PrefixedText picks entries by position, so the order must follow the rising bases.
constexpr Prefix kPrefixes[] = {
    {'h', 'r', kHoldingRelayBase, RelayKind::HoldingRelay},
    {'t', 'm', kTimerBitBase, RelayKind::Timer},
    {'c', 't', kCounterBitBase, RelayKind::Counter},
};

const Prefix* PrefixOf(std::string_view text) {
    if (text.size() < 2) return nullptr;
    for (const Prefix& p : kPrefixes) {
        if (text[0] == p.first && text[1] == p.second) return &p;
    }
    return nullptr;
}

std::string FourOctalDigits(int n) {
    return {static_cast<char>('0' + ((n >> 9) & 7)), static_cast<char>('0' + ((n >> 6) & 7)),
            static_cast<char>('0' + ((n >> 3) & 7)), static_cast<char>('0' + (n & 7))};
}

// Any index from 0500h up: past the counters it still reads as a counter.
std::string PrefixedText(int index) {
    const Prefix& p = kPrefixes[index < kTimerBitBase ? 0 : index < kCounterBitBase ? 1 : 2];
    const int n = index & 0x3F;
    return {p.first, p.second, static_cast<char>('0' + (n >> 3)), static_cast<char>('0' + (n & 7))};
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }
bool IsDecimal(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int RelayTextToIndex(std::string_view text) {
    const auto d = [&](int i) { return text[i] - '0'; };
    // "tm12" gives 540h + 1 * 8 + 2 = 54Ah.
    if (const Prefix* p = PrefixOf(text)) return p->base + d(2) * 8 + d(3);
    return d(0) * 512 + d(1) * 64 + d(2) * 8 + d(3);
}

std::string IndexToRelayText(int index) {
    return index < kHoldingRelayBase ? FourOctalDigits(index) : PrefixedText(index);
}

std::string OperandRelayText(uint16_t operand) {
    // Below 8700h the subtraction wraps to 16 bits: operand 0005h becomes 7905h, whose low twelve
    // bits, 905h, print as "4405".
    const int index = static_cast<uint16_t>(operand - kBitOperandBase);
    return operand >= kHoldingRelayOperand ? PrefixedText(index) : FourOctalDigits(index & 0x0FFF);
}

RelayKind RelayTextKind(std::string_view text) {
    if (text.size() != 4 || !IsOctal(text[2]) || !IsOctal(text[3])) return RelayKind::Invalid;
    if (const Prefix* p = PrefixOf(text)) return p->kind;
    // Four octal digits that, read as a decimal number, do not exceed 2377.
    if (!IsOctal(text[0]) || !IsOctal(text[1])) return RelayKind::Invalid;
    // With digits 0..7 only, decimal order equals octal order, so this limit is octal 2377, index
    // 4FFh, the last relay.
    const int decimal =
        (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    if (decimal <= 2377) return RelayKind::Relay;
    return RelayKind::Invalid;
}

std::optional<int> ParsePreset(std::string_view field) {
    if (field.size() < 5) return std::nullopt;
    // Five characters are enough for either layout: " 0050" and "0050 " both give 50. The range is
    // not checked, so "0000 " gives 0.
    const size_t first = field[0] == ' ' ? 1 : 0;
    int value = 0;
    for (size_t i = first; i < first + 4; ++i) {
        if (!IsDecimal(field[i])) return std::nullopt;
        value = value * 10 + (field[i] - '0');
    }
    return value;
}

}  // namespace plc
