// The colour settings of the main menu: the background and text colours and the grey ramp's
// channels in a grid of nine cells, every change shown at once through the palette; Enter keeps
// the values, Esc restores those there were.
#pragma once
#include <functional>

#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"

namespace desk {

inline constexpr char kColourSaveError2[] = "boje nisu snimljene";

// Writes the nine bytes where the next start reads them; false on a file error.
using ColourStore = std::function<bool(const screen::ColourBlock&)>;

// Runs the grid until Enter or Esc; the work area is left cleared, the palette black. On Enter
// the values are stored; when that fails they are kept for this run and an error box says so.
void EditColours(screen::Screen& scr, screen::Keys& keys, screen::Sounds& sounds,
                 const ColourStore& store);

// The keys' effect on the grid: the selected index moves inside the grid, a value steps within
// 0..63, a grey mask switches between 00h and FFh. True when a value changed.
bool ChangeColourValue(screen::ColourBlock& values, int index, screen::KeyCode key);
int MoveColourSelection(int index, screen::KeyCode key);

}  // namespace desk
