// The main menu's dispatch table: which key starts which feature in which column. A feature
// joins the menu with one line in the table (menu_commands.cpp) naming its entry function.
// Left and Right (switching the column) are the menu loop's own; keys in no entry do nothing.
#pragma once
#include <cstdint>

#include "desk/desk.h"
#include "screen/key_codes.h"

namespace desk {

inline constexpr int kAnyColumn = -1;

// What a feature left on the screen when it returns.
enum class MenuAfter {
    kMenuKept,        // it drew over the menu and put it back (or drew nothing)
    kEnterMenuAgain,  // it left the menu screen (the editor, the help's text mode): the menu
                      // is entered again in full
};

struct MenuCommand {
    screen::KeyCode key;  // after WaitKeyLower: letters in lower case
    int column;           // the MenuColumn it answers in, or kAnyColumn
    MenuAfter (*run)(Desk&);
};

// The command of key in column, or nullptr.
const MenuCommand* FindMenuCommand(screen::KeyCode key, uint8_t column);

}  // namespace desk
