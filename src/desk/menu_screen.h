// The main menu's screen: the emblem, the maker's and the product's names, and the three
// column panels with the current column in its own colours.
#pragma once
#include <cstdint>

#include "desk/desk.h"

namespace desk {

constexpr uint8_t kCurrentColumnColour = 11;  // title; the items one higher
constexpr uint8_t kOtherColumnColour = 13;

// The colour of column 1..3 while MenuColumn is current.
uint8_t MenuColumnColour(int column, uint8_t current);

// Everything inside the frame; the caller has cleared the work area.
void DrawMenuScreen(Desk& desk);

// Column 1..3 in colour, over its panel.
void DrawColumnText(Desk& desk, int column, uint8_t colour);

}  // namespace desk
