/*
 * Draws the menu and then loops on keys without end: arrows move the current column, and other
 * keys are looked up together with that column and run. The command's result decides whether the
 * whole screen is drawn again.
 */
#include "desk/main_menu.h"

#include "desk/menu_commands.h"
#include "desk/menu_screen.h"

namespace desk {

namespace {

constexpr int kColumnCount = 3;

void EnterMenu(Desk& desk, MenuEntry entry) {
    auto& scr = desk.screen;
    // Drawing goes on under a black palette until ShowPalette; at start-up it is black already.
    if (entry == MenuEntry::kFromFeature) scr.BlackPalette();
    scr.ClearWorkArea();
    scr.WaitBiosTimer();
    scr.DrawScreenFrame();
    DrawMenuScreen(desk);
    scr.ShowPalette();
    desk.pc.graphics.set_text_justify(pc::bgi::kLeftText, pc::bgi::kTopText);
}

// Only the two columns change, and only their colours move.
void SwitchColumn(Desk& desk, int step) {
    // Adding the count keeps the sum from going negative: Left from column 0 gives (0 + 3 - 1) % 3
    // = 2. DrawColumnText counts from 1.
    const int next = (desk.menu_column + kColumnCount + step) % kColumnCount;
    desk.screen.FadeMenuColoursOut();
    DrawColumnText(desk, desk.menu_column + 1, kOtherColumnColour);
    DrawColumnText(desk, next + 1, kCurrentColumnColour);
    desk.menu_column = static_cast<uint8_t>(next);
    desk.screen.FadeMenuColoursIn();
}

}  // namespace

void MainMenu(Desk& desk, MenuEntry entry) {
    EnterMenu(desk, entry);
    for (;;) {
        const screen::KeyCode key = desk.keys.WaitKeyLower();
        if (key == screen::KeyLeft || key == screen::KeyRight) {
            SwitchColumn(desk, key == screen::KeyRight ? 1 : -1);
            continue;
        }
        const MenuCommand* command = FindMenuCommand(key, desk.menu_column);
        if (!command) continue;
        if (command->run(desk) == MenuAfter::kEnterMenuAgain) {
            EnterMenu(desk, MenuEntry::kFromFeature);
        }
    }
}

}  // namespace desk
