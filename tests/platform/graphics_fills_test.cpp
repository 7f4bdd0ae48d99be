// Filled polygons and bitmap text are written into the planes a run of bytes at a time; every
// pixel must be the one the pixel-by-pixel way gives, clipped or not, over whatever was there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bgi_fonts.h"
#include "graphics_test_fixture.h"
#include "platform/graphics.h"

namespace {

using graphics_test::Machine;

// Viewport corners in screen coordinates, both ends included. Even with clipping off, x1 and y1
// still shift what the library draws; only the limits stop applying.
struct Clip {
    int x1, y1, x2, y2;
    bool on;
};

// The screen edge limits every pixel, while the viewport does so only when clipping is on.
void Plot(pc::Vga& vga, const Clip& clip, int x, int y, int c) {
    if (x < 0 || y < 0 || x >= pc::kScreenW || y >= pc::kScreenH) return;
    if (clip.on && (x < clip.x1 || x > clip.x2 || y < clip.y1 || y > clip.y2)) return;
    vga.set_pixel(x, y, static_cast<uint8_t>(c));
}

// The interior as the scan-line fill first drew it: per row the edges' cuts, sorted, and the
// pixels between each pair one at a time. Points in screen coordinates.
void ReferenceInterior(pc::Vga& vga, const Clip& clip, const std::vector<int>& px,
                       const std::vector<int>& py, int c) {
    const int n = static_cast<int>(px.size());
    const int top = *std::min_element(py.begin(), py.end());
    const int bottom = *std::max_element(py.begin(), py.end());
    // Only rows on the screen are walked, as a polygon may reach far above or below it.
    for (int y = std::max(top, 0); y <= std::min(bottom, pc::kScreenH - 1); ++y) {
        std::vector<int> cuts;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n, ya = py[i], yb = py[j];
            // An edge owns its upper row but not its lower one. With edges from row 10 to 20 and
            // from 20 to 30, row 20 is cut by the second alone, so a shared corner is not counted
            // twice and the cuts on a row stay even in number. Level edges are left out, which
            // also keeps the division below from having a zero divisor.
            if (ya == yb || y < std::min(ya, yb) || y >= std::max(ya, yb)) continue;
            // Where the edge crosses the row, halves rounded away from zero: from (10,0) to
            // (20,4), row 1 gives 10 + 1 * 10 / 4 = 12.5, so 13.
            cuts.push_back(static_cast<int>(
                std::lround(px[i] + double(y - ya) * (px[j] - px[i]) / (yb - ya))));
        }
        std::sort(cuts.begin(), cuts.end());
        // Cuts pair up from the left, so a polygon that crosses itself has holes by the even-odd
        // rule. Both ends of a pair are painted.
        for (size_t k = 0; k + 1 < cuts.size(); k += 2)
            for (int x = cuts[k]; x <= cuts[k + 1]; ++x) Plot(vga, clip, x, y, c);
    }
}

// Fills the four planes with noise, 80 bytes a row over 480 rows, so a wrong write to untouched
// pixels is likely to show.
void Scribble(pc::Vga& vga, std::mt19937& rng) {
    for (auto& plane : vga.planes())
        for (int i = 0; i < 38400; ++i) plane[i] = static_cast<uint8_t>(rng());
}

template <class Pick>
Clip PickClip(Pick& pick) {
    // Values in braces are evaluated left to right, so the draws from the generator keep a fixed
    // order. The far corner is picked afterwards, from the near one onwards, so a viewport is
    // never inside out.
    Clip clip{pick(0, 639), pick(0, 479), 0, 0, pick(0, 1) == 1};
    clip.x2 = pick(clip.x1, 639), clip.y2 = pick(clip.y1, 479);
    if (pick(0, 3) == 0) clip = {0, 0, 639, 479, pick(0, 1) == 1};
    return clip;
}

std::string Describe(const Clip& clip) {
    return std::to_string(clip.x1) + "," + std::to_string(clip.y1) + "," + std::to_string(clip.x2) +
           "," + std::to_string(clip.y2) + (clip.on ? " on" : "");
}

