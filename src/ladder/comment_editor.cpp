/*
 * Runs the key loop that edits a comment row in place. EditComment marks the row's cells as
 * comment at once, but typing changes only a CommentEdit work copy, which reaches the grid's text
 * through StoreComment when the edit ends. CancelEdit therefore has cell codes to undo and can
 * draw the old text from the grid.
 */
#include "ladder/comment_editor.h"

#include <string_view>

#include "ladder/comment_editor_lines.h"
#include "ladder/view_render.h"

namespace ladder {

namespace {

constexpr int kTextX = kCellPixels;  // the comment starts over column 1
constexpr int kGlyphWidth = 8, kLineHeight = 16;
constexpr char kCaret[] = "\xB1";

// Column 0 is left out: a comment covers columns 1 onward, so whatever stands in column 0 does not
// stop a row from becoming one.
bool RowIsBlank(const diagram::LadderGrid& g, int row) {
    for (int c = 1; c < diagram::kColumns; ++c) {
        if (g.cell(c, row) != diagram::CodeBlank) return false;
    }
    return true;
}

// Line k of the work copy over a cleared strip, with the caret when the line is being typed in.
void DrawLine(Editor& ed, const CommentEdit& work, int k, bool with_caret) {
    screen::Screen& scr = ed.scr;
    const int y = kCellPixels * ed.edit().cursor_row + kLineHeight * k;
    // One glyph wider than the text, to make room for a caret at 71: it starts at x = 48 + 8 * 71
    // = 616 and ends at 623, the strip's last pixel.
    scr.FillBox(kTextX, y, kTextX + kGlyphWidth * (diagram::kCommentLen + 1) - 1,
                y + kLineHeight - 1, 0);
    const uint8_t saved_colour = scr.TextColour();
    scr.ResetTextOrigin();
    scr.SetTextColour(15);
    const CommentLine& line = work.lines[k];
    scr.DrawGlyphTextNarrow(
        kTextX, y, std::string_view(reinterpret_cast<const char*>(line.data()), line.size()));
    if (with_caret) scr.DrawGlyphTextNarrow(kTextX + kGlyphWidth * work.caret[k], y, kCaret);
    scr.SetTextColour(saved_colour);
}

// Esc: the row as it was, an existing comment drawn again from its stored text.
void CancelEdit(Editor& ed, int row, bool existing) {
    for (int c = 1; c < diagram::kColumns; ++c) ClearCell(ed, c, row);
    if (existing) {
        // The codes must be back before the drawing, which goes by them. Column 1 is enough, as
        // DrawGridCell draws all lines of a comment from there.
        for (int c = 1; c < diagram::kColumns; ++c) ed.grid().cell(c, row) = diagram::CodeComment;
        DrawCell(ed, 1, ed.edit().cursor_row);
    }
    ShowCursor(ed);
}

}  // namespace

void EditComment(Editor& ed) {
    diagram::LadderGrid& g = ed.grid();
    const int row = ed.CursorGridRow();
    const bool existing = diagram::CellAtCursor(ed.diagram) == diagram::CodeComment;
    // Tested before anything is changed, so a refused row leaves the diagram and its modified mark
    // alone.
    if (!existing && !RowIsBlank(g, row)) {
        ed.sounds.ErrorBeep();
        return;
    }
    ed.edit().modified = true;
    HideCursor(ed);
    for (int c = 1; c < diagram::kColumns; ++c) g.cell(c, row) = diagram::CodeComment;

    CommentEdit work = StartCommentEdit(g, row, existing);
    DrawLine(ed, work, work.line, true);
    for (;;) {
        const int line = work.line;
        switch (ApplyCommentKey(work, ed.keys.WaitKey())) {
            case CommentStep::End:
                StoreComment(work, g, row);
                DrawLine(ed, work, work.line, false);
                return;
            case CommentStep::Cancel:
                CancelEdit(ed, row, existing);
                return;
            case CommentStep::Continue:
                // Up, Down and Enter may have moved to another line; the one just left is drawn
                // again to remove its caret.
                if (work.line != line) DrawLine(ed, work, line, false);
                DrawLine(ed, work, work.line, true);
                break;
        }
    }
}

}  // namespace ladder
