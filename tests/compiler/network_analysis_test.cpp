// Every way a diagram is refused: the message and the row the editor is sent to.
#include <gtest/gtest.h>

#include <functional>

#include "compile_fixture.h"
#include "compiler/compile_messages.h"

namespace compiler_test {
namespace {

using namespace compiler;
using namespace plc;

// Ladder drawings are made as text rows in a Sketch, compiled by CompileSketch, and judged by the
// message and row that come back. Faulty wirings sit in one table, which a single test walks
// through, also checking that no code or listing is kept. Larger shapes come from helper functions
// that take their row range, so the same shape serves for a refusal at nine rows and for
// acceptance at eight. Malformed operand fields have a test of their own, since there the wiring
// is good and the text in the cell is not.
struct Refusal {
    const char* name;
    std::function<void(Sketch&)> draw;
    std::string message;
    int row;
};

// A parallel branch from row `top` down to row `bottom`, closed by junctions in columns 1
// and 3: A on the top row, B on the bottom row.
void TallParallel(Sketch& s, int top, int bottom) {
    // Tokens fill the columns from 1 on: 'y' joins a wire going down, 'O' and 'Q' are the lower
    // corners, '|' carries the wire through. For rows 10 to 18 the loop draws rows 11 to 17.
    s.Row(top, "y 1:0001 y > <:0100");
    for (int r = top + 1; r < bottom; ++r) s.Row(r, "| . |");
    s.Row(bottom, "O 1:0002 Q");
}

// The same branch rising from the rail row `bottom` up to row `top`.
void TallRisingParallel(Sketch& s, int top, int bottom) {
    // The contact on the rail and the coil are both on the bottom row here, so the block grows
    // upwards from its start and meets the height limit instead of the depth limit.
    s.Row(top, "G 1:0002 I");
    for (int r = top + 1; r < bottom; ++r) s.Row(r, "| . |");
    s.Row(bottom, "b 1:0001 b > <:0100");
}

// A branch hanging from two cells that the walks pass without turning, down to row `bottom`.
void HiddenBranch(Sketch& s, int bottom) {
    // The main path runs through 0001, down column 2, through 0003, up column 4 and down column 6
    // to the coil. The branch leaves row 1 to the left at column 2, goes down column 1, through
    // 0002 on row `bottom`, and climbs column 5 to rejoin the path.
    s.Row(0, "1:0001 I . G - I").Row(1, "G b 1:0003 Q G b > <:0100");
    for (int r = 2; r < bottom; ++r) s.Row(r, "| . . . |");
    s.Row(bottom, "O 1:0002 - - Q");
}

// 17 series chains of nine contacts in parallel, rows 0..16, fed on row 8: 153 contacts.
void TooManyContacts(Sketch& s) {
    // Row 8 lies in the middle so that the block reaches exactly 8 rows up and 8 down, which is
    // still allowed. The element count is then the limit that is broken, and the error row is 8,
    // where the rung starts.
    for (int r = 0; r <= 16; ++r) {
        const char* left = r == 0 ? "G" : r == 16 ? "O" : r == 8 ? "h" : "a";
        const char* right = r == 0 ? "I" : r == 16 ? "Q" : r == 8 ? "h" : "l";
        std::string row = left;
        for (int c = 2; c <= 10; ++c) row += " 1:0001";
        row += std::string(" ") + right + (r == 8 ? " <:0100" : "");
        s.Row(r, row);
    }
}

// A contact on row 8 feeding a mesh of 10 x 17 wire cells that feeds the coil.
void TooManyWires(Sketch& s) {
    // 170 wire cells in columns 2 to 11, again 8 rows either way from the start. There are only
    // two elements, so the element limit cannot be what refuses it.
    for (int r = 0; r <= 16; ++r) {
        const bool top = r == 0, bottom = r == 16, middle = r == 8;
        std::string row = middle ? "1:0001" : ".";
        row += top ? " G" : bottom ? " O" : middle ? " h" : " a";
        for (int c = 3; c <= 10; ++c) row += top ? " y" : bottom ? " b" : " h";
        row += top ? " I" : bottom ? " Q" : middle ? " h <:0100" : " l";
        s.Row(r, row);
    }
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Rows count from 0, and many drawings have a good rung above the bad one, so that a fixed
// answer of row 0 would not pass.
const std::vector<Refusal>& Refusals() {
    static const std::string conn = kConnError;
    static const std::vector<Refusal> refusals = {
        {"only rail marks", [](Sketch& s) { s.diagram().grid.cell(0, 5) = 's'; },
         msg::kEmptyDiagram, 0},
        {"contact in column 1 without a rung start",
         [](Sketch& s) {
             // Column 0 holds the rail marks. The one of row 3 is replaced after drawing, which
             // leaves contact 0002 in column 1 with no start mark beside it.
             s.Row(0, "1:0001 > <:0100").Row(3, "1:0002 > <:0101");
             s.diagram().grid.cell(0, 3) = 'd';
         },
         conn, 3},
        {"coil inside the row",
         [](Sketch& s) { s.Row(0, "1:0001 > <:0100").Row(2, "1:0001 - - - <:0100"); },
         msg::kUnknownElement, 2},
        {"contact in column 12", [](Sketch& s) { s.Row(1, "1:0001 > 1:0005"); }, conn, 1},
        {"wire hanging down from the last row", [](Sketch& s) { s.Row(399, "1:0001 y > <:0100"); },
         conn, 399},
        {"wire open to the right", [](Sketch& s) { s.Row(4, "1:0001 - -"); }, conn, 4},
        {"coil not fed from column 11",
         [](Sketch& s) { s.Row(0, "1:0001 > <:0100").Row(4, ". . . . . . . . . . . <:0100"); },
         conn, 4},
        {"comment rows only",
         [](Sketch& s) { s.Row(0, "# # # # # # # # # # # #").Row(5, "# # # # # # # # # # # #"); },
         msg::kNoInputs, 5},
        {"second rail connection joined by an up-left corner",
         [](Sketch& s) { s.Row(2, "1:0001 y > <:0100").Row(3, "1:0002 Q"); }, msg::kDeadEnd, 2},
        {"block reaching 9 rows below its start", [](Sketch& s) { TallParallel(s, 10, 19); },
         msg::kTooDeep, 10},
        {"block reaching 9 rows above its start", [](Sketch& s) { TallRisingParallel(s, 10, 19); },
         msg::kTooHigh, 19},
        {"hidden branch reaching 9 rows below the start", [](Sketch& s) { HiddenBranch(s, 9); },
         msg::kTooDeep, 0},
        {"hidden branch feeding a second coil",
         [](Sketch& s) {
             // Row 2 is drawn again with 'b' in place of the corner 'Q', so the branch still
             // climbs back at column 5 but also runs on to coil 0101.
             HiddenBranch(s, 2);
             s.Row(2, "O 1:0002 - - b > <:0101");
         },
         msg::kNotOneOutput, 0},
        {"two coils fed by one network",
         [](Sketch& s) { s.Row(0, "1:0001 y > <:0100").Row(1, ". O > <:0101"); },
         msg::kNotOneOutput, 0},
        {"more than 127 elements", TooManyContacts, msg::kTooComplex, 8},
        {"more than 128 wire cells", TooManyWires, msg::kTooComplex, 8},
        {"output alone", [](Sketch& s) { s.Row(0, "- > <:0100"); }, msg::kNoContacts, 0},
        {"contact bridged by a wire",
         [](Sketch& s) { s.Row(0, "y 1:0001 y > <:0100").Row(1, "O - Q"); },
         std::string(msg::kShortedPrefix) + "0001", 0},
        {"two contacts in series bridged by a wire",
         [](Sketch& s) { s.Row(3, "y 1:0001 1:0002 y > <:0100").Row(4, "O - - Q"); },
         std::string(msg::kShortedPrefix) + "0001", 3},
        {"series contacts joined by a wire, bridged together",
         [](Sketch& s) { s.Row(0, "y 1:0001 - 0:0002 1:0003 y > <:0100").Row(1, "O - - - - Q"); },
         std::string(msg::kShortedPrefix) + "0001", 0},
        {"a bridged pair in series after a good contact",
         [](Sketch& s) { s.Row(0, "1:0004 y 1:0001 1:0002 y > <:0100").Row(1, ". O - - Q"); },
         std::string(msg::kShortedPrefix) + "0001", 0},
        {"bridge of five contacts",
         [](Sketch& s) {
             // Contact 0005 links the middle of the upper branch to the middle of the lower one.
             // Such a network cannot be split into series and parallel parts, so it is refused as
             // a wiring error.
             s.Row(0, "y 1:0001 y - - 1:0002 y > <:0100")
                 .Row(1, "| . O 1:0005 I . |")
                 .Row(2, "O 1:0003 - - b 1:0004 Q");
         },
         conn, 0},
        {"contact in column 1 off the start row",
         [](Sketch& s) {
             // Contact 0003 feeds the separate coil 0101, but it stands in row 1, which the block
             // started in row 0 also occupies through contact 0004. The error goes to the start
             // row of that block, not to row 1.
             s.Row(0, "1:0001 - - - - y 1:0002 y > <:0100")
                 .Row(1, "1:0003 I . . . O 1:0004 Q")
                 .Row(2, ". O > <:0101");
         },
         conn, 0},
        {"rung start beside an empty cell",
         [](Sketch& s) {
             // Row 2 is empty but for its start mark, and it is reported before the good rung in
             // row 3.
             s.Row(0, "1:0001 > <:0100").Row(3, "1:0001 > <:0101");
             s.diagram().grid.cell(0, 2) = 's';
         },
         conn, 2},
        {"lower half fed while its upper half hangs loose",
         [](Sketch& s) {
             // Rows 0 and 1 form a closed ring of wire in columns 2 to 11 that feeds the upper
             // half but touches no rail. The error is placed at the lower half, in row 2, although
             // its own feed is sound.
             s.Row(0, ". G - - - - - - - - I")
                 .Row(1, ". O - - - - - - - - b 3:hr01")
                 .Row(2, "1:0002 > 4");
         },
         msg::kNoInputs, 2},
        {"lower half under a coil",
         [](Sketch& s) { s.Row(0, "1:0001 > <:0100").Row(1, "1:0002 > 4"); }, msg::kNoInputs, 1},
        {"lower half far from its upper half",
         [](Sketch& s) {
             // A coil in row 1 separates the halves; a lower half counts only directly beneath its
             // upper one.
             s.Row(0, "1:0001 > 3:hr01").Row(1, "1:0002 > <:0100").Row(2, "1:0003 > 4");
         },
         msg::kNoInputs, 2},
        {"lower half in row 0", [](Sketch& s) { s.Row(0, "1:0002 > 6"); }, msg::kNoInputs, 0},
        {"counter under a latch",
         [](Sketch& s) { s.Row(0, "1:0001 > 3:hr01").Row(1, "1:0002 > 6"); }, msg::kNoInputs, 1},
    };
    return refusals;
}

TEST(NetworkAnalysis, RefusalsGiveTheirMessageAndRow) {
    for (const Refusal& r : Refusals()) {
        SCOPED_TRACE(r.name);
        // A new drawing for each entry, since the draw functions set just the cells they need and
        // would otherwise leave parts of the previous case behind.
        Sketch s;
        r.draw(s);
        const Compiled c = CompileSketch(s.diagram());
        EXPECT_EQ(c.result.message, r.message);
        EXPECT_EQ(c.result.error_row, r.row);
        EXPECT_FALSE(c.code_kept);
        EXPECT_FALSE(c.listing_kept);
    }
}

// Fields the editor cannot store (a damaged or foreign diagram file) must not become code.
TEST(NetworkAnalysis, ElementsWithMalformedFieldsAreRefused) {
    const char* rungs[] = {
        "1:2400 > <:0100",        "1:0008 > <:0100",      "1:____ > <:0100",
        "1:HR05 > <:0100",        "1:0001 > <:ct05/0010", "1:0001 > <:tm05/_01x0_",
        "1:0001 > D:tm05/______", "1:0001 > <:9999",
    };
    for (const char* rung : rungs) {
        SCOPED_TRACE(rung);
        Sketch s;
        s.Row(0, "1:0001 > <:0100").Row(1, rung);
        for (int c = 1; c <= 12; ++c) {
            uint8_t* field = s.diagram().grid.operand(c, 1);
            // Blanks separate the tokens of a row, so a blank address is written with underscores
            // and turned into blanks here: "1:____" becomes a contact with four blanks as its
            // operand.
            for (int i = 0; i < 4; ++i) field[i] = field[i] == '_' ? ' ' : field[i];
        }
        const Compiled c = CompileSketch(s.diagram());
        EXPECT_EQ(c.result.message, msg::kUnknownElement);
        EXPECT_EQ(c.result.error_row, 1);
    }
    for (const char* upper : {"3:tm01", "3:hr9x", "5:ct01/00x0", "5:hr01/0010"}) {
        SCOPED_TRACE(upper);
        Sketch s;
        // The lower half is chosen to match the kind of the upper, 4 for 3 and 6 for 5, so the
        // pair itself is right and the field is the fault. The row expected is 1, that of the
        // lower half, though the bad field is in row 0.
        s.Row(0, std::string("1:0001 > ") + upper)
            .Row(1, std::string("1:0002 > ") + (upper[0] == '3' ? "4" : "6"));
        const Compiled c = CompileSketch(s.diagram());
        EXPECT_EQ(c.result.message, msg::kUnknownElement);
        EXPECT_EQ(c.result.error_row, 1);
    }
}

// The accepted side of the limit: rows 10 to 18 are 8 apart, while 10 to 19 is refused in the
// table above. In both directions the upper contact is loaded first, so the rising block begins
// with 0002.
TEST(NetworkAnalysis, BlocksUpToEightRowsFromTheirStartAreAccepted) {
    for (const bool rising : {false, true}) {
        Sketch s;
        if (rising) {
            TallRisingParallel(s, 10, 18);
        } else {
            TallParallel(s, 10, 18);
        }
        const Compiled c = CompileSketch(s.diagram());
        ASSERT_TRUE(c.result.ok()) << c.result.message;
        EXPECT_EQ(c.lines, (std::vector<std::string>{rising ? "LD      0002" : "LD      0001",
                                                     rising ? "OR      0001" : "OR      0002",
                                                     "OUT     0100", "END"}));
    }
}

}  // namespace
}  // namespace compiler_test
