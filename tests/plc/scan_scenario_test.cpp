/*
 * Tests scripted simulator runs: a text is parsed into steps tied to scan numbers, and the steps
 * are then played against a loaded program. Within a scan, switches are applied first, the program
 * runs, and expectations are checked last. Parsing reports an error with its line number, while a
 * missed expectation is collected and the run goes on. The expected values rest on the engine's
 * own timing for timers and counters.
 */
#include "plc/scan_scenario.h"

#include <gtest/gtest.h>

#include <memory>

#include "compiler/code_file.h"
#include "plc/relay_address.h"
#include "plc/scan_engine.h"

namespace {

using plc::Instruction;

int Index(std::string_view text) { return plc::RelayTextToIndex(text); }

// Encodes and loads in one go, which also sets timers and counters to the presets in their
// records.
std::unique_ptr<plc::SimState> Loaded(const std::vector<Instruction>& program) {
    std::vector<uint8_t> code(program.size() * plc::kRecordSize);
    for (size_t i = 0; i < program.size(); ++i) {
        plc::EncodeRecord(program[i], &code[i * plc::kRecordSize]);
    }
    auto s = std::make_unique<plc::SimState>();
    plc::LoadProgram(*s, code);
    return s;
}

TEST(ScanScenario, ReadsStepsAndSkipsCommentsAndBlankLines) {
    const plc::ScenarioParse p = plc::ParseScenario(
        "# timer check\n"
        "\n"
        "at 1 on 0001\r\n"
        "  at\t12 off 2377   # trailing comment\n"
        "AT 10000000 Expect TM07 1");  // keywords and names in any case
    ASSERT_TRUE(p.ok()) << p.error;
    const auto& steps = p.scenario.steps;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, plc::StepKind::SwitchOn);
    EXPECT_EQ(steps[0].index, 1);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].kind, plc::StepKind::SwitchOff);
    EXPECT_EQ(steps[1].scan, 12u);
    // 2377 is octal and the highest relay address: 1279 = 0x4FF.
    EXPECT_EQ(steps[1].index, 0x4FF);
    EXPECT_EQ(steps[2].kind, plc::StepKind::Expect);
    EXPECT_EQ(steps[2].index, Index("tm07"));
    EXPECT_EQ(steps[2].value, 1);
    // The scan limit itself is still accepted; 10000001 is refused in the next test.
    EXPECT_EQ(p.scenario.LastScan(), plc::kMaxScans);
}

TEST(ScanScenario, RefusesMalformedLinesWithTheirNumber) {
    // The second member is a fragment to look for in the message, not its full text.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"on 0001", "expected: at SCAN"},
        {"at 0 on 0001", "scan number"},
        {"at -1 on 0001", "scan number"},
        {"at 4294967296 on 0001", "scan number out of range 1..10000000"},
        {"at 10000001 on 0001", "scan number out of range 1..10000000"},
        {"at 4294967295 on 0001", "scan number out of range 1..10000000"},
        {"at 2x on 0001", "scan number"},
        {"at 1 toggle 0001", "unknown action"},
        {"at 1 on 0001 0002", "wrong number"},
        {"at 1 expect 0100", "wrong number"},
        {"at 1 on 2400", "not a bit address"},
        {"at 1 on 18", "not a bit address"},
        {"at 1 expect hr5 1", "not a bit address"},
        {"at 1 expect 0100 value 3", "only timers and counters"},
        {"at 1 expect tm01 value x", "a value is a number"},
        {"at 1 expect tm01 value 65536", "a value is a number"},
        {"from 1 every 0 pulse 0001", "period"},
        {"from 1 every 2 pulse tm01", "only relays"},
        {"from 1 each 2 pulse 0001", "expected: from SCAN"},
        {"from 0 every 2 pulse 0001", "scan number"},
        {"at 1 on hr05", "only relays"},
        {"at 1 expect 0100 2", "0 or 1"},
    };
    for (const auto& c : cases) {
        const plc::ScenarioParse p = plc::ParseScenario(std::string("at 1 on 0002\n") + c.line);
        EXPECT_FALSE(p.ok()) << c.line;
        // rfind with position 0 can match only at the start, so this checks the prefix.
        EXPECT_EQ(p.error.rfind("line 2: ", 0), 0u) << c.line << " gave " << p.error;
        EXPECT_NE(p.error.find(c.error), std::string::npos) << c.line << " gave " << p.error;
        EXPECT_TRUE(p.scenario.steps.empty());
    }
}

