// Stroked text gathers its strokes and paints them a byte at a time; every pixel must be the
// one that drawing each stroke as a line gives, for every size, position and clip box.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bgi_fonts.h"
#include "graphics_test_fixture.h"

namespace {

using graphics_test::Machine;
using namespace pc::bgi;

// Font units to pixels, as the library scales them: 31 steps of a size-4 line, then the
// size's ratio, halves rounded upwards.
int StrokePixels(int units, int size) {
    constexpr int kRatio[11][2] = {{0, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                   {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};
    const long a = long(units) * 31 * kRatio[size][0];
    const long b = long(bgi_fonts::kTripBaseline - bgi_fonts::kTripTop) * kRatio[size][1];
    long q = (2 * a + b) / (2 * b);
    if ((2 * a + b) % (2 * b) < 0) --q;
    return static_cast<int>(q);
}

// The text as it was first drawn: each stroke one solid line in the drawing colour.
void ReferenceText(pc::Graphics& gfx, int x, int y, int size, const std::string& s) {
    int pen = 0;
    for (char ch : s) {
        const int i = static_cast<uint8_t>(ch) - bgi_fonts::kTripFirstCode;
        if (i < 0 || i >= bgi_fonts::kTripCount) continue;
        const bgi_fonts::StrokeGlyph& g = bgi_fonts::kTripGlyphs[i];
        bool down = false;
        int last_x = 0, last_y = 0;
        for (int k = 0; k < g.count; ++k) {
            const int16_t* p = bgi_fonts::kTripPoints[g.first + k];
            if (p[0] == bgi_fonts::kPenUp) {
                down = false;
                continue;
            }
            const int px = x + StrokePixels(pen + p[0] - g.left, size);
            const int py = y + StrokePixels(p[1] - bgi_fonts::kTripTop, size);
            if (down) gfx.line(last_x, last_y, px, py);
            last_x = px, last_y = py, down = true;
        }
        pen += g.right - g.left;
    }
}

TEST(GraphicsStrokeText, MatchesTheTextDrawnStrokeByStroke) {
    std::mt19937 rng(29);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Machine fast, slow;
    fast.gfx.register_trip_font();
    for (int i = 0; i < 600; ++i) {
        if (i % 50 == 0) {  // texts go on top of texts, and now and then on a fresh mess
            for (auto& plane : fast.vga.planes())
                for (int b = 0; b < 38400; ++b) plane[b] = static_cast<uint8_t>(rng());
            slow.vga.planes() = fast.vga.planes();
        }
        int x1 = pick(0, 639), y1 = pick(0, 479);
        int x2 = pick(x1, 639), y2 = pick(y1, 479);
        if (pick(0, 3) == 0) x1 = 0, y1 = 0, x2 = 639, y2 = 479;
        const bool clip = pick(0, 3) != 0;
        const int size = pick(1, 10), colour = pick(0, 15);
        // Every glyph, codes without one, and positions from well off the screen to inside it.
        std::string text;
        for (int n = pick(0, 12); n > 0; --n) text += static_cast<char>(pick(20, 140));
        const int x = pick(-300, 700), y = pick(-150, 520);
        SCOPED_TRACE(testing::Message() << "text \"" << text << "\" size " << size << " at " << x
                                        << "," << y << " viewport " << x1 << "," << y1 << "," << x2
                                        << "," << y2 << (clip ? " clipped" : ""));
        for (Machine* m : {&fast, &slow}) {
            m->gfx.set_viewport(x1, y1, x2, y2, clip);
            m->gfx.set_colour(colour);
        }
        fast.gfx.set_text_style(kTriplexFont, kHorizDir, size);
        fast.gfx.set_text_justify(kLeftText, kTopText);
        fast.gfx.out_text_xy(x, y, text);
        ReferenceText(slow.gfx, x, y, size, text);
        ASSERT_TRUE(fast.vga.planes() == slow.vga.planes());
    }
}

}  // namespace
