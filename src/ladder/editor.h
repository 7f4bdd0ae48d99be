// The ladder editor: its screen and its command loop, one key one command. The main menu's 'e'
// and the start-up with a diagram name or "/EDIT" enter it through EnterEditor.
//
// The features that other parts of the program add to the editor are hooks the program object
// fills in; an empty hook does nothing. A hook runs to completion and the loop goes on with the
// cursor marks and the position display. A hook that takes over the whole screen sets the
// editor screen up again before it returns: SetUpEditorScreen, RedrawView, then ShowPalette
// (editor_screen.h, view_render.h); one that only covers the view calls RedrawView.
#pragma once
#include <functional>

#include "ladder/editor_context.h"

namespace ladder {

struct EditorHooks {
    using Hook = std::function<void(Editor&)>;
    Hook compile;     // 'c'
    Hook merge;       // Shift+'c'
    Hook simulate;    // F2
    Hook watch;       // Ctrl+F2: the running PLC's values in the diagram
    Hook print;       // F12
    Hook comment;     // 't': the comment row under the cursor
    Hook copy_rung;   // Ctrl+C, runs while the loop polls on
    Hook paste_rung;  // Ctrl+V, likewise
    Hook find_new;    // Ctrl+F
    Hook find_next;   // Shift+Ctrl+F
};

// Sets the editor screen up and runs the loop until Esc, which returns (the caller shows the
// main menu again); the diagram, cursor and view stay for the next entry. Ctrl+Q ends the
// program through the screen's fatal handler (FatalExit) with an empty message and FadePending
// set. first_entry is EditorFirstEntry: on the first entry it is cleared, and when the editor
// is entered straight from start-up (FadePending still set) with a StartName, that diagram is
// loaded.
void EnterEditor(Editor& ed, bool& first_entry, const EditorHooks& hooks);

}  // namespace ladder
