/*
 * Runs small ladder programs through the scan engine and checks the state they leave behind.
 * Instructions are built by helpers, encoded to record bytes and loaded into a SimState; a test
 * then sets input bits directly in the relay image, calls RunScan and reads back bits, timer and
 * counter values and the stack. Loading must come before the scans, because it also puts the
 * presets into the timer and counter values. State carries over between scans, so the multi-step
 * tests depend on the order of their steps.
 */
#include "plc/scan_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "compiler/code_file.h"
#include "platform/dos_file.h"
#include "platform/temp_dir.h"
#include "plc/relay_address.h"
#include "sim/code_file_load.h"

namespace {

using plc::Instruction;
using plc::SimState;

int Index(std::string_view text) { return plc::RelayTextToIndex(text); }
// The operand form of an address, for example 0x8701 for 0001.
uint16_t Bit(std::string_view text) { return plc::BitOperand(Index(text)); }

Instruction Ld(std::string_view t) { return {plc::OpLd, Bit(t)}; }
Instruction LdNot(std::string_view t) { return {plc::OpLdNot, Bit(t)}; }
Instruction And(std::string_view t) { return {plc::OpAnd, Bit(t)}; }
Instruction AndNot(std::string_view t) { return {plc::OpAndNot, Bit(t)}; }
Instruction Or(std::string_view t) { return {plc::OpOr, Bit(t)}; }
Instruction OrNot(std::string_view t) { return {plc::OpOrNot, Bit(t)}; }
Instruction Out(std::string_view t) { return {plc::OpOut, Bit(t)}; }
Instruction OutNot(std::string_view t) { return {plc::OpOutNot, Bit(t)}; }
constexpr Instruction kAndLd{plc::OpAndLd, 0};
constexpr Instruction kOrLd{plc::OpOrLd, 0};
constexpr Instruction kEnd{plc::OpEnd, 0};
Instruction Hr(int n) { return {plc::OpHr, static_cast<uint16_t>(n)}; }
// The unit number is added to the opcode and the operand is the bare preset. Keep n within 0..63:
// Tim(64, ...) would already be the opcode of counter 0.
Instruction Tim(int n, int preset) {
    return {static_cast<uint8_t>(plc::OpTim + n), static_cast<uint16_t>(preset)};
}
Instruction Cnt(int n, int preset) {
    return {static_cast<uint8_t>(plc::OpCnt + n), static_cast<uint16_t>(preset)};
}

std::vector<uint8_t> Records(const std::vector<Instruction>& program) {
    std::vector<uint8_t> bytes(program.size() * plc::kRecordSize);
    for (size_t i = 0; i < program.size(); ++i) {
        plc::EncodeRecord(program[i], &bytes[i * plc::kRecordSize]);
    }
    return bytes;
}

// Returns a state that has not been scanned yet, with its timers and counters already at their
// presets.
std::unique_ptr<SimState> Loaded(const std::vector<Instruction>& program) {
    auto s = std::make_unique<SimState>();
    plc::LoadProgram(*s, Records(program));
    return s;
}

// Gives write access to the image, so tests use it both to switch inputs and to read results. The
// text is not validated here and must be a well-formed address.
uint8_t& At(SimState& s, std::string_view text) { return s.relay_image[Index(text)]; }
// The stack grows downwards: stack_pos equals kBitStackSize when it is empty and drops by one with
// each push.
int StackDepth(const SimState& s) { return plc::kBitStackSize - s.stack_pos; }

// Covers the holding relay, timer and counter bits, to show that a program using plain relays did
// not spill into them.
bool ImageAboveRelaysIsClear(const SimState& s) {
    for (int i = plc::kHoldingRelayBase; i < plc::kImageSize; ++i) {
        if (s.relay_image[i] != 0) return false;
    }
    return true;
}

// Inputs 0001 (A) and 0002 (B), output 0100; the truth table is Y for AB = 00, 01, 10, 11.
struct LogicCase {
    const char* name;
    std::vector<Instruction> program;
    std::array<uint8_t, 4> truth;
};

TEST(ScanEngine, BitInstructionsComputeTheirLogic) {
    // The nested case combines from the inside out: AND LD joins A with NOT B, then OR LD joins
    // that with NOT A. The outcome is 0 only for A = B = 1.
    const std::vector<LogicCase> cases = {
        {"LD", {Ld("0001"), Out("0100"), kEnd}, {0, 0, 1, 1}},
        {"LD NOT", {LdNot("0001"), Out("0100"), kEnd}, {1, 1, 0, 0}},
        {"AND", {Ld("0001"), And("0002"), Out("0100"), kEnd}, {0, 0, 0, 1}},
        {"AND NOT", {Ld("0001"), AndNot("0002"), Out("0100"), kEnd}, {0, 0, 1, 0}},
        {"OR", {Ld("0001"), Or("0002"), Out("0100"), kEnd}, {0, 1, 1, 1}},
        {"OR NOT", {Ld("0001"), OrNot("0002"), Out("0100"), kEnd}, {1, 0, 1, 1}},
        {"OUT NOT", {Ld("0001"), OutNot("0100"), kEnd}, {1, 1, 0, 0}},
        {"OR LD", {Ld("0001"), Ld("0002"), kOrLd, Out("0100"), kEnd}, {0, 1, 1, 1}},
        {"AND LD", {Ld("0001"), Ld("0002"), kAndLd, Out("0100"), kEnd}, {0, 0, 0, 1}},
        {"nested",
         {LdNot("0001"), Ld("0001"), LdNot("0002"), kAndLd, kOrLd, Out("0100"), kEnd},
         {1, 1, 1, 0}},
    };
    for (const LogicCase& c : cases) {
        // Bit 1 of ab is A and bit 0 is B, so ab = 2 means A on, B off. Each combination gets a
        // fresh state, since the result of an earlier scan would otherwise carry over.
        for (int ab = 0; ab < 4; ++ab) {
            auto s = Loaded(c.program);
            At(*s, "0001") = ab >> 1;
            At(*s, "0002") = ab & 1;
            plc::RunScan(*s);
            EXPECT_EQ(At(*s, "0100"), c.truth[ab]) << c.name << " with AB=" << ab;
            EXPECT_TRUE(ImageAboveRelaysIsClear(*s)) << c.name;
        }
    }
}

TEST(ScanEngine, BlocksLeaveTheirPushesUntilTheNextScan) {
    // LD A, LD B, OR LD: one entry (the result before the block) stays on the stack.
    auto s = Loaded({Ld("0001"), Ld("0002"), kOrLd, Out("0100"), Ld("0003"), Out("0101"), kEnd});
    At(*s, "0002") = 1;
    plc::RunScan(*s);
    EXPECT_EQ(At(*s, "0100"), 1);
    // Three LDs push and OR LD pops once, which leaves two entries.
    EXPECT_EQ(StackDepth(*s), 2);  // one push per block
    plc::RunScan(*s);
    EXPECT_EQ(StackDepth(*s), 2);  // the stack starts empty every scan
    EXPECT_EQ(s->pass_count, 2u);
}

// The program has no LD, so OR works on the result left by the scan before. The first scan ends
// with 1, and 1 OR 0 keeps the output on after the input has gone off.
TEST(ScanEngine, ScanStartsWithTheResultOfThePreviousScan) {
    auto s = Loaded({Or("0001"), Out("0100"), kEnd});
    At(*s, "0001") = 1;
    plc::RunScan(*s);
    At(*s, "0001") = 0;
    plc::RunScan(*s);
    EXPECT_EQ(At(*s, "0100"), 1);
}

TEST(ScanEngine, TimerCountsScansWhileItsInputIsOn) {
    auto s = Loaded({Ld("0001"), Tim(0, 3), Ld("tm00"), Out("0100"), kEnd});
    At(*s, "0001") = 1;
    // With preset 3 the value runs 2, 1, 0 in scans 1 to 3 while the bit stays off; scan 4 finds 0
    // and turns it on. LD tm00 comes after the timer in the program, so the output follows within
    // the same scan.
    const uint8_t expected_bits[] = {0, 0, 0, 1, 1};
    for (int scan = 0; scan < 5; ++scan) {
        plc::RunScan(*s);
        EXPECT_EQ(At(*s, "tm00"), expected_bits[scan]) << "scan " << scan + 1;
        EXPECT_EQ(At(*s, "0100"), expected_bits[scan]) << "scan " << scan + 1;
    }
    At(*s, "0001") = 0;
    plc::RunScan(*s);
    EXPECT_EQ(At(*s, "tm00"), 0);
    // Switching the input off clears the bit and reloads the preset at once, in a single scan.
    EXPECT_EQ(s->timer_values[0], 3);
}

// Inputs to set before a scan, then the counter bit and value expected after it.
struct CounterStep {
    uint8_t count, reset;
    uint8_t bit;
    uint16_t value;
};

TEST(ScanEngine, CounterCountsRisingEdgesAndRemembersEdgesUnderReset) {
    // The second LD pushes the count input and leaves the reset input as the current result, which
    // is the order CNT expects.
    auto s = Loaded({Ld("0001"), Ld("0002"), Cnt(3, 2), kEnd});
    // The rows run on one state, so a row cannot be moved or dropped alone. An edge is a count
    // input that is on now and was off in the scan before.
    const CounterStep steps[] = {
        {0, 0, 0, 2}, {1, 0, 0, 1}, {0, 0, 0, 1},      {1, 0, 1, 0},  // on at the 2nd edge
        {1, 0, 1, 0}, {0, 0, 1, 0}, {1, 0, 1, 0xFFFF},                // stays on, wrapping
        {0, 1, 0, 2},                                                 // reset reloads
        {1, 1, 0, 2},                                                 // edge under reset...
        {1, 0, 0, 2},                                                 // ...is not counted later
        {0, 0, 0, 2}, {1, 0, 0, 1},
    };
    int scan = 0;
    for (const CounterStep& step : steps) {
        ++scan;
        At(*s, "0001") = step.count;
        At(*s, "0002") = step.reset;
        plc::RunScan(*s);
        EXPECT_EQ(At(*s, "ct03"), step.bit) << "scan " << scan;
        EXPECT_EQ(s->counter_values[3], step.value) << "scan " << scan;
        // The last input is stored even while reset is on. Without that, the row after the edge
        // under reset would see a new edge and count down to 1.
        EXPECT_EQ(s->counter_last_input[3], step.count) << "scan " << scan;
    }
}

TEST(ScanEngine, HoldingRelayIsSetAndResetWithResetWinning) {
    // The first LD is the set input, found on the stack, and the second is the reset input, the
    // current result. LD hr05 then reads the bit as HR has just left it.
    auto s = Loaded({Ld("0001"), Ld("0002"), Hr(5), Ld("hr05"), Out("0100"), kEnd});
    struct Step {
        uint8_t set, reset, held;
    };
    // With both inputs off the relay keeps its state, as rows 2 and 6 show for on and off.
    const Step steps[] = {{1, 0, 1}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 0}, {0, 0, 0}};
    int scan = 0;
    for (const Step& step : steps) {
        ++scan;
        At(*s, "0001") = step.set;
        At(*s, "0002") = step.reset;
        plc::RunScan(*s);
        EXPECT_EQ(At(*s, "hr05"), step.held) << "scan " << scan;
        EXPECT_EQ(At(*s, "0100"), step.held) << "scan " << scan;
    }
}