TEST(ScanScenario, SwitchesBeforeAndChecksAfterTheirScan) {
    // Timer 0 with preset 3 on relay 0001: its bit comes on in the fourth scan with input on.
    auto s = Loaded({{plc::OpLd, plc::BitOperand(1)}, {plc::OpTim, 3}, {plc::OpEnd, 0}});
    const plc::ScenarioParse p = plc::ParseScenario(
        "at 6 expect tm00 0\n"  // listed first, but checked after scan 6's switch
        "at 2 on 0001\n"
        "at 4 expect tm00 1\n"  // input on since scan 2: only after scan 5
        "at 5 expect tm00 1\n"
        "at 6 off 0001\n"
        "at 6 expect 0001 1\n");
    ASSERT_TRUE(p.ok()) << p.error;
    // Runs seven scans although the last step belongs to scan 6: the count passed in decides the
    // length of the run, not the scenario.
    const std::vector<plc::ExpectFailure> failures = plc::RunScenario(*s, p.scenario, 7);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].scan, 4u);
    EXPECT_EQ(failures[0].index, Index("tm00"));
    EXPECT_EQ(failures[0].expected, 1);
    // The input is on from scan 2, so the timer value is 2, 1, 0 after scans 2, 3 and 4, and the
    // bit follows in scan 5.
    EXPECT_EQ(failures[0].found, 0);
    EXPECT_EQ(failures[0].line, 3);
    EXPECT_EQ(failures[1].scan, 6u);
    EXPECT_EQ(failures[1].index, 1);
    // The switch to off took effect before scan 6, so the check after that scan finds 0001 off.
    EXPECT_EQ(failures[1].line, 6);
    EXPECT_EQ(s->pass_count, 7u);
}

TEST(ScanScenario, TimerAndCounterValuesAndPulseTrains) {
    // Counter 1 (preset 3) counts the pulses of 0001, timer 2 (preset 4) times 0002.
    auto s = Loaded({{plc::OpLd, plc::BitOperand(1)},
                     {plc::OpLd, plc::BitOperand(3)},
                     {static_cast<uint8_t>(plc::OpCnt + 1), 3},
                     {plc::OpLd, plc::BitOperand(2)},
                     {static_cast<uint8_t>(plc::OpTim + 2), 4},
                     {plc::OpEnd, 0}});
    // The counter value drops to 2, 1 and 0 with the pulses in scans 2, 5 and 8. Each pulse lasts
    // one scan, which gives the counter a fresh rising edge every time. Relay 0003, its reset
    // input, is never switched and stays off.
    const plc::ScenarioParse p = plc::ParseScenario(
        "from 2 every 3 pulse 0001\n"  // on in scans 2, 5, 8
        "at 1 on 0002\n"
        "at 2 expect 0001 1\n"
        "at 3 expect 0001 0\n"
        "at 5 expect 0001 1\n"
        "at 5 expect ct01 value 1\n"
        "at 8 expect ct01 value 0\n"
        "at 8 expect ct01 1\n"
        "at 2 expect tm02 value 2\n"  // counts down from the preset while its input is on
        "at 4 expect tm02 value 0\n"
        "at 4 expect tm02 0\n"
        "at 5 expect tm02 1\n"          // preset P: the bit comes on in scan P + 1
        "at 4 expect tm02 value 9\n");  // fails: 0
    ASSERT_TRUE(p.ok()) << p.error;
    std::vector<uint32_t> seen;
    const auto failures =
        plc::RunScenario(*s, p.scenario, 8, [&](uint32_t scan, const plc::SimState& st) {
            // The callback runs once per scan, after the program, so pass_count already equals the
            // scan number.
            seen.push_back(scan);
            EXPECT_EQ(st.pass_count, scan);
        });
    ASSERT_EQ(failures.size(), 1u);
    // Marks a failed check of a timer or counter value; expected and found then hold that value
    // instead of a bit.
    EXPECT_TRUE(failures[0].of_value);
    EXPECT_EQ(failures[0].expected, 9);
    EXPECT_EQ(failures[0].found, 0);
    EXPECT_EQ(failures[0].line, 13);
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
