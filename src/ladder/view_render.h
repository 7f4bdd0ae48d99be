// The editor's view of eight grid rows: whole-view and single-cell redraws, the cursor marks, the
// position display and the rail marks that follow the first column.
#pragma once
#include "ladder/editor_context.h"

namespace ladder {

// DrawGridCell for (column, ViewTop + view_row).
void DrawCell(Editor& ed, int column, int view_row);
// Clears the cell's square on the screen and draws the cell again, when its row is in view; the
// glyphs its neighbours above and below put into the cleared area are drawn again too.
void RedrawCell(Editor& ed, int column, int row);
// ClearCell: the cell and its fields blank, and its square cleared (as RedrawCell) when the row
// is in view.
void ClearCell(Editor& ed, int column, int row);
// Draws columns 0..12 of one view row over a cleared row.
void DrawViewRow(Editor& ed, int view_row);
// Clears the view area through the BIOS and draws every non-blank cell; then ShowPosition.
void RedrawView(Editor& ed);
// The column and row numbers below the view, when the cursor or the view moved since last shown.
void ShowPosition(Editor& ed);

void ShowCursor(Editor& ed);
void HideCursor(Editor& ed);
// The marks of a cursor that stood on (column, view_row) erased, and what they covered drawn
// again.
void HideCursorAt(Editor& ed, int column, int view_row);

// Column 0 of the row follows its column-1 cell; when the mark changes, the rungs are numbered
// again and the rails that show numbers are redrawn.
void UpdateRailMark(Editor& ed, int row);

}  // namespace ladder
