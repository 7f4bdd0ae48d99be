/*
 * Draws the fixed part of the editor screen: a dotted separator, two coloured bands and the key
 * legend. SetUpEditorScreen blanks the palette and clears the screen first, then selects the font
 * that DrawLegend relies on for its table of lines.
 */
#include "ladder/editor_screen.h"

namespace ladder {

namespace {

struct LegendLine {
    int x, y;
    const char* text;
};

// The key legend, in the library's default font at size 1.
constexpr LegendLine kLegend[] = {
    {12, 409, "[sh+] \x1B \x19 \x18 \x1A  Ent/\x1B"},
    {232, 408, "F2:sim.      F4:save      F8:load      F12:print"},
    {224, 422, "ESC:menu      ^Q:quit      ^N:new     [sh+]^F:find"},
    {224, 437,
     "[sh+] 1:rel  Home:"
     "\xDA"
     "  [sh+] spa:"
     "\xB1"
     "  5:cnt  H:"
     "\xC5"
     "  L:"
     "\xB4"},
    {224, 448,
     "[sh+] 0:out   End:"
     "\xC0"
     "  [sh+] C:comp 3:hr   A:"
     "\xC3"
     "  Y:"
     "\xC2"},
    {256, 459,
     "^F1:top  Pgup:"
     "\xBF"
     "  [sh+] Tab:"
     "\xC4"
     "  `:"
     "\xB3"
     "    B:"
     "\xC1"
     "  T:text"},
    {256, 470,
     "^F5:bot  Pgdn:"
     "\xD9"
     "    [^] Ins:line/lab    ^Del:line"},
};

void DrawSeparator(pc::Graphics& g) {
    g.set_line_style(pc::bgi::kDottedLine, 0, pc::bgi::kNormWidth);
    g.line(1, kViewPixelRows, 638, kViewPixelRows);
    // Back to solid, because the line style stays in force and later lines would come out dotted
    // as well.
    g.set_line_style(pc::bgi::kSolidLine, 0, pc::bgi::kNormWidth);
}

void DrawLegend(screen::Screen& scr) {
    // The bands are filled before the text goes on; in the other order they would cover the legend
    // lines that lie on them.
    scr.FillBox(210, 404, 639, 418, 2);
    scr.FillBox(210, 419, 639, 433, 1);
    for (const LegendLine& l : kLegend) scr.DrawStrokeText(l.x, l.y, l.text);
    // The size changes for the two position labels and stays selected when SetUpEditorScreen
    // returns.
    scr.SetStrokeFont(screen::kStrokeDefaultFont | 2);
    scr.DrawStrokeText(12, 423, "x:");
    scr.DrawStrokeText(92, 423, "y:");
}

}  // namespace

void SetUpEditorScreen(Editor& ed) {
    screen::Screen& scr = ed.scr;
    pc::Graphics& g = scr.pc().graphics;
    scr.BlackPalette();
    scr.ClearScreen();
    scr.pc().video.set_overscan(0);
    g.set_text_justify(pc::bgi::kLeftText, pc::bgi::kTopText);
    ed.loop.shown_view_top = kNotShown;
    scr.SetStrokeFont(screen::kStrokeDefaultFont | 1);
    DrawSeparator(g);
    DrawLegend(scr);
}

}  // namespace ladder
