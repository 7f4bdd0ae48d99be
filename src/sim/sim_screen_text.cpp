// The simulator's texts and its input line, all in the text colour.
#include "screen/input_line.h"
#include "sim/sim_colours.h"
#include "sim/sim_session.h"

namespace sim {

namespace {

constexpr uint8_t kInputLength = 8;

}  // namespace

void ShowGlyphText(Session& s, int x, int y, std::string_view text) {
    s.scr().SetTextColour(kTextColour);
    s.scr().DrawGlyphText(x, y, text);
}

void ShowGlyphTextCentred(Session& s, int x, int y, std::string_view text) {
    s.scr().SetTextColour(kTextColour);
    s.scr().DrawGlyphTextCentred(x, y, text);
}

void ShowStrokeText(Session& s, int size, int x, int y, std::string_view text) {
    s.scr().SetStrokeFont(screen::kStrokeDefaultFont | size);
    s.pc().graphics.set_colour(kTextColour);
    s.scr().DrawStrokeText(x, y, text);
}

void ShowStrokeTextAtCell(Session& s, int size, int column, int row, std::string_view text) {
    s.scr().SetStrokeFont(screen::kStrokeDefaultFont | size);
    s.pc().graphics.set_colour(kTextColour);
    s.scr().DrawStrokeTextAtCell(column, row, text);
}

std::string_view ReadInputLine(Session& s) {
    // The field is drawn in 16-pixel cells: the font must match.
    s.scr().SetStrokeFont(screen::kStrokeDefaultFont | 2);
    s.pc().graphics.set_colour(kTextColour);
    screen::InputFileName(s.scr(), s.keys(), kInputLength);
    return s.scr().state().name_text;
}

}  // namespace sim
