/*
 * Maps a key and the menu column it was pressed in to a handler, whose result says whether the
 * menu is still on the screen or must be entered again.
 */
#include "core/menu_commands.h"

#include "core/creator_command.h"
#include "core/editor_entry.h"
#include "core/fatal_exit.h"
#include "screen/listing_viewer.h"

namespace core {

namespace {

MenuAfter Editor(Desk& desk) {
    RunEditor(desk);
    return MenuAfter::kEnterMenuAgain;
}

MenuAfter Creator(Desk& desk) {
    RunDiagramCreator(desk);
    return MenuAfter::kMenuKept;
}

MenuAfter Listings(Desk& desk) {
    const screen::ViewerEnd end = screen::ViewListings(desk.screen, desk.keys, desk.sounds);
    return end == screen::ViewerEnd::kMenuKept ? MenuAfter::kMenuKept : MenuAfter::kEnterMenuAgain;
}

// 'k' in OSTALO: the screen fades out first.
MenuAfter EndOfWork(Desk& desk) { FatalExit(desk, ""); }

// Esc: at once, without the fade.
MenuAfter QuitAtOnce(Desk& desk) {
    desk.screen_state.fade_pending = 1;
    FatalExit(desk, "");
}

// 'k' stands here twice, so the column decides: Creator under programs, EndOfWork under the other.
// Esc matches in whichever column.
constexpr MenuCommand kMenuCommands[] = {
    {'e', kProgramsColumn, Editor},
    {'k', kProgramsColumn, Creator},
    {'l', kProgramsColumn, Listings},
    {'k', kOtherColumn, EndOfWork},
    {screen::KeyEsc, kAnyColumn, QuitAtOnce},
};

}  // namespace

// The first matching entry wins; null when the key has no command in that column. The pointer is
// into the constant table and stays valid.
const MenuCommand* FindMenuCommand(screen::KeyCode key, uint8_t column) {
    for (const MenuCommand& c : kMenuCommands) {
        if (c.key == key && (c.column == kAnyColumn || c.column == column)) return &c;
    }
    return nullptr;
}

}  // namespace core
