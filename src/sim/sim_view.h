// The simulator's view of the diagram: nine grid rows from TopRow, every element cell in the
// colour of the bit it names.
#pragma once
#include <optional>

#include "ladder/model/ladder_grid.h"
#include "screen/screen.h"
#include "sim/sim_state.h"

namespace sim {

// The bit index an element cell shows: contacts, coils and both halves of the blocks (the lower
// half shows the bit of the upper). A field beginning with 'h', 't' or 'c' names holding relay,
// timer or counter bit n by its last two (octal) characters, any other the relay of its four
// octal digits. Nothing for other cells, and for a field that names no bit of the image.
std::optional<int> CellBit(const ladder::LadderGrid& g, int column, int row);
bool IsElementCell(uint8_t code);

// Draws the view: with redraw, over a cleared diagram area, every non-blank cell; without, only
// the element cells, over themselves. A cell whose field names no bit shows as OFF.
void DrawSimView(screen::Screen& scr, const ladder::LadderGrid& g, const SimState& s, int top_row,
                 bool redraw);

}  // namespace sim
