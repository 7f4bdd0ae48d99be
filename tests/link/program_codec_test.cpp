// The program's PLC form: compression for a download and the decode of an upload.
#include "link/program_codec.h"

#include <gtest/gtest.h>

#include <random>

#include "compiler/code_file.h"

namespace plclink {
namespace {

using plc::Instruction;

// Turns small programs into code records with Code, compresses them for a download, decodes
// uploads, and compares both with values worked out by hand. In the PLC's form an instruction is a
// word, high byte first, with the opcode in its top four bits, while timer and counter presets
// travel in a separate table. Presets are sent low byte first but come back high byte first;
// AsReturned makes that turn, so that the last test can join the two directions over random
// programs.
std::vector<uint8_t> Code(const std::vector<Instruction>& program) {
    std::vector<uint8_t> code(program.size() * plc::kRecordSize);
    for (size_t i = 0; i < program.size(); ++i) {
        plc::EncodeRecord(program[i], &code[i * plc::kRecordSize]);
    }
    return code;
}

constexpr Instruction kEnd{plc::OpEnd, 0};
Instruction Ld(uint16_t operand) { return {plc::OpLd, operand}; }

TEST(CompressCode, WordsPresetsAndEepromSize) {
    struct Case {
        const char* what;
        std::vector<Instruction> program;
        std::vector<uint8_t> words;
        int eeprom;
    };
    // Operands are moved to new bases: relays from 0x8700 to 0, counter relays from 0x8C80 to
    // 0x400, timer relays from 0x8C40 to 0x500, HR relays from 0x8C00 to 0x600. So OR of 0x8C41
    // becomes 0x3501. The EEPROM size is not the length of the words: relay and HR instructions
    // count two bytes, AND LD, OR LD and END one, so the HR case gives 2 + 1 + 1 + 1 = 5.
    const Case cases[] = {
        {"END alone", {kEnd}, {0x00, 0x00}, 1},
        {"LD of relay 64", {Ld(0x8740), kEnd}, {0x10, 0x40, 0x00, 0x00}, 3},
        {"the last relay the PLC has, 1777",
         {{plc::OpOutNot, 0x8AFF}, kEnd},
         {0xB3, 0xFF, 0x00, 0x00},
         3},
        {"HR, timer and counter relays",
         {{plc::OpAnd, 0x8C05}, {plc::OpOr, 0x8C41}, {plc::OpLdNot, 0x8CBF}, kEnd},
         {0x26, 0x05, 0x35, 0x01, 0x84, 0x3F, 0x00, 0x00},
         7},
        {"HR, AND LD, OR LD",
         {{plc::OpHr, 63}, {plc::OpAndLd, 0}, {plc::OpOrLd, 0}, kEnd},
         {0x70, 0x3F, 0xC0, 0x00, 0xD0, 0x00, 0x00, 0x00},
         5},
        {"records after END are not read", {kEnd, Ld(0x8700)}, {0x00, 0x00}, 1},
    };
    for (const Case& c : cases) {
        const Compressed out = CompressCode(Code(c.program));
        EXPECT_EQ(out.result, LinkResult::kSuccess) << c.what;
        EXPECT_EQ(out.words, c.words) << c.what;
        EXPECT_EQ(out.eeprom_bytes, c.eeprom) << c.what;
    }
}

// Timer n has bytes 2n and 2n + 1, counter n the same places 128 bytes further on. Timer 5 thus
// uses 10 and 11, and counter 63 uses 254 and 255, the last two of the table.
TEST(CompressCode, PresetsGoLowByteFirstIntoTheirHalfOfTheTable) {
    const Compressed out = CompressCode(Code({{static_cast<uint8_t>(plc::OpTim + 5), 0x0102},
                                              {static_cast<uint8_t>(plc::OpCnt + 63), 9999},
                                              kEnd}));
    ASSERT_EQ(out.result, LinkResult::kSuccess);
    EXPECT_EQ(out.words, (std::vector<uint8_t>{0x60, 0x05, 0xE0, 0x3F, 0x00, 0x00}));
    EXPECT_EQ(out.eeprom_bytes, 11);
    PresetTable expected{};
    expected[10] = 0x02;
    expected[11] = 0x01;
    expected[128 + 126] = 9999 & 0xFF;
    expected[128 + 127] = 9999 >> 8;
    // Comparing the whole table also proves that the entries of unused units stay zero.
    EXPECT_EQ(out.presets, expected);
}

TEST(CompressCode, RefusesWhatThePlcCannotHold) {
    // Two bytes each make 2048, and END adds one; the program with 1023 needs 2046 + 1 = 2047 and
    // is the largest of this kind that is accepted.
    std::vector<Instruction> full(1024, Ld(0x8700));
    full.push_back(kEnd);
    std::vector<Instruction> fits(1023, Ld(0x8700));
    fits.push_back(kEnd);
    struct Case {
        const char* what;
        std::vector<Instruction> program;
        LinkResult result;
    };
    // Relay numbers are octal: 0x8AFF - 0x8700 = 0x3FF is 1777, so 0x8B00, relay 2000, is the
    // first one refused. HR 0x0101 would pass for HR 1 if only the low byte were checked.
    const Case cases[] = {
        {"1024 relay instructions: 2048 EEPROM bytes", full, LinkResult::kDoesNotFit},
        {"1023 relay instructions and END: 2047", fits, LinkResult::kSuccess},
        {"no END", {Ld(0x8700)}, LinkResult::kDoesNotFit},
        {"an undefined opcode", {{0x05, 0}, kEnd}, LinkResult::kUnknownCode},
        {"relay 2000, beyond the PLC's", {Ld(0x8B00), kEnd}, LinkResult::kUnknownCode},
        {"relay 2377", {Ld(0x8BFF), kEnd}, LinkResult::kUnknownCode},
        {"an operand below the relays", {Ld(0x0100), kEnd}, LinkResult::kUnknownCode},
        {"past the counter relays", {Ld(0x8CC0), kEnd}, LinkResult::kUnknownCode},
        {"HR 64", {{plc::OpHr, 64}, kEnd}, LinkResult::kUnknownCode},
        {"HR 256 + 1", {{plc::OpHr, 0x0101}, kEnd}, LinkResult::kUnknownCode},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompressCode(Code(c.program)).result, c.result) << c.what;
    }
}

// High byte first, as the PLC sends them: 0x1040 becomes 10 40. It always gives an even number of
// bytes, so the half-word case below writes its bytes out.
std::vector<uint8_t> Words(std::initializer_list<uint16_t> words) {
    std::vector<uint8_t> bytes;
    for (const uint16_t w : words) {
        bytes.push_back(static_cast<uint8_t>(w >> 8));
        bytes.push_back(static_cast<uint8_t>(w));
    }
    return bytes;
}

TEST(DecodeUpload, RecordsFromWordsAndTheTableReadHighByteFirst) {
    PresetTable table{};
    // The bytes 02 01 mean 0x0201 here, while a download of 0x0102 stores the very same bytes; a
    // decoder using the download's order would fail.
    table[10] = 0x02;
    table[11] = 0x01;
    table[128 + 2] = 0x27;
    table[128 + 3] = 0x0F;
    // The word after 0x0000 must leave no record, because decoding stops at END.
    const Decoded d = DecodeUpload(Words({0x1040, 0x143F, 0x2600, 0x353F, 0x6005, 0xE001, 0x7007,
                                          0xC000, 0xD000, 0x43FF, 0x0000, 0x1234}),
                                   table);
    ASSERT_EQ(d.result, LinkResult::kSuccess);
    const std::vector<Instruction> expected = {
        Ld(0x8740),
        Ld(0x8CBF),  // counter relay 63
        {plc::OpAnd, 0x8C00},
        {plc::OpOr, 0x8C7F},
        {static_cast<uint8_t>(plc::OpTim + 5), 0x0201},
        {static_cast<uint8_t>(plc::OpCnt + 1), 0x270F},
        {plc::OpHr, 7},
        {plc::OpAndLd, 0},
        {plc::OpOrLd, 0},
        {plc::OpOut, 0x8AFF},
        kEnd,
    };
    EXPECT_EQ(d.records, expected);
}

TEST(DecodeUpload, RefusesWhatNoCodeFileHolds) {
    // 1024 instructions and END are 1025 records, one too many. Dropping the first two bytes
    // removes one whole word and leaves 1024 with END, which is accepted.
    std::vector<uint8_t> too_many;
    for (int i = 0; i < 1024; ++i) too_many.insert(too_many.end(), {0x10, 0x00});
    too_many.insert(too_many.end(), {0x00, 0x00});
    std::vector<uint8_t> just_fits(too_many.begin() + 2, too_many.end());
    struct Case {
        const char* what;
        std::vector<uint8_t> words;
        LinkResult result;
    };
    // The operands lie just past the ranges in use: counter relays end at 43Fh, so 440h is
    // refused, and units end at 63, so 64 is.
    const Case cases[] = {
        {"relay operand 440h", Words({0x1440, 0}), LinkResult::kInvalidInstruction},
        {"relay operand 700h", Words({0x1700, 0}), LinkResult::kInvalidInstruction},
        {"relay operand 800h", Words({0x1800, 0}), LinkResult::kInvalidInstruction},
        {"timer 64", Words({0x6040, 0}), LinkResult::kInvalidInstruction},
        {"HR 64", Words({0x7040, 0}), LinkResult::kInvalidInstruction},
        {"counter 64", Words({0xE040, 0}), LinkResult::kInvalidInstruction},
        {"opcode 5", Words({0x5000, 0}), LinkResult::kInvalidInstruction},
        {"opcode 15", Words({0xF000, 0}), LinkResult::kInvalidInstruction},
        {"no END among the words", Words({0x1000, 0x2000}), LinkResult::kInvalidInstruction},
        {"half a word", {0x10, 0x00, 0x00}, LinkResult::kInvalidInstruction},
        {"nothing", {}, LinkResult::kInvalidInstruction},
        {"1024 records and END", too_many, LinkResult::kTooLarge},
        {"1023 records and END", just_fits, LinkResult::kSuccess},
    };
    for (const Case& c : cases) {
        const Decoded d = DecodeUpload(c.words, PresetTable{});
        EXPECT_EQ(d.result, c.result) << c.what;
        if (c.result != LinkResult::kSuccess) {
            // A refusal must hand over no records at all, not even the good ones decoded before
            // the bad word.
            EXPECT_TRUE(d.records.empty()) << c.what;
        }
    }
}

// A download's table read back as the PLC returns it: each preset high byte first.
PresetTable AsReturned(const PresetTable& sent) {
    PresetTable back = sent;
    // The step of two keeps each swap inside one preset: 02 01 becomes 01 02, and the neighbouring
    // units are untouched.
    for (int i = 0; i < kPresetTableSize; i += 2) std::swap(back[i], back[i + 1]);
    return back;
}

TEST(ProgramCodec, AnUploadOfADownloadGivesTheProgramBack) {
    // The fixed seed gives the same programs on every run, so a failing round can be repeated by
    // its number.
    std::mt19937 rng(5);
    const uint16_t relay_bases[] = {0x8700, 0x8C00, 0x8C40, 0x8C80};
    for (int round = 0; round < 300; ++round) {
        std::vector<Instruction> program;
        // Timers and counters are the costliest, about five bytes each by the preset test above,
        // so 300 of them stay near 1500 and within the 2047 that fit.
        const int n = 1 + static_cast<int>(rng() % 300);
        for (int i = 0; i < n; ++i) {
            switch (rng() % 6) {
                case 0:
                case 1: {
                    const uint8_t ops[] = {1, 2, 3, 4, 8, 9, 10, 11};
                    const uint16_t base = relay_bases[rng() % 4];
                    // Plain relays have 0x400 numbers, the other three groups 64; a wider span
                    // would produce operands that the compression refuses.
                    const uint16_t span = base == 0x8700 ? 0x400 : 64;
                    program.push_back({ops[rng() % 8], static_cast<uint16_t>(base + rng() % span)});
                    break;
                }
                case 2:
                    program.push_back({plc::OpHr, static_cast<uint16_t>(rng() % 64)});
                    break;
                case 3:
                    // These carry no operand and decode to 0, so any other value here would not
                    // survive the round trip.
                    program.push_back({rng() % 2 ? plc::OpAndLd : plc::OpOrLd, 0});
                    break;
                default:
                    program.push_back(
                        {static_cast<uint8_t>((rng() % 2 ? plc::OpTim : plc::OpCnt) + rng() % 64),
                         static_cast<uint16_t>(1 + rng() % 9999)});
            }
        }
        program.push_back(kEnd);
        const Compressed c = CompressCode(Code(program));
        ASSERT_EQ(c.result, LinkResult::kSuccess);
        const Decoded d = DecodeUpload(c.words, AsReturned(c.presets));
        ASSERT_EQ(d.result, LinkResult::kSuccess);
        // The table holds one preset a unit: every TIM n (CNT n) comes back with the last one.
        std::vector<Instruction> expected = program;
        // The search runs over the untouched program, and the last match wins: TIM 5 with 100 and
        // later with 200 is expected as 200 in both places. Other instructions must come back
        // exactly as they were.
        for (Instruction& ins : expected) {
            if (!plc::IsTim(ins.opcode) && !plc::IsCnt(ins.opcode)) continue;
            for (const Instruction& later : program) {
                if (later.opcode == ins.opcode) ins.operand = later.operand;
            }
        }
        EXPECT_EQ(d.records, expected) << "round " << round;
    }
}

}  // namespace
}  // namespace plclink
