// The message area at the bottom left of the editor's screen, where the editor, the compiler
// and the file commands leave their one-line notes.
#pragma once

#include "screen/screen.h"

namespace screen {

// The area cleared, the viewport back to the whole screen.
void ClearMessageArea(Screen& scr);

}  // namespace screen
