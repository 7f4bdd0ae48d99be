// The screens set their stroked texts in cells of 8s x 8s pixels at size s: a line is 8s pixels
// from its top to the capitals' foot, and a character takes about 0.7 of a cell. The marks of
// the Yugoslav letters are glyphs drawn over the stroked letters at fixed places, so the line
// keeps room above the capitals. Hershey's triplex letters are set wider than that; the table
// narrows them.
#include <algorithm>
#include <climits>

#include "font_sources.h"

namespace bgi_fonts_tool {

namespace {

// Table units per source unit: across, down. Both come out the same size in pixels.
constexpr int kAcross = 10, kDown = 13;
// Room above the capitals, as a part of the capitals' height.
constexpr int kRoomAbove[2] = {2, 7};
// Space left beside the strokes of a glyph whose advance the source gives too short.
constexpr int kBearing = 2;

// Widens the side of the advance that the strokes overflow (the source's J advances by 0).
void hold_the_ink(StrokeGlyph& g) {
    int lo = INT_MAX, hi = INT_MIN;
    for (const auto& p : g.points) {
        if (p[0] == kPenUp) continue;
        lo = std::min(lo, p[0]);
        hi = std::max(hi, p[0]);
    }
    if (lo > hi) return;  // no strokes: a blank of its own width
    if (lo < g.left) g.left = lo - kBearing;
    if (hi > g.right) g.right = hi + kBearing;
}

bool in_table_range(int v) { return v > kPenUp && v <= SHRT_MAX; }

bool scale_glyph(StrokeGlyph& g) {
    g.left *= kAcross;
    g.right *= kAcross;
    bool ok = in_table_range(g.left) && in_table_range(g.right);
    for (auto& p : g.points) {
        if (p[0] == kPenUp) continue;
        p[0] *= kAcross;
        p[1] *= kDown;
        ok = ok && in_table_range(p[0]) && in_table_range(p[1]);
    }
    return ok;
}

}  // namespace

bool fit_stroke_font(StrokeFont& font, std::string& error) {
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        hold_the_ink(font.glyphs[i]);
        if (!scale_glyph(font.glyphs[i])) {
            error = "glyph " + std::to_string(32 + i) + " leaves the table's range";
            return false;
        }
    }
    font.cap_top *= kDown;
    font.baseline *= kDown;
    font.top = font.cap_top - (font.baseline - font.cap_top) * kRoomAbove[0] / kRoomAbove[1];
    return true;
}

}  // namespace bgi_fonts_tool
