/*
 * Draws boxes, panels, the screen frame, menu columns and stroked text on an emulated VGA and
 * checks what is left behind. Filled shapes are judged by pixels read back from pc.vga, while text
 * is recorded in ports.texts with its bytes, place and colour, in drawing order. The tests also
 * look at what a call leaves in st and scr, such as origins and colours, since later drawing
 * depends on it.
 */
#include "screen/font_data.h"
#include "screen_machine.h"

namespace screen_test {
namespace {

using namespace screen;

class BoxesTest : public ScreenTest {
protected:
    // Whether the rectangle is exactly filled with the colour (one pixel beyond each side not).
    void ExpectFilled(int x1, int y1, int x2, int y2, uint8_t colour) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) ASSERT_EQ(pc.vga.pixel(x, y), colour) << x << "," << y;
        // Sides lying on the edge of the 640 by 480 screen have no neighbour to check.
        for (int x = x1; x <= x2; ++x) {
            if (y1 > 0) {
                ASSERT_NE(pc.vga.pixel(x, y1 - 1), colour);
            }
            if (y2 < 479) {
                ASSERT_NE(pc.vga.pixel(x, y2 + 1), colour);
            }
        }
        for (int y = y1; y <= y2; ++y) {
            if (x1 > 0) {
                ASSERT_NE(pc.vga.pixel(x1 - 1, y), colour);
            }
            if (x2 < 639) {
                ASSERT_NE(pc.vga.pixel(x2 + 1, y), colour);
            }
        }
    }
};

TEST_F(BoxesTest, FillBoxIsInclusiveAndKeepsTheDrawingColour) {
    pc.graphics.set_colour(9);
    scr.FillBox(10, 20, 30, 25, 4);
    ExpectFilled(10, 20, 30, 25, 4);
    EXPECT_EQ(pc.graphics.get_colour(), 9);
}

TEST_F(BoxesTest, PanelWithItsDropShadow) {
    scr.SetShadowColour(5);
    // 0x8C holds two colours: the high digit 8 fills the panel and the low digit C, 12, becomes
    // the text colour. The drop shadow is drawn in colour 1, not in the text shadow colour 5,
    // which must survive.
    scr.DrawPanel(100, 100, 200, 150, 0x8C);
    ExpectFilled(100, 100, 200, 150, 8);
    for (int x = 105; x <= 206; ++x) ASSERT_EQ(pc.vga.pixel(x, 155), 1) << x;
    for (int y = 108; y <= 160; ++y) ASSERT_EQ(pc.vga.pixel(204, y), 1) << y;
    EXPECT_EQ(pc.vga.pixel(104, 151), 0);  // the shadow is offset
    EXPECT_EQ(pc.vga.pixel(203, 107), 0);
    EXPECT_EQ(scr.TextColour(), 12);
    EXPECT_EQ(scr.ShadowColour(), 5);
    EXPECT_EQ(st.text_origin.x, 100);
    EXPECT_EQ(st.text_origin.y, 100);
    EXPECT_EQ(pc.graphics.get_colour(), 15);
}

TEST_F(BoxesTest, ClearingTheWorkAreaAndTheScreen) {
    Paint(0, 0, 639, 479, 6);
    st.text_origin = {7, 7};
    st.cell_origin = {9, 9};
    scr.ClearWorkArea();
    ExpectFilled(21, 21, 618, 458, 0);
    EXPECT_EQ(st.text_origin.x, 0);
    scr.ClearScreenTop();
    EXPECT_EQ(pc.vga.pixel(639, 399), 0);
    EXPECT_EQ(pc.vga.pixel(0, 400), 6);
    EXPECT_EQ(st.cell_origin.x, 9);
    // With the registers zeroed, ClearScreen has to put the palette back as well as blank the
    // pixels.
    pc.vga.palette_reg.fill(0);
    st.fade_pending = 1;
    scr.ClearScreen();
    EXPECT_EQ(pc.vga.pixel(639, 479), 0);
    EXPECT_EQ(pc.vga.palette_reg[15], 15);
    EXPECT_EQ(st.cell_origin.x, 0);
    EXPECT_EQ(pc.graphics.get_colour(), 15);
}

