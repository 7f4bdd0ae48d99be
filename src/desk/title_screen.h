// The title screen of an ordinary start: the maker's and the product's names and the notice
// line, a field of twinkling stars, line figures with speaker sweeps, and a dissolve, over and
// over until a key is pressed. Paced by the BIOS timer and the clock, never by processor speed.
#pragma once
#include "desk/desk.h"

namespace desk {

// Star table entries in WorkBuffer.
constexpr int kStarCount = 1152;

// Returns once a key other than Esc was pressed (the key is read); Esc ends the program
// quietly. Expects graphics on, text justified centre/top.
void ShowTitleScreen(Desk& desk);

}  // namespace desk