TEST(ScanEngine, LoadStopsAtTheFirstEndAndTakesPresetsFromTheRecords) {
    auto s = std::make_unique<SimState>();
    At(*s, "0001") = 1;
    s->counter_last_input[3] = 1;
    const std::vector<uint8_t> code =
        Records({Ld("0001"), Tim(5, 100), Cnt(3, 10), Cnt(3, 7), kEnd, Tim(6, 50), Out("0100")});
    // The returned length includes the END record: four instructions plus END make 5.
    EXPECT_EQ(plc::LoadProgram(*s, code), 5);
    EXPECT_EQ(s->timer_values[5], 100);
    EXPECT_EQ(s->counter_values[3], 7);  // the later record wins
    EXPECT_EQ(s->timer_values[6], 0);    // after END: never read
    // Loading leaves the relay image and the stored counter inputs alone, so a count input held on
    // across a load is not taken for a new edge.
    EXPECT_EQ(At(*s, "0001"), 1);
    EXPECT_EQ(s->counter_last_input[3], 1);
    plc::RunScan(*s);
    EXPECT_EQ(At(*s, "0100"), 0);
}

TEST(ScanEngine, ProgramWithoutEndRunsToItsLastRecord) {
    std::vector<uint8_t> code = Records({Ld("0001"), Out("0100")});
    code.push_back(plc::OpEnd);  // a partial record is not a record
    auto s = std::make_unique<SimState>();
    // The extra byte is the END opcode, yet the length stays 2: the tail is dropped, not decoded.
    EXPECT_EQ(plc::LoadProgram(*s, code), 2);
    At(*s, "0001") = 1;
    plc::RunScan(*s);
    EXPECT_EQ(At(*s, "0100"), 1);
}

