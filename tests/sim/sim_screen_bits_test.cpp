// The scan engine's hard cases run through the simulator screen by key scripts: after the
// passes, the cells of the diagram are in the colours of their bits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim/sim_colours.h"
#include "sim/sim_view.h"
#include "sim_screen_run.h"

namespace sim_test {
namespace {

using compiler_test::Sketch;

// The bit expected at one cell; the row counts from the top of the view.
struct CellOn {
    int column, view_row;
    bool on;
};

// One run: the diagram function fills the sketch, the script plays the keys, then the pass count
// and the listed cells are checked.
struct BitsCase {
    const char* name;
    std::function<void(Sketch&)> diagram;
    std::string script;  // from the simulator's menu into the run and its passes
    uint32_t passes;
    std::vector<CellOn> cells;
};

// Each Space in a step-mode run makes one pass. The trailing blank lets the result be joined to
// more script.
std::string Spaces(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "Space ";
    return s;
}

// Timer 00 with preset 3 on relay 0001; its bit drives relay 0100.
void TimerDiagram(Sketch& s) { s.Row(0, "1:0001 > <:tm00/_0003_").Row(1, "1:tm00 > <:0100"); }
// Counter 01 with preset 2: count input 0002, reset 0003; its bit drives relay 0101.
void CounterDiagram(Sketch& s) {
    // The reset half must stand in the row directly below its counter, because it shows the bit of
    // the cell above it.
    s.Row(0, "1:0002 > 5:ct01/0002").Row(1, "1:0003 > 6").Row(2, "1:ct01 > <:0101");
}
// Holding relay 02: set 0004, reset 0005; its bit drives relay 0102.
void HoldingRelayDiagram(Sketch& s) {
    s.Row(0, "1:0004 > 3:hr02").Row(1, "1:0005 > 4").Row(2, "1:hr02 > <:0102");
}
// 0100 := (0001 AND 0002) OR (0003 AND 0004): OR LD.
void OrLdDiagram(Sketch& s) { s.Row(0, "y 1:0001 1:0002 y > <:0100").Row(1, "O 1:0003 1:0004 Q"); }
// 0101 := (0001 OR 0002) AND (0003 OR 0004): AND LD.
void AndLdDiagram(Sketch& s) {
    s.Row(0, "y 1:0001 y y 1:0003 y > <:0101").Row(1, "O 1:0002 Q O 1:0004 Q");
}

// Relay 0001 is set beforehand, so the run shows the list of set relays and needs the extra Space
// of kStepRunWithList.
const std::string kTimerOn = InitialStates({"0001"}) + kStepRunWithList;

// The Space that closes a Query takes the answer away and makes no pass, so only the others add to
// the count. In "counter on at the second rising edge" pass 1 sees 0002 off, pass 2 the first
// edge, pass 3 off again, and pass 4 the second edge, which meets the preset of 2. The timer with
// preset 3 is off after three passes and on in the fourth. The timer and counter contacts stand in
// rows below their blocks, so a changed bit reaches the coil it drives in the same pass.
const std::vector<BitsCase>& Cases() {
    static const std::vector<BitsCase> cases = {
        {"timer still off after three passes",
         TimerDiagram,
         kTimerOn + Spaces(3),
         3,
         {{1, 0, true}, {12, 0, false}, {1, 1, false}, {12, 1, false}}},
        {"timer on in the fourth pass",
         TimerDiagram,
         kTimerOn + Spaces(4),
         4,
         {{1, 0, true}, {12, 0, true}, {1, 1, true}, {12, 1, true}}},
        {"timer input off resets it in that pass",
         TimerDiagram,
         kTimerOn + Spaces(5) + Query("0001 off") + "Space ",
         6,
         {{1, 0, false}, {12, 0, false}, {1, 1, false}, {12, 1, false}}},
        {"counter after one rising edge",
         CounterDiagram,
         std::string(kStepRun) + "Space " + Query("0002 on") + "Space " + Query("0002 off") +
             "Space ",
         3,
         {{12, 0, false}, {12, 1, false}, {1, 2, false}}},
        {"counter on at the second rising edge",
         CounterDiagram,
         std::string(kStepRun) + "Space " + Query("0002 on") + "Space " + Query("0002 off") +
             "Space " + Query("0002 on") + "Space ",
         4,
         {{1, 0, true}, {12, 0, true}, {12, 1, true}, {1, 2, true}, {12, 2, true}}},
        {"counter stays on at further pulses",
         CounterDiagram,
         std::string(kStepRun) + "Space " + Query("0002 on") + "Space " + Query("0002 off") +
             "Space " + Query("0002 on") + "Space " + Query("0002 off") + "Space " +
             Query("0002 on") + "Space ",
         6,
         {{12, 0, true}, {1, 2, true}}},
        {"counter cleared by its reset",
         CounterDiagram,
         std::string(kStepRun) + "Space " + Query("0002 on") + "Space " + Query("0002 off") +
             "Space " + Query("0002 on") + "Space " + Query("0003 on") + "Space ",
         5,
         {{1, 1, true}, {12, 0, false}, {12, 1, false}, {1, 2, false}, {12, 2, false}}},
        {"holding relay set",
         HoldingRelayDiagram,
         InitialStates({"0004"}) + kStepRunWithList + "Space ",
         1,
         {{12, 0, true}, {12, 1, true}, {1, 2, true}, {12, 2, true}}},
        {"holding relay with set and reset both on ends off",
         HoldingRelayDiagram,
         InitialStates({"0004", "0005"}) + kStepRunWithList + "Space ",
         1,
         {{1, 0, true}, {1, 1, true}, {12, 0, false}, {12, 1, false}, {1, 2, false}}},
        {"holding relay keeps its state when set goes off",
         HoldingRelayDiagram,
         InitialStates({"0004"}) + kStepRunWithList + "Space " + Query("0004 off") + "Space ",
         2,
         {{1, 0, false}, {12, 0, true}, {12, 2, true}}},
        {"OR LD: the second series path",
         OrLdDiagram,
         InitialStates({"0001", "0003", "0004"}) + kStepRunWithList + "Space ",
         1,
         {{2, 0, true}, {3, 0, false}, {2, 1, true}, {3, 1, true}, {12, 0, true}}},
        {"OR LD: neither path whole",
         OrLdDiagram,
         InitialStates({"0001", "0004"}) + kStepRunWithList + "Space ",
         1,
         {{12, 0, false}}},
        {"AND LD: both groups on",
         AndLdDiagram,
         InitialStates({"0002", "0003"}) + kStepRunWithList + "Space ",
         1,
         {{12, 0, true}}},
        {"AND LD: the second group off",
         AndLdDiagram,
         InitialStates({"0001", "0002"}) + kStepRunWithList + "Space ",
         1,
         {{12, 0, false}}},
    };
    return cases;
}

// SimScreenTest is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SimScreenBitsTest : public SimScreenTest, public ::testing::WithParamInterface<BitsCase> {};

TEST_P(SimScreenBitsTest, CellsShowTheBitsAfterThePasses) {
    const BitsCase& c = GetParam();
    c.diagram(sketch);
    EXPECT_EQ(Run(c.script), 2);  // the script ends inside the run
    EXPECT_EQ(state().pass_count, c.passes);
    // The pass number is drawn anew at the same place, so the last text logged there is the one
    // left on the screen. It is compared with the count as well as the state, to catch a screen
    // that lags behind.
    const std::optional<LoggedText> count = LastTextAt(76, 468);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->bytes, std::to_string(c.passes));
    for (const CellOn& cell : c.cells) {
        EXPECT_EQ(CellColour(cell.column, cell.view_row), sim::BitColour(cell.on))
            << "cell " << cell.column << "," << cell.view_row;
    }
    // And every element cell in view agrees with the image, whatever the case names.
    const diagram::LadderGrid& g = sketch.diagram().grid;
    // Column 0 is the rail and holds no element.
    for (int column = 1; column < diagram::kColumns; ++column) {
        // v serves as diagram row and view row alike, which holds only while the view starts at
        // row 0. No case scrolls it.
        for (int v = 0; v < 9; ++v) {
            if (!sim::IsElementCell(g.cell(column, v))) continue;
            const std::optional<int> bit = sim::CellBit(g, column, v);
            // Stops the test before an empty optional is used as an index into the relay image.
            ASSERT_TRUE(bit);
            // The expected colour comes from the simulator's own image here, so this checks the
            // drawing, while the hand-written cells above check the engine.
            EXPECT_EQ(CellColour(column, v), sim::BitColour(state().relay_image[*bit]))
                << "cell " << column << "," << v;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EngineCases, SimScreenBitsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in a parameter
                             // name, and each name must be unique. "OR LD: neither path whole"
                             // becomes "OR_LD__neither_path_whole", so two case names must differ
                             // in more than punctuation.
                             std::string n = info.param.name;
                             for (char& ch : n) {
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return n;
                         });

}  // namespace
}  // namespace sim_test
