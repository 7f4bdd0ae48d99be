// The editing operations on the grid under the cursor: placing and erasing elements with the
// wiring and pairing rules of the output elements, the label and preset input, and inserting
// and deleting rows. Refusals change nothing; some are signalled by a sound.
#pragma once
#include <cstdint>

#include "ladder/editor_context.h"

namespace ladder {

// Puts the element `code` (a cell code, or blank to erase) under the cursor. Output elements go
// to column 12 with a wire filled in from the left; the two-cell blocks take the row below too.
// The operand elements then ask for their operand, timers and counters for their preset.
// With shift, blank erases the row and the horizontal wire runs to column 11.
void PlaceElement(Editor& ed, uint8_t code, bool shift);
void EraseRow(Editor& ed);
void FillLineRight(Editor& ed);
// Horizontal wire from column 11 leftward over blank cells and wires.
void FillLineLeft(Editor& ed, int row);
// The label or preset of the element under the cursor; on a block it goes to the upper cell and
// the cursor stays on the lower one.
void EditLabel(Editor& ed);
// A blank row at the cursor (ErrorBeep when row 399 is used or the cursor row holds the lower
// half of a block), and the cursor row removed (ErrorBeep on a block half).
void InsertRow(Editor& ed);
void DeleteRow(Editor& ed);

}  // namespace ladder
