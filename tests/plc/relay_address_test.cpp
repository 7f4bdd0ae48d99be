/*
 * Checks the three forms of a bit address against each other: the four-character text, the index
 * into the bit image and the 16-bit operand stored in a record. Conversions are tested in both
 * directions, then with damaged operands and malformed texts. Preset parsing is covered at the
 * end.
 */
#include "plc/relay_address.h"

#include <gtest/gtest.h>

namespace plc {
namespace {

TEST(RelayAddress, TextsIndicesAndOperands) {
    struct Case {
        const char* text;
        int index;
        uint16_t operand;
        RelayKind kind;
    };
    // Digits are octal and the operand is 0x8700 plus the index: 2377 is 1024 + 192 + 56 + 7 =
    // 1279 = 0x4FF, so its operand is 0x8BFF. Holding relays, timers and counters follow in blocks
    // of 64.
    const Case cases[] = {
        {"0000", 0, 0x8700, RelayKind::Relay},
        {"0007", 7, 0x8707, RelayKind::Relay},
        {"0010", 8, 0x8708, RelayKind::Relay},
        {"0100", 64, 0x8740, RelayKind::Relay},
        {"2377", 1279, 0x8BFF, RelayKind::Relay},
        {"hr00", 0x500, 0x8C00, RelayKind::HoldingRelay},
        {"hr77", 0x53F, 0x8C3F, RelayKind::HoldingRelay},
        {"tm00", 0x540, 0x8C40, RelayKind::Timer},
        {"tm05", 0x545, 0x8C45, RelayKind::Timer},
        {"ct00", 0x580, 0x8C80, RelayKind::Counter},
        {"ct77", 0x5BF, 0x8CBF, RelayKind::Counter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RelayTextKind(c.text), c.kind);
        EXPECT_EQ(RelayTextToIndex(c.text), c.index);
        EXPECT_EQ(BitOperand(c.index), c.operand);
        EXPECT_EQ(IndexOfOperand(c.operand), c.index);
        EXPECT_EQ(IndexToRelayText(c.index), c.text);
    }
}

TEST(RelayAddress, EveryIndexRoundTrips) {
    for (int index = 0; index < kBitCount; ++index) {
        const std::string text = IndexToRelayText(index);
        ASSERT_NE(RelayTextKind(text), RelayKind::Invalid) << index;
        ASSERT_EQ(RelayTextToIndex(text), index) << text;
    }
}

// The digit forms continue the octal count past 2377: 2405 is 1285 = 0x505, the index of hr05.
// RelayTextToIndex still converts them, although RelayTextKind refuses a text such as 2400.
TEST(RelayAddress, PrefixAndDigitFormsNameTheSameBit) {
    EXPECT_EQ(RelayTextToIndex("hr05"), RelayTextToIndex("2405"));
    EXPECT_EQ(RelayTextToIndex("tm12"), RelayTextToIndex("2512"));
    EXPECT_EQ(RelayTextToIndex("ct77"), RelayTextToIndex("2677"));
}

// The two lookups differ below 0x8700: IndexOfOperand hands the operand back unchanged, while
// OperandRelayText wraps it.
TEST(RelayAddress, OperandsBelowTheBitRangeAreTheirOwnValue) {
    EXPECT_EQ(IndexOfOperand(5), 5);
    EXPECT_EQ(IndexOfOperand(0x86FF), 0x86FF);
}

TEST(RelayAddress, OperandTextsCoverEvery16BitValue) {
    for (int index = 0; index < kBitCount; ++index) {
        ASSERT_EQ(OperandRelayText(BitOperand(index)), IndexToRelayText(index)) << index;
    }
    // Damaged operands: below the bit range the subtraction wraps and keeps twelve bits, above
    // it the text stays a counter's.
    const std::pair<uint16_t, const char*> damaged[] = {
        {0x0000, "4400"}, {0x86FF, "7777"}, {0x0005, "4405"}, {0x8CC5, "ct05"}, {0xFFFF, "ct77"}};
    // Operand 0x0000 minus 0x8700 wraps to 0x7900; its low twelve bits, 0x900, read 4400 in octal.
    // Above the range the low six bits name the counter: 0x8CC5 gives 0x5C5 and so ct05.
    for (const auto& [operand, text] : damaged)
        EXPECT_EQ(OperandRelayText(operand), text) << operand;
}

TEST(RelayAddress, MalformedTextsAreInvalid) {
    for (const char* text : {"2400", "3000", "0008", "0090", "    ", "001 ", "hr8 ", "hr08", "HR05",
                             "tx05", "c t0", "ab12", "012", "00001"}) {
        EXPECT_EQ(RelayTextKind(text), RelayKind::Invalid) << '"' << text << '"';
    }
}

// Presets are decimal, unlike addresses, and need four digits in a row: three digits after two
// blanks are refused, while characters after the fourth digit are ignored.
TEST(RelayAddress, Presets) {
    EXPECT_EQ(ParsePreset(" 0100 "), 100);
    EXPECT_EQ(ParsePreset("0100xy"), 100);
    EXPECT_EQ(ParsePreset("9999  "), 9999);
    EXPECT_EQ(ParsePreset(" 0000 "), 0);
    EXPECT_EQ(ParsePreset("      "), std::nullopt);
    EXPECT_EQ(ParsePreset(" 01a0 "), std::nullopt);
    EXPECT_EQ(ParsePreset("  100 "), std::nullopt);
}

}  // namespace
}  // namespace plc