TEST(ScanEngine, OverlongProgramIsCutAtCapacityAndTheStackHolds) {
    // Every instruction is an LD NOT, so each one pushes and nothing pops: the heaviest stack use
    // a full program can reach. The bit stack must therefore hold at least kProgramCapacity
    // entries.
    std::vector<Instruction> program(plc::kProgramCapacity + 500, LdNot("0001"));
    auto s = Loaded(program);
    EXPECT_EQ(s->program_length, plc::kProgramCapacity);
    plc::RunScan(*s);
    EXPECT_EQ(StackDepth(*s), plc::kProgramCapacity);
    EXPECT_EQ(s->scan_result, 1);
}

TEST(ScanEngine, MalformedRecordsStayInsideTheState) {
    const Instruction kFarOut{plc::OpOut, 0x8D00};  // bit index 0600h
    const std::vector<Instruction> program = {
        kOrLd,
        kAndLd,
        kOrLd,                // pops from the empty stack give 0
        {plc::OpLd, 0x8CC0},  // first index past the image reads 0
        Out("0100"),          //
        {plc::OpLdNot, 0xFFFF},
        kFarOut,  // written nowhere
        {0x05, Bit("0101")},
        {0x06, Bit("0101")},  // undefined opcodes do nothing
        {0x0E, Bit("0101")},
        {0x7F, Bit("0101")},  //
        Ld("0001"),
        {plc::OpHr, 200},          // no holding relay: nothing set
        {plc::OpHr, Bit("hr05")},  // a bit operand as HR number: likewise
        kEnd};
    auto s = Loaded(program);
    At(*s, "0001") = 1;
    // Starts on so that the OUT is visible: the LD before it reads past the image, gets 0 and has
    // to switch this output off.
    At(*s, "0100") = 1;
    plc::RunScan(*s);
    EXPECT_EQ(At(*s, "0100"), 0);
    EXPECT_EQ(At(*s, "0101"), 0);
    EXPECT_TRUE(ImageAboveRelaysIsClear(*s));
    // The record at position 6 is the far OUT itself; it must come through the scan unchanged.
    EXPECT_EQ(s->program[6], kFarOut);
    EXPECT_EQ(StackDepth(*s), 1);  // three LDs pushed, the two HRs popped
}

