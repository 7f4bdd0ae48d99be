// The cross-reference: uses of each operand and the findings, in-process and through plctool.
#include "compiler/cross_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "compile_fixture.h"
#include "diagram/diagram_file.h"
#include "xref_command.h"

namespace compiler_test {
namespace {

using compiler::OperandReference;
using compiler::OperandUse;

// One rung for each finding and a clean latch and counter.
Sketch Reviewed() {
    // Rows 3 and 4 form one counter and rows 5 and 6 one latch: the cells "6" and "4" have no
    // operand of their own and belong to the block in the row above. Several tests share this
    // sketch and depend on its exact rows and columns, so a changed row changes their expected
    // tables too.
    Sketch s;
    s.Row(0, "1:0000 > <:0100")            // 0000 only read: an input
        .Row(1, "1:0100 > <:0100")         // 0100 driven twice
        .Row(2, "0:0001 > <:tm03")         // timer without a preset, never read
        .Row(3, "1:0002 > 5:ct01/0005__")  // counter with its preset
        .Row(4, "1:0003 > 6")              // its reset
        .Row(5, "1:ct01 1:tm03 > 3:hr02")  // latch set, reads the counter and timer
        .Row(6, "1:0004 > 4")              // latch reset
        .Row(7, "1:hr02 > D:0101");        // negated coil, never read
    return s;
}

const OperandReference& Find(const std::vector<OperandReference>& refs, const std::string& op) {
    for (const OperandReference& r : refs)
        if (r.operand == op) return r;
    ADD_FAILURE() << op << " missing";
    static const OperandReference none;
    return none;
}

TEST(CrossReference, ListsEveryUseInAddressOrderWithRungRowAndColumn) {
    Sketch s = Reviewed();
    diagram::FindLastUsedRow(s.diagram());
    // 7 is the index of the sketch's last row, counted from 0.
    const auto refs = compiler::BuildCrossReference(s.diagram().grid, 7);
    std::vector<std::string> order;
    for (const OperandReference& r : refs) order.push_back(r.operand);
    // Address order is not alphabetical: relays come first, then holding relays, timers and
    // counters, so ct01 stands last. It agrees with the operand values in compiled code, where
    // hr02 is 0x8C02, tm02 is 0x8C42 and ct02 is 0x8C82.
    EXPECT_EQ(order, (std::vector<std::string>{"0000", "0001", "0002", "0003", "0004", "0100",
                                               "0101", "hr02", "tm03", "ct01"}));
    const OperandReference& relay = Find(refs, "0100");
    // The count has to hold before the places are indexed. They run by row, then by column: the
    // coil of row 0, then the contact and the coil of row 1. Rungs and columns count from 1 but
    // rows from 0, so the contact in row 1, column 1 is in rung 2.
    ASSERT_EQ(relay.places.size(), 3u);
    EXPECT_EQ(relay.places[0].rung, 1);
    EXPECT_EQ(relay.places[0].row, 0);
    EXPECT_EQ(relay.places[0].column, 12);
    EXPECT_EQ(relay.places[0].use, OperandUse::kCoil);
    EXPECT_EQ(relay.places[1].use, OperandUse::kContactNO);
    EXPECT_EQ(relay.places[1].column, 1);
    EXPECT_EQ(relay.places[1].rung, 2);

    const OperandReference& counter = Find(refs, "ct01");
    ASSERT_EQ(counter.places.size(), 3u);
    EXPECT_EQ(counter.places[0].use, OperandUse::kCounterInput);
    // The reset cell in row 4 names no operand, yet it is listed under ct01, taken from the
    // counter input above it.
    EXPECT_EQ(counter.places[1].use, OperandUse::kCounterReset);
    EXPECT_EQ(counter.places[1].row, 4);
    EXPECT_EQ(counter.places[2].use, OperandUse::kContactNO);
    const OperandReference& latch = Find(refs, "hr02");
    // Place 0 is the set input in row 5, place 1 the reset in row 6 and place 2 the contact in row
    // 7.
    EXPECT_EQ(latch.places[1].use, OperandUse::kLatchReset);
    EXPECT_EQ(Find(refs, "0001").places[0].use, OperandUse::kContactNC);
    EXPECT_EQ(Find(refs, "tm03").places[0].use, OperandUse::kTimerCoil);
    EXPECT_EQ(Find(refs, "0101").places[0].use, OperandUse::kNegatedCoil);
}

// Holds the four findings against one operand of each kind. ct01 and hr02 have two block cells
// each, input and reset or set and reset, and must not count as driven twice. tm03 is read by the
// contact in row 5, so its one finding is the missing preset. 0101 has only its negated coil,
// which counts as driving it.
TEST(CrossReference, FindingsAsAReviewerWantsThem) {
    Sketch s = Reviewed();
    const auto refs = compiler::BuildCrossReference(s.diagram().grid, 7);
    struct Expect {
        const char* operand;
        bool twice, never_driven, never_read, no_preset;
    };
    for (const Expect& e :
         {Expect{"0000", false, true, false, false}, Expect{"0100", true, false, false, false},
          Expect{"tm03", false, false, false, true}, Expect{"ct01", false, false, false, false},
          Expect{"hr02", false, false, false, false}, Expect{"0101", false, false, true, false}}) {
        const OperandReference& r = Find(refs, e.operand);
        EXPECT_EQ(r.driven_twice, e.twice) << e.operand;
        EXPECT_EQ(r.never_driven, e.never_driven) << e.operand;
        EXPECT_EQ(r.never_read, e.never_read) << e.operand;
        EXPECT_EQ(r.missing_preset, e.no_preset) << e.operand;
    }
}

// What one run of the command leaves: its exit status and the text of both output streams.
struct ToolRun {
    int status;
    std::string out, err;
};

// Calls the command as a function with string streams, so no process is started and the built tool
// is not needed. It looks for its file in the current folder, so callers hold a TempFolder.
ToolRun Xref(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = plctool::XrefCommand(args, "", out, err);
    return {status, out.str(), err.str()};
}

// Writes REV.sav to the current folder, so a TempFolder has to be alive.
void SaveReviewed() {
    Sketch s = Reviewed();
    // A sketch leaves the last used row at the end of the grid, so it is made exact before the
    // diagram is encoded.
    diagram::FindLastUsedRow(s.diagram());
    const std::vector<uint8_t> bytes = diagram::EncodeDiagram(s.diagram());
    // The stream is a temporary: it is closed at the end of the statement, before the command
    // reads the file.
    std::ofstream("REV.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(PlctoolXref, PrintsTheTableAndTheFindings) {
    TempFolder folder;
    SaveReviewed();
    // The small letters are deliberate: "rev" has to find REV.sav.
    const ToolRun run = Xref({"rev"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Printed rows count from 1, unlike OperandReference places, so the contact in grid row 0
    // shows as row 1.
    EXPECT_NE(run.out.find("OPERAND  RUNG   ROW  COL  USE\n"
                           "0000        1     1    1  contact NO\n"),
              std::string::npos)
        << run.out;
    // The operand is printed at its first use only, and later uses leave that column blank.
    EXPECT_NE(run.out.find("ct01        4     4   12  counter input\n"
                           "            5     5   12  counter reset\n"),
              std::string::npos)
        << run.out;
    // 0001 to 0004 are inputs like 0000 and so never driven either. The latch hr02 and the counter
    // ct01 appear under no finding.
    EXPECT_NE(run.out.find("findings:\n"
                           "  driven in more than one place: 0100\n"
                           "  read but never driven: 0000, 0001, 0002, 0003, 0004\n"
                           "  driven but never read: 0101\n"
                           "  timer or counter without a preset: tm03\n"),
              std::string::npos)
        << run.out;
}

TEST(PlctoolXref, JsonForTools) {
    TempFolder folder;
    SaveReviewed();
    const ToolRun run = Xref({"REV", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    // rfind with position 0 tries only the start of the text, so this checks that the output
    // begins with the operand list. Rows count from 1 here as well.
    EXPECT_EQ(run.out.rfind("{\"operands\": [\n  {\"operand\": \"0000\", \"uses\": [{\"rung\": 1, "
                            "\"row\": 1, \"column\": 1, \"use\": \"contact NO\"}]},",
                            0),
              0u)
        << run.out;
    EXPECT_NE(run.out.find("\"findings\": {\"driven_twice\": [\"0100\"], \"never_driven\": "
                           "[\"0000\", \"0001\", \"0002\", \"0003\", \"0004\"], \"never_read\": "
                           "[\"0101\"], \"missing_preset\": [\"tm03\"]}}\n"),
              std::string::npos)
        << run.out;
}

// The counter spans two rows. Its reset and the contact 0003 before it have to show rung 2, that
// of their own row, and not rung 1, where the block starts.
TEST(PlctoolXref, ABlocksLowerInputHasTheRungOfItsRowAndLabelsAreListed) {
    TempFolder folder;
    Sketch s;
    // The text after the slash is a label on a contact but the preset on a counter cell, so START
    // and CLEAR are printed as labels and 0005 is not.
    s.Row(0, "1:0002/START > 5:ct01/0005__").Row(1, "1:0003/CLEAR > 6");
    diagram::FindLastUsedRow(s.diagram());
    const std::vector<uint8_t> bytes = diagram::EncodeDiagram(s.diagram());
    std::ofstream("LAB.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const ToolRun run = Xref({"lab"});
    EXPECT_NE(run.out.find("0003        2     2    1  contact NO  \"CLEAR\"\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("ct01        1     1   12  counter input\n"
                           "            2     2   12  counter reset\n"),
              std::string::npos)
        << run.out;
    const ToolRun json = Xref({"lab", "--json"});
    EXPECT_NE(json.out.find("\"use\": \"contact NO\", \"label\": \"START\"}"), std::string::npos)
        << json.out;
}

// Covers no name, two names, an unknown option and a name without a file in the empty folder. All
// four end with status 2, and the message has to start the error output, though more text may
// follow it.
TEST(PlctoolXref, UsageAndFileErrors) {
    TempFolder folder;
    for (const auto& [args, err] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{}, "usage: plctool xref NAME [--json]\n"},
             {{"A", "B"}, "usage: plctool xref NAME [--json]\n"},
             {{"A", "--csv"}, "plctool xref: unknown option --csv\n"},
             {{"NONE"}, "plctool xref: NONE.sav not found\n"}}) {
        const ToolRun run = Xref(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind(err, 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace compiler_test
