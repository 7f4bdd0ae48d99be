// The graphics library's two built-in fonts, as tables generated at build time from
// font8x8.txt (the 8 x 8 bitmap font) and a Hershey triplex roman file (the "TRIP" font).
#pragma once
#include <cstdint>

namespace bgi_fonts {

// 256 glyphs, 8 bytes each, byte r the pixel row r from the top, bit 7 the leftmost pixel.
extern const uint8_t kFont8x8[256 * 8];

// Stroked glyphs for codes 32 .. 32 + kTripCount - 1. Coordinates are font units of the same
// size across and down, x to the right, y downwards; a glyph advances by right - left. A point
// {kPenUp, kPenUp} lifts the pen.
struct StrokeGlyph {
    int16_t left, right;
    uint16_t first, count;  // into kTripPoints
};
constexpr int kTripFirstCode = 32;
constexpr int16_t kPenUp = -32768;
extern const int kTripCount;
extern const int kTripTop;       // y of the line's top, with room above the capitals
extern const int kTripBaseline;  // y of the capitals' foot
extern const StrokeGlyph kTripGlyphs[];
extern const int16_t kTripPoints[][2];

}  // namespace bgi_fonts
