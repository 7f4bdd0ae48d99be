/*
 * Checks scenario texts twice over: as parsed into steps, and as run against a loaded program. The
 * parsing tests look at accepted steps and at the message for each refused line. The run test
 * encodes a small program into code records, loads it into a fresh simulator state and compares
 * the failures returned with those worked out by hand. In each scan, switches act before the
 * program runs and checks look at the result after it.
 */
#include "sim/scan_scenario.h"

#include <gtest/gtest.h>

#include <memory>

#include "compiler/code_file.h"
#include "compiler/relay_address.h"
#include "sim/scan_engine.h"

namespace {

using compiler::Instruction;

int Index(std::string_view text) { return compiler::RelayTextToIndex(text); }

// Goes through the encoded record form instead of filling the state directly, so the tests load a
// program the way a code file's bytes are loaded.
std::unique_ptr<sim::SimState> Loaded(const std::vector<Instruction>& program) {
    std::vector<uint8_t> code(program.size() * compiler::kRecordSize);
    for (size_t i = 0; i < program.size(); ++i) {
        compiler::EncodeRecord(program[i], &code[i * compiler::kRecordSize]);
    }
    auto s = std::make_unique<sim::SimState>();
    sim::LoadProgram(*s, code);
    return s;
}

TEST(ScanScenario, ReadsStepsAndSkipsCommentsAndBlankLines) {
    const sim::ScenarioParse p = sim::ParseScenario(
        "# timer check\n"
        "\n"
        "at 1 on 0001\r\n"
        "  at\t12 off 2377   # trailing comment\n"
        "at 100000000 expect tm07 1");  // the last scan allowed
    ASSERT_TRUE(p.ok()) << p.error;
    const auto& steps = p.scenario.steps;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, sim::StepKind::SwitchOn);
    EXPECT_EQ(steps[0].index, 1);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].kind, sim::StepKind::SwitchOff);
    EXPECT_EQ(steps[1].scan, 12u);
    // Relay numbers are octal: 2377 is 2*512 + 3*64 + 7*8 + 7 = 1279, or 0x4FF. That is also why
    // 18 is refused in the next test.
    EXPECT_EQ(steps[1].index, 0x4FF);
    EXPECT_EQ(steps[2].kind, sim::StepKind::Expect);
    EXPECT_EQ(steps[2].index, Index("tm07"));
    EXPECT_EQ(steps[2].value, 1);
    EXPECT_EQ(p.scenario.LastScan(), sim::kMaxScans);
}

TEST(ScanScenario, RefusesMalformedLinesWithTheirNumber) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"on 0001", "expected: at SCAN"},
        {"at 0 on 0001", "scan number"},
        {"at -1 on 0001", "scan number"},
        {"at 4294967296 on 0001", "scan number"},
        {"at 4294967295 on 0001", "scan number"},
        {"at 100000001 on 0001", "scan number"},
        {"at 2x on 0001", "scan number"},
        {"at 1 toggle 0001", "unknown action"},
        {"at 1 on 0001 0002", "wrong number"},
        {"at 1 expect 0100", "wrong number"},
        {"at 1 on 2400", "not a bit address"},
        {"at 1 on 18", "not a bit address"},
        {"at 1 expect HR05 1", "not a bit address"},
        {"at 1 on hr05", "only relays"},
        {"at 1 expect 0100 2", "0 or 1"},
    };
    for (const auto& c : cases) {
        const sim::ScenarioParse p = sim::ParseScenario(std::string("at 1 on 0002\n") + c.line);
        EXPECT_FALSE(p.ok()) << c.line;
        EXPECT_EQ(p.error.rfind("line 2: ", 0), 0u) << c.line << " gave " << p.error;
        EXPECT_NE(p.error.find(c.error), std::string::npos) << c.line << " gave " << p.error;
        EXPECT_TRUE(p.scenario.steps.empty());
    }
}

TEST(ScanScenario, SwitchesBeforeAndChecksAfterTheirScan) {
    // Timer 0 with preset 3 on relay 0001: its bit comes on in the fourth scan with input on.
    auto s = Loaded(
        {{compiler::OpLd, compiler::BitOperand(1)}, {compiler::OpTim, 3}, {compiler::OpEnd, 0}});
    const sim::ScenarioParse p = sim::ParseScenario(
        "at 6 expect tm00 0\n"  // listed first, but checked after scan 6's switch
        "at 2 on 0001\n"
        "at 4 expect tm00 1\n"  // input on since scan 2: only after scan 5
        "at 5 expect tm00 1\n"
        "at 6 off 0001\n"
        "at 6 expect 0001 1\n");
    ASSERT_TRUE(p.ok()) << p.error;
    // Relay 0001 is on from scan 2, so the timer comes on in scan 5 and the check at scan 4 finds
    // 0. At scan 6 the switch-off comes first, so the timer check passes and the one expecting
    // 0001 on fails.
    const std::vector<sim::ExpectFailure> failures = sim::RunScenario(*s, p.scenario, 7);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].scan, 4u);
    EXPECT_EQ(failures[0].index, Index("tm00"));
    EXPECT_EQ(failures[0].expected, 1);
    EXPECT_EQ(failures[0].found, 0);
    EXPECT_EQ(failures[0].line, 3);
    EXPECT_EQ(failures[1].scan, 6u);
    EXPECT_EQ(failures[1].index, 1);
    EXPECT_EQ(failures[1].line, 6);
    // The run goes to the 7 scans asked for, past the last step at scan 6 and in spite of the
    // failures.
    EXPECT_EQ(s->pass_count, 7u);
}

}  // namespace
