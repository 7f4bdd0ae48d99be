/*
 * Runs the model's rung copy and paste on the editor's diagram and answers each result with a tune
 * or a siren.
 */
#include "ladder/rung_clipboard_commands.h"

#include "ladder/view_render.h"

namespace ladder {

void CopyRung(Editor& ed, RungClipboard& clip) {
    if (CopyRungRows(ed.grid(), ed.CursorGridRow(), clip)) {
        ed.sounds.SuccessTune();
    } else {
        ed.sounds.ErrorSiren();
    }
}

void PasteRung(Editor& ed, const RungClipboard& clip) {
    if (!PasteRungRows(ed.diagram, clip)) {
        ed.sounds.ErrorSiren();
        return;
    }
    // RedrawView clears the cursor marks too, so ShowCursor has to follow it.
    RedrawView(ed);
    ShowCursor(ed);
    ed.sounds.SuccessTune();
}

}  // namespace ladder
