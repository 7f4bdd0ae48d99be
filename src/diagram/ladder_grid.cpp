/*
 * Empties, edits and scans the ladder grid. Cells lie column after column, kRows bytes each, with
 * the rail as column 0, so a column can be filled or scanned as one run. Rail marks follow from
 * the links of column 1, and rung numbers follow from the rail marks, so they have to be rebuilt
 * in that order. The cursor helpers add view_top to the cursor row to reach the grid row.
 */
#include "diagram/ladder_grid.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace diagram {

namespace {

// Longer text is cut and shorter text filled up with blanks: "T1" in the 4-byte operand is stored
// as "T1" and two blanks.
void CopyPadded(uint8_t* field, int width, const std::string& text) {
    const int n = std::min<int>(width, static_cast<int>(text.size()));
    std::copy_n(text.begin(), n, field);
    std::fill(field + n, field + width, CodeBlank);
}

// The highest of rows floor..end-1 of a column holding an element; -1 when none does. Eight
// cells a step: a compile, a print and a kept diagram read the whole empty grid below.
int LastElementRow(const uint8_t* column, int end, int floor) {
    // The product puts 20h into each of the eight bytes, so the comparison does not depend on byte
    // order.
    constexpr uint64_t kBlanks = 0x0101010101010101ULL * CodeBlank;
    int row = end;
    while (row - 8 >= floor) {
        uint64_t word;
        std::memcpy(&word, column + row - 8, sizeof word);
        if (word != kBlanks) break;
        row -= 8;
    }
    // Searches the block that stopped the first loop, or the fewer than eight rows left: in a
    // blank column with end 20 and floor 0, rows 3 to 0.
    while (row > floor) {
        if (column[--row] != CodeBlank) return row;
    }
    return -1;
}

}  // namespace

void NewDiagram(Diagram& d) {
    LadderGrid& g = d.grid;
    g.operands.fill(CodeBlank);
    g.texts.fill(CodeBlank);
    std::fill_n(g.cells.begin(), kRows, CodeRail);
    std::fill(g.cells.begin() + kRows, g.cells.end(), CodeBlank);
    for (auto& block : g.comments) std::fill_n(block.begin(), kRows * kCommentLen, CodeBlank);

    EditState& e = d.edit;
    e.modified = false;
    e.last_used_row = 0;
    e.file_name = "\"";
    e.view_top = 0;
    e.cursor_row = 0;
    e.diagram_name = "noname##";
    e.cursor_col = 1;
}

uint8_t CellAtCursor(const Diagram& d) { return CellInCursorRow(d, d.edit.cursor_col); }

uint8_t CellInCursorRow(const Diagram& d, int column) {
    return d.grid.cell(column, d.edit.view_top + d.edit.cursor_row);
}

void SetCellInCursorRow(Diagram& d, int column, uint8_t code) {
    d.grid.cell(column, d.edit.view_top + d.edit.cursor_row) = code;
}

void SetOperand(LadderGrid& g, int column, int row, const std::string& text) {
    CopyPadded(g.operand(column, row), kOperandLen, text);
}

void SetText(LadderGrid& g, int column, int row, const std::string& text) {
    CopyPadded(g.text(column, row), kTextLen, text);
}

void ClearOperandAndText(LadderGrid& g, int column, int row) {
    std::fill_n(g.operand(column, row), kOperandLen, CodeBlank);
    ClearText(g, column, row);
}

void ClearText(LadderGrid& g, int column, int row) {
    std::fill_n(g.text(column, row), kTextLen, CodeBlank);
}

void ClearCellData(LadderGrid& g, int column, int row) {
    g.cell(column, row) = CodeBlank;
    ClearOperandAndText(g, column, row);
}

bool FindLastUsedRow(Diagram& d) {
    // last_used_row is taken as an upper bound: an element below it would not be found, so it may
    // be too high beforehand but not too low.
    const int end = std::min(d.edit.last_used_row, kRows - 1) + 1;
    int last = -1;
    // Passing last + 1 as the floor skips rows that could not raise the result.
    for (int c = 1; c < kColumns; ++c)
        last = std::max(last, LastElementRow(&d.grid.cells[c * kRows], end, last + 1));
    if (last < 0) return true;
    d.edit.last_used_row = last;
    return false;
}

void NumberRungs(LadderGrid& g) {
    g.rung_numbers.fill(0);
    uint16_t n = 0;
    for (int row = 0; row < kRows; ++row) {
        if (g.cell(0, row) == CodeRungStart) g.rung_numbers[row] = ++n;
    }
}

void ApplyRailMark(LadderGrid& g, int row) {
    // Blank and comment cells have no west link, so their rows get the plain rail.
    const bool touches_rail = (CellLinks[g.cell(1, row)] & LinkWest) != 0;
    g.cell(0, row) = touches_rail ? CodeRungStart : CodeRail;
}

void RailMarksAfterLoad(Diagram& d) {
    std::fill_n(d.grid.cells.begin(), kRows, CodeRail);
    for (int row = std::min(d.edit.last_used_row, kRows - 1); row >= 0; --row) {
        ApplyRailMark(d.grid, row);
    }
}

}  // namespace diagram
