// The editor screen around the view: the separator line, the position labels and the key
// legend with its two coloured bands.
#pragma once
#include "ladder/editor_context.h"

namespace ladder {

// Sets the editor screen up on a black palette (the caller shows the palette): the screen
// cleared, the border black, the position display to be drawn afresh. The view is left empty.
void SetUpEditorScreen(Editor& ed);

}  // namespace ladder
