// Stroked text through the graphics library (titles, the input line, the help menu).
#include "screen/screen.h"

namespace screen {

namespace {
constexpr size_t kStrokeTextMax = 79;
}

// The high byte picks the font and the low byte the size, so 0104h is font 1 at size 4. The size
// is also kept because the cell and box calls work out their cell from it.
void Screen::SetStrokeFont(uint16_t font_and_size) {
    const uint8_t size = font_and_size & 0xFF;
    pc_.graphics.set_text_style(font_and_size >> 8, pc::bgi::kHorizDir, size);
    st_.stroke_size = size;
}

void Screen::DrawStrokeText(int x, int y, std::string_view s) {
    const int offset = st_.stroke_text_offset;
    pc_.graphics.out_text_xy(x + offset, y + offset, s.substr(0, kStrokeTextMax));
}

// The shadow goes down first so that the text covers it. stroke_text_offset plays no part here,
// and TextColour stays the drawing colour.
void Screen::DrawStrokeTextShadow(int x, int y, std::string_view s) {
    s = s.substr(0, kStrokeTextMax);
    auto& g = pc_.graphics;
    g.set_colour(ShadowColour());
    g.out_text_xy(x + 2, y + 2, s);
    g.set_colour(TextColour());
    g.out_text_xy(x, y, s);
}

// Columns and rows count from 1: at size 2, column 3 starts at x = 33.
void Screen::DrawStrokeTextAtCell(int column, int row, std::string_view s) {
    const int cell = 8 * st_.stroke_size;
    DrawStrokeText((column - 1) * cell + 1, (row - 1) * cell + 1, s);
}

void Screen::StrokeTextBox(int x, int y, int n) {
    const int cell = 8 * st_.stroke_size;
    FillBox(x, y, x + cell * n - 1, y + cell, st_.stroke_box_colour);
}

void Screen::DrawStrokeTextOnBox(int x, int y, std::string_view s, int n) {
    StrokeTextBox(x, y, n);
    DrawStrokeText(x, y, s);
}

}  // namespace screen
