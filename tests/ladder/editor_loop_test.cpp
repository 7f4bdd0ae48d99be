// The editor loop: its screen, moves, file commands, the menu and the end of the program.
#include <gtest/gtest.h>

#include <string>

#include "diagram/diagram_file.h"
#include "ladder/editor.h"
#include "ladder/editor_run.h"
#include "support/diagram_samples.h"

namespace ladder {
namespace {

// The top and bottom of the grid sound the edge tone; the left and right ends of a row, and
// Backspace in the very first cell, sound the click.
constexpr int kErrorBeepHz = 250, kClickHz = 700, kEdgeHz = 300;

class EditorLoop : public ladder::testing::EditorRun {
protected:
    // Writes straight into the grid without going through the editor, so the modified flag stays
    // as it was; tests that need a changed diagram set it themselves.
    void PutContact(int column, int row) {
        diagram::samples::PutElement(Grid(), column, row, diagram::CodeContactNO, "0001", "");
        // A contact in column 1 touches the left rail and so starts a rung; in any other column
        // the row gets a plain rail.
        Grid().cell(0, row) = column == 1 ? diagram::CodeRungStart : diagram::CodeRail;
        // Taking the larger value keeps the last row right when a contact is put above one placed
        // earlier.
        Edit().last_used_row = std::max(Edit().last_used_row, row);
    }
};

// From column 1, row 0, the two keys lead to column 2, row 1. The screen shows 2 for both, since
// only the row is shown one higher than it is stored.
TEST_F(EditorLoop, ScreenShowsTheLegendAndThePosition) {
    ASSERT_EQ(Play("Down Right"), 2);
    EXPECT_TRUE(TextShown("F2:sim.      F4:save      F8:load      F12:print"));
    EXPECT_TRUE(Logged("text 12 423 15 \"x:\""));
    EXPECT_TRUE(Logged("text 44 423 15 \"2\""));   // the column
    EXPECT_TRUE(Logged("text 124 423 15 \"2\""));  // the row, counted from 1
    EXPECT_EQ(Pixel(1, kViewPixelRows), 15);       // the dotted separator
    EXPECT_EQ(Pixel(639, 405), 2);                 // the legend's bands
    EXPECT_EQ(Pixel(639, 420), 1);
}

// The grid row is view_top + cursor_row. Shift+Up and Shift+Down move it by eight: from 388 + 2 =
// 390 down to 398, which with the view held at 392 leaves cursor row 6.
struct MoveCase {
    int view_top, cursor_row, col;
    const char* keys;
    int want_view_top, want_cursor_row, want_col;
    // Tones started during the run, in order; an empty list demands silence.
    std::vector<int> tones;
};

TEST_F(EditorLoop, CursorMovesScrollAndJumpAtTheEnds) {
    const MoveCase cases[] = {
        {0, 0, 1, "Up", 0, 0, 1, {kEdgeHz}},
        {392, 7, 1, "Down", 392, 7, 1, {kEdgeHz}},
        {0, 7, 1, "Down Down", 2, 7, 1, {}},
        {5, 0, 1, "Up", 4, 0, 1, {}},
        {0, 3, 1, "Shift+Up", 0, 0, 1, {}},        // past the top: a jump there
        {392, 3, 1, "Shift+Down", 392, 7, 1, {}},  // past the end
        {388, 2, 1, "Shift+Down", 392, 6, 1, {}},  // the view stops at 392
        {5, 5, 1, "Shift+Up", 0, 2, 1, {}},        // the view stops at 0
        {96, 4, 1, "Shift+Up", 88, 4, 1, {}},
        {0, 0, 1, "Left Shift+Right Right", 0, 0, 12, {kClickHz, kClickHz}},
        {0, 2, 6, "Shift+Left Backspace", 0, 1, 12, {}},
        {0, 0, 1, "Backspace", 0, 0, 1, {kClickHz}},
        {0, 0, 5, "Enter Shift+Enter", 0, 1, 1, {}},
        {200, 4, 3, "Ctrl+F5", 392, 7, 3, {}},
        {200, 4, 3, "Ctrl+F1", 0, 0, 3, {}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.keys);
        ResetRun();
        // A contact on every third row puts at least two in any eight-row view, and the column
        // changes from one to the next (row 0 in column 1, row 3 in column 4), so a view scrolled
        // by the wrong amount shows up in the pixel comparison.
        for (int row = 0; row < diagram::kRows; row += 3) PutContact(1 + row % 11, row);
        diagram::NumberRungs(Grid());
        Edit().view_top = c.view_top;
        Edit().cursor_row = c.cursor_row;
        Edit().cursor_col = c.col;
        ASSERT_EQ(Play(c.keys), 2);
        EXPECT_EQ(Edit().view_top, c.want_view_top);
        EXPECT_EQ(Edit().cursor_row, c.want_cursor_row);
        EXPECT_EQ(Edit().cursor_col, c.want_col);
        EXPECT_EQ(Tones(), c.tones);
        // This draws the view again over the screen, so it comes after the other checks of the
        // case.
        ExpectViewShowsTheGrid();
    }
}

// The first "1" places a contact and the second is typed into its operand, which Enter accepts.
// Quitting goes through the fatal exit with an empty message, which is why Play gives 0, and the
// unsaved change raises no question.
TEST_F(EditorLoop, QuitEndsAtOnceAndQOnItsOwnDoesNothing) {
    ASSERT_EQ(Play(R"("1" "1" Enter "q" Ctrl+Q)"), 0);
    EXPECT_TRUE(fatal);
    EXPECT_EQ(fatal_message, "");
    EXPECT_EQ(fade_pending_at_fatal, 1);
    EXPECT_TRUE(Edit().modified);
    EXPECT_EQ(Grid().cell(1, 0), diagram::CodeContactNO);
}

TEST_F(EditorLoop, NewAsksFirstOnlyWhenModified) {
    PutContact(2, 0);
    ASSERT_EQ(Play("Ctrl+N"), 2);
    EXPECT_FALSE(TextShown("Ako zelite da snimite,"));
    // A true result from FindLastUsedRow is the sign here that nothing is left in the diagram.
    EXPECT_TRUE(diagram::FindLastUsedRow(*diagram));

    ResetRun();
    PutContact(2, 0);
    Edit().modified = true;
    ASSERT_EQ(Play("Ctrl+N Esc"), 2);
    EXPECT_TRUE(TextShown("otkazite sa Esc"));
    EXPECT_EQ(Grid().cell(2, 0), diagram::CodeContactNO);
    EXPECT_EQ(returns_to_menu, 0);  // the Esc answered the question

    ResetRun();
    PutContact(2, 0);
    Edit().modified = true;
    ASSERT_EQ(Play("Ctrl+N Enter"), 2);
    EXPECT_TRUE(diagram::FindLastUsedRow(*diagram));
    EXPECT_EQ(Edit().diagram_name, "noname##");
}

// The two refusals are kept apart by their order: the first save finds an empty diagram, and the
// contact added afterwards leaves the full table as the only reason for the second.
TEST_F(EditorLoop, SaveRefusesAnEmptyDiagramOrAFullTableWithoutAsking) {
    ASSERT_EQ(Play("F4"), 2);
    EXPECT_EQ(Tones(), std::vector<int>{kErrorBeepHz});
    // TextShown compares a whole text with its quotes, so this finds only a text that is "?"
    // alone.
    EXPECT_FALSE(TextShown("?"));

    PutContact(1, 0);
    table.count = diagram::kSavMaxNames;
    ASSERT_EQ(Play("F4"), 2);
    EXPECT_EQ(Tones(), std::vector<int>{kErrorBeepHz});
    EXPECT_FALSE(TextShown("?"));
    // The log is the only file in the directory, so neither attempt left a diagram file behind.
    EXPECT_TRUE(Files() == std::vector<std::string>{"log"});
}

TEST_F(EditorLoop, SavingOverAnotherDiagramsFileAsksForF4) {
    const auto other = diagram::samples::Mixed();
    WriteFile("PUMPA.sav", diagram::EncodeDiagram(*other));
    diagram::AppendToSavTable(table, "PUMPA");
    PutContact(1, 0);
    Edit().modified = true;

    // Another diagram's file: F4 asked for; any other key asks for the name again.
    ASSERT_EQ(Play(R"(F4 "pumpa" Enter Esc Esc)"), 2);
    EXPECT_TRUE(TextShown("Fajl postoji!"));
    EXPECT_EQ(ReadFile("PUMPA.sav"), diagram::EncodeDiagram(*other));
    ASSERT_EQ(Play(R"(F4 "pumpa" Enter F4)"), 2);
    EXPECT_NE(ReadFile("PUMPA.sav"), diagram::EncodeDiagram(*other));
    EXPECT_EQ(Edit().file_name, "PUMPA   ");
    EXPECT_FALSE(Edit().modified);
    // Writing over a listed file adds no second entry to the table.
    EXPECT_EQ(table.count, 1);

    // Its own name, and a name picked with F6, are saved without the question.
    Edit().modified = true;
    ASSERT_EQ(Play("F4 Enter"), 2);
    EXPECT_FALSE(TextShown("Fajl postoji!"));
    EXPECT_FALSE(Edit().modified);
    WriteFile("MOTOR.sav", diagram::EncodeDiagram(*other));
    diagram::AppendToSavTable(table, "MOTOR");
    ASSERT_EQ(Play("F4 F6 Enter"), 2);
    EXPECT_FALSE(TextShown("Fajl postoji!"));
    EXPECT_EQ(Edit().file_name, "MOTOR   ");
    // Equal bytes show that MOTOR.sav now holds the edited diagram and no longer the sample it was
    // created with.
    EXPECT_EQ(ReadFile("MOTOR.sav"), ReadFile("PUMPA.sav"));
}

TEST_F(EditorLoop, LoadReplacesTheDiagramAndNeedsAFile) {
    ASSERT_EQ(Play("F8"), 2);
    EXPECT_EQ(Tones(), std::vector<int>{kErrorBeepHz});

    WriteFile("PUMPA.sav", diagram::EncodeDiagram(*diagram::samples::Mixed()));
    diagram::AppendToSavTable(table, "PUMPA");
    // The loaded sample is blank at this cell, so a contact still there afterwards would mean the
    // load had added to the old diagram instead of replacing it.
    PutContact(5, 5);
    Edit().modified = true;
    ASSERT_EQ(Play("F8 Enter"), 2);
    EXPECT_EQ(Grid().cell(5, 5), diagram::CodeBlank);
    EXPECT_EQ(Grid().cell(12, 4), diagram::CodeCounter);
    EXPECT_EQ(Edit().diagram_name, "PUMPA   ");
    EXPECT_FALSE(Edit().modified);
    ExpectViewShowsTheGrid();
}

TEST_F(EditorLoop, BadFileEndsARunStartedWithANameAndOtherwiseEmptiesTheDiagram) {
    // The file is cut short: a contact code with none of its fields behind it.
    WriteFile("PUMPA.sav", {'1', '!'});
    diagram::AppendToSavTable(table, "PUMPA");
    PutContact(1, 0);
    ASSERT_EQ(Play("F8 Enter Enter"), 2);  // the last Enter answers the message
    EXPECT_TRUE(TextShown(diagram::kBadFileMessage));
    EXPECT_TRUE(diagram::FindLastUsedRow(*diagram));
    EXPECT_FALSE(fatal);

    // With the empty script the load fails on entry, before any key is read. In the second case
    // the start-up load succeeds, yet a later bad file still ends the run, because a start name
    // was given.
    for (const char* keys : {"", "F8 Up Enter"}) {  // the start-up load, and a later one
        SCOPED_TRACE(keys);
        // ResetRun leaves the table and the directory alone, so the bad PUMPA file is still listed
        // for both cases.
        ResetRun();
        start_name = "pumpa";
        if (*keys) {
            WriteFile("MOTOR.sav", diagram::EncodeDiagram(*diagram::samples::Mixed()));
            diagram::AppendToSavTable(table, "MOTOR");
            start_name = "motor";  // loaded first; PUMPA is above it in the list
        }
        ASSERT_EQ(Play(keys), 0);
        EXPECT_TRUE(fatal);
        EXPECT_EQ(fatal_message, diagram::kBadFileFatalMessage);
    }
}

TEST_F(EditorLoop, EscReturnsToTheMenuWithEverythingKept) {
    // This view covers rows 100 to 107, so the contact on row 102 is in sight for the final
    // comparison.
    Edit().view_top = 100;
    PutContact(3, 102);
    ASSERT_EQ(Play("Down Right Esc"), 2);
    EXPECT_EQ(returns_to_menu, 1);
    EXPECT_EQ(Edit().view_top, 100);
    EXPECT_EQ(Edit().cursor_row, 1);
    EXPECT_EQ(Edit().cursor_col, 2);
    ExpectViewShowsTheGrid();  // shown again on the next entry
}

TEST_F(EditorLoop, HooksRunForTheirKeys) {
    std::string calls;
    // The inner function keeps its own copy of the letter, as the parameter is gone once note
    // returns, but only a reference to calls, which is local to this test.
    auto note = [&calls](char c) { return [&calls, c](Editor&) { calls += c; }; };
    hooks.compile = note('c');
    hooks.merge = note('m');
    hooks.simulate = note('s');
    hooks.print = note('p');
    hooks.comment = note('t');
    hooks.copy_rung = note('C');
    hooks.paste_rung = note('V');
    hooks.find_new = note('f');
    hooks.find_next = note('n');
    ASSERT_EQ(Play(R"("c" Shift+C F2 F12 "t" Ctrl+C Ctrl+V Ctrl+F Shift+Ctrl+F)"), 2);
    EXPECT_EQ(calls, "cmsptCVfn");

    ResetRun();
    hooks = {};
    ASSERT_EQ(Play(R"("c" F2 F12 "t" Ctrl+C Right)"), 2);  // empty hooks do nothing
    // The move from column 1 to 2 shows that the loop still took keys after the empty hooks.
    EXPECT_EQ(Edit().cursor_col, 2);
}

}  // namespace
}  // namespace ladder
