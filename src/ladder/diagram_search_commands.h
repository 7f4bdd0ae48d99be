// The editor's Ctrl+F and Shift+Ctrl+F: the term asked for in the name input, the search with
// the wait message, the cursor put on the cell found, and the sounds.
#pragma once
#include "ladder/diagram_search.h"
#include "ladder/editor_context.h"

namespace ladder {

// Asks for a term of up to 4 characters (Esc cancels) and searches from the top.
void FindNew(Editor& ed, DiagramSearch& search);

// Searches for the last term from the cell after the cursor; asks for one when none was given.
void FindNext(Editor& ed, DiagramSearch& search);

}  // namespace ladder