TEST_F(BoxesTest, ClearAreaLeavesTheViewportSet) {
    Paint(0, 0, 639, 479, 6);
    scr.ClearArea(1, 440, 223, 479);
    ExpectFilled(1, 440, 223, 479, 0);
    scr.FillBox(0, 0, 3, 3, 9);  // relative to the viewport
    EXPECT_EQ(pc.vga.pixel(1, 440), 9);
    scr.ResetViewPort();
    EXPECT_EQ(st.stroke_size, 2);
    scr.FillBox(0, 0, 3, 3, 9);
    EXPECT_EQ(pc.vga.pixel(0, 0), 9);
}

TEST_F(BoxesTest, FrameSurroundsTheWorkArea) {
    Paint(0, 0, 639, 479, 0);
    scr.DrawScreenFrame();
    EXPECT_EQ(pc.vga.overscan, 5);
    int framed = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= 21 && x <= 618 && y >= 21 && y <= 458;
            if (inside) {
                ASSERT_EQ(pc.vga.pixel(x, y), 0) << x << "," << y;
            }
            if (!inside && pc.vga.pixel(x, y) != 0) ++framed;
        }
    }
    // The screen has 307200 pixels and the work area 598 * 438 = 261924, leaving 45276 for the
    // border. More than 40748 of them must not be black, which leaves room for some dark pixels in
    // the pattern.
    EXPECT_GT(framed, (640 * 480 - 598 * 438) * 9 / 10);  // the border is drawn all round
    // The bevel is lit on the top and left, dark on the bottom and right.
    EXPECT_GT(pc.vga.pixel(320, 0), pc.vga.pixel(320, 479));
    EXPECT_GT(pc.vga.pixel(0, 240), pc.vga.pixel(639, 240));
}

TEST_F(BoxesTest, FrameImagesHaveTheirSizes) {
    struct Piece {
        size_t offset;
        int w, h;
    };
    const Piece pieces[] = {{kFrameTopOffset, 640, 21},
                            {kFrameBottomOffset, 640, 21},
                            {kFrameLeftOffset, 21, 438},
                            {kFrameRightOffset, 21, 438}};
    for (const Piece& p : pieces) {
        const uint8_t* img = &kFrameImages[p.offset];
        // Each image starts with its width and height less one as 16-bit numbers, low byte first:
        // 640 is stored as 639, the bytes 7F 02.
        EXPECT_EQ(img[0] | img[1] << 8, p.w - 1);
        EXPECT_EQ(img[2] | img[3] << 8, p.h - 1);
        EXPECT_EQ(pc.graphics.image_size(0, 0, p.w - 1, p.h - 1) + 2,
                  p.w == 640 ? kFrameStripSize : kFrameSideSize);
    }
    EXPECT_EQ(kFrameImagesSize, 23976u);
}

TEST_F(BoxesTest, SavedRectangleComesBack) {
    Paint(50, 50, 90, 90, 3);
    const Rect r{40, 40, 100, 100};
    ASSERT_TRUE(scr.SaveRect(r));
    Paint(0, 0, 639, 479, 7);
    scr.RestoreRect(r);
    // Inside the saved area the old picture is back, including the corner at 40,40; just outside
    // it the later colour 7 stays.
    EXPECT_EQ(pc.vga.pixel(60, 60), 3);
    EXPECT_EQ(pc.vga.pixel(40, 40), 0);
    EXPECT_EQ(pc.vga.pixel(101, 101), 7);
    EXPECT_FALSE(scr.SaveRect({0, 0, 639, 479}));  // larger than the buffer
}

