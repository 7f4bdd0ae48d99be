/*
 * Checks the grid of a ladder diagram and the edit state beside it: the reset to an empty diagram,
 * the search for the last used row, the marks and numbers on the rail, and the fixed-width fields
 * of a cell. Most tests start from NewDiagram, place a few cell codes by hand, call one function
 * and read the grid back. Two things carry over between calls: last_used_row is the bound a search
 * starts from as well as its result, and column 0 holds marks derived from column 1, which must be
 * applied before rungs are numbered.
 */
#include "diagram/ladder_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace diagram {
namespace {

// Leaves last_used_row at 0, so a test that places elements further down must raise the bound
// itself before it calls anything that works up to that row.
std::unique_ptr<diagram::Diagram> FreshDiagram() {
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    return d;
}

TEST(LadderGrid, NewDiagramIsEmptyWithRailAndBlankFields) {
    auto d = std::make_unique<diagram::Diagram>();
    // Everything is filled with values that differ from the expected ones, so a field the reset
    // skips shows up instead of passing by luck.
    d->grid.cells.fill('1');
    d->grid.operands.fill('x');
    d->grid.texts.fill('y');
    for (auto& block : d->grid.comments) block.fill('z');
    d->edit = {200, 5, 7, 300, "MOTOR   ", "MOTOR   ", true};

    diagram::NewDiagram(*d);

    for (int row = 0; row < diagram::kRows; ++row) {
        // ASSERT stops at the first wrong cell; EXPECT could report thousands of them.
        ASSERT_EQ(d->grid.cell(0, row), diagram::CodeRail) << row;
        for (int c = 1; c < diagram::kColumns; ++c)
            ASSERT_EQ(d->grid.cell(c, row), diagram::CodeBlank);
    }
    auto all_blank = [](const auto& a, size_t n) {
        return std::all_of(a.begin(), a.begin() + n, [](uint8_t b) { return b == ' '; });
    };
    EXPECT_TRUE(all_blank(d->grid.operands, d->grid.operands.size()));
    EXPECT_TRUE(all_blank(d->grid.texts, d->grid.texts.size()));
    for (const auto& block : d->grid.comments)
        EXPECT_TRUE(all_blank(block, diagram::kRows * diagram::kCommentLen));

    EXPECT_EQ(d->edit.view_top, 0);
    EXPECT_EQ(d->edit.cursor_row, 0);
    // Column 0 belongs to the rail, so the cursor starts in column 1.
    EXPECT_EQ(d->edit.cursor_col, 1);
    EXPECT_EQ(d->edit.last_used_row, 0);
    EXPECT_EQ(d->edit.diagram_name, "noname##");
    // A lone quote stands for a diagram without a file; FindInSavTable finds no entry for it.
    EXPECT_EQ(d->edit.file_name, "\"");
    EXPECT_FALSE(d->edit.modified);
    EXPECT_TRUE(diagram::FindLastUsedRow(*d));
}

// Each column is searched on its own, eight cells a step: the highest element of any column
// below the bound counts, wherever it sits in a step.
TEST(LadderGrid, FindLastUsedRowTakesTheHighestElementOfAnyColumn) {
    // With bound 259 the rows 300 and 260 lie above the start, so row 200 in column 12 wins. With
    // bound 99 only rows 9, 8 and 5 are left, and 9 is the result.
    const std::vector<std::pair<int, int>> elements = {{1, 5}, {3, 100}, {7, 260}, {12, 8},
                                                       {2, 9}, {1, 300}, {12, 200}};
    struct Case {
        int bound, result;
    } cases[] = {{399, 300}, {299, 260}, {259, 200}, {199, 100}, {100, 100},
                 {99, 9},    {8, 8},     {7, 5},     {5, 5},     {4, 4}};
    for (const Case& c : cases) {
        auto d = FreshDiagram();
        for (const auto& [column, row] : elements) d->grid.cell(column, row) = diagram::CodeHLine;
        d->edit.last_used_row = c.bound;
        // The lowest element is in row 5, so bound 4 is the one case that finds nothing and
        // returns true.
        EXPECT_EQ(diagram::FindLastUsedRow(*d), c.bound == 4) << c.bound;
        EXPECT_EQ(d->edit.last_used_row, c.result) << c.bound;
    }
}

TEST(LadderGrid, FindLastUsedRowScansDownFromTheBound) {
    // An element in row 0 and an empty diagram can both end with last_used_row 0. The return value
    // alone tells them apart, as {0, 399} shows with false and 0.
    struct Case {
        int element_row, bound;
        bool empty;
        int result;
    } cases[] = {
        {37, 100, false, 37},  // bound above the element: made exact
        {37, 37, false, 37},  {0, 399, false, 0}, {399, 399, false, 399},
        {50, 10, true, 10},  // below the bound is not looked at; the bound stays
    };
    for (const Case& c : cases) {
        auto d = FreshDiagram();
        d->grid.cell(12, c.element_row) = diagram::CodeCoil;
        d->edit.last_used_row = c.bound;
        EXPECT_EQ(diagram::FindLastUsedRow(*d), c.empty) << c.element_row << " " << c.bound;
        EXPECT_EQ(d->edit.last_used_row, c.result);
    }
    auto d = FreshDiagram();
    d->edit.last_used_row = 20;
    d->grid.cell(0, 20) = diagram::CodeRungStart;  // the rail is not an element
    EXPECT_TRUE(diagram::FindLastUsedRow(*d));
    // The bound needs no new setting here: the empty result above left it at 20, so the search
    // starts in this row again.
    d->grid.cell(1, 20) = diagram::CodeComment;
    EXPECT_FALSE(diagram::FindLastUsedRow(*d));
}

// Rungs are numbered from the top over the marked rows: 2, 5 and 9 get 1, 2 and 3. Once row 5
// loses its mark, row 9 moves up to 2, so a change to one row's mark can make the numbers of later
// rows stale.
TEST(LadderGrid, RailMarkFollowsTheColumnOneLinkAndRungsRenumber) {
    auto d = FreshDiagram();
    for (int row : {2, 5, 9}) {
        d->grid.cell(1, row) = diagram::CodeContactNO;
        diagram::ApplyRailMark(d->grid, row);
    }
    diagram::NumberRungs(d->grid);
    EXPECT_EQ(d->grid.cell(0, 5), diagram::CodeRungStart);
    EXPECT_EQ(d->grid.rung_numbers[2], 1);
    EXPECT_EQ(d->grid.rung_numbers[5], 2);
    EXPECT_EQ(d->grid.rung_numbers[9], 3);

    d->grid.cell(1, 5) = diagram::CodeVLine;  // no west link
    diagram::ApplyRailMark(d->grid, 5);
    diagram::NumberRungs(d->grid);
    EXPECT_EQ(d->grid.cell(0, 5), diagram::CodeRail);
    EXPECT_EQ(d->grid.rung_numbers[9], 2);

    // Every code with a west link starts a rung, none other does.
    for (int code = 0; code < 256; ++code) {
        // Row 0 is reused for all 256 codes, so ApplyRailMark must also take back the mark the
        // previous code left.
        d->grid.cell(1, 0) = static_cast<uint8_t>(code);
        diagram::ApplyRailMark(d->grid, 0);
        EXPECT_EQ(d->grid.cell(0, 0), (diagram::CellLinks[code] & diagram::LinkWest)
                                          ? diagram::CodeRungStart
                                          : diagram::CodeRail);
    }
}

TEST(LadderGrid, RailMarksAfterLoadCoverRowsUpToLastUsedRow) {
    auto d = FreshDiagram();
    d->grid.cell(1, 3) = diagram::CodeHLine;
    d->grid.cell(1, 8) = diagram::CodeCornerDownLeft;   // W link
    d->grid.cell(1, 9) = diagram::CodeCornerDownRight;  // no W link
    d->grid.cell(0, 9) = diagram::CodeRungStart;        // stale mark
    d->grid.cell(1, 20) = diagram::CodeContactNC;       // beyond the bound
    // The bound takes in rows 3, 8 and 9 but not 20, whose contact has a west link and still gets
    // no mark. last_used_row must therefore be right before the marks are made.
    d->edit.last_used_row = 10;
    diagram::RailMarksAfterLoad(*d);
    EXPECT_EQ(d->grid.cell(0, 3), diagram::CodeRungStart);
    EXPECT_EQ(d->grid.cell(0, 8), diagram::CodeRungStart);
    EXPECT_EQ(d->grid.cell(0, 9), diagram::CodeRail);
    EXPECT_EQ(d->grid.cell(0, 20), diagram::CodeRail);
}

TEST(LadderGrid, FieldsArePaddedAndClearedPerCell) {
    auto d = FreshDiagram();
    diagram::LadderGrid& g = d->grid;
    diagram::SetOperand(g, 3, 7, "tm05");
    diagram::SetText(g, 3, 7, "AB");
    diagram::SetText(g, 4, 7, "TOOLONGLABEL");
    // The fields have a fixed width and no terminating zero, so each string is built with an
    // explicit length: 4 for an operand, 6 for a text. "AB" is padded with four blanks, and
    // "TOOLONGLABEL" is cut to "TOOLON" so that it can't run into the next cell.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g.operand(3, 7)), 4), "tm05");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g.text(3, 7)), 6), "AB    ");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g.text(4, 7)), 6), "TOOLON");
    EXPECT_EQ(g.text(3, 8)[0], ' ');  // the neighbour is untouched

    // ClearText blanks the label and keeps the operand; ClearCellData further down resets code,
    // operand and text together.
    diagram::ClearText(g, 3, 7);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g.text(3, 7)), 6), "      ");
    EXPECT_EQ(g.operand(3, 7)[0], 't');

    g.cell(3, 7) = diagram::CodeContactNO;
    diagram::SetText(g, 3, 7, "X");
    diagram::ClearCellData(g, 3, 7);
    EXPECT_EQ(g.cell(3, 7), diagram::CodeBlank);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g.operand(3, 7)), 4), "    ");
    EXPECT_EQ(g.text(3, 7)[0], ' ');
}

// The cursor row is relative to the view: 392 + 7 gives grid row 399. The column is passed in by
// the caller, except in CellAtCursor, which takes it from cursor_col.
TEST(LadderGrid, CursorRowAccessUsesViewTop) {
    auto d = FreshDiagram();
    d->edit.view_top = 392;
    d->edit.cursor_row = 7;
    d->edit.cursor_col = 12;
    diagram::SetCellInCursorRow(*d, 12, diagram::CodeCoil);
    EXPECT_EQ(d->grid.cell(12, 399), diagram::CodeCoil);
    EXPECT_EQ(diagram::CellAtCursor(*d), diagram::CodeCoil);
    EXPECT_EQ(diagram::CellInCursorRow(*d, 11), diagram::CodeBlank);
}

}  // namespace
}  // namespace diagram
