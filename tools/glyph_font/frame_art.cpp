// Reads the frame description and paints the four frame pieces with the bevel rule.
#include <algorithm>
#include <sstream>

#include "glyph_sources.h"

namespace glyph_font_tool {

namespace {

// The frame is 21 pixels thick, so ring distances run from 0 at the screen edge to 20.
constexpr int kScreenW = 640, kScreenH = 480, kFrameWidth = 21;

// Reads one line token by token. The fourth word decides the form: "dither" takes two more
// numbers, anything else must itself be the light colour, which is why it is read as text first.
bool ParseRing(const std::string& line, FrameRing& ring) {
    std::istringstream in(line);
    std::string word, kind;
    if (!(in >> word >> ring.first >> ring.last) || word != "ring") return false;
    if (!(in >> kind)) return false;
    if (kind == "dither") {
        ring.dither = true;
        if (!(in >> ring.light >> ring.dark)) return false;
    } else {
        // std::stoi throws when the word is no number or does not fit an int; the catch turns that
        // into a plain refusal, which the caller reports with its line number.
        try {
            ring.light = std::stoi(kind);
        } catch (...) {
            return false;
        }
        if (!(in >> ring.dark)) return false;
    }
    std::string rest;
    // A further word after the last colour makes the whole line invalid.
    if (in >> rest) return false;
    auto colour_ok = [](int c) { return c >= 0 && c <= 15; };
    // ParseFrameRings indexes its cover table with these distances unchecked, so the range must be
    // enforced here. The colour limit of 15 matches the four planes written per pixel.
    return ring.first >= 0 && ring.last >= ring.first && ring.last < kFrameWidth &&
           colour_ok(ring.light) && colour_ok(ring.dark);
}

// Colour of a frame pixel: its ring by the distance from the nearest screen edge; bevels light
// on the top and left sides and dark on the bottom and right, split on the corner diagonals.
int FramePixel(const std::vector<const FrameRing*>& by_distance, int x, int y) {
    // Example: pixel (5, 470) is 5 from the left and 9 from the bottom, so d is 5 and it takes the
    // light colour of ring 5.
    const int near_top_left = std::min(x, y);
    const int near_bottom_right = std::min(kScreenW - 1 - x, kScreenH - 1 - y);
    const int d = std::min(near_top_left, near_bottom_right);
    const FrameRing& ring = *by_distance[d];
    // The checkerboard follows screen coordinates, not piece coordinates, so the pattern runs on
    // unbroken from one piece to the next.
    if (ring.dither) return (x + y) % 2 == 0 ? ring.light : ring.dark;
    // A tie goes to light: (636, 3) is 3 away from both the top and the right edge.
    return near_top_left <= near_bottom_right ? ring.light : ring.dark;
}

// Low byte first: 639 is stored as 7F 02.
void AppendWord(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// One piece in the image format: width-1, height-1, then per row the four planes' bytes.
void AppendImage(std::vector<uint8_t>& out, const std::vector<const FrameRing*>& by_distance,
                 int x0, int y0, int w, int h) {
    AppendWord(out, w - 1);
    AppendWord(out, h - 1);
    // Rounded up to whole bytes: 640 pixels take 80 bytes, 21 pixels take 3.
    const int row_bytes = (w + 7) / 8;
    for (int y = y0; y < y0 + h; ++y) {
        for (int plane = 0; plane < 4; ++plane) {
            for (int b = 0; b < row_bytes; ++b) {
                uint8_t bits = 0;
                for (int i = 0; i < 8; ++i) {
                    const int x = x0 + 8 * b + i;
                    // The width test must come first. In the right piece x0 is 619 and x reaches
                    // 642, where FramePixel would index by_distance with -3. The unused low bits
                    // of the last byte become 0.
                    const bool on = x < x0 + w && (FramePixel(by_distance, x, y) >> plane) & 1;
                    // Shifting left puts the leftmost pixel of each group of eight in the highest
                    // bit.
                    bits = static_cast<uint8_t>((bits << 1) | on);
                }
                out.push_back(bits);
            }
        }
    }
    AppendWord(out, 0);  // the two spare bytes of every piece
}

}  // namespace

bool ParseFrameRings(const std::string& text, std::vector<FrameRing>& rings, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int line_no = 0;
    // Counts how many rings claim each distance; gaps and overlaps both show up as a count other
    // than 1.
    std::vector<int> cover(kFrameWidth, 0);
    while (std::getline(in, line)) {
        ++line_no;
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        FrameRing ring;
        if (!ParseRing(line, ring)) {
            error = "line " + std::to_string(line_no) +
                    ": expected 'ring FIRST LAST LIGHT DARK'"
                    " or 'ring FIRST LAST dither A B' (distances 0..20, colours 0..15)";
            return false;
        }
        for (int d = ring.first; d <= ring.last; ++d) ++cover[d];
        rings.push_back(ring);
    }
    for (int d = 0; d < kFrameWidth; ++d) {
        // Rings 0..4 and 4..20 would leave cover[4] at 2 and fail here.
        if (cover[d] != 1) {
            error = "distance " + std::to_string(d) + " must belong to exactly one ring";
            return false;
        }
    }
    return true;
}

// Needs rings that passed ParseFrameRings: a distance without a ring would leave a null pointer
// that FramePixel dereferences.
std::vector<uint8_t> RenderFrameImages(const std::vector<FrameRing>& rings) {
    std::vector<const FrameRing*> by_distance(kFrameWidth, nullptr);
    for (const FrameRing& r : rings) {
        for (int d = r.first; d <= r.last; ++d) by_distance[d] = &r;
    }
    // The top and bottom pieces own the corners, so the sides cover just the 438 rows between
    // them.
    const int side_h = kScreenH - 2 * kFrameWidth;
    std::vector<uint8_t> out;
    AppendImage(out, by_distance, 0, 0, kScreenW, kFrameWidth);
    AppendImage(out, by_distance, 0, kScreenH - kFrameWidth, kScreenW, kFrameWidth);
    AppendImage(out, by_distance, 0, kFrameWidth, kFrameWidth, side_h);
    AppendImage(out, by_distance, kScreenW - kFrameWidth, kFrameWidth, kFrameWidth, side_h);
    return out;
}

}  // namespace glyph_font_tool
