/*
 * Tests the search for a term in a diagram, first its functions and then the commands. Typed text
 * becomes a term of four characters, which FindCell compares with operands and with the start of
 * labels, row by row; CellAfter steps through cells in the same order. The command tests check how
 * a hit moves the cursor and view and which signal is given, with the term kept in a search object
 * that FindNew and FindNext share.
 */
#include "ladder/diagram_search.h"

#include <gtest/gtest.h>

#include <memory>

#include "ladder/diagram_search_commands.h"
#include "ladder/editor_command_fixture.h"
#include "support/diagram_samples.h"

namespace ladder {
namespace {

using diagram::samples::PutElement;

// An underscore stands for a blank, so "__01" becomes "  01". Short text is padded on the right
// and long text is cut: "hr01xyz" gives "hr01".
TEST(DiagramSearch, TermIsFourCharactersWithTypedBlanksAsBlanks) {
    const struct {
        const char* typed;
        const char* term;
    } cases[] = {
        {"0001", "0001"}, {"1", "1   "}, {"1   ", "1   "}, {"__01", "  01"}, {"hr01xyz", "hr01"}};
    for (const auto& k : cases) EXPECT_EQ(SearchTermFrom(k.typed), k.term) << k.typed;
    EXPECT_TRUE(IsBlankTerm(SearchTermFrom("____")));
    EXPECT_FALSE(IsBlankTerm("   1"));
}

TEST(DiagramSearch, CellAfterRunsInRowOrder) {
    EXPECT_EQ(CellAfter({5, 10})->column, 6);
    // Column 12 is the last one, and column 0 is passed over, so the step leads to column 1 of the
    // next row.
    EXPECT_EQ(CellAfter({12, 10})->column, 1);
    EXPECT_EQ(CellAfter({12, 10})->row, 11);
    EXPECT_FALSE(CellAfter({12, diagram::kRows - 1}));
}

class FindCellTest : public ::testing::Test {
protected:
    // The characters 0001 are planted as operands, as the start of a label and as a wire's
    // leftover label, so the start cell decides which of them is found.
    void SetUp() override {
        diagram::NewDiagram(*d);
        diagram::LadderGrid& g = d->grid;
        PutElement(g, 7, 2, diagram::CodeContactNO, "0001", "");
        PutElement(g, 3, 4, diagram::CodeContactNC, "0001", "PUMPA");
        PutElement(g, 12, 4, diagram::CodeCoil, "0001", "");
        PutElement(g, 1, 6, diagram::CodeContactNO, "0100", "0001AB");  // the label's first four
        PutElement(g, 12, 8, diagram::CodeCoil, "tm01", " 0050 ");
        PutElement(g, 2, 9, diagram::CodeContactNO, "1   ", "");
        g.cell(4, 10) = diagram::CodeHLine;  // a wire keeps a label typed for it until saved
        diagram::SetText(g, 4, 10, "0001");
    }
    std::unique_ptr<diagram::Diagram> d = std::make_unique<diagram::Diagram>();
};

TEST_F(FindCellTest, FindsTheFirstMatchFromTheStartCell) {
    const struct {
        const char* term;
        CellPosition start;
        int last_row;
        int column, row;  // row -1: not found
    } cases[] = {
        {"0001", {1, 0}, 20, 7, 2},   // from the top
        {"0001", {8, 2}, 20, 3, 4},   // after the cell found
        {"0001", {4, 4}, 20, 12, 4},  // in the start row only from the start column on
        {"0001", {1, 5}, 20, 1, 6},   // by label
        {"0001", {2, 6}, 20, 4, 10},  // on any code
        {"0001", {5, 10}, 20, 0, -1}, {"0001", {8, 2}, 3, 0, -1},  // nothing past LastUsedRow
        {"1   ", {1, 0}, 20, 2, 9},   // a single digit is the whole designation
        {" 005", {1, 0}, 20, 12, 8},  // a timer preset by its first four characters
        {"tm01", {1, 0}, 20, 12, 8},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << k.term << " from " << k.start.column << "," << k.start.row);
        const auto found = FindCell(d->grid, k.term, k.start, k.last_row);
        // With last_row 3 the search from {8, 2} ends before the match in row 4, so an empty
        // result is expected.
        if (k.row < 0) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(found->column, k.column);
        EXPECT_EQ(found->row, k.row);
    }
}

class SearchCommandTest : public ladder::testing::EditorCommandFixture {
protected:
    // The third match, at row 250, cannot be reached without scrolling. The cursor begins at row
    // 100, below the first two, which shows whether FindNew starts at the top or at the cursor.
    void SetUp() override {
        PutElement(diagram.grid, 4, 1, diagram::CodeContactNO, "0001", "");
        PutElement(diagram.grid, 12, 1, diagram::CodeCoil, "0001", "");
        PutElement(diagram.grid, 2, 250, diagram::CodeContactNC, "0001", "KRAJ");
        diagram.edit.last_used_row = 250;
        PutCursor(100, 6);
    }
    // Takes the column first and the row second, the reverse of PutCursor, and adds view_top
    // because cursor_row counts from the top of the view.
    void ExpectCursor(int column, int row) {
        EXPECT_EQ(diagram.edit.cursor_col, column);
        EXPECT_EQ(diagram.edit.view_top + diagram.edit.cursor_row, row);
    }
    DiagramSearch search;
};

TEST_F(SearchCommandTest, FindsFromTheTopThenOnAfterTheCellFound) {
    TypeText("0001");
    Press({ladder::testing::kEnter});
    FindNew(ed, search);
    EXPECT_TRUE(AllKeysRead());
    EXPECT_EQ(search.term, "0001");
    ExpectCursor(4, 1);
    EXPECT_EQ(diagram.edit.view_top, 0);  // row 1 cannot stand on the fourth view line
    EXPECT_EQ(Signals(),
              std::vector<ladder::testing::Signal>{ladder::testing::Signal::SuccessTune});
    EXPECT_TRUE(MessageAreaClear());

    FindNext(ed, search);
    ExpectCursor(12, 1);
    FindNext(ed, search);
    ExpectCursor(2, 250);
    EXPECT_EQ(diagram.edit.cursor_row, 3);
    const auto shown = ViewPixels();
    EXPECT_EQ(shown, FreshView(false));  // the view was drawn again at its new place
    // Two signals, not three: Signals has to return only what came since its previous call.
    EXPECT_EQ(Signals(),
              std::vector<ladder::testing::Signal>(2, ladder::testing::Signal::SuccessTune));

    // No match lies past row 250 and the search does not wrap, so the cursor stays where it is.
    FindNext(ed, search);
    ExpectCursor(2, 250);
    EXPECT_EQ(Signals(), std::vector<ladder::testing::Signal>{ladder::testing::Signal::ErrorSiren});
    EXPECT_TRUE(MessageAreaClear());
}

TEST_F(SearchCommandTest, FindNextWithoutATermAsksForOne) {
    TypeText("1");
    Press({ladder::testing::kEnter});
    // A 1 typed alone must match this operand and not 0001, since terms are compared as
    // characters, not as numbers.
    PutElement(diagram.grid, 7, 120, diagram::CodeContactNO, "1   ", "");
    FindNext(ed, search);
    EXPECT_EQ(search.term, "1   ");
    ExpectCursor(7, 120);  // from the top, past the operands 0001
}

TEST_F(SearchCommandTest, CancelledOrBlankTermsSearchNothing) {
    const struct {
        std::vector<testing::Key> keys;
        std::string term_after;
        std::vector<testing::Signal> signals;
    } cases[] = {
        {{ladder::testing::kEsc}, "", {}},
        {{ladder::testing::Char(' '), ladder::testing::Char(' '), ladder::testing::kEnter},
         "    ",
         {ladder::testing::Signal::ErrorBeep}},
    };
    for (const auto& k : cases) {
        // The cases share one search object, and a term left by an earlier case would hide whether
        // Esc leaves the term empty.
        search.term.clear();
        for (const auto& key : k.keys) Press({key});
        FindNew(ed, search);
        EXPECT_EQ(search.term, k.term_after);
        EXPECT_EQ(Signals(), k.signals);
        ExpectCursor(6, 100);
    }
}

TEST_F(SearchCommandTest, NothingFollowsTheLastCell) {
    search.term = "0001";
    PutCursor(diagram::kRows - 1, 12);
    FindNext(ed, search);
    EXPECT_EQ(Signals(), std::vector<ladder::testing::Signal>{ladder::testing::Signal::ErrorSiren});
    ExpectCursor(12, diagram::kRows - 1);
}

}  // namespace
}  // namespace ladder
