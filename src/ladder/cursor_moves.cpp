/*
 * Holds the cursor as a line within the view plus view_top, whose sum is the grid row, and changes
 * the two together. MoveVertical first turns a step that would leave the grid into a tone or a
 * jump, so the row and page helpers get a target that is in range. A one-row step scrolls the
 * picture when the view has to move, pages and jumps redraw it, and ShowRow sets the state without
 * drawing.
 */
#include "ladder/cursor_moves.h"

#include <algorithm>

#include "diagram/diagram_file.h"
#include "ladder/view_render.h"

namespace ladder {

namespace {

constexpr int kTextRowsPerCell = kCellPixels / 16;
constexpr int kViewTextRows = diagram::kViewRows * kTextRowsPerCell;  // text rows 0..23
constexpr unsigned kEdgeToneHz = 300;
constexpr uint32_t kEdgeToneMs = 119, kEdgePauseMs = 8;
constexpr int kJumpToEndFrom = 256;

void JumpTo(Editor& ed, int view_top, int cursor_row) {
    ed.edit().view_top = view_top;
    ed.edit().cursor_row = cursor_row;
    RedrawView(ed);
}

// The view moved by one row: the rest of it slides by a cell row and the new row is drawn.
// What the rows beside the new one put into it, and the last row under the view, are drawn
// again, as a whole redraw would show them.
void ScrollView(Editor& ed, bool down) {
    pc::VideoBios& video = ed.scr.pc().video;
    const int last = diagram::kViewRows - 1;
    if (down) {
        video.scroll_up(kTextRowsPerCell, 0, 0, 0, kViewTextRows - 1, 79);
    } else {
        video.scroll_down(kTextRowsPerCell, 0, 0, 0, kViewTextRows - 1, 79);
    }
    // The scroll ends with text row 23, so the strip under the eighth row did not move and is
    // cleared separately.
    ed.scr.FillBox(0, diagram::kViewRows * kCellPixels, 639, kViewPixelRows - 1, 0);
    DrawViewRow(ed, down ? last : 0);
    DrawViewRow(ed, down ? last - 1 : last);
}

void StepOneRow(Editor& ed, int step) {
    diagram::EditState& e = ed.edit();
    // HideCursor is given only the editor, so it has to run while cursor_row and view_top still
    // hold the old place.
    HideCursor(ed);
    const int view_top = e.view_top;
    e.cursor_row += step;
    if (e.cursor_row >= diagram::kViewRows) {
        e.cursor_row = diagram::kViewRows - 1;
        ++e.view_top;
    } else if (e.cursor_row < 0) {
        e.cursor_row = 0;
        --e.view_top;
    }
    if (e.view_top != view_top) ScrollView(ed, e.view_top > view_top);
}

// The cursor keeps its view line unless the view hits a limit; then target decides the line. From
// view_top 3 and cursor_row 6, a step of -8 has target 1: view_top goes to -5, is set to 0, and
// cursor_row becomes 1.
void StepOnePage(Editor& ed, int step, int target) {
    diagram::EditState& e = ed.edit();
    e.view_top += step;
    if (e.view_top < 0) {
        e.view_top = 0;
        e.cursor_row = target;
    } else if (e.view_top > diagram::kMaxViewTop) {
        e.view_top = diagram::kMaxViewTop;
        e.cursor_row = target - diagram::kMaxViewTop;
    }
    RedrawView(ed);
}

}  // namespace

void MoveVertical(Editor& ed, int step) {
    const int row = ed.CursorGridRow();
    const int target = row + step;
    if (target < 0 || target >= diagram::kRows) {
        // Row 3 with step -8 aims at -5 and jumps to row 0; the tone is for a cursor already on
        // the first or last row.
        if (row == 0 || row == diagram::kRows - 1) {
            ed.sounds.Beep(kEdgeToneHz, kEdgeToneMs);
            ed.scr.BiosDelay(kEdgePauseMs);
        } else if (row < kJumpToEndFrom) {
            JumpTo(ed, 0, 0);
        } else {
            JumpTo(ed, diagram::kMaxViewTop, diagram::kViewRows - 1);
        }
        return;
    }
    if (step == kPageRows || step == -kPageRows) {
        StepOnePage(ed, step, target);
    } else {
        StepOneRow(ed, step);
    }
}

void MoveHorizontal(Editor& ed, bool right, bool to_edge) {
    int& col = ed.edit().cursor_col;
    if (right ? col < kLastColumn : col > 1) {
        col += right ? 1 : -1;
    } else {
        ed.sounds.ClickBeep();
    }
    // Replaces the single step made above: right from column 5 gives 6, then 12.
    if (to_edge) col = right ? kLastColumn : 1;
}

void NextLine(Editor& ed) {
    MoveVertical(ed, 1);
    // Set even when MoveVertical only sounded the tone on the last row.
    ed.edit().cursor_col = 1;
}

void BackOneCell(Editor& ed) {
    diagram::EditState& e = ed.edit();
    if (e.cursor_col > 1) {
        --e.cursor_col;
    } else if (ed.CursorGridRow() > 0) {
        MoveVertical(ed, -1);
        e.cursor_col = kLastColumn;
    } else {
        ed.sounds.ClickBeep();
    }
}

void ToFirstPage(Editor& ed) { JumpTo(ed, 0, 0); }

void ToLastPage(Editor& ed) { JumpTo(ed, diagram::kMaxViewTop, diagram::kViewRows - 1); }

// Row 10 gives view_top 7 and cursor_row 3; near the top the clamp wins, so row 1 gives view_top 0
// and cursor_row 1.
void ShowRow(Editor& ed, int n) {
    n = std::min(n, diagram::kRows - 1);
    const int view_top = std::clamp(n - 3, 0, diagram::kMaxViewTop);
    ed.edit().view_top = view_top;
    ed.edit().cursor_row = n - view_top;
}

}  // namespace ladder
