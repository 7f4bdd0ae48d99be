// The simulator's colours: its own palette registers while it runs, the editor's after it.
#pragma once
#include <cstdint>

#include "screen/screen.h"

namespace sim {

constexpr uint8_t kBitOffColour = 4;  // elements whose bit is 0
constexpr uint8_t kBitOnColour = 5;   // elements whose bit is 1
constexpr uint8_t kTextColour = 14;

constexpr uint8_t BitColour(uint8_t bit) { return bit ? kBitOnColour : kBitOffColour; }

// With the screen black: palette registers 0 := 2, 3 := 9, 4 := 6, 5 := 10, 14 := 15,
// 15 := 0 and the border 2. They are set through the library, so that clearing the screen
// (which puts the library's background entry into register 0) keeps the simulator's background.
void SetSimulatorColours(screen::Screen& scr);

// Identity palette registers, register 0 and the library's copy of the palette included, and
// the editor's border 0.
void RestoreEditorColours(screen::Screen& scr);

}  // namespace sim
