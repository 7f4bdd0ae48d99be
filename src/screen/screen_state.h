// Everything the screen, keyboard and dialog layer remembers between calls: the colour table and
// the user's colour block, the text state of the glyph and stroked text, the event-wait flag,
// the last key and the short texts passed between features, and the two big shared buffers.
// One instance lives in the program's state object for the whole run.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "auxfile/colour_block.h"

namespace screen {

using Rgb = std::array<uint8_t, 3>;  // 6-bit DAC components red, green, blue
using Palette = std::array<Rgb, 16>;
using auxfile::ColourBlock;

constexpr Palette kDefaultPalette16 = {{{18, 14, 11},
                                        {15, 11, 8},
                                        {12, 8, 5},
                                        {0, 0, 0},
                                        {8, 8, 8},
                                        {16, 16, 16},
                                        {24, 24, 24},
                                        {32, 32, 32},
                                        {42, 42, 42},
                                        {52, 52, 52},
                                        {63, 63, 63},
                                        {53, 52, 34},
                                        {63, 56, 4},
                                        {27, 26, 8},
                                        {37, 30, 0},
                                        {32, 63, 63}}};
using auxfile::kDefaultColourSettings;

constexpr size_t kScreenSaveBufferSize = 65520;
constexpr size_t kWorkBufferSize = 43206;
constexpr size_t kNameTextMax = 42;
constexpr size_t kMessageTextMax = 79;
constexpr size_t kMaxStringLen = 255;  // length-prefixed strings

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Ends the program (FatalExit of the start-up unit) with a message; installed by the program's
// owner. It must not return: it ends by throwing pc::ProgramEnd. When none is installed, or it
// returns, the screen layer logs the message and ends with exit code 0 itself.
using FatalHandler = std::function<void(const std::string& message)>;

struct ScreenState {
    ScreenState() : screen_save_buffer(kScreenSaveBufferSize), work_buffer(kWorkBufferSize) {}
    // The BIOS keeps the address of event_flag while a wait is pending.
    ScreenState(const ScreenState&) = delete;
    ScreenState& operator=(const ScreenState&) = delete;

    // --- colours --------------------------------------------------------------------------
    Palette palette16 = kDefaultPalette16;                 // Palette16: what colour i looks like
    ColourBlock colour_settings = kDefaultColourSettings;  // ColourSettings (user's 9 bytes)

    // --- text state ----------------------------------------------------------------------
    Point text_origin;               // TextOrigin: added to every glyph-text call but the fast one
    uint16_t colour_word = 15;       // TextColour in the low byte, ShadowColour in the high byte
    Point cell_origin;               // CellOrigin: origin of DrawGlyphTextFast
    uint8_t stroke_size = 1;         // StrokeSize: last size given to SetStrokeFont
    uint8_t stroke_text_offset = 0;  // StrokeTextOffset
    uint8_t stroke_box_colour = 0;   // StrokeBoxColour
    uint8_t fade_pending = 1;        // FadePending: next ShowPalette fades in
    bool fast_start = false;         // FastStart ("/FAST"): no fade-ins for the whole run

    // --- timing ----------------------------------------------------------------------------
    // Completion flag of the BIOS event wait (bit 7 set when the time is up). FFh at start so
    // that waiting before any timer was started returns at once.
    uint8_t event_flag = 0xFF;

    // --- keyboard and short texts ---------------------------------------------------------------
    uint8_t last_key = 0;              // LastKey
    uint8_t saved_keyboard_flags = 0;  // copy taken by SaveKeyboardFlags
    std::string name_text;             // NameText, up to 42 bytes
    std::string message_text;          // MessageText, up to 79 bytes

    // --- shared buffers (allocated once) ---------------------------------------------------
    std::vector<uint8_t> screen_save_buffer;  // ScreenSaveBuffer, 65520 bytes
    std::vector<uint8_t> work_buffer;         // WorkBuffer, 43206 bytes

    FatalHandler fatal_exit;
};

inline uint8_t TextColourOf(const ScreenState& s) { return s.colour_word & 0xFF; }
inline uint8_t ShadowColourOf(const ScreenState& s) { return s.colour_word >> 8; }

}  // namespace screen
