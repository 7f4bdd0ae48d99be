/*
 * Paints the main menu in layers, so the order of the calls counts: the emblem and the names, then
 * the panels with their title bars, and the column texts last because they stand on the panels. A
 * column's text can also be drawn alone, in another colour over its existing panel. For that
 * reason the text routine sets the shadow colour and the vertical origin itself instead of relying
 * on what was drawn before.
 */
#include "desk/menu_screen.h"

namespace desk {

namespace {

constexpr int kPanelTop = 306, kTitleBarBottom = 324;
constexpr uint8_t kPanelAttr = 0x63;
constexpr int kTitleBarColour = 5;
constexpr uint8_t kColumnShadow = 5;

struct Panel {
    int x1, x2, y2;
};
constexpr Panel kPanels[3] = {{38, 220, 407}, {248, 428, 425}, {458, 596, 443}};

void DrawEmblem(Desk& desk) {
    auto& g = desk.pc.graphics;
    g.set_colour(8);
    g.set_fill_style(pc::bgi::kSolidFill, 8);
    const int diamond[8] = {320, 63, 347, 90, 320, 117, 293, 90};
    g.fill_poly(4, diamond);
    // The mark: five bars rising left to right, like a signal coming up.
    for (int i = 0; i < 5; ++i) {
        // The bars start at x 311, 315, 319, 323 and 327 and share the bottom at 105, while their
        // tops climb from 93 to 77.
        const int x = 311 + 4 * i;
        desk.screen.FillBox(x, 93 - 4 * i, x + 2, 105, 0);
    }
}

void DrawNames(Desk& desk) {
    namespace bgi = pc::bgi;
    auto& g = desk.pc.graphics;
    g.set_text_justify(bgi::kCenterText, bgi::kCenterText);
    g.set_text_style(bgi::kTriplexFont, bgi::kHorizDir, 4);
    g.set_colour(2);
    // The colour 2 copies lie right of and below the colour 15 one, which goes on last and leaves
    // them showing as a shadow.
    g.out_text_xy(322, 171, "Velmar Co");
    g.out_text_xy(321, 172, "Velmar Co");
    g.set_colour(15);
    g.out_text_xy(319, 170, "Velmar Co");
    g.set_text_style(bgi::kDefaultFont, bgi::kHorizDir, 2);
    g.set_colour(2);
    g.out_text_xy(322, 233, "PLC vorlan");
    g.set_colour(15);
    g.out_text_xy(319, 230, "PLC vorlan");
    desk.screen.ResetTextOrigin();
    desk.screen.SetTextColour(2);
    desk.screen.DrawGlyphText(371, 209, "\x08");
    desk.screen.SetTextColour(15);
    desk.screen.DrawGlyphText(369, 207, "\x08");
}

}  // namespace

uint8_t MenuColumnColour(int column, uint8_t current) {
    // Columns count from 1 but current counts from 0: with current at 1, column 2 gets the current
    // colour.
    return column - 1 == current ? kCurrentColumnColour : kOtherColumnColour;
}

void DrawColumnText(Desk& desk, int column, uint8_t colour) {
    desk.screen.SetShadowColour(kColumnShadow);
    desk.screen.state().text_origin.y = kPanelTop;
    desk.screen.DrawMenuColumn(column, colour);
}

void DrawMenuScreen(Desk& desk) {
    DrawEmblem(desk);
    DrawNames(desk);
    for (const Panel& p : kPanels) {
        desk.screen.DrawPanel(p.x1, kPanelTop, p.x2, p.y2, kPanelAttr);
        desk.screen.FillBox(p.x1, kPanelTop, p.x2, kTitleBarBottom, kTitleBarColour);
    }
    for (int column = 1; column <= 3; ++column) {
        DrawColumnText(desk, column, MenuColumnColour(column, desk.menu_column));
    }
}

}  // namespace desk
