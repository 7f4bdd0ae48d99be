// Filled boxes, shadowed panels and the clearing of screen areas.
#include "screen/screen.h"

namespace screen {

// The polygon's outline takes the current colour and its inside the fill colour, so both are set.
// The drawing colour is put back afterwards, the fill style is not.
void Screen::FillBox(int x1, int y1, int x2, int y2, int colour) {
    auto& g = pc_.graphics;
    const int saved = g.get_colour();
    g.set_colour(colour);
    g.set_fill_style(pc::bgi::kSolidFill, colour);
    const int corners[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
    g.fill_poly(4, corners);
    g.set_colour(saved);
}

void Screen::DrawPanel(int x1, int y1, int x2, int y2, uint8_t attr) {
    pc_.graphics.set_line_style(pc::bgi::kSolidLine, 0, pc::bgi::kNormWidth);
    // The attribute packs two colours: 8Ch fills the panel with 8 and leaves 12 as the text
    // colour.
    FillBox(x1, y1, x2, y2, attr >> 4);
    // The shadow reaches 6 pixels right of the panel and 10 below it, so a caller saving the
    // screen beneath must include that margin.
    FillBox(x1 + 5, y2 + 1, x2 + 6, y2 + 10, 1);
    FillBox(x2 + 1, y1 + 8, x2 + 6, y2, 1);
    SetTextColour(attr & 0x0F);
    st_.text_origin = {x1, y1};
    pc_.graphics.set_colour(15);
}

void Screen::ClearWorkArea() {
    FillBox(kWorkArea.x1, kWorkArea.y1, kWorkArea.x2, kWorkArea.y2, 0);
    st_.text_origin = {0, 0};
}

void Screen::ClearScreen() {
    pc_.video.scroll_up(0, 0, 0, 0, 29, 79);
    if (st_.fade_pending) IdentityPalette();
    pc_.graphics.set_colour(15);
    st_.text_origin = {0, 0};
    st_.cell_origin = {0, 0};
    pc_.graphics.set_bk_colour(0);
}

void Screen::ClearScreenTop() {
    pc_.graphics.set_colour(15);
    pc_.graphics.set_bk_colour(0);
    pc_.video.scroll_up(0, 0, 0, 0, 24, 79);
    st_.text_origin = {0, 0};
}

// The viewport stays on the cleared area, so later graphics calls are relative to it until
// ResetViewPort.
void Screen::ClearArea(int x1, int y1, int x2, int y2) {
    pc_.graphics.set_viewport(x1, y1, x2, y2, false);
    pc_.graphics.clear_viewport();
}

void Screen::ResetViewPort() {
    pc_.graphics.set_viewport(0, 0, pc::kScreenW - 1, pc::kScreenH - 1, false);
    SetStrokeFont(kStrokeDefaultFont | 2);
}

}  // namespace screen
