// The error box and the answers to the program's questions.
#include "screen/dialogs.h"

namespace screen {

namespace {
constexpr int kMenuPanelY = 306;  // TextOrigin.y of the main-menu panels
constexpr int kTitleBarRows = 25;
constexpr int kSecondLineY = 67;
}  // namespace

// The covered area is saved before anything is painted, and DrawPanel comes before the text
// because it moves the text origin to the panel's corner.
void ShowErrorBox(Screen& scr, Keys& keys, Sounds& sounds, const ErrorBox& box) {
    const Rect& p = box.panel;
    scr.SaveRect(box.save);
    scr.DrawPanel(p.x1, p.y1, p.x2, p.y2, 0x8C);
    scr.FillBox(p.x1, p.y1, p.x2, p.y1 + kTitleBarRows - 1, 7);
    // The title is drawn in colour 12, the low half of 8Ch, so this register sets its shade until
    // ShowPalette after the key.
    scr.SetDac(12, box.title_red);
    scr.SetShadowColour(6);
    // Relative to the panel, not the screen: a panel from 180 to 460 has its centre at 140.
    const int centre = (p.x2 - p.x1) / 2;
    scr.DrawGlyphTextCentredShadow(centre, 4, kErrorTitle);
    scr.SetTextColour(4);
    scr.DrawGlyphTextCentred(centre, box.line1_y, box.line1);
    scr.DrawGlyphTextCentred(centre, kSecondLineY, box.line2);
    if (box.beep) sounds.ErrorBeep();
    keys.WaitKey();
    scr.ShowPalette();
    scr.RestoreRect(box.save);
    scr.SetShadowColour(scr.ShadowColour() - 1);
    scr.state().text_origin.y = kMenuPanelY;
}

bool WaitEscOrContinue(Keys& keys) { return keys.WaitKey() != KeyEsc; }

Answer AskYesNo(Keys& keys, const YesNoOptions& options) {
    for (;;) {
        const KeyCode k = keys.WaitKeyLower();
        if (k == 'd') return Answer::Yes;
        if (k == 'n') return Answer::No;
        if (k == KeyEsc && options.esc_cancels) return Answer::Cancel;
        if (k == KeyEnter && options.enter_is_yes) return Answer::Yes;
    }
}

}  // namespace screen
