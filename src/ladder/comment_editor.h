// The editor's 't': a comment row written or changed in place, three lines of free text across
// columns 1..12 of the cursor row, with a caret per line.
#pragma once
#include "ladder/editor_context.h"

namespace ladder {

// Edits the comment of the cursor row, or makes the row a comment when it is blank (ErrorBeep
// otherwise). Enter on the last line or Shift+Tab keeps the text; Esc puts back the stored
// text of an existing comment and the blank row of a new one. Either way the diagram counts as
// modified.
void EditComment(Editor& ed);

}  // namespace ladder
