// The three columns of the main menu: titles and items with their underlined hot-key glyphs.
#include "screen/screen.h"

namespace screen {

// The literals are split because a hex escape takes in every hex digit that follows it: "\xF3"
// joined to "ditor" would swallow the d.
const std::array<MenuColumnText, 3> kMenuColumns = {{
    {"PROGRAMI",
     91,
     {"\xF3"
      "ditor & kompajler",
      "dijagram "
      "\xF2"
      "reator",
      "program "
      "\x01"
      "isting",
      "\xA1"
      "elp"},
     4},
    {"KOMUNIKACIJA",
     91,
     {"\xA2"
      "pu{tanje programa",
      "\xF1"
      "izanje programa",
      "start "
      "\xA3"
      "ada",
      "pre"
      "\xF2"
      "id rada",
      "\xA0"
      "onitor"},
     5},
    {"OSTALO",
     69,
     {"\xF1"
      "irektorijumi",
      "\xF0"
      "oje",
      "bodna br"
      "\xA4"
      "ina",
      "\xE0\xE1\xE2"
      " "
      "\x14"
      "ort",
      "\x1D"
      "dresa PLCa",
      "\xF2"
      "raj rada"},
     6},
}};

namespace {
constexpr int kColumnX[3] = {38, 248, 458};
constexpr int kFirstItemY = 25, kItemPitch = 18;
}  // namespace

// Items use the colour after the title's, so one number from the caller picks two adjacent
// colours.
void Screen::DrawMenuColumn(int column, uint8_t colour) {
    const MenuColumnText& m = kMenuColumns[column - 1];
    SetTextColour(colour);
    // Only x is set; y stays as the caller left the origin. For column 2 the title is centred at
    // 248 + 91 = 339.
    st_.text_origin.x = kColumnX[column - 1];
    DrawGlyphTextCentred(m.title_x, 2, m.title);
    SetTextColour(colour + 1);
    for (int i = 0; i < m.count; ++i) {
        DrawGlyphTextCentredShadow(m.title_x, kFirstItemY + kItemPitch * i, m.items[i]);
    }
}

}  // namespace screen
