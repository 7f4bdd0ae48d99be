// The pick lists of the diagram table: a framed window over the middle of the editor with
// the names of the SavTable, the chosen one throbbing in colour 14.
#pragma once
#include <string>

#include "diagram/sav_table.h"
#include "screen/keyboard.h"
#include "screen/message_area.h"
#include "screen/screen.h"
#include "screen/sounds.h"

namespace ladder {

struct PickContext {
    screen::Screen& scr;
    screen::Keys& keys;
    screen::Sounds& sounds;
};

// The list for loading. Result in NameText: the 8-character name chosen, or a blank first
// character when cancelled. F6, and an empty table, switch to typing the name instead.
std::string PickDiagram(PickContext ctx, const diagram::SavTable& t);

// The list offered by the save command's name input: the same without F6; an empty table
// answers a blank name at once, with ErrorBeep.
std::string PickExistingName(PickContext ctx, const diagram::SavTable& t);

// The editor's message area, kept under the editor's name for its own callers.
using screen::ClearMessageArea;

}  // namespace ladder
