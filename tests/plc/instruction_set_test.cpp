/*
 * Pins down how an instruction record is turned into listing text and what the opcode tables say
 * about each opcode. An opcode is classified first; its kind then decides whether the operand is
 * shown as a relay text, a unit number or a preset.
 */
#include "plc/instruction_set.h"

#include <gtest/gtest.h>

namespace plc {
namespace {

TEST(InstructionSet, MnemonicTexts) {
    struct Case {
        Instruction ins;
        const char* relay;
        const char* text;
    };
    // Unit numbers print in octal and presets in decimal: opcode OpTim + 63 gives TIM77, operand
    // 10 gives HR12, but preset 100 stays 0100. An undefined opcode gives an empty text even when
    // a relay text is passed in.
    const Case cases[] = {
        {{OpEnd, 0}, "    ", "END"},
        {{OpLd, 0x8701}, "0001", "LD      0001"},
        {{OpAnd, 0x8702}, "0002", "AND     0002"},
        {{OpOr, 0x8C02}, "hr02", "OR      hr02"},
        {{OpOut, 0x8740}, "0100", "OUT     0100"},
        {{OpLdNot, 0x8703}, "0003", "LD  NOT 0003"},
        {{OpAndNot, 0x8C42}, "tm02", "AND NOT tm02"},
        {{OpOrNot, 0x8C82}, "ct02", "OR  NOT ct02"},
        {{OpOutNot, 0x8740}, "0100", "OUT NOT 0100"},
        {{OpAndLd, 0}, "    ", "AND LD"},
        {{OpOrLd, 0}, "    ", "OR  LD"},
        {{OpHr, 10}, "hr12", "HR12"},
        {{OpTim + 5, 100}, "tm05", "TIM05   0100"},
        {{OpTim + 63, 1}, "tm77", "TIM77   0001"},
        {{OpCnt, 10}, "ct00", "CNT00   0010"},
        {{OpCnt + 3, 12345}, "ct03", "CNT03   ****"},
        {{0x05, 0}, "0001", ""},
        {{0x7F, 0}, "0001", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MnemonicText(c.ins, c.relay), c.text) << int(c.ins.opcode);
    }
}

// Timer and counter opcodes carry their unit number, so 0xBF is timer 63 and the next value, 0xC0,
// is already counter 0.
TEST(InstructionSet, KindsOfOpcodes) {
    EXPECT_EQ(KindOf(0xC0), InstrKind::Cnt);
    EXPECT_EQ(KindOf(0xBF), InstrKind::Tim);
    EXPECT_EQ(UnitNumber(0xBF), 63);
    EXPECT_EQ(UnitNumber(0xC0), 0);
    for (int op : {0x05, 0x06, 0x0E, 0x7E, 0x7F}) EXPECT_EQ(KindOf(op), InstrKind::Undefined);
    for (int op = OpLd; op <= OpOutNot; ++op) {
        if (KindOf(op) == InstrKind::Undefined || op == OpHr) continue;
        EXPECT_EQ(InfoOf(op).operand, OperandForm::Bit) << op;
        EXPECT_EQ(InfoOf(op).negated, op >= OpLdNot) << op;
    }
    // What the scan engine relies on: which instructions push, pop and write.
    EXPECT_TRUE(InfoOf(OpLdNot).pushes);
    // HR and CNT take two inputs, one popped from the stack and one from the current result; a
    // timer needs just the current result.
    EXPECT_EQ(InfoOf(OpOrLd).pops, 1);
    EXPECT_EQ(InfoOf(OpHr).pops, 1);
    EXPECT_EQ(InfoOf(OpCnt + 1).pops, 1);
    EXPECT_EQ(InfoOf(OpTim + 1).pops, 0);
    EXPECT_TRUE(InfoOf(OpOutNot).writes);
}

TEST(InstructionSet, FourDigitNumbers) {
    EXPECT_EQ(FourDigits(0), "0000");
    EXPECT_EQ(FourDigits(42), "0042");
    EXPECT_EQ(FourDigits(9999), "9999");
    EXPECT_EQ(FourDigits(10000), "****");
}

}  // namespace
}  // namespace plc
