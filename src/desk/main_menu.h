// The main menu: the program's top-level loop. Left and Right change the current column; a
// command key starts its feature, which runs to completion and returns here. The program ends
// from inside (Esc, 'k' in OSTALO, or a feature's own end).
#pragma once
#include "desk/desk.h"

namespace desk {

enum class MenuEntry {
    kFromStartUp,  // the palette is black already
    kFromFeature,  // a feature left the menu screen
};

[[noreturn]] void MainMenu(Desk& desk, MenuEntry entry);

}  // namespace desk
