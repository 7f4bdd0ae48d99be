// The exports run by the IEC 61131-3 world's own tools set every bit as the scan engine does:
// the timer, counter and holding-relay cases of the engine one by one, and planted faults in
// the mapping are caught.
#include <gtest/gtest.h>

#include <regex>

#include "compiler/compile_fixture.h"
#include "export_check.h"
#include "iec_tools.h"

namespace iec_test {
namespace {

using compiler_test::Sketch;

// A skip raised in SetUp keeps the test body from running, so the tests below use the tools
// without asking again whether they are ready.
class ExportSemantics : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Tools().ready) GTEST_SKIP() << Tools().why;
    }
};

// One row of the table below. Each string in inputs needs three characters, since FixedStimulus
// reads places 0 to 2 by relay number, and course needs one character for each tick.
struct Case {
    const char* name;
    std::vector<const char*> rows;
    std::vector<const char*> inputs;  // per tick: the states of relays 0001, 0002, 0003
    const char* bit;                  // the bit whose course is given
    const char* course;               // its value after each tick
};

// Relays 0001..0003 are the inputs of every case, in this order, each where p reads it.
Stimulus FixedStimulus(const iec::Program& p, const std::vector<const char*>& inputs) {
    Stimulus s;
    // An input that p does not read is left out, and its character in every tick is passed over.
    // With only 0001 and 0003 read, the tick "110" gives the states {1, 0}: characters 0 and 2.
    // The states stand in the order of s.inputs, so both are built from the same list.
    for (int bit = 1; bit <= 3; ++bit) {
        if (p.read[bit]) s.inputs.push_back(bit);
    }
    for (const char* tick : inputs) {
        std::vector<bool> states;
        for (const int bit : s.inputs) states.push_back(tick[bit - 1] == '1');
        s.states.push_back(states);
    }
    return s;
}

// The courses are written by hand and count ticks from 1. In the ct03 case 0001 rises in ticks 2
// and 4, so with preset 2 the bit comes on in tick 4; it stays through tick 6 and falls in tick 7,
// when 0002 resets it.
const Case kCases[] = {
    {"timer preset 3 comes on in scan 4, off at once with its input",
     {"1:0001 > <:tm05/_0003_", "1:0003 > <:0100"},
     {"100", "100", "100", "100", "100", "000", "100"},
     "tm05",
     "0001100"},
    {"timer restarts from its preset after a break",
     {"1:0001 > <:tm01/_0002_", "1:0003 > <:0100"},
     {"100", "100", "000", "100", "100", "100", "100"},
     "tm01",
     "0000011"},
    {"counter preset 2 comes on at the second edge, stays, a reset clears it",
     {"1:0001 > 5:ct03/0002__", "1:0002 > 6", "1:0003 > <:0100"},
     {"000", "100", "000", "100", "000", "100", "010", "000"},
     "ct03",
     "00011100"},
    {"counter counts from its preset before any reset",
     {"1:0001 > 5:ct00/0001__", "1:0002 > 6", "1:0003 > <:0100"},
     {"100", "100", "000"},
     "ct00",
     "111"},
    {"an edge during the reset is remembered, not counted",
     {"1:0001 > 5:ct07/0001__", "1:0002 > 6", "1:0003 > <:0100"},
     {"110", "100", "000", "100"},
     "ct07",
     "0001"},
    {"counter keeps its bit as it counts on below zero",
     {"1:0001 > 5:ct02/0001__", "1:0002 > 6", "1:0003 > <:0100"},
     {"100", "000", "100", "000", "100", "010"},
     "ct02",
     "111110"},
    {"holding relay: reset wins over set",
     {"1:0001 > 3:hr05", "1:0002 > 4", "1:hr05 > <:0100"},
     {"100", "000", "110", "100", "010"},
     "hr05",
     "11010"},
    {"holding relay read in its own reset row: the PLC takes both inputs first",
     {"1:0001 > 3:hr02", "1:hr02 1:0002 > 4", "1:0003 > <:0100"},
     {"110", "110", "010", "100"},
     "hr02",
     "1001"},
    {"negated coil and a closed contact",
     {"0:0001 > D:0100", "1:0100 1:0002 > <:0101"},
     {"000", "100", "010", "110"},
     "0101",
     "0001"},
    {"rungs in order: a coil read below in the same scan, above in the next",
     {"1:0102 > <:0101", "1:0001 > <:0102", "1:0102 > <:0103"},
     {"100", "000", "000"},
     "0101",
     "010"},
};

