// The help of the main menu: a menu of six topics in the stroked font; a topic is shown in the
// text mode with the glyph font and scrolls smoothly until Esc brings the menu back.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "screen/keyboard.h"
#include "screen/screen.h"

namespace desk {

// Where the topic texts come from (the auxiliary data file, kept open while the help runs).
// open and read_failed end the program on a disk error and do not return then.
struct HelpSource {
    std::function<void()> open;
    // Reads topic 1..6 into the start of buffer; false on a seek or read error.
    std::function<bool(int topic, std::span<uint8_t> buffer, uint32_t* length)> read;
    std::function<void()> read_failed;
    std::function<void()> close;
};

// Runs the help until Esc in its menu; the work area is left cleared, the palette black.
void ShowHelp(screen::Screen& scr, screen::Keys& keys, const HelpSource& source);

}  // namespace desk
