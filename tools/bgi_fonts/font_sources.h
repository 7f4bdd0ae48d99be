// Readers for the two font sources of the graphics library and writers of their C++ tables.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bgi_fonts_tool {

// The 8 x 8 bitmap font: 256 glyphs of 8 row bytes, bit 7 the leftmost pixel.
using BitmapFont = std::array<uint8_t, 256 * 8>;

// Parses the ASCII-art source (see data/bgi/font8x8.txt). Returns false with a message naming
// the line when the source is malformed or a code is missing or given twice.
bool parse_bitmap_font(const std::string& text, BitmapFont& font, std::string& error);
std::string bitmap_font_table(const BitmapFont& font);

// A stroked font read from a Hershey .jhf file: one glyph per line (or run of continued
// lines), glyphs in code order from 32.
struct StrokeGlyph {
    int left = 0, right = 0;
    std::vector<std::array<int, 2>> points;  // {kPenUp, kPenUp} lifts the pen
};
constexpr int kPenUp = -32768;
struct StrokeFont {
    std::vector<StrokeGlyph> glyphs;
    int top = 0;                    // the line's top; the capitals' top until fitted
    int cap_top = 0, baseline = 0;  // measured on 'H'
};

bool parse_hershey_font(const std::string& text, StrokeFont& font, std::string& error);
// Gives a parsed font the proportions of the screens that draw it (stroke_proportions.cpp).
// Returns false with a message when a coordinate would leave the table's range.
bool fit_stroke_font(StrokeFont& font, std::string& error);
std::string stroke_font_table(const StrokeFont& font, const std::string& source_name);

}  // namespace bgi_fonts_tool
