// The simulator's view of the diagram: nine grid rows from TopRow, every element cell in the
// colour of the bit it names.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "diagram/ladder_grid.h"
#include "plc/sim_state.h"
#include "screen/screen.h"

namespace sim {

// The bit index an element cell shows: contacts, coils and both halves of the blocks (the lower
// half shows the bit of the upper). A field beginning with 'h', 't' or 'c' names holding relay,
// timer or counter bit n by its last two (octal) characters, any other the relay of its four
// octal digits. Nothing for other cells, and for a field that names no bit of the image.
std::optional<int> CellBit(const diagram::LadderGrid& g, int column, int row);
bool IsElementCell(uint8_t code);

constexpr int kSimViewRows = 9;

// The colour each element cell of the view was last drawn in, so that a pass redraws only the
// cells whose bit changed. Not valid: every element cell is drawn.
struct SimViewColours {
    std::array<uint8_t, kSimViewRows * diagram::kColumns> colour{};
    bool valid = false;
};

// Draws the view: with redraw, over a cleared diagram area, every non-blank cell; without, the
// element cells over themselves, only those whose colour changed when shown holds the colours
// of the screen. A cell whose field names no bit shows as OFF. shown then holds the colours.
void DrawSimView(screen::Screen& scr, const diagram::LadderGrid& g, const plc::SimState& s,
                 int top_row, bool redraw, SimViewColours& shown);

}  // namespace sim
