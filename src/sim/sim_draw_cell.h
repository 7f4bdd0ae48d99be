// One cell of the simulator's view. Contacts, coils and the block tops are drawn with library
// lines and text in the current drawing colour, so that the whole symbol takes the colour of
// its bit; their fields, and every other cell, are drawn as the editor draws them.
#pragma once
#include "diagram/ladder_grid.h"
#include "screen/screen.h"

namespace sim {

// Cell (column, row) of the grid with its corner at (48 column, 48 view_row), over what is on
// the screen. Blank cells draw nothing.
void SimDrawCell(screen::Screen& scr, const diagram::LadderGrid& g, int column, int row,
                 int view_row);

}  // namespace sim