TEST(ScanEngine, ClearsKeepWhatTheyShould) {
    auto s = Loaded({Ld("0001"), Tim(0, 3), kEnd});
    At(*s, "0001") = 1;
    // Initial states are kept apart from the relay image and reach it through ApplyInitialStates.
    s->initial_states[Index("0002")] = 1;
    plc::RunScan(*s);
    // Drops the program, the timer values and the image but keeps the initial states, so they can
    // be applied again for a new run. ClearSimState, further down, clears those too.
    plc::ClearRunState(*s);
    EXPECT_EQ(s->program_length, 0);
    EXPECT_EQ(s->timer_values[0], 0);
    EXPECT_EQ(At(*s, "0001"), 0);
    EXPECT_EQ(s->initial_states[Index("0002")], 1);
    plc::ApplyInitialStates(*s);
    EXPECT_EQ(At(*s, "0002"), 1);
    plc::ClearSimState(*s);
    EXPECT_EQ(s->initial_states[Index("0002")], 0);
}

using ScanEngineFile = pc_test::InTempDir;

// LoadCodeFile has to find the first record by itself, whatever the file position. The file is
// written as PROG.COD and opened as prog.cod, so the name lookup must ignore case.
TEST_F(ScanEngineFile, LoadsFromTheStartOfAnOpenCodeFile) {
    const std::vector<uint8_t> code = Records({Ld("0001"), Cnt(2, 9), kEnd, Out("0100")});
    Write("PROG.COD", std::string(code.begin(), code.end()));
    pc::DosFile file;
    file.assign("prog.cod");
    file.reset();
    file.seek(6);  // where an earlier reader left it
    auto s = std::make_unique<SimState>();
    EXPECT_EQ(sim::LoadCodeFile(*s, file), pc::doserr::kOk);
    EXPECT_EQ(s->program_length, 3);
    EXPECT_EQ(s->program[1], Cnt(2, 9));
    EXPECT_EQ(s->counter_values[2], 9);
    file.close();

    // Assigned a name but not opened with reset, so the load has to report an error although the
    // file exists.
    pc::DosFile never_opened;
    never_opened.assign("prog.cod");
    EXPECT_NE(sim::LoadCodeFile(*s, never_opened), pc::doserr::kOk);
}

}  // namespace
