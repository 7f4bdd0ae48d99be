/*
 * Runs three small dialogs over the main menu, for baud rate, COM port and PLC address. Each saves
 * the screen area under it, draws its panel, loops on keys and puts the area back, returning true
 * only when Enter saved. The first two share RunChoice and keep the pending choice in a local
 * variable, so Esc leaves the setting untouched. The address dialog has its own loop on raw BIOS
 * keys and writes each accepted character straight into the setting; there Enter adds the saving.
 */
#include "desk/comms/link_settings_dialogs.h"

#include <string>

#include "link/link_settings.h"
#include "screen/key_codes.h"

namespace desk {

namespace {

constexpr int kMenuPanelY = 306;  // TextOrigin.y of the main-menu panels
constexpr int kMenuShadow = 5;
constexpr uint8_t kPanelAttr = 0x8C;  // background 8, text colour 12
constexpr int kPanelColour = 8;

// Expects the same rectangle that was given to SaveRect. The text origin goes back to the menu
// panels' row, and the palette is shown again because OpenPanel has changed DAC 12.
void CloseDialog(screen::Screen& scr, const screen::Rect& saved) {
    scr.RestoreRect(saved);
    scr.state().text_origin.y = kMenuPanelY;
    scr.ShowPalette();
}

// The panel, its title bar and its title in colour 12 with DAC 12 set to title_rgb.
void OpenPanel(screen::Screen& scr, const screen::Rect& panel, const screen::Rgb& title_rgb,
               int title_x, const char* title) {
    // Panel and title bar take screen coordinates, while text is placed relative to the panel: the
    // baud title's x of 103 is the middle of 396 to 602.
    scr.DrawPanel(panel.x1, panel.y1, panel.x2, panel.y2, kPanelAttr);
    scr.FillBox(panel.x1, panel.y1, panel.x2, panel.y1 + 24, 7);
    scr.SetDac(12, title_rgb);
    scr.DrawGlyphTextCentredShadow(title_x, 4, title);
}

// --- baud rate ---------------------------------------------------------------------------------

constexpr screen::Rect kBaudSave{396, 285, 610, 452};
// The saved area reaches 8 pixels further right and 10 further down than the panel. Whatever a
// dialog draws must stay inside the saved area, or it remains on the menu after closing.
constexpr screen::Rect kBaudPanel{396, 285, 602, 442};
constexpr int kBaudCentre = 103;
constexpr int kBaudFirstRow = 30, kBaudRowPitch = 18;

// Drawn once when the dialog opens: the highlighted name is the rate in force, not the cursor's.
// An index outside the table highlights none.
void DrawBaudNames(screen::Screen& scr, uint8_t current) {
    for (int i = 0; i < plclink::kBaudCount; ++i) {
        std::string_view name = plclink::kBaudNames[i];
        // A trailing blank would push the centred name to the left, so it is dropped and the
        // centre moved one pixel instead. Names must not be empty, as back() needs a character.
        const bool padded = name.back() == ' ';
        if (padded) name.remove_suffix(1);
        scr.SetTextColour(i == current ? 6 : 4);
        scr.DrawGlyphTextCentred(padded ? kBaudCentre + 1 : kBaudCentre,
                                 kBaudFirstRow + kBaudRowPitch * i, name);
    }
}

void DrawBaudMarks(screen::Screen& scr, int cursor) {
    static const std::string kMarks = "\x9B      \x9C";
    for (int j = 0; j < plclink::kBaudCount; ++j) {
        // Every row is drawn on each call; marks in the panel's own colour wipe those of the
        // previous cursor position.
        scr.SetTextColour(j == cursor ? 5 : kPanelColour);
        scr.DrawGlyphTextCentred(kBaudCentre, kBaudFirstRow + kBaudRowPitch * j, kMarks);
    }
}

// --- COM port ----------------------------------------------------------------------------------

constexpr screen::Rect kPortSave{416, 328, 612, 449};
constexpr screen::Rect kPortPanel{416, 328, 604, 439};
constexpr int kRingY = 393;

// Screen x is 473 for port 1 and 545 for port 2. Drawing with the panel's colour removes a ring,
// so both colours must touch exactly the same pixels.
void DrawRing(screen::Screen& scr, int port, int colour) {
    auto& g = scr.pc().graphics;
    const int x = 401 + 72 * port;
    g.set_colour(colour);
    g.circle(x, kRingY, 16);
    g.circle(x, kRingY, 15);
    // Closes the diagonal gaps between the two circles: a point 11 across and 11 down lies about
    // 15.6 from the centre, between radius 15 and 16.
    for (int dx : {-11, 11}) {
        g.put_pixel(x + dx, kRingY - 11, colour);
        g.put_pixel(x + dx, kRingY + 11, colour);
    }
}

// --- address -----------------------------------------------------------------------------------

constexpr screen::Rect kAddressSave{416, 331, 612, 450};
constexpr screen::Rect kAddressPanel{416, 331, 604, 440};
constexpr uint8_t kCharEnter = 0x0D, kCharEsc = 0x1B;

// A key straight from the BIOS buffer: scan code high, character low.
uint16_t ReadBiosKey(const DialogUnits& u) {
    auto& kb = u.screen.pc().keyboard;
    for (;;) {
        if (kb.quit_requested) u.keys.WaitKey();  // ends the program as the key readers do
        if (std::optional<uint16_t> key = kb.read_key()) return *key;
    }
}

void DrawAddress(screen::Screen& scr, uint8_t address) {
    scr.FillBox(456, 385, 562, 407, 6);
    scr.DrawGlyphTextCentredShadow(94, 58, std::string(1, static_cast<char>(address)));
}

// A dialog of choices: draw, then a key; Esc leaves, Enter stores the choice, saves it and
// plays the tone; any other key goes to move. true when Enter saved.
bool RunChoice(const DialogUnits& u, uint8_t& setting, const SaveSetting& save,
               const std::function<void()>& draw, const std::function<void(screen::KeyCode)>& move,
               const std::function<int()>& choice) {
    for (;;) {
        // Drawing comes first in each pass, so the effect of move appears before the next key is
        // awaited.
        draw();
        const screen::KeyCode key = u.keys.WaitKey();
        if (key == screen::KeyEsc) return false;
        if (key == screen::KeyEnter) {
            // The setting changes only here, ahead of save, which is thus handed the new value.
            setting = static_cast<uint8_t>(choice());
            save(setting);
            ConfirmTone(u.sounds);
            return true;
        }
        move(key);
    }
}

// For dialogs that set a fixed shadow colour; the address dialog undoes its own change and calls
// CloseDialog directly.
void CloseChoiceDialog(screen::Screen& scr, const screen::Rect& saved) {
    CloseDialog(scr, saved);
    scr.SetShadowColour(kMenuShadow);
}

// Page keys act like the arrows, and the cursor stops at both ends of the list instead of
// wrapping.
int MovedBaudCursor(screen::KeyCode key, int cursor) {
    switch (key) {
        case screen::KeyUp:
        case screen::KeyPgUp:
            return cursor > 0 ? cursor - 1 : 0;
        case screen::KeyDown:
        case screen::KeyPgDn:
            return cursor < plclink::kBaudCount - 1 ? cursor + 1 : plclink::kBaudCount - 1;
        case screen::KeyHome:
            return 0;
        case screen::KeyEnd:
            return plclink::kBaudCount - 1;
        default:
            return cursor;
    }
}

// Left and Right name a port rather than toggle, so pressing Right twice still gives 2. Unrelated
// keys keep the selection.
int SelectedPort(screen::KeyCode key, int selection) {
    switch (key) {
        case screen::KeyLeft:
        case screen::KeyF1:
        case '1':
            return 1;
        case screen::KeyRight:
        case screen::KeyF2:
        case '2':
            return 2;
        default:
            return selection;
    }
}

}  // namespace

void ConfirmTone(screen::Sounds& sounds) {
    sounds.Beep(294, 65);
    sounds.Beep(588, 65);
    sounds.Beep(294, 70);
    sounds.Beep(588, 73);
}

bool BaudDialog(const DialogUnits& u, uint8_t& baud_index, const SaveSetting& save) {
    screen::Screen& scr = u.screen;
    scr.SaveRect(kBaudSave);
    scr.SetShadowColour(6);
    OpenPanel(scr, kBaudPanel, {51, 63, 29}, kBaudCentre, "PROMENA BODNE BRZINE");
    DrawBaudNames(scr, baud_index);
    // A stored index beyond the table starts the cursor at the first rate, so the row and the
    // value saved on Enter are always valid.
    int cursor = baud_index < plclink::kBaudCount ? baud_index : 0;
    const bool saved = RunChoice(
        u, baud_index, save, [&] { DrawBaudMarks(scr, cursor); },
        [&](screen::KeyCode key) { cursor = MovedBaudCursor(key, cursor); },
        [&] { return cursor; });
    CloseChoiceDialog(scr, kBaudSave);
    return saved;
}

bool ComPortDialog(const DialogUnits& u, uint8_t& com_port, const SaveSetting& save) {
    screen::Screen& scr = u.screen;
    scr.SaveRect(kPortSave);
    scr.SetShadowColour(6);
    OpenPanel(scr, kPortPanel, {29, 62, 28}, 94, "PROMENA COM PORTA");
    scr.SetTextColour(4);
    scr.DrawGlyphTextCentred(94, 59, "1  ili  2");
    // Any stored value other than 2 is shown as port 1, and Enter then stores 1.
    int selection = com_port == 2 ? 2 : 1;
    const bool saved = RunChoice(
        u, com_port, save,
        [&] {
            for (int k = 1; k <= 2; ++k) DrawRing(scr, k, k == selection ? 14 : kPanelColour);
        },
        [&](screen::KeyCode key) { selection = SelectedPort(key, selection); },
        [&] { return selection; });
    CloseChoiceDialog(scr, kPortSave);
    return saved;
}

bool AddressDialog(const DialogUnits& u, uint8_t& plc_address, const SaveSetting& save) {
    screen::Screen& scr = u.screen;
    scr.SaveRect(kAddressSave);
    OpenPanel(scr, kAddressPanel, {15, 62, 36}, 94, "PROMENA ADRESE");
    scr.SetTextColour(10);
    // Set after the title is drawn, and relative to the colour found, so it must be matched by the
    // + 1 at the end to leave the menu's shadow as it was.
    scr.SetShadowColour(static_cast<uint8_t>(scr.ShadowColour() - 1));
    bool saved = false;
    for (bool open = true; open;) {
        DrawAddress(scr, plc_address);
        // The inner loop swallows keys that mean nothing here; only an accepted key breaks out, to
        // redraw the address or to close.
        for (;;) {
            const uint16_t key = ReadBiosKey(u);
            // The low byte is the character: 1E41h, a capital A, gives 41h here and scan code 1Eh
            // in the test below.
            const auto ch = static_cast<uint8_t>(key);
            if ((key >> 8) == 0) continue;  // typed with Alt on the keypad
            if (ch == kCharEsc) {
                open = false;
            } else if (ch == kCharEnter) {
                ConfirmTone(u.sounds);
                save(plc_address);
                saved = true;
                open = false;
            } else if (plclink::IsPlcAddress(ch)) {
                plc_address = ch;
            } else {
                continue;
            }
            break;
        }
    }
    CloseDialog(scr, kAddressSave);
    scr.SetShadowColour(static_cast<uint8_t>(scr.ShadowColour() + 1));
    return saved;
}

}  // namespace desk