TEST_F(BoxesTest, TextModeGetsTheGlyphFont) {
    scr.EnterFontTextMode();
    EXPECT_EQ(pc.video.get_mode(), 3);
    EXPECT_EQ(pc.vga.cursor_shape, 0x2020);
    EXPECT_EQ(pc.vga.palette_reg[15], 15);
    scr.RestoreGraphMode();
    EXPECT_EQ(pc.video.get_mode(), 0x12);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(pc.vga.palette_reg[i], i);
    EXPECT_EQ(pc.vga.dac[15][0], 0);
}

TEST_F(BoxesTest, MenuColumnTitlesAndItems) {
    st.text_origin.y = 306;
    scr.SetShadowColour(5);
    scr.DrawMenuColumn(3, 13);
    // Title in the column colour, then each item's two shadows and itself in the next colour.
    ASSERT_EQ(ports.texts.size(), 1u + 6 * 3);
    EXPECT_EQ(ports.texts[0].bytes, "OSTALO");
    // Text is centred at 9 pixels a character: 458 + 69 is the middle of the column and OSTALO
    // takes 6 * 9 / 2 = 27 off it. The last item, 9 characters long, takes off 81 / 2 = 40.
    EXPECT_EQ(ports.texts[0].x, 458 + 69 - 27);
    EXPECT_EQ(ports.texts[0].y, 308);
    EXPECT_EQ(ports.texts[0].colour, 13);
    const TextEvent& last = ports.texts.back();
    EXPECT_EQ(last.bytes, "\xF2raj rada");
    EXPECT_EQ(last.x, 458 + 69 - 9 * 9 / 2);
    EXPECT_EQ(last.y, 306 + 115);
    EXPECT_EQ(last.colour, 14);
    EXPECT_EQ(ports.texts[1].colour, 5);
    ports.texts.clear();
    scr.DrawMenuColumn(1, 11);
    EXPECT_EQ(ports.texts[0].x, 38 + 91 - 36);
    // The literal is split because e is a hexadecimal digit and would otherwise be read as part of
    // the \xA1 escape.
    EXPECT_EQ(ports.texts.back().bytes,
              "\xA1"
              "elp");
}

TEST_F(BoxesTest, StrokedTextPositions) {
    pc.graphics.set_text_justify(pc::bgi::kLeftText, pc::bgi::kTopText);
    scr.SetStrokeFont(kStrokeDefaultFont | 2);
    st.stroke_text_offset = 3;
    scr.DrawStrokeTextAtCell(4, 3, std::string(90, 'a'));
    ASSERT_EQ(ports.texts.size(), 1u);
    // Cells count from 1 and are 16 pixels wide at size 2, so column 4 starts at 3 * 16 + 1 = 49
    // and the offset of 3 makes it 52. The 90 characters are cut to 79.
    EXPECT_EQ(ports.texts[0].x, 3 * 16 + 1 + 3);
    EXPECT_EQ(ports.texts[0].y, 2 * 16 + 1 + 3);
    EXPECT_EQ(ports.texts[0].bytes.size(), 79u);
    st.stroke_text_offset = 0;
    st.stroke_box_colour = 5;
    Paint(0, 0, 639, 479, 9);
    scr.StrokeTextBox(100, 100, 3);
    // Three characters of 16 pixels make 48, columns 100 to 147.
    ExpectFilled(100, 100, 147, 116, 5);
    scr.SetTextColour(15);
    scr.SetShadowColour(2);
    ports.texts.clear();
    scr.DrawStrokeTextShadow(10, 10, "x");
    ASSERT_EQ(ports.texts.size(), 2u);
    // The shadow comes first, two pixels to the right, so that the text goes over it.
    EXPECT_EQ(ports.texts[0].colour, 2);
    EXPECT_EQ(ports.texts[0].x, 12);
    EXPECT_EQ(ports.texts[1].colour, 15);
}

}  // namespace
}  // namespace screen_test