// Two checks are chained for each case: the engine must follow the course written in the table,
// then each export must follow the engine. Compare alone would pass if the tools and the engine
// shared the same wrong behaviour.
TEST_F(ExportSemantics, TimerCounterAndHoldingRelayCasesRunAsInTheScanEngine) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Sketch sketch;
        for (size_t r = 0; r < c.rows.size(); ++r) sketch.Row(static_cast<int>(r), c.rows[r]);
        const Exported e = ExportAll(sketch.diagram());
        ASSERT_EQ(e.error, "");
        const Stimulus s = FixedStimulus(e.program, c.inputs);
        // The engine's own course of the bit, as the case gives it.
        const std::vector<std::vector<uint8_t>> engine = EngineRun(e.program, s);
        const int bit = plc::RelayTextToIndex(c.bit);
        // An image holds only the bits the program reads or drives, in ascending order, so the
        // place of a bit is the number of used bits below it. For 0101 in the negated coil case
        // these are 0001, 0002 and 0100, so k is 3. A bit both read and driven counts once.
        int k = 0;
        for (int b = 0; b < bit; ++b) k += e.program.read[b] || e.program.driven[b];
        std::string course;
        for (const auto& image : engine) course += static_cast<char>('0' + image[k]);
        EXPECT_EQ(course, std::string(c.course).substr(0, course.size()));
        EXPECT_EQ(Compare(e.program, s, Form::St, e.st), "");
        EXPECT_EQ(Compare(e.program, s, Form::Il, e.il), "");
        // A refused PLCopen export is accepted only for the case whose name contains "own reset
        // row", so that name is part of the check and must keep those words.
        if (e.plcopen_refused.empty()) {
            EXPECT_EQ(Compare(e.program, s, Form::Plcopen, e.plcopen), "");
        } else {
            EXPECT_NE(std::string(c.name).find("own reset row"), std::string::npos)
                << e.plcopen_refused;
        }
    }
}

// The faults that a mapping slips into most easily must show.
TEST_F(ExportSemantics, APlantedFaultInTheMappingIsCaught) {
    Sketch timer;
    timer.Row(0, "1:0001 > <:tm05/_0003_").Row(1, "1:0003 > <:0100");
    const Exported t = ExportAll(timer.diagram());
    ASSERT_EQ(t.error, "");
    // Five ticks with the input on are enough to tell the two presets apart: at preset 3 the bit
    // comes on in tick 4, and a shorter time brings it on earlier.
    const Stimulus on = FixedStimulus(t.program, {"100", "100", "100", "100", "100"});
    const std::string short_pt = "T#200ms";  // one interval short of preset 3
    for (const auto& [form, text] :
         {std::pair{Form::St, t.st}, {Form::Il, t.il}, {Form::Plcopen, t.plcopen}}) {
        SCOPED_TRACE(FormName(form));
        // A replacement that matches nothing returns the text unchanged, so the text to be
        // replaced must be there first. The unplanted text then has to agree, which ties the later
        // difference to the planted time.
        ASSERT_NE(text.find("T#300ms"), std::string::npos);
        const std::string planted = std::regex_replace(text, std::regex("T#300ms"), short_pt);
        EXPECT_EQ(Compare(t.program, on, form, text), "");
        EXPECT_NE(Compare(t.program, on, form, planted), "");
    }

    Sketch latch;
    latch.Row(0, "1:0001 > 3:hr05").Row(1, "1:0002 > 4").Row(2, "1:0003 > <:0100");
    const Exported l = ExportAll(latch.diagram());
    ASSERT_EQ(l.error, "");
    // Tick 1 sets and resets together, the only input that separates the two orders: HR05 stays 0
    // when the reset wins and becomes 1 when the set wins.
    const Stimulus both = FixedStimulus(l.program, {"110", "100"});
    // Set after reset: the set wins.
    const std::string st =
        std::regex_replace(l.st, std::regex(R"(HR05 := \((.*) OR HR05\) AND (NOT .*);)"),
                           "HR05 := ($1 OR HR05 AND $2);");
    // IL runs from top to bottom and the later of S and R decides, so exchanging the two pairs of
    // lines lets the set win.
    const std::string il = std::regex_replace(
        l.il, std::regex("(  LD   TMP1\n  S    HR05\n)(  LD   TMP2\n  R    HR05\n)"), "$2$1");
    // The exchange goes through "@" as a third value. Replacing set by reset directly and then
    // reset by set would turn every coil into a set coil.
    const std::string xml = std::regex_replace(
        std::regex_replace(l.plcopen, std::regex("storage=\"set\""), "storage=\"@\""),
        std::regex("storage=\"reset\""), "storage=\"set\"");
    const std::string xml_swapped =
        std::regex_replace(xml, std::regex("storage=\"@\""), "storage=\"reset\"");
    EXPECT_EQ(Compare(l.program, both, Form::St, l.st), "");
    // Shows that the pattern matched, so that a change in the form of the exported text is told
    // apart from a fault that Compare misses.
    EXPECT_NE(st, l.st);
    EXPECT_NE(Compare(l.program, both, Form::St, st), "");
    EXPECT_NE(il, l.il);
    EXPECT_NE(Compare(l.program, both, Form::Il, il), "");
    EXPECT_NE(Compare(l.program, both, Form::Plcopen, xml_swapped), "");
}

}  // namespace
}  // namespace iec_test
