// The editor's Ctrl+C and Ctrl+V: the rung clipboard's copy and paste with their sounds and the
// redrawn view.
#pragma once
#include "ladder/editor_context.h"
#include "ladder/rung_clipboard.h"

namespace ladder {

// The rung through the cursor row into the clipboard: SuccessTune, or ErrorSiren and an empty
// clipboard.
void CopyRung(Editor& ed, RungClipboard& clip);

// The clipboard's rows from the cursor row down, the view redrawn with the cursor and
// SuccessTune; ErrorSiren and no change when the paste is refused.
void PasteRung(Editor& ed, const RungClipboard& clip);

}  // namespace ladder
