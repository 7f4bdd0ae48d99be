// The engine that runs decoded records against the engine as first written, over random
// programs of every opcode with operands of every kind, in and outside the image: after every
// scan the whole state must be the same.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "compiler/code_file.h"
#include "plc/scan_engine.h"
#include "support/reference_scan_engine.h"

namespace {

using plc::Instruction;

// Opcodes of every kind, undefined ones included; operands as the compiler writes them, as a
// damaged file may hold them (bit operands past the image, HR numbers past 63, anything).
Instruction RandomRecord(std::mt19937& rng, int program_size) {
    const uint8_t defined[] = {0x01, 0x02, 0x03, 0x04, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D};
    uint8_t op;
    switch (rng() % 8) {
        case 0:
            op = static_cast<uint8_t>(0x80 + rng() % 64);
            break;  // TIM
        case 1:
            op = static_cast<uint8_t>(0xC0 + rng() % 64);
            break;  // CNT
        case 2:
            op = static_cast<uint8_t>(rng() % 256);
            break;  // anything
        default:
            op = defined[rng() % std::size(defined)];
    }
    if (op == plc::OpEnd && rng() % program_size != 0) op = plc::OpLd;
    uint16_t operand;
    switch (rng() % 5) {
        case 0:
            operand = static_cast<uint16_t>(rng());
            break;
        case 1:
            operand = static_cast<uint16_t>(rng() % 300);
            break;  // HR numbers, presets
        case 2:
            operand = plc::BitOperand(static_cast<int>(rng() % 0x1000));
            break;
        default:
            operand = plc::BitOperand(static_cast<int>(rng() % plc::kImageSize));
    }
    return {op, operand};
}

std::unique_ptr<plc::SimState> Loaded(const std::vector<Instruction>& program, uint32_t seed) {
    std::vector<uint8_t> code(program.size() * plc::kRecordSize);
    for (size_t i = 0; i < program.size(); ++i) {
        plc::EncodeRecord(program[i], &code[i * plc::kRecordSize]);
    }
    auto s = std::make_unique<plc::SimState>();
    std::mt19937 rng(seed);
    for (uint8_t& bit : s->relay_image) bit = rng() % 2;
    plc::LoadProgram(*s, code);
    s->scan_result = rng() % 2;
    return s;
}

void ExpectSameState(const plc::SimState& a, const plc::SimState& b) {
    EXPECT_EQ(a.relay_image, b.relay_image);
    EXPECT_EQ(a.timer_values, b.timer_values);
    EXPECT_EQ(a.counter_values, b.counter_values);
    EXPECT_EQ(a.counter_last_input, b.counter_last_input);
    EXPECT_EQ(a.bit_stack, b.bit_stack);
    EXPECT_EQ(a.stack_pos, b.stack_pos);
    EXPECT_EQ(a.scan_result, b.scan_result);
    EXPECT_EQ(a.pass_count, b.pass_count);
}

TEST(ScanEngineReference, DecodedRecordsRunAsTheRecordsThemselves) {
    std::mt19937 rng(1225);
    for (int round = 0; round < 400; ++round) {
        const int size = 1 + static_cast<int>(rng() % (round % 10 == 0 ? 9300 : 200));
        std::vector<Instruction> program;
        for (int i = 0; i < size; ++i) program.push_back(RandomRecord(rng, size));
        const uint32_t seed = rng();
        auto engine = Loaded(program, seed);
        auto reference = Loaded(program, seed);
        for (int scan = 0; scan < 6; ++scan) {
            plc::RunScan(*engine);
            plc_test::ReferenceRunScan(*reference);
            SCOPED_TRACE("round " + std::to_string(round) + ", scan " + std::to_string(scan));
            ExpectSameState(*engine, *reference);
            if (testing::Test::HasFailure()) return;
            const int input = static_cast<int>(rng() % 64);  // the inputs change between scans
            engine->relay_image[input] ^= 1;
            reference->relay_image[input] ^= 1;
        }
    }
}

}  // namespace
