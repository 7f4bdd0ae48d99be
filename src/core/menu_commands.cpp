#include "core/menu_commands.h"

#include "core/editor_entry.h"
#include "core/fatal_exit.h"
#include "core/link_settings_menu.h"
#include "screen/listing_viewer.h"

namespace core {

namespace {

MenuAfter Editor(Desk& desk) {
    RunEditor(desk);
    return MenuAfter::kEnterMenuAgain;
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

constexpr MenuCommand kMenuCommands[] = {
    {'e', kProgramsColumn, Editor},
    {'l', kProgramsColumn, Listings},
    {'k', kOtherColumn, EndOfWork},
    {'z', kAnyColumn, BaudSetting},  // the link settings answer in every column
    {'p', kAnyColumn, ComPortSetting},
    {'a', kAnyColumn, AddressSetting},
    {screen::KeyEsc, kAnyColumn, QuitAtOnce},
};

}  // namespace

const MenuCommand* FindMenuCommand(screen::KeyCode key, uint8_t column) {
    for (const MenuCommand& c : kMenuCommands) {
        if (c.key == key && (c.column == kAnyColumn || c.column == column)) return &c;
    }
    return nullptr;
}

}  // namespace core
