// The editor's file commands: save under a name (with the question for another diagram's
// file), load from the pick list, and a new empty diagram.
#pragma once
#include "ladder/editor_context.h"

namespace ladder {

// F4. ErrorBeep without asking for an empty diagram, a full table of diagram files or a disk
// without free space.
void SaveCommand(Editor& ed);
// F8. ErrorBeep when the directory holds no diagram file; the diagram in the editor is
// replaced without a question.
void LoadCommand(Editor& ed);
// The diagram named on the command line (StartName), loaded on the editor's first entry.
void LoadStartDiagram(Editor& ed);
// Ctrl+N. A modified diagram is kept when the user answers the warning with Esc.
void NewCommand(Editor& ed);

}  // namespace ladder