// Upright rectangles (the boxes of every screen, corners in either order of going round) and
// polygons of any shape, small and large, on and off the screen.
TEST(GraphicsFills, PolygonsMatchThePixelByPixelScanLineFill) {
    // A fixed seed makes a failing round come back on the next run.
    std::mt19937 rng(29);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Machine fast, slow;
    for (int i = 0; i < 2000; ++i) {
        // Between fresh backgrounds the drawings pile up on both machines. One copy per hundred
        // rounds is enough because the test stops at the first difference.
        if (i % 100 == 0) {
            Scribble(fast.vga, rng);
            slow.vga.planes() = fast.vga.planes();
        }
        const Clip clip = PickClip(pick);
        // About a third of the rectangles are at most 12 pixels a side, so both edges often fall
        // within one or two bytes. A side may also be zero.
        const int span = pick(0, 2) == 0 ? 12 : 700;
        std::vector<int> xy;
        const int shape = pick(0, 2);
        if (shape < 2) {
            const int x1 = pick(-80, 720), y1 = pick(-80, 560);
            const int x2 = x1 + pick(-span, span), y2 = y1 + pick(-span, span);
            xy = shape == 0 ? std::vector<int>{x1, y1, x2, y1, x2, y2, x1, y2}
                            : std::vector<int>{x1, y1, x1, y2, x2, y2, x2, y1};
        } else {
            const int n = pick(3, 8);
            for (int k = 0; k < n; ++k) xy.insert(xy.end(), {pick(-80, 720), pick(-80, 560)});
        }
        const int fill = pick(0, 15), colour = pick(0, 15);
        const bool empty = pick(0, 5) == 0;
        std::string points;
        for (int v : xy) points += std::to_string(v) + " ";
        SCOPED_TRACE(testing::Message() << "points " << points << "clip " << Describe(clip)
                                        << " fill " << fill << (empty ? " empty" : ""));
        for (Machine* m : {&fast, &slow}) {
            m->gfx.set_viewport(clip.x1, clip.y1, clip.x2, clip.y2, clip.on);
            // The outline takes the line style and write mode, so they are set on both machines
            // alike.
            m->gfx.set_line_style(pc::bgi::kSolidLine, 0, pc::bgi::kNormWidth);
            m->gfx.set_write_mode(pc::bgi::kCopyPut);
            m->gfx.set_colour(colour);
            m->gfx.set_fill_style(empty ? pc::bgi::kEmptyFill : pc::bgi::kSolidFill, fill);
        }
        const int n = static_cast<int>(xy.size() / 2);
        fast.gfx.fill_poly(n, xy.data());
        std::vector<int> px, py;
        // The library takes points relative to the viewport, the reference in screen coordinates,
        // hence the added corner.
        for (int k = 0; k < n; ++k)
            px.push_back(xy[2 * k] + clip.x1), py.push_back(xy[2 * k + 1] + clip.y1);
        // An empty fill still paints its interior, with colour 0.
        ReferenceInterior(slow.vga, clip, px, py, empty ? 0 : fill);
        // The outline goes on after the interior, because the two share the edge pixels and the
        // outline colour must win. The modulo closes the figure: with four points, the last line
        // runs from 3 back to 0.
        for (int k = 0; k < n; ++k) {
            const int j = (k + 1) % n;
            slow.gfx.line(xy[2 * k], xy[2 * k + 1], xy[2 * j], xy[2 * j + 1]);
        }
        ASSERT_TRUE(fast.vga.planes() == slow.vga.planes());
    }
}

TEST(GraphicsFills, ClearedViewportsMatchThePixelByPixelClear) {
    std::mt19937 rng(30);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Machine fast, slow;
    for (int i = 0; i < 300; ++i) {
        // Fresh noise in each round, since a cleared area would give the next clear nothing to do.
        Scribble(fast.vga, rng);
        slow.vga.planes() = fast.vga.planes();
        const Clip clip = PickClip(pick);
        SCOPED_TRACE("viewport " + Describe(clip));
        fast.gfx.set_viewport(clip.x1, clip.y1, clip.x2, clip.y2, clip.on);
        fast.gfx.clear_viewport();
        // The flag for clipping is not looked at here: the viewport is cleared to its corners
        // either way.
        for (int y = clip.y1; y <= clip.y2; ++y)
            for (int x = clip.x1; x <= clip.x2; ++x) slow.vga.set_pixel(x, y, 0);
        ASSERT_TRUE(fast.vga.planes() == slow.vga.planes());
    }
}

// Each font pixel a square of size x size, clipped pixel by pixel; texts start anywhere, on a
// byte boundary or not, partly off the screen or the viewport.
TEST(GraphicsFills, BitmapTextMatchesThePixelByPixelGlyphs) {
    std::mt19937 rng(31);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Machine fast, slow;
    for (int i = 0; i < 1500; ++i) {
        if (i % 100 == 0) {
            Scribble(fast.vga, rng);
            slow.vga.planes() = fast.vga.planes();
        }
        const Clip clip = PickClip(pick);
        const int size = pick(0, 1) ? pick(1, 2) : pick(1, 10), colour = pick(0, 15);
        std::string text(static_cast<size_t>(pick(1, 6)), ' ');
        // Any byte is a valid character here; the cast to unsigned in the lookup below keeps codes
        // from 128 up from indexing backwards.
        for (char& ch : text) ch = static_cast<char>(pick(0, 255));
        const int x = pick(-100, 700), y = pick(-100, 540);
        SCOPED_TRACE(testing::Message() << "text at " << x << "," << y << " size " << size
                                        << " clip " << Describe(clip) << " colour " << colour);
        fast.gfx.set_viewport(clip.x1, clip.y1, clip.x2, clip.y2, clip.on);
        fast.gfx.set_text_style(pc::bgi::kDefaultFont, pc::bgi::kHorizDir, size);
        fast.gfx.set_text_justify(pc::bgi::kLeftText, pc::bgi::kTopText);
        fast.gfx.set_colour(colour);
        // The viewport corner is taken off so that the text lands at x, y on the screen, where the
        // reference plots it.
        fast.gfx.out_text_xy(x - clip.x1, y - clip.y1, text);
        for (size_t k = 0; k < text.size(); ++k) {
            const uint8_t* glyph = &bgi_fonts::kFont8x8[static_cast<uint8_t>(text[k]) * 8];
            // Characters advance by 8 pixels times the size: at size 2 the fourth one starts 48
            // pixels to the right.
            const int left = x + static_cast<int>(k) * 8 * size;
            for (int r = 0; r < 8; ++r)
                for (int col = 0; col < 8; ++col) {
                    // The top bit is the leftmost pixel. Clear bits are passed over, so the
                    // background shows through between the strokes.
                    if (!(glyph[r] & (0x80 >> col))) continue;
                    for (int dy = 0; dy < size; ++dy)
                        for (int dx = 0; dx < size; ++dx)
                            Plot(slow.vga, clip, left + col * size + dx, y + r * size + dy, colour);
                }
        }
        ASSERT_TRUE(fast.vga.planes() == slow.vga.planes());
    }
}

}  // namespace
