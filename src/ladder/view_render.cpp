/*
 * Draws the editor's view and its cursor marks straight from the grid, so cell data has to be
 * changed before the draw that shows it. Changes to one square go through RepaintSquare, which
 * also restores what the cells above and below share with it. The cursor marks are painted over
 * the cells and erased by painting them again in colour 0, so a cursor must be hidden while its
 * place, and whether its cell is a comment, are still as they were when it was shown.
 */
#include "ladder/view_render.h"

#include <algorithm>
#include <string>

#include "diagram/block_cells.h"
#include "ladder/cell_render.h"

namespace ladder {

namespace {

constexpr uint8_t kMarkShown = 15, kMarkHidden = 0;
constexpr char kMarkLeft[] = "\xAF", kMarkRight[] = "\xAE";

// Glyphs on a cell's label line reach up to four pixel rows into the cell below.
constexpr int kSpillRows = 4;

// What shows in a cell's square: a comment row's text is drawn from its first column.
void DrawSquareContents(Editor& ed, int column, int view_row) {
    const bool comment =
        ed.grid().cell(column, ed.edit().view_top + view_row) == diagram::CodeComment;
    DrawCell(ed, comment ? 1 : column, view_row);
}

// The square cleared with what the cell spilled into the one below, and drawn again with its
// neighbours above and below, so that the square shows what a whole redraw would.
void RepaintSquare(Editor& ed, int column, int view_row) {
    const int x = kCellPixels * column, y = kCellPixels * view_row;
    // FillBox gets its last pixel row, hence the - 1. The clamp keeps the spill rows of the lowest
    // square from clearing pixels below the view.
    const int bottom = std::min(y + kCellPixels + kSpillRows, kViewPixelRows) - 1;
    ed.scr.FillBox(x, y, x + kCellPixels - 1, bottom, 0);
    // The row above comes back because its label may reach into this square, the row below because
    // the box took its top four pixel rows.
    if (view_row > 0) DrawSquareContents(ed, column, view_row - 1);
    DrawSquareContents(ed, column, view_row);
    if (view_row + 1 < diagram::kViewRows) DrawSquareContents(ed, column, view_row + 1);
}

struct MarkPlace {
    int x0, w, y0;
};

// An ordinary cell has its left and right marks 40 pixels apart; a comment has them at x = 5 and x
// = 628, around the whole row. The upper pair starts 4 pixels above the cell, so y0 is -4 in view
// row 0.
MarkPlace MarkPlaceOf(Editor& ed, int column, int view_row) {
    const bool comment =
        ed.grid().cell(column, ed.edit().view_top + view_row) == diagram::CodeComment;
    return {comment ? 5 : kCellPixels * column, comment ? 623 : 40, kCellPixels * view_row - 4};
}

void DrawMarks(Editor& ed, const MarkPlace& m, uint8_t colour) {
    screen::Screen& scr = ed.scr;
    scr.SetTextColour(colour);
    scr.DrawGlyphText(m.x0, m.y0, kMarkLeft);
    scr.DrawGlyphText(m.x0, m.y0 + 40, kMarkLeft);
    scr.DrawGlyphText(m.x0 + m.w, m.y0, kMarkRight);
    scr.DrawGlyphText(m.x0 + m.w, m.y0 + 40, kMarkRight);
}

// The lower marks stand on the first and the last character of the label line.
void RepairLabelEnds(Editor& ed, const MarkPlace& m, int column, int row) {
    const uint8_t* label = ed.grid().text(column, row);
    ed.scr.SetTextColour(kMarkShown);
    // With six characters the ends are 0 and 5, five steps apart, which matches the 40 pixels
    // between the marks at 8 pixels a character.
    const int ends[2] = {0, diagram::kTextLen - 1};
    const int xs[2] = {m.x0, m.x0 + m.w};
    for (int i = 0; i < 2; ++i) {
        const char c = static_cast<char>(label[ends[i]]);
        if (c != ' ') ed.scr.DrawGlyphText(xs[i], m.y0 + 37, std::string(1, c));
    }
}

void DrawCursorMarks(Editor& ed, int column, int view_row, bool show) {
    screen::Screen& scr = ed.scr;
    const uint8_t saved_colour = scr.TextColour();
    scr.ResetTextOrigin();
    const MarkPlace m = MarkPlaceOf(ed, column, view_row);
    DrawMarks(ed, m, show ? kMarkShown : kMarkHidden);
    if (!show) {
        const int row = ed.edit().view_top + view_row;
        const uint8_t code = ed.grid().cell(column, row);
        // A block half is drawn again whole, after the cell above it, instead of having just two
        // label characters repaired.
        if (column == kLastColumn && diagram::IsBlockHalf(code)) {
            // The marks also stand on what a block top above spills into this cell.
            if (view_row > 0) DrawCell(ed, column, view_row - 1);
            DrawCell(ed, column, view_row);
        } else if (column > 0 && code != diagram::CodeBlank && code != diagram::CodeComment &&
                   !diagram::IsBlockHalf(code) && !diagram::IsTimerCoil(ed.grid(), column, row)) {
            RepairLabelEnds(ed, m, column, row);
        }
    }
    scr.SetTextColour(saved_colour);
    scr.pc().graphics.set_colour(15);
}

}  // namespace

void DrawCell(Editor& ed, int column, int view_row) {
    DrawGridCell(ed.scr, ed.grid(), column, ed.edit().view_top + view_row, view_row);
}

void RedrawCell(Editor& ed, int column, int row) {
    if (ed.InView(row)) RepaintSquare(ed, column, ed.ViewRowOf(row));
}

void ClearCell(Editor& ed, int column, int row) {
    diagram::ClearCellData(ed.grid(), column, row);
    if (ed.InView(row)) RepaintSquare(ed, column, ed.ViewRowOf(row));
}

void DrawViewRow(Editor& ed, int view_row) {
    for (int c = 0; c < diagram::kColumns; ++c) DrawCell(ed, c, view_row);
}

void RedrawView(Editor& ed) {
    // A BIOS scroll by 0 lines blanks the window. Its rows are text rows of 16 pixels, so the last
    // one is kViewPixelRows / 16 - 1.
    ed.scr.pc().video.scroll_up(0, 0, 0, 0, kViewPixelRows / 16 - 1, 79);
    ed.scr.pc().graphics.set_colour(15);
    for (int v = 0; v < diagram::kViewRows; ++v) DrawViewRow(ed, v);
    ShowPosition(ed);
}

void ShowPosition(Editor& ed) {
    const diagram::EditState& e = ed.edit();
    EditorLoopState& l = ed.loop;
    // RedrawView may call this with nothing moved: the numbers stand below the view and survive
    // its clear.
    if (e.cursor_col == l.shown_col && e.cursor_row == l.shown_row &&
        e.view_top == l.shown_view_top) {
        return;
    }
    screen::Screen& scr = ed.scr;
    scr.SetStrokeFont(screen::kStrokeDefaultFont | 2);
    scr.DrawStrokeTextOnBox(44, 423, std::to_string(e.cursor_col), 2);
    // Rows are shown counting from 1: view_top 10 with cursor_row 3 shows 14.
    scr.DrawStrokeTextOnBox(124, 423, std::to_string(e.view_top + e.cursor_row + 1), 3);
    l.shown_col = e.cursor_col;
    l.shown_row = e.cursor_row;
    l.shown_view_top = e.view_top;
}

void ShowCursor(Editor& ed) {
    DrawCursorMarks(ed, ed.edit().cursor_col, ed.edit().cursor_row, true);
}

// Reads the current cursor place, so call it before moving; afterwards only HideCursorAt with the
// old place erases the right marks.
void HideCursor(Editor& ed) { HideCursorAt(ed, ed.edit().cursor_col, ed.edit().cursor_row); }

void HideCursorAt(Editor& ed, int column, int view_row) {
    DrawCursorMarks(ed, column, view_row, false);
}

void UpdateRailMark(Editor& ed, int row) {
    diagram::LadderGrid& g = ed.grid();
    const uint8_t before = g.cell(0, row);
    diagram::ApplyRailMark(g, row);
    if (g.cell(0, row) == before) return;
    diagram::NumberRungs(g);
    for (int v = 0; v < diagram::kViewRows; ++v) {
        const int r = ed.edit().view_top + v;
        // The changed row is redrawn even if it lost its mark. Below it only rung starts show a
        // number that may have shifted, for example from 3 to 4 when a new rung begins above.
        if (r == row || (r > row && g.cell(0, r) == diagram::CodeRungStart)) {
            RepaintSquare(ed, 0, v);
        }
    }
}

}  // namespace ladder
