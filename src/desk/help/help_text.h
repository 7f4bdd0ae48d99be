// A help topic on the text screen: the text laid out into the 80 x 25 colour text buffer, and
// the smooth scroll over it (CRTC start address by whole lines, preset row scan by scan lines).
#pragma once
#include <cstdint>
#include <span>

#include "screen/key_codes.h"

namespace desk {

constexpr int kTextLineBytes = 160;  // 80 cells of character and attribute
constexpr int kHelpScreenLines = 25;
// Whole lines the 32 KB text buffer holds; a text that runs on is cut there.
constexpr int kHelpBufferLines = 32768 / kTextLineBytes;  // 204
constexpr uint8_t kHelpAttribute = 0x0F;
constexpr int kScanLinesPerRow = 16;

// Clears the text buffer (character 0, attribute 0Fh) and writes the text from the top left:
// CR moves to the start of the next line and skips the byte after it (the LF), TAB writes 8
// blanks, 'W' 4 blanks, any other byte itself. Nothing is written past the buffer's last whole
// line. Returns Smax, the largest start offset, so that the text's last line can reach the
// bottom row of the screen.
uint32_t LoadHelpText(std::span<const uint8_t> text, std::span<uint8_t> text_buffer);

enum class ScrollDirection : uint8_t { kStill = 0, kUp = screen::KeyUp, kDown = screen::KeyDown };

struct HelpScroll {
    uint32_t start = 0;  // S: bytes into the text buffer, a multiple of 160
    int fine = 0;        // F: the preset row scan, 0..15
    int step = 1;        // v: scan lines per frame, 1 or 4
    ScrollDirection direction = ScrollDirection::kStill;
    uint32_t start_max = 0;  // Smax
};

// What a key does to the scroll (KeyNone: nothing). Home and End jump to the top and the end.
void SteerHelpScroll(HelpScroll& s, screen::KeyCode key);
// One frame's move in the current direction; at the top or the end the scroll stops.
void MoveHelpScroll(HelpScroll& s);

}  // namespace desk
