// The ladder editor as the program enters it: from the menu's 'e' and straight from start-up
// ("/EDIT" or a diagram name). RunEditor returns when the user goes back to the menu (Esc); the
// caller enters the menu again.
#pragma once
#include "desk/desk.h"
#include "ladder/editor.h"

namespace desk {

void RunEditor(Desk& desk);

// The editor's view of the program object.
ladder::Editor EditorOn(Desk& desk);

// The features the program adds to the editor, each on the program's state.
ladder::EditorHooks MakeEditorHooks(Desk& desk);

}  // namespace desk
