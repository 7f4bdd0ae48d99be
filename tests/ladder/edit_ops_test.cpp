// The editing operations as the user reaches them: keys typed into the editor.
#include "ladder/edit_ops.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ladder/editor_run.h"
#include "support/diagram_samples.h"

namespace ladder {
namespace {

using diagram::samples::PutElement;

// Operands are four characters read without a terminator, and texts are six, so expected values
// must include their padding blanks.
std::string Operand(const diagram::LadderGrid& g, int c, int r) {
    return {reinterpret_cast<const char*>(g.operand(c, r)), 4};
}
std::string Text(const diagram::LadderGrid& g, int c, int r) {
    return {reinterpret_cast<const char*>(g.text(c, r)), 6};
}
// Gives a row as 13 characters, one per column from column 0. "d 1{{{{{{{{{<" is a rail, a blank
// column 1, a contact in column 2, wires in columns 3 to 11 and a coil in column 12.
std::string Codes(const diagram::LadderGrid& g, int row) {
    std::string s;
    for (int c = 0; c < diagram::kColumns; ++c) s += static_cast<char>(g.cell(c, row));
    return s;
}

// A counter takes two rows, the block and its reset below, so row may be at most kRows - 2.
void PutCounter(diagram::LadderGrid& g, int row) {
    PutElement(g, 12, row, diagram::CodeCounter, "ct01", "0010");
    g.cell(12, row + 1) = diagram::CodeCounterReset;
}

class EditOps : public ladder::testing::EditorRun {
protected:
    // The cursor on grid row `row` (view row 3 where possible) and column `col`.
    void PutCursor(int row, int col) {
        // Row 10 gives view_top 7 and cursor_row 3; row 1 would give -2, which is clamped to 0 and
        // leaves cursor_row 1. Near the end of the grid kMaxViewTop holds the view back and
        // cursor_row grows past 3 instead.
        Edit().view_top = std::clamp(row - 3, 0, diagram::kMaxViewTop);
        Edit().cursor_row = row - Edit().view_top;
        Edit().cursor_col = col;
        Edit().last_used_row = std::max(Edit().last_used_row, row);
    }
};

// One editing scenario: before prepares the diagram and may be null, keys are played from the
// given grid position, and check looks at the diagram once the editor has returned.
struct EditCase {
    const char* name;
    std::function<void(diagram::Diagram&)> before;
    int row, col;  // the cursor at the start
    const char* keys;
    std::function<void(const diagram::Diagram&)> check;
};

TEST_F(EditOps, PlacingAndErasingFollowTheWiringAndPairingRules) {
    const EditCase cases[] = {
        {"coil typed in column 3 of an empty row", nullptr, 0, 3, R"("0" "1" Enter)",
         [](const diagram::Diagram& d) {
             // A coil goes to column 12 wherever it is typed, and wires fill the empty cells on
             // its left. Column 1 is then occupied, so the rail in column 0 becomes a rung start.
             EXPECT_EQ(Codes(d.grid, 0), "s{{{{{{{{{{{<");
             EXPECT_EQ(Operand(d.grid, 12, 0), "0001");
             EXPECT_EQ(d.edit.cursor_col, 12);
         }},
        {"coil after a contact in column 2", nullptr, 0, 2, R"("1" "5" Enter "0" "6" Enter)",
         [](const diagram::Diagram& d) {
             EXPECT_EQ(Codes(d.grid, 0), "d 1{{{{{{{{{<");
             EXPECT_EQ(Operand(d.grid, 2, 0), "0005");
         }},
        {"counter on row 10", nullptr, 10, 4, R"("5" "3" Enter "30" Enter)",
         [](const diagram::Diagram& d) {
             EXPECT_EQ(Codes(d.grid, 10), "s{{{{{{{{{{{5");
             // The lower half's row is wired too, but the preset is kept in the upper cell only.
             EXPECT_EQ(Codes(d.grid, 11), "s{{{{{{{{{{{6");
             EXPECT_EQ(Operand(d.grid, 12, 10), "ct03");
             EXPECT_EQ(Text(d.grid, 12, 10), "0030  ");
             EXPECT_EQ(Text(d.grid, 12, 11), "      ");
             EXPECT_EQ(d.edit.view_top + d.edit.cursor_row, 10);
         }},
        {"latch asks for no label", nullptr, 0, 12, R"("3" "4" Enter)",
         [](const diagram::Diagram& d) {
             EXPECT_EQ(d.grid.cell(12, 1), diagram::CodeLatchReset);
             EXPECT_EQ(Operand(d.grid, 12, 0), "hr04");
             EXPECT_EQ(Text(d.grid, 12, 0), "      ");
         }},
        {"block refused on row 399", nullptr, 399, 12, R"("3")",
         [](const diagram::Diagram& d) {
             // Row 399 is the last, so the block's lower half has no row to go to. A refused key
             // must not mark the diagram as modified.
             EXPECT_EQ(Codes(d.grid, 399), "d            ");
             EXPECT_FALSE(d.edit.modified);
         }},
        {"block refused above a comment row",
         [](diagram::Diagram& d) { diagram::samples::PutComment(d.grid, 6, "text", ""); }, 5, 12,
         R"("5")",
         [](const diagram::Diagram& d) {
             EXPECT_EQ(Codes(d.grid, 5), "d            ");
             EXPECT_FALSE(d.edit.modified);
         }},
        {"coil over a counter's lower half takes the upper half",
         [](diagram::Diagram& d) { PutCounter(d.grid, 0); }, 1, 12, R"("0" "7" Enter)",
         [](const diagram::Diagram& d) {
             // The coil replaces the counter's reset, and the upper half may not stay behind
             // alone, so its code and operand are both blanked.
             EXPECT_EQ(d.grid.cell(12, 0), diagram::CodeBlank);
             EXPECT_EQ(Operand(d.grid, 12, 0), "    ");
             EXPECT_EQ(d.grid.cell(12, 1), diagram::CodeCoil);
         }},
        {"space on a lower half leaves the upper",
         [](diagram::Diagram& d) { PutCounter(d.grid, 0); }, 1, 12, "Space",
         [](const diagram::Diagram& d) {
             // Erasing is not symmetrical: Space on the lower half leaves the counter standing,
             // whereas in the next case Space on the upper half clears both cells.
             EXPECT_EQ(d.grid.cell(12, 0), diagram::CodeCounter);
             EXPECT_EQ(d.grid.cell(12, 1), diagram::CodeBlank);
         }},
        {"space on an upper half takes the lower",
         [](diagram::Diagram& d) { PutCounter(d.grid, 0); }, 0, 12, "Space",
         [](const diagram::Diagram& d) {
             EXPECT_EQ(d.grid.cell(12, 0), diagram::CodeBlank);
             EXPECT_EQ(d.grid.cell(12, 1), diagram::CodeBlank);
         }},
        {"a new block takes an orphaned lower half below it",
         [](diagram::Diagram& d) {
             // The latch stands in rows 1 and 2. A counter placed in row 0 puts its reset over the
             // latch in row 1, which orphans the latch reset in row 2, so that cell has to become
             // blank.
             PutElement(d.grid, 12, 1, diagram::CodeLatch, "hr01", "");
             d.grid.cell(12, 2) = diagram::CodeLatchReset;
         },
         0, 12, R"("5" "2" Enter "5" Enter)",
         [](const diagram::Diagram& d) {
             EXPECT_EQ(d.grid.cell(12, 1), diagram::CodeCounterReset);
             EXPECT_EQ(d.grid.cell(12, 2), diagram::CodeBlank);
         }},
        {"erasing a row with a lower half keeps the half",
         [](diagram::Diagram& d) {
             PutCounter(d.grid, 0);
             PutElement(d.grid, 3, 1, diagram::CodeContactNO, "0001", "X");
         },
         1, 3, "Shift+Space",
         [](const diagram::Diagram& d) {
             // The contact in column 3 goes, but the reset in column 12 stays because it belongs
             // to the counter in the row above.
             EXPECT_EQ(Codes(d.grid, 1), "d           6");
             EXPECT_TRUE(d.edit.modified);
         }},
        {"erasing a row with an upper half takes both",
         [](diagram::Diagram& d) { PutCounter(d.grid, 0); }, 0, 5, "Shift+Space",
         [](const diagram::Diagram& d) {
             EXPECT_EQ(Codes(d.grid, 0), "d            ");
             EXPECT_EQ(Codes(d.grid, 1), "d            ");
         }},
        {"wire to column 11 starts after a contact",
         [](diagram::Diagram& d) { PutElement(d.grid, 4, 0, diagram::CodeContactNO, "0001", ""); },
         0, 4, "Shift+Tab",
         [](const diagram::Diagram& d) { EXPECT_EQ(Codes(d.grid, 0), "d   1{{{{{{{ "); }},
        {"only output elements in column 12", nullptr, 0, 12, R"("1" "`" Tab)",
         [](const diagram::Diagram& d) {
             EXPECT_EQ(Codes(d.grid, 0), "d            ");
             EXPECT_FALSE(d.edit.modified);
         }},
        {"a comment row takes only Shift+Space",
         [](diagram::Diagram& d) { diagram::samples::PutComment(d.grid, 0, "note", ""); }, 0, 4,
         R"("1" Space)",
         [](const diagram::Diagram& d) { EXPECT_EQ(d.grid.cell(4, 0), diagram::CodeComment); }},
        {"the rail follows column 1 and the rungs are numbered again",
         [](diagram::Diagram& d) {
             PutElement(d.grid, 1, 3, diagram::CodeContactNO, "0001", "");
             PutElement(d.grid, 1, 5, diagram::CodeContactNO, "0002", "");
             d.grid.cell(0, 3) = d.grid.cell(0, 5) = diagram::CodeRungStart;
             diagram::NumberRungs(d.grid);
         },
         0, 1, R"("1" "3" Enter Down Down Down "`")",
         [](const diagram::Diagram& d) {
             EXPECT_EQ(d.grid.cell(0, 0), diagram::CodeRungStart);
             EXPECT_EQ(d.grid.cell(0, 3), diagram::CodeRail);
             // Row 0 becomes a rung first, which makes row 5 the third; once row 3 loses its rung
             // start, row 5 is the second again.
             EXPECT_EQ(d.grid.rung_numbers[5], 2);
         }},
        {"a label typed again over the same element marks the diagram modified",
         [](diagram::Diagram& d) {
             PutElement(d.grid, 2, 0, diagram::CodeContactNO, "0001", "PUMPA");
         },
         0, 2, R"(Ins "PUMPE" Enter)",
         [](const diagram::Diagram& d) {
             EXPECT_EQ(Text(d.grid, 2, 0), "PUMPE ");
             EXPECT_TRUE(d.edit.modified);
         }},
        {"an upper half without its lower half takes no label",
         [](diagram::Diagram& d) {
             // No reset is put in row 3, so the block is incomplete, and Ins must neither change
             // the preset in row 2 nor write into row 3.
             PutElement(d.grid, 12, 2, diagram::CodeCounter, "ct01", "0010");
         },
         2, 12, "Ins",
         [](const diagram::Diagram& d) {
             EXPECT_EQ(Text(d.grid, 12, 3), "      ");
             EXPECT_EQ(Text(d.grid, 12, 2), "0010  ");
             EXPECT_EQ(d.edit.view_top + d.edit.cursor_row, 2);
         }},
        {"a lower half under another element keeps the text from it",
         [](diagram::Diagram& d) {
             // A label typed on a lower half goes to the block's upper cell, but here the cell
             // above is a coil, not a counter, so LAMPA must survive.
             PutElement(d.grid, 12, 2, diagram::CodeCoil, "0001", "LAMPA");
             d.grid.cell(12, 3) = diagram::CodeCounterReset;
         },
         3, 12, R"(Ins "5" Enter)",
         [](const diagram::Diagram& d) { EXPECT_EQ(Text(d.grid, 12, 2), "LAMPA "); }},
        {"the same element placed again loses its label and counts as a change",
         [](diagram::Diagram& d) {
             PutElement(d.grid, 2, 0, diagram::CodeContactNO, "0001", "PUMPA");
         },
         0, 2, R"("1" "1" Enter)",
         [](const diagram::Diagram& d) {
             // Placing an element blanks the old text even when the code and operand come out the
             // same.
             EXPECT_EQ(Text(d.grid, 2, 0), "      ");
             EXPECT_TRUE(d.edit.modified);
         }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRun();
        if (c.before) c.before(*diagram);
        PutCursor(c.row, c.col);
        ASSERT_EQ(Play(c.keys), 2);
        c.check(*diagram);
        ExpectViewShowsTheGrid();
    }
}

// The row is not part of a case, since it is read from the cursor after the run. The column is
// given because coils and blocks end up in column 12.
struct InputCase {
    const char* keys;
    int col;
    const char* operand;
    const char* text;
};

// A refused value keeps the input open, so the next digits belong to the same entry. After "1234"
// and two Backspaces 12 is left, and the 5 makes it 125, stored as 0125. A timer preset of 0 is
// refused and the 7 after it is stored as " 0007 ", with a blank on each side. A label holds six
// characters and a seventh replaces the last, so ABCDEFG ends as ABCDEG.
TEST_F(EditOps, OperandLabelAndPresetInputsCheckWhatIsTyped) {
    const InputCase cases[] = {
        {R"("1" "2400" Enter "89" "12" Enter)", 1, "0012", "      "},  // 2400 refused; no 8, 9
        {R"("1" "h" "5" Enter)", 1, "hr05", "      "},
        {R"("1" "t" Enter)", 1, "tm00", "      "},
        {R"("1" "1234" Backspace Backspace "5" Enter)", 1, "0125", "      "},
        {R"("1" Enter)", 1, "0000", "      "},
        {R"("0" "h12" Enter)", 12, "0012", "      "},      // no holding relay on a coil
        {R"(Shift+0 "t12" Enter)", 12, "0012", "      "},  // nor a timer on a negated coil
        {R"("0" "t1" Enter "0" Enter "7" Enter)", 12, "tm01", " 0007 "},  // preset 0 refused
        {R"("3" Backspace Backspace "12" Enter "3" Enter)", 12, "hr03", "      "},
        {R"("5" "c" "77" Enter "9999" Enter)", 12, "ct77", "9999  "},
        {R"("1" "1" Enter Ins "ABCDEFG" Enter)", 1, "0001", "ABCDEG"},
        {R"("1" "1" Enter Ins "a b" Backspace Enter)", 1, "0001", "a     "},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.keys);
        ResetRun();
        ASSERT_EQ(Play(c.keys), 2);
        const int row = Edit().view_top + Edit().cursor_row;
        EXPECT_EQ(Operand(Grid(), c.col, row), c.operand);
        EXPECT_EQ(Text(Grid(), c.col, row), c.text);
    }
}

TEST_F(EditOps, LabelOfABlockGoesToItsUpperCell) {
    PutCounter(Grid(), 4);
    PutElement(Grid(), 12, 6, diagram::CodeLatch, "hr02", "");
    Grid().cell(12, 7) = diagram::CodeLatchReset;
    PutCursor(4, 12);
    // A counter's text is a preset, so 25 is padded to 0025, while the latch takes MOTOR1 as
    // typed. That label is stored in row 6 although the cursor ends on row 7.
    ASSERT_EQ(Play(R"(Ins "25" Enter Down Ins "MOTOR1" Enter)"), 2);
    EXPECT_EQ(Text(Grid(), 12, 4), "0025  ");
    EXPECT_EQ(Text(Grid(), 12, 6), "MOTOR1");
    EXPECT_EQ(Text(Grid(), 12, 7), "      ");
    EXPECT_EQ(Edit().view_top + Edit().cursor_row, 7);  // on the lower half
    ExpectViewShowsTheGrid();
}

TEST_F(EditOps, RowsAreInsertedAndDeletedUnlessABlockOrRow399Is) {
    PutElement(Grid(), 1, 2, diagram::CodeContactNO, "0002", "");
    PutCounter(Grid(), 4);
    Grid().cell(0, 2) = diagram::CodeRungStart;
    Edit().last_used_row = 5;
    PutCursor(2, 1);
    // The insert at row 2 moves the contact to row 3 and the counter to rows 5 and 6. Four times
    // Down brings the cursor to row 6, the counter's lower half, where insert and delete are both
    // refused, each with one 250 tone.
    ASSERT_EQ(Play("Ctrl+Ins Down Down Down Down Ctrl+Ins Ctrl+Del"), 2);
    EXPECT_EQ(Codes(Grid(), 2), "d            ");
    EXPECT_EQ(Codes(Grid(), 3), "s1           ");
    EXPECT_EQ(Operand(Grid(), 1, 3), "0002");
    EXPECT_EQ(Grid().rung_numbers[3], 1);
    EXPECT_EQ(Codes(Grid(), 5), "d           5");  // a lower half refuses an insert above it,
    EXPECT_EQ(Codes(Grid(), 6), "d           6");  // and a block half its deletion
    // Only the one insert that succeeded counts, taking this from 5 to 6.
    EXPECT_EQ(Edit().last_used_row, 6);
    EXPECT_EQ(Tones(), (std::vector<int>{250, 250}));
    EXPECT_TRUE(Edit().modified);

    ResetRun();
    // An insert at row 0 would push this contact off the end of the grid, so it is refused even
    // though the rows between are blank.
    PutElement(Grid(), 5, 399, diagram::CodeContactNO, "0001", "");
    PutCursor(0, 1);
    ASSERT_EQ(Play("Ctrl+Ins"), 2);
    EXPECT_EQ(Grid().cell(5, 399), diagram::CodeContactNO);
    EXPECT_EQ(Tones(), std::vector<int>{250});

    ResetRun();
    // Deleting the blank row 0 moves this row up by one and leaves blank cells in its former
    // place.
    PutElement(Grid(), 5, 1, diagram::CodeContactNO, "0001", "");
    PutCursor(0, 1);
    ASSERT_EQ(Play("Ctrl+Del"), 2);
    EXPECT_EQ(Grid().cell(5, 0), diagram::CodeContactNO);
    EXPECT_EQ(Grid().cell(5, 1), diagram::CodeBlank);
}

}  // namespace
}  // namespace ladder
