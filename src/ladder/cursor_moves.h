// Moving the editor's cursor over the grid and the view over the 400 rows.
#pragma once
#include "ladder/editor_context.h"

namespace ladder {

constexpr int kPageRows = 8;

// By step rows (+1, -1, +8, -8). A step of one scrolls the view by a cell row at its edges; a
// step of eight moves the view. Past the first or last row: a jump there, or a low tone when
// the cursor already stands on it.
void MoveVertical(Editor& ed, int step);
// One column left or right, to column 1 or 12 with to_edge; a click at the edge.
void MoveHorizontal(Editor& ed, bool right, bool to_edge);
void NextLine(Editor& ed);     // column 1 of the next row
void BackOneCell(Editor& ed);  // to column 12 of the row above from column 1
void ToFirstPage(Editor& ed);
void ToLastPage(Editor& ed);
// Puts grid row n on the fourth view line where the view's limits allow; the caller redraws.
void ShowRow(Editor& ed, int n);

}  // namespace ladder
