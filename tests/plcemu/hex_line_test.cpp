/*
 * Checks three helpers of the PLC link: the hex line coding, the translation of PLC words into
 * engine code, and the reception of bytes at a mismatched line rate. They share no state, and each
 * test feeds fixed input and compares the result. A line carries every byte as two digits, low
 * nibble first, and closes with a checksum byte that the decoder keeps in its byte list.
 */
#include "plcemu/hex_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "plcemu/line_rate.h"
#include "plcemu/plc_program.h"

namespace {

using plcemu::DecodeHexLine;
using plcemu::EncodeHexLine;

TEST(PlcHexLine, EncodesLowNibbleFirstWithTheChecksumLast) {
    const std::vector<uint8_t> pair = {0x12, 0x34};
    // The checksum starts at A5h and takes in each byte by XOR: A5h ^ 12h ^ 34h = 83h, sent as
    // "38". With no data, A5h itself remains.
    EXPECT_EQ(EncodeHexLine(pair), "214338");
    EXPECT_EQ(EncodeHexLine({}), "5A");
    EXPECT_EQ(plcemu::HexPair(0x3A), "A3");
    const std::vector<uint8_t> end_word = {0x00, 0x00};
    EXPECT_EQ(EncodeHexLine(end_word), "00005A");
    // LD of relay 0100 (64) is the word 1040h, sent as "0104".
    const std::vector<uint8_t> ld_0100 = {0x10, 0x40};
    EXPECT_EQ(EncodeHexLine(ld_0100).substr(0, 4), "0104");
}

TEST(PlcHexLine, DecodesAndJudgesReceivedLines) {
    struct Case {
        const char* text;
        // well_formed only asks for an even number of characters, so a bad digit leaves it true;
        // good asks for a matching checksum, which an empty line lacks.
        bool well_formed, good;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"214338", true, true, {0x12, 0x34, 0x83}},
        {"2143", true, false, {0x12, 0x34}},
        {"214", false, false, {0x12}},
        {"214z38", true, false, {0x12, 0x04, 0x83}},  // the pair "4z" is not a valid pair
        {"2143a8", true, false, {0x12, 0x34, 0x80}},  // lower case is no digit
        {"5A", true, true, {0xA5}},
        {"", true, false, {}},
    };
    for (const Case& c : cases) {
        const auto line = DecodeHexLine(c.text);
        EXPECT_EQ(line.well_formed, c.well_formed) << c.text;
        EXPECT_EQ(line.checksum_good, c.good) << c.text;
        EXPECT_EQ(line.bytes, c.bytes) << c.text;
    }
    // data() leaves off the checksum, the one byte this line has.
    EXPECT_TRUE(DecodeHexLine("5A").data().empty());
}

TEST(PlcProgramWords, MapThePlcNumberingOntoTheEngineBits) {
    EXPECT_EQ(plcemu::EngineIndexOfRelay(0x000), 0);
    EXPECT_EQ(plcemu::EngineIndexOfRelay(0x3FF), 0x3FF);
    EXPECT_EQ(plcemu::EngineIndexOfRelay(0x43F), 0x580 + 63);  // counter relay 63
    EXPECT_EQ(plcemu::EngineIndexOfRelay(0x500), 0x540);       // timer relay 0
    EXPECT_EQ(plcemu::EngineIndexOfRelay(0x605), 0x505);       // HR 5
    EXPECT_EQ(plcemu::EngineIndexOfRelay(0x440), std::nullopt);
    EXPECT_EQ(plcemu::EngineIndexOfRelay(0x700), std::nullopt);
    plcemu::Presets p;
    p.timers[5] = 0x0102;
    // The word 6005h names only timer 5; its operand is looked up in the presets.
    const auto tim = plcemu::ToInstruction(0x6005, p);
    ASSERT_TRUE(tim);
    EXPECT_EQ(tim->opcode, 0x85);
    EXPECT_EQ(tim->operand, 0x0102);
    EXPECT_EQ(plcemu::ToInstruction(0x1040, p)->operand, 0x8740);
    EXPECT_FALSE(plcemu::ToInstruction(0x5000, p));
    EXPECT_FALSE(plcemu::ToInstruction(0x6040, p));
    // A program without END, or with a word the PLC cannot run, does not run at all.
    const std::vector<uint16_t> no_end = {0x1000, 0x4040};
    EXPECT_TRUE(plcemu::ToEngineCode(no_end, p).empty());
    // END is present here, so only the word F000h can cause the refusal.
    const std::vector<uint16_t> bad = {0x1000, 0xF000, 0x0000};
    EXPECT_TRUE(plcemu::ToEngineCode(bad, p).empty());
}

TEST(PlcLineRate, SameRateReceivesEveryByteAndOtherRatesGarbleThem) {
    const std::vector<uint8_t> sent = {'#', 'A', '\n'};
    const auto same = plcemu::ReceiveAtOtherRate(sent, 9600, 9600);
    ASSERT_EQ(same.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(same[i].byte, sent[i]);
    for (uint32_t other : {4800u, 19200u, 57600u}) {
        const auto got = plcemu::ReceiveAtOtherRate(sent, other, 9600);
        // Compare whole sequences, because a wrong rate may change the number of bytes as well as
        // their values.
        std::vector<uint8_t> bytes;
        for (const auto& b : got) bytes.push_back(b.byte);
        EXPECT_NE(bytes, sent) << other;
    }
}

}  // namespace
