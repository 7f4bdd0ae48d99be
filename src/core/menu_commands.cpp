#include "core/menu_commands.h"

#include <iterator>

#include "core/editor_entry.h"
#include "core/fatal_exit.h"

namespace core {

namespace {

// 'k' in OSTALO: the screen fades out first.
void EndOfWork(Desk& desk) { FatalExit(desk, ""); }

// Esc: at once, without the fade.
void QuitAtOnce(Desk& desk) {
    desk.screen_state.fade_pending = 1;
    FatalExit(desk, "");
}

constexpr MenuCommand kMenuCommands[] = {
    {'e', kProgramsColumn, RunEditor, true},
    {'k', kOtherColumn, EndOfWork, false},
    {screen::KeyEsc, kAnyColumn, QuitAtOnce, false},
};

}  // namespace

const MenuCommand* FindMenuCommand(screen::KeyCode key, uint8_t column) {
    for (const MenuCommand& c : kMenuCommands) {
        if (c.key == key && (c.column == kAnyColumn || c.column == column)) return &c;
    }
    return nullptr;
}

}  // namespace core
