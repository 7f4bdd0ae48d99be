/*
 * Lets the user tune nine colour bytes in a three by three grid and see each change at once.
 * EditColours keeps a backup and hands control to ColourGrid, which edits the screen state's own
 * colour block by reference, so on Enter the values are already in force and only need storing. On
 * Esc the backup is copied back and applied again. The key rules sit in two free functions without
 * drawing, and the grid redraws only when one of them reports a change.
 */
#include "desk/colours/colour_settings.h"

#include <string>

#include "platform/disk_error.h"
#include "screen/dialogs.h"

namespace desk {

namespace {

constexpr int kCells = 9;
constexpr int kColumns = 3;
// Cells 0 to 5 hold levels of 0 to 63; from this index on, the bottom row holds on/off masks.
constexpr int kFirstMask = 6;
constexpr uint8_t kValueMax = 63;
constexpr uint8_t kMaskOn = 0xFF, kMaskOff = 0x00;
constexpr uint8_t kCheckGlyph = 0x9D, kCrossGlyph = 0x9E;
constexpr uint8_t kFrameColour = 14, kThrobRegister = 14;
constexpr uint32_t kPassMs = 8;
constexpr uint32_t kHeadTimerMs = 3;

// Cell 5 is column 2, row 1, which gives x = 450, y = 234. x is the centre of the text and y its
// top.
screen::Point CellPosition(int i) {
    return {(i % kColumns) * 100 + 250, (i / kColumns) * 50 + 184};
}

std::string ValueText(const screen::ColourBlock& v, int i) {
    if (i >= kFirstMask) return std::string(1, static_cast<char>(v[i] ? kCheckGlyph : kCrossGlyph));
    // Exactly two digits, so 7 shows as 07; this holds only for values below 100, which the limit
    // of 63 ensures.
    return {static_cast<char>('0' + v[i] / 10), static_cast<char>('0' + v[i] % 10)};
}

class ColourGrid {
public:
    ColourGrid(screen::Screen& scr, screen::Keys& keys)
        : scr_(scr), keys_(keys), values_(scr.state().colour_settings) {}

    // True for Enter, false for Esc.
    bool Run() {
        DrawHeads();
        RedrawAfterMove();
        // Keys are polled, not waited for, so that the frame goes on pulsing while nothing is
        // pressed. A key that leaves the selection where it was is then tried as a value change.
        for (;;) {
            Throb();
            const screen::KeyCode key = keys_.PollKeyLower();
            if (key == screen::KeyEsc) return false;
            if (key == screen::KeyEnter) return true;
            const int moved = MoveColourSelection(selected_, key);
            if (moved != selected_) {
                selected_ = moved;
                RedrawAfterMove();
            } else if (ChangeColourValue(values_, selected_, key)) {
                const screen::Point p = CellPosition(selected_);
                // ShowValues wipes nothing, so the old text is cleared first. For cell 0 the box
                // covers 241 to 259 by 184 to 200, inside the frame at 233 to 266 by 176 to 207,
                // which therefore survives.
                scr_.FillBox(p.x - 9, p.y, p.x + 9, p.y + 16, 0);
                ShowValues();
            }
        }
    }

private:
    void DrawHeads() {
        auto& g = scr_.pc().graphics;
        scr_.ClearWorkArea();
        scr_.SetStrokeFont(screen::kStrokeDefaultFont | 1);
        g.set_colour(15);
        scr_.SetTextColour(15);
        scr_.SetShadowColour(2);
        g.set_text_justify(pc::bgi::kCenterText, pc::bgi::kTopText);
        scr_.DrawStrokeTextShadow(248, 143, "CRVENO");
        scr_.DrawStrokeTextShadow(348, 143, "ZELENO");
        // Gives the first Throb a running timer to wait for.
        scr_.StartBiosTimer(kHeadTimerMs);
        scr_.DrawStrokeTextShadow(448, 143, "PLAVO");
        g.set_text_justify(pc::bgi::kRightText, 1);
        scr_.DrawStrokeTextShadow(190, 192, "POZADINA");
        scr_.DrawStrokeTextShadow(190, 242, "TEKST");
        scr_.DrawStrokeTextShadow(190, 292, "NIJANSE SIVE");
        g.set_text_justify(pc::bgi::kCenterText, pc::bgi::kBottomText);
        const std::string keys =
            std::string("komande:   + -  ") + "\x18 \x19 \x1A \x1B" + "  Enter  Esc";
        scr_.DrawStrokeTextShadow(319, 444, keys);
        g.set_text_justify(pc::bgi::kLeftText, pc::bgi::kTopText);
    }

