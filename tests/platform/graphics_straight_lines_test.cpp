// Straight lines are drawn a byte at a time; every pixel must be the one the pixel-by-pixel
// line gives, for every length and position, clipped or not, in every style and write mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "graphics_test_fixture.h"
#include "platform/graphics.h"
#include "platform/video_bios.h"
#include "support/quiet_ports.h"

namespace {

using graphics_test::Machine;

struct Clip {
    int x1, y1, x2, y2;
    bool on;
};

// The line as it was first drawn: Bresenham, one pixel at a time, a thick line three pixels
// across its main direction, each pixel clipped to the screen and, when clipping, the viewport.
void ReferenceLine(pc::Vga& vga, const Clip& clip, int x1, int y1, int x2, int y2, int c,
                   bool xor_put, uint16_t pattern, bool thick) {
    auto plot = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= pc::kScreenW || y >= pc::kScreenH) return;
        if (clip.on && (x < clip.x1 || x > clip.x2 || y < clip.y1 || y > clip.y2)) return;
        vga.set_pixel(x, y, static_cast<uint8_t>(xor_put ? c ^ vga.pixel(x, y) : c));
    };
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const bool steep = dy > dx;
    int err = dx - dy;
    for (int step = 0;; ++step) {
        if (pattern & (0x8000 >> (step & 15))) {
            for (int d = thick ? -1 : 0; d <= (thick ? 1 : 0); ++d) {
                if (steep)
                    plot(x1 + d, y1);
                else
                    plot(x1, y1 + d);
            }
        }
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 > -dy) err -= dy, x1 += sx;
        if (e2 < dx) err += dx, y1 += sy;
    }
}

void Scribble(pc::Vga& vga, std::mt19937& rng) {
    for (auto& plane : vga.planes())
        for (int i = 0; i < 38400; ++i) plane[i] = static_cast<uint8_t>(rng());
}

TEST(GraphicsStraightLines, MatchThePixelByPixelLine) {
    std::mt19937 rng(20);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Machine fast, slow;
    for (int i = 0; i < 3000; ++i) {
        if (i % 100 == 0) {  // lines go on top of lines, and now and then on a fresh mess
            Scribble(fast.vga, rng);
            slow.vga.planes() = fast.vga.planes();
        }
        Clip clip{pick(0, 639), pick(0, 479), 0, 0, pick(0, 1) == 1};
        clip.x2 = pick(clip.x1, 639), clip.y2 = pick(clip.y1, 479);
        if (pick(0, 3) == 0) clip = {0, 0, 639, 479, pick(0, 1) == 1};
        const bool dotted = pick(0, 1) == 1, thick = pick(0, 1) == 1, xor_put = pick(0, 1) == 1;
        const int c = pick(0, 15);
        fast.gfx.set_viewport(clip.x1, clip.y1, clip.x2, clip.y2, clip.on);
        fast.gfx.set_line_style(dotted ? pc::bgi::kDottedLine : pc::bgi::kSolidLine, 0,
                                thick ? pc::bgi::kThickWidth : pc::bgi::kNormWidth);
        fast.gfx.set_write_mode(xor_put ? pc::bgi::kXorPut : pc::bgi::kCopyPut);
        fast.gfx.set_colour(c);
        // Ends anywhere from well off the screen to well inside it; a third of the lines
        // short, some a single point.
        const int span = pick(0, 2) == 0 ? 20 : 800;
        int x1 = pick(-100, 740), y1 = pick(-100, 580);
        int x2 = x1 + pick(-span, span), y2 = y1 + pick(-span, span);
        switch (pick(0, 2)) {
            case 0:
                y2 = y1;
                break;
            case 1:
                x2 = x1;
                break;
            default:
                break;  // slanted lines take the same way as before
        }
        SCOPED_TRACE(testing::Message()
                     << "line " << x1 << "," << y1 << " to " << x2 << "," << y2 << " clip "
                     << clip.x1 << "," << clip.y1 << "," << clip.x2 << "," << clip.y2
                     << (clip.on ? " on" : "") << (dotted ? " dotted" : "")
                     << (thick ? " thick" : "") << (xor_put ? " xor" : "") << " colour " << c);
        fast.gfx.line(x1 - clip.x1, y1 - clip.y1, x2 - clip.x1, y2 - clip.y1);
        ReferenceLine(slow.vga, clip, x1, y1, x2, y2, c, xor_put,
                      dotted ? pc::bgi::kDottedPattern : pc::bgi::kSolidPattern, thick);
        ASSERT_TRUE(fast.vga.planes() == slow.vga.planes());
    }
}

}  // namespace
