/*
 * Binds menu keys to features. Each small function runs one feature and tells the menu loop
 * whether the menu screen is still there or must be drawn again; FindMenuCommand picks the
 * function by key and column from one table.
 */
#include "desk/menu_commands.h"

#include "desk/change_directory.h"
#include "desk/colour_entry.h"
#include "desk/comms/link_settings_menu.h"
#include "desk/comms/link_window.h"
#include "desk/creator/creator_command.h"
#include "desk/editor_entry.h"
#include "desk/fatal_exit.h"
#include "desk/help_entry.h"
#include "desk/listing/listing_viewer.h"

namespace desk {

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
    const desk::ViewerEnd end = desk::ViewListings(desk.screen, desk.keys, desk.sounds);
    // The viewer may end either way, so its result is passed on instead of a fixed answer.
    return end == desk::ViewerEnd::kMenuKept ? MenuAfter::kMenuKept : MenuAfter::kEnterMenuAgain;
}

MenuAfter Help(Desk& desk) {
    RunHelp(desk);
    return MenuAfter::kEnterMenuAgain;
}

MenuAfter Colours(Desk& desk) {
    RunColourSettings(desk);
    return MenuAfter::kEnterMenuAgain;
}

MenuAfter Directory(Desk& desk) {
    ChangeDirectory(desk);
    return MenuAfter::kMenuKept;
}

// 'k' in OSTALO: the screen fades out first.
MenuAfter EndOfWork(Desk& desk) { FatalExit(desk, ""); }

// Esc: at once, without the fade.
MenuAfter QuitAtOnce(Desk& desk) {
    // Has to be set before FatalExit, which does not come back.
    desk.screen_state.fade_pending = 1;
    FatalExit(desk, "");
}

// A key may have several rows: k means three things, one for each column. Letters are lower case
// because the menu loop reads keys that way.
constexpr MenuCommand kMenuCommands[] = {
    {'e', kProgramsColumn, Editor},
    {'k', kProgramsColumn, Creator},
    {'l', kProgramsColumn, Listings},
    {'h', kProgramsColumn, Help},
    {'b', kOtherColumn, Colours},
    {'d', kOtherColumn, Directory},
    {'k', kOtherColumn, EndOfWork},
    {'s', kLinkColumn, DownloadEntry},
    {'d', kLinkColumn, UploadEntry},
    {'k', kLinkColumn, StopEntry},
    {'r', kLinkColumn, ResumeEntry},
    {'m', kLinkColumn, MonitorEntry},
    {'z', kAnyColumn, BaudSetting},  // the link settings answer in every column
    {'p', kAnyColumn, ComPortSetting},
    {'a', kAnyColumn, AddressSetting},
    {screen::KeyEsc, kAnyColumn, QuitAtOnce},
};

}  // namespace

const MenuCommand* FindMenuCommand(screen::KeyCode key, uint8_t column) {
    for (const MenuCommand& c : kMenuCommands) {
        // The first match wins, so a kAnyColumn row hides later rows with its key. The pointer
        // stays valid, as the table is constant.
        if (c.key == key && (c.column == kAnyColumn || c.column == column)) return &c;
    }
    return nullptr;
}

}  // namespace desk
