// The readable sources of GlyphFont and FrameImages and what the build makes of them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace glyph_font_tool {

// Glyph art: "glyph HH name" lines, each followed by 16 rows of 8 '#'/'.' pixels. Every code
// 00..FF exactly once. Returns false with a message naming the line on any fault.
bool ParseGlyphArt(const std::string& text, std::array<uint8_t, 4096>& font, std::string& error);

struct FrameRing {
    int first = 0, last = 0;  // distances from the outer edge
    bool dither = false;
    int light = 0, dark = 0;  // top/left and bottom/right colours, or the dither pair
};

// Frame description: "ring FIRST LAST LIGHT DARK" or "ring FIRST LAST dither A B" lines that
// cover the distances 0..20 each exactly once.
bool ParseFrameRings(const std::string& text, std::vector<FrameRing>& rings, std::string& error);

// The four frame pieces (top, bottom, left, right) in the image format, each + 2 bytes.
std::vector<uint8_t> RenderFrameImages(const std::vector<FrameRing>& rings);

// The C++ source of the font_data.h tables.
std::string FontDataSource(const std::array<uint8_t, 4096>& font,
                           const std::vector<uint8_t>& frame);

}  // namespace glyph_font_tool
