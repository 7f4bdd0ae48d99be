/*
 * Draws polygons, lines, rectangles and circles and compares the pixels on the emulated screen
 * with counts and positions worked out by hand. Most checks pair the bounding box and pixel count
 * from ink with a few single pixels, so that a missing pixel and a stray one both show. Where a
 * test draws several shapes in a loop, it clears the viewport before each, because ink looks at
 * the whole screen.
 */
#include <cmath>
#include <set>
#include <utility>

#include "graphics_test_fixture.h"

namespace graphics_test {
namespace {

using namespace pc::bgi;

TEST_F(GraphicsTest, FourPointPolygonFillsExactlyItsRectangle) {
    struct Rect {
        int x1, y1, x2, y2;
    };
    const Rect rects[] = {
        {21, 21, 618, 458},   // the work area
        {0, 0, 639, 479},     // the whole screen
        {3, 5, 3, 9},         // one pixel wide
        {7, 7, 8, 8},         // across a byte boundary
        {100, 40, 100, 40},   // one pixel
        {36, 464, 163, 479},  // an input field at the bottom edge
    };
    for (const auto& r : rects) {
        SCOPED_TRACE(::testing::Message() << r.x1 << "," << r.y1 << "-" << r.x2 << "," << r.y2);
        gfx.clear_viewport();
        // fill_box uses one colour for outline and interior, so the two together have to cover the
        // rectangle with no gap between them.
        fill_box(r.x1, r.y1, r.x2, r.y2, 13);
        const Ink k = ink();
        EXPECT_EQ(k.x1, r.x1);
        EXPECT_EQ(k.y1, r.y1);
        EXPECT_EQ(k.x2, r.x2);
        EXPECT_EQ(k.y2, r.y2);
        EXPECT_EQ(count_colour(13), (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1));
    }
}

TEST_F(GraphicsTest, PolygonInteriorInFillStyleOutlineInDrawingColour) {
    fill_box(0, 0, 99, 99, 9);
    const int box[] = {10, 10, 50, 10, 50, 50, 10, 50};
    gfx.set_colour(4);
    gfx.set_fill_style(kSolidFill, 6);
    gfx.fill_poly(4, box);
    EXPECT_EQ(vga.pixel(30, 30), 6);
    EXPECT_EQ(vga.pixel(10, 30), 4);
    EXPECT_EQ(vga.pixel(50, 50), 4);
    EXPECT_EQ(vga.pixel(51, 30), 9);

    gfx.set_fill_style(kEmptyFill, 6);
    gfx.fill_poly(4, box);
    // The second fill writes 0 over the 6 left by the first and ignores the colour passed with
    // kEmptyFill.
    EXPECT_EQ(vga.pixel(30, 30), 0) << "an empty fill is the background";
    EXPECT_EQ(vga.pixel(10, 30), 4);
}

TEST_F(GraphicsTest, ConcavePolygonLeavesItsNotchOpen) {
    // A U: two posts joined at the bottom.
    const int u[] = {10, 10, 20, 10, 20, 40, 40, 40, 40, 10, 50, 10, 50, 50, 10, 50};
    gfx.fill_poly(8, u);
    EXPECT_EQ(vga.pixel(15, 30), 15);
    EXPECT_EQ(vga.pixel(45, 30), 15);
    EXPECT_EQ(vga.pixel(30, 45), 15);
    // The notch lies between x = 20 and x = 40 above y = 40. A row there crosses the outline four
    // times, and the fill has to stop at the second crossing and start again at the third.
    EXPECT_EQ(vga.pixel(30, 30), 0);
    EXPECT_EQ(vga.pixel(30, 11), 0);
}

TEST_F(GraphicsTest, LinesDrawBothEndPointsAndOnePixelPerStep) {
    const int ends[][4] = {{10, 10, 60, 10},     {60, 20, 10, 20},     {5, 5, 5, 45},
                           {100, 100, 140, 113}, {140, 200, 100, 187}, {300, 10, 310, 70},
                           {310, 170, 300, 110}, {200, 300, 250, 350}, {400, 400, 400, 400}};
    for (const auto& e : ends) {
        SCOPED_TRACE(::testing::Message() << e[0] << "," << e[1] << "-" << e[2] << "," << e[3]);
        gfx.clear_viewport();
        gfx.line(e[0], e[1], e[2], e[3]);
        EXPECT_EQ(vga.pixel(e[0], e[1]), 15);
        EXPECT_EQ(vga.pixel(e[2], e[3]), 15);
        // A line takes one step per pixel along its longer direction: 100,100 to 140,113 is 40
        // steps and so 41 pixels. The last entry has equal ends, no steps and one pixel.
        const int steps = std::max(std::abs(e[2] - e[0]), std::abs(e[3] - e[1]));
        const Ink k = ink();
        EXPECT_EQ(k.count, steps + 1);
        EXPECT_EQ(k.width(), std::abs(e[2] - e[0]) + 1);
        EXPECT_EQ(k.height(), std::abs(e[3] - e[1]) + 1);
    }
}

TEST_F(GraphicsTest, DottedLineFollowsItsPatternPixelByPixel) {
    gfx.set_line_style(kDottedLine, 0, kNormWidth);
    gfx.line(1, 400, 40, 400);     // from the left
    gfx.line(600, 100, 600, 139);  // downwards
    for (int i = 0; i < 40; ++i) {
        // The pattern is read from bit 15 downwards and starts again after 16 pixels. It counts
        // from the start of the line, not from a screen column, so both lines show the same
        // sequence although they start at different places.
        const int on = (kDottedPattern >> (15 - i % 16)) & 1 ? 15 : 0;
        EXPECT_EQ(vga.pixel(1 + i, 400), on) << i;
        EXPECT_EQ(vga.pixel(600, 100 + i), on) << i;
    }
    EXPECT_EQ(vga.pixel(1, 400), 15) << "the pattern starts on its first pixel";
    EXPECT_EQ(vga.pixel(3, 400), 0);
}

TEST_F(GraphicsTest, ThickLineIsThreePixelsAcross) {
    gfx.set_line_style(kSolidLine, 0, kThickWidth);
    gfx.line(10, 20, 50, 20);
    Ink k = ink();
    EXPECT_EQ(k.y1, 19);
    EXPECT_EQ(k.y2, 21);
    EXPECT_EQ(k.count, 3 * 41);
    gfx.clear_viewport();
    gfx.line(30, 10, 34, 60);
    k = ink();
    // A steep line is widened sideways, one column on either side: x runs from 30 - 1 to 34 + 1,
    // with three pixels in each of its 51 rows.
    EXPECT_EQ(k.x1, 29);
    EXPECT_EQ(k.x2, 35);
    EXPECT_EQ(k.count, 3 * 51);
}

TEST_F(GraphicsTest, XorLinesAndRectanglesUndoThemselves) {
    fill_box(0, 0, 200, 200, 5);
    gfx.circle(100, 100, 60);
    const auto before = snapshot();
    gfx.set_write_mode(kXorPut);
    gfx.set_colour(3);
    gfx.line(0, 0, 180, 77);
    gfx.rectangle(20, 30, 150, 90);
    // A corner drawn by two sides would be xored twice and fall back to 5.
    EXPECT_EQ(vga.pixel(20, 30), 5 ^ 3) << "a corner is drawn once";
    EXPECT_EQ(vga.pixel(150, 90), 5 ^ 3);
    EXPECT_NE(snapshot(), before);
    gfx.rectangle(20, 30, 150, 90);
    gfx.line(0, 0, 180, 77);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(GraphicsTest, RectangleIsItsOutline) {
    gfx.rectangle(40, 30, 10, 20);  // corners in either order
    const Ink k = ink();
    EXPECT_EQ(k.x1, 10);
    EXPECT_EQ(k.y1, 20);
    EXPECT_EQ(k.x2, 40);
    EXPECT_EQ(k.y2, 30);
    // The top and bottom sides have 31 pixels each. The left and right sides add 9 each, the 11
    // rows less the two corners already counted.
    EXPECT_EQ(k.count, 2 * 31 + 2 * 9);
    EXPECT_EQ(vga.pixel(25, 25), 0);
}

TEST_F(GraphicsTest, CircleIsSymmetricAndOnItsRadius) {
    // With this centre even radius 209 stays on the screen, from row 3 to row 421, so clipping
    // can't spoil the symmetry.
    const int cx = 320, cy = 212;
    for (int r : {1, 6, 9, 57, 209}) {
        SCOPED_TRACE(r);
        gfx.clear_viewport();
        gfx.circle(cx, cy, r);
        std::set<std::pair<int, int>> pts;
        for (int y = cy - r - 1; y <= cy + r + 1; ++y)
            for (int x = cx - r - 1; x <= cx + r + 1; ++x)
                if (vga.pixel(x, y)) pts.insert({x - cx, y - cy});
        ASSERT_FALSE(pts.empty());
        for (auto [dx, dy] : pts) {
            // Mirroring in x, in y and across the diagonal is enough: combined, the three give all
            // eight octants.
            EXPECT_TRUE(pts.count({-dx, dy}) && pts.count({dx, -dy}) && pts.count({dy, dx}))
                << dx << "," << dy;
            EXPECT_LT(std::abs(std::hypot(dx, dy) - r), 1.0) << dx << "," << dy;
        }
        EXPECT_TRUE(pts.count({r, 0}) && pts.count({0, -r}));
        // The points were gathered from a box one pixel larger than the circle, while ink counts
        // the whole screen, so a pixel further out makes the numbers differ.
        EXPECT_EQ(ink().count, static_cast<int>(pts.size())) << "nothing drawn elsewhere";
    }
}

TEST_F(GraphicsTest, ShapesOffTheScreenAreClippedToIt) {
    // With viewport clipping off, the screen's edges are the limit left for shapes that run past
    // them.
    gfx.set_viewport(0, 0, 639, 479, false);
    gfx.circle(630, 470, 30);
    gfx.line(-100, -50, 700, 500);
    fill_box(600, 450, 700, 520, 2);
    EXPECT_EQ(vga.pixel(639, 479), 2);
    // The line enters the screen below this corner: at x = 0 it has reached y = -50 + 100 x 550 /
    // 800, about 19.
    EXPECT_EQ(vga.pixel(0, 0), 0);
}

}  // namespace
}  // namespace graphics_test
