/*
 * Draws the fixed labels once, then rewrites single fields in place. Each changing text goes over
 * a box sized for its field, not for the text, so a shorter text leaves nothing of a longer one.
 */
#include "sim/sim_status_line.h"

#include <string>

#include "sim/sim_colours.h"

namespace sim {

namespace {

constexpr int kY = 468;
constexpr int kPassLabelX = 4, kPassCountX = 76, kRowLabelX = 280, kRowX = 297, kKeysX = 532;
constexpr int kPassCountCells = 10;  // the largest 32-bit count
constexpr int kAnswerCells = 19;     // up to where the pass count ends
constexpr int kRowCells = 3;
constexpr char kPassLabel[] = "prolaza:";
constexpr char kKeys[] = "Esc  Ctrl  ";
constexpr char kArrows[] = "\x18\x19";

void TextOnBox(Session& s, int x, std::string_view text, int cells) {
    // StrokeTextBox is given cells but no size, so the font must be set before it.
    s.scr().SetStrokeFont(screen::kStrokeDefaultFont | 1);
    s.scr().StrokeTextBox(x, kY, cells);
    ShowStrokeText(s, 1, x, kY, text);
}

}  // namespace

void DrawStatusLine(Session& s) {
    ShowStrokeText(s, 1, kPassLabelX, kY, kPassLabel);
    ShowStrokeText(s, 1, kRowLabelX, kY, "y:");
    ShowStrokeText(s, 1, kKeysX, kY, kKeys);
    // Measured while the font ShowStrokeText has just set is still selected.
    const int arrows_x = kKeysX + s.pc().graphics.text_width(kKeys);
    ShowGlyphText(s, arrows_x, kY, kArrows);
}

void ShowPassCount(Session& s, uint32_t count) {
    TextOnBox(s, kPassCountX, std::to_string(count), kPassCountCells);
}

void ShowTopRow(Session& s, int top_row) {
    // Rows count from 0 inside and from 1 on screen: top_row 0 shows as 1.
    TextOnBox(s, kRowX, std::to_string(top_row + 1), kRowCells);
}

// The wide box also covers the pass count, which returns with the next ShowPassCount.
void RestorePassLabel(Session& s) { TextOnBox(s, kPassLabelX, kPassLabel, kAnswerCells); }

void ShowRelayAnswer(Session& s, std::string_view answer) {
    TextOnBox(s, kPassLabelX, answer, kAnswerCells);
}

}  // namespace sim