    void RedrawAfterMove() {
        auto& g = scr_.pc().graphics;
        // All nine frames are drawn, the unselected ones in colour 0, which erases the frame of
        // the cell just left.
        for (int k = 0; k < kCells; ++k) {
            const screen::Point p = CellPosition(k);
            g.set_colour(k == selected_ ? kFrameColour : 0);
            g.rectangle(p.x - 17, p.y - 8, p.x + 16, p.y + 23);
        }
        g.set_colour(15);
        ShowValues();
    }

    void ShowValues() {
        scr_.ApplyColourSettings();
        scr_.ShowPalette();
        for (int k = 0; k < kCells; ++k) {
            const screen::Point p = CellPosition(k);
            scr_.DrawGlyphTextCentredShadow(p.x, p.y, ValueText(values_, k));
        }
    }

    // Pulses the selected frame by changing the DAC entry of its colour, with no redrawing. The
    // wait comes before the restart, so a pass's own work falls within its 8 ms. Red climbs from
    // 48 to 62, is capped at 63, then swings between 63 and 31, while green and blue go the other
    // way, from 48 to 56.
    void Throb() {
        scr_.WaitBiosTimer();
        scr_.StartBiosTimer(kPassMs);
        red_ += step_;
        if (red_ >= 64) {
            red_ = 63;
            step_ = -step_;
        }
        if (red_ <= 32) step_ = -step_;
        const auto green = static_cast<uint8_t>(48 + (64 - red_) / 4);
        scr_.SetDac(kThrobRegister, {static_cast<uint8_t>(red_), green, green});
    }

    screen::Screen& scr_;
    screen::Keys& keys_;
    screen::ColourBlock& values_;
    int selected_ = 0;
    int red_ = 48, step_ = 2;
};

void ShowSaveError(screen::Screen& scr, screen::Keys& keys, screen::Sounds& sounds) {
    screen::ErrorBox box;
    box.save = {180, 330, 469, 440};
    box.panel = {180, 330, 460, 430};
    box.title_red = {63, 41, 41};
    box.line1 = pc::kDiskErrorText;
    box.line2 = kColourSaveError2;
    box.line1_y = 45;
    box.beep = true;
    screen::ShowErrorBox(scr, keys, sounds, box);
}

}  // namespace

// Nothing wraps: Up from cell 1 would give -2 and stays, and Left from cell 3 does not slip back
// to cell 2 in the row above.
int MoveColourSelection(int index, screen::KeyCode key) {
    switch (key) {
        case screen::KeyUp:
            return index - kColumns >= 0 ? index - kColumns : index;
        case screen::KeyDown:
            return index + kColumns < kCells ? index + kColumns : index;
        case screen::KeyLeft:
            return index % kColumns > 0 ? index - 1 : index;
        case screen::KeyRight:
            return index % kColumns < kColumns - 1 ? index + 1 : index;
        default:
            return index;
    }
}

bool ChangeColourValue(screen::ColourBlock& values, int index, screen::KeyCode key) {
    uint8_t& v = values[index];
    const uint8_t before = v;
    if (key == '+') {
        if (index < kFirstMask) {
            if (v < kValueMax) ++v;
        } else {
            v = kMaskOn;
        }
    } else if (key == '-') {
        if (index < kFirstMask) {
            if (v > 0) --v;
        } else {
            v = kMaskOff;
        }
    }
    // False at a limit too, such as + on 63 or on a mask already on, which spares the caller a
    // redraw.
    return v != before;
}

void EditColours(screen::Screen& scr, screen::Keys& keys, screen::Sounds& sounds,
                 const ColourStore& store) {
    // A reference to the block the grid edits, so writing the backup through it undoes every
    // change.
    screen::ColourBlock& values = scr.state().colour_settings;
    const screen::ColourBlock backup = values;
    ColourGrid grid(scr, keys);
    if (grid.Run()) {
        if (store(values)) {
            sounds.SuccessTune();
        } else {
            ShowSaveError(scr, keys, sounds);
        }
    } else {
        values = backup;
        scr.ApplyColourSettings();
    }
    scr.BlackPalette();
    scr.ClearWorkArea();
}

}  // namespace desk
