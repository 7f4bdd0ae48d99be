// The creator's panel over the main menu: the name of the code file asked for, the run with
// its status line, the questions about later diagram names and complicated blocks, and the
// final message, until a key is pressed.
#pragma once
#include "creator/create_diagrams.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace desk {

creator::CreateResult RunCreatorPanel(screen::Screen& scr, screen::Keys& keys,
                                      creator::CreatorState& st);

}  // namespace desk
