// One ladder cell on the screen: the pieces of the glyph font ORed into video memory at fixed
// places in the cell's 48 x 48 square, the operand above and the label below the symbol, and a
// few library lines for the two-cell blocks (in the current drawing colour).
#pragma once
#include <string>

#include "diagram/ladder_grid.h"
#include "screen/screen.h"

namespace ladder {

// Draws cell (column, row) of the grid with its top-left corner at (48 column, 48 view_row),
// over what is on the screen; CellOrigin is left at that corner. Blank cells draw nothing.
// The simulator draws its own nine-row view with this, so view_row may be 0..8.
void DrawGridCell(screen::Screen& scr, const diagram::LadderGrid& g, int column, int row,
                  int view_row);

// The three small-digit glyphs of a rung number 1..400: leading zeros shown as blanks.
std::string RungNumberGlyphs(int n);

}  // namespace ladder
