/*
 * Draws one test screen with title, text panel and ladder rung, then tries the name input and the
 * fade-out. ScreenDemoMain sets up graphics and palette before the draw helpers run. Screen and
 * Keys share one ScreenState, through which the entered name reaches ShowName.
 */
#include "screen_demo.h"

#include "screen/input_line.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"

namespace screen_demo {

namespace {

using screen::Screen;

void DrawTitle(Screen& scr) {
    auto& g = scr.pc().graphics;
    g.set_text_justify(pc::bgi::kCenterText, pc::bgi::kTopText);
    scr.SetStrokeFont(screen::kStrokeTripFont | 4);
    // The copy in colour 2 lies two pixels right and down and is drawn first, so the one in colour
    // 15 covers it and leaves a shadow.
    g.set_colour(2);
    scr.DrawStrokeText(322, 42, "Screen demo");
    g.set_colour(15);
    scr.DrawStrokeText(320, 40, "Screen demo");
    // Text justification is state of the graphics object, so it goes back to left for whatever is
    // drawn next.
    g.set_text_justify(pc::bgi::kLeftText, pc::bgi::kTopText);
}

void DrawTextPanel(Screen& scr) {
    scr.SetShadowColour(5);
    scr.DrawPanel(50, 130, 310, 290, 0x8F);
    scr.FillBox(50, 130, 310, 148, 5);
    scr.DrawGlyphTextCentredShadow(130, 1, "GLYPH TEXT");
    scr.SetTextColour(3);
    scr.DrawGlyphText(10, 30, "Editor & kompajler");
    scr.DrawGlyphText(10, 50, "[ta je \\ak ~uo? @aba.");
    scr.DrawGlyphText(10, 70, "{ta je |ak }uo? `aba.");
    scr.DrawGlyphTextNarrow(10, 90, "0123456789 (d/n) !?#$");
    scr.DrawGlyphText(10, 110,
                      "\xF3"
                      "ditor  "
                      "\xA1"
                      "elp  "
                      "\xE0\xE1\xE2 \x14"
                      "ort");
}

// One rung as the editor draws it: a rail with its node, a contact, a closed contact and a
// coil, six glyphs to a 48-pixel cell.
void DrawRung(Screen& scr) {
    scr.FillBox(340, 150, 600, 230, 0);
    scr.SetCellOrigin(340, 160);
    scr.DrawGlyphTextFast(0, 0, "\x8B");
    scr.DrawGlyphTextFast(0, 16,
                          "\x8C\x80\x80\x80\x80\x80\x80\x8D\x8E\x80\x80\x80\x80\x80"
                          "\x80\x8F\x90\x80\x80\x80\x80\x80\x80\x91\x92");
    scr.DrawGlyphTextFast(0, 32, "\x8B");
    scr.DrawGlyphTextFast(48, 0, "X001");
    scr.DrawGlyphTextFast(184, 0, "Y001");
    // The rung's coordinates were relative to (340, 160); the origin returns to zero so that later
    // cell text is not shifted.
    scr.SetCellOrigin(0, 0);
}

void ShowName(Screen& scr, const std::string& name) {
    scr.FillBox(340, 250, 600, 290, 8);
    scr.SetTextOrigin(340, 250);
    scr.SetTextColour(3);
    // A name of exactly one space marks a cancelled input; an empty name still shows as "IME: ".
    const bool cancelled = name == " ";
    scr.DrawGlyphTextCentred(130, 12, cancelled ? "(otkazano)" : "IME: " + name);
}

}  // namespace

void ScreenDemoMain(pc::Pc& pc, const std::vector<std::string>&) {
    screen::ScreenState st;
    Screen scr(pc, st);
    screen::Keys keys(pc, st);
    screen::Sounds sounds(scr);
    scr.CheckMachine();
    scr.OpenGraphics();
    scr.BlackPalette();
    scr.IdentityPalette();
    scr.ClearWorkArea();
    scr.DrawScreenFrame();
    DrawTitle(scr);
    DrawTextPanel(scr);
    DrawRung(scr);
    scr.ShowPalette();
    sounds.ClickBeep();
    if (keys.WaitKey() == screen::KeyEsc) return;
    screen::InputFileName(scr, keys, 8);
    ShowName(scr, st.name_text);
    keys.WaitKey();
    scr.FadeOutAll();
}

}  // namespace screen_demo
