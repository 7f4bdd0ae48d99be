// The program's own character set and the four pieces of the screen frame, built from the
// readable sources in data/glyphs/ into the plc_fontdata library.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace screen {

constexpr int kGlyphHeight = 16;
constexpr size_t kGlyphFontSize = 256 * kGlyphHeight;  // glyph n at byte 16 n, bit 7 leftmost

// FrameImages: top, bottom, left, right in the graphics library's image format, each followed
// by 2 spare bytes.
constexpr size_t kFrameStripSize = 6726;  // 640 x 21: 4 + 21 rows x 4 planes x 80 bytes, + 2
constexpr size_t kFrameSideSize = 5262;   // 21 x 438: 4 + 438 rows x 4 planes x 3 bytes, + 2
constexpr size_t kFrameImagesSize = 2 * kFrameStripSize + 2 * kFrameSideSize;  // 23976
constexpr size_t kFrameTopOffset = 0;
constexpr size_t kFrameBottomOffset = kFrameStripSize;
constexpr size_t kFrameLeftOffset = 2 * kFrameStripSize;
constexpr size_t kFrameRightOffset = 2 * kFrameStripSize + kFrameSideSize;

extern const std::array<uint8_t, kGlyphFontSize> kGlyphFont;
extern const std::array<uint8_t, kFrameImagesSize> kFrameImages;

}  // namespace screen
