/*
 * Saves rectangles of the screen with get_image and draws them back with put_image, checking both
 * the bytes in the buffer and the pixels that result. The tests on ImageTest share one path: draw
 * a known patch, grab it into a buffer, change the screen, put the image back and compare pixels
 * with the patch's formula or with a saved screen. A buffer has to be sized with image_size for
 * the same corners before get_image fills it.
 */
#include "graphics_test_fixture.h"

namespace graphics_test {
namespace {

using namespace pc::bgi;

TEST_F(GraphicsTest, ImageSizeIsHeaderPlusFourPlanesPerRow) {
    struct Case {
        int x1, y1, x2, y2;
        uint32_t size;
    };
    // The size is 4 header bytes plus rows x 4 planes x bytes per row, the width being rounded up
    // to whole bytes. The vertical strip is 21 pixels wide, so 3 bytes, and 438 rows high: 4 + 438
    // x 4 x 3 = 5260.
    const Case cases[] = {
        {0, 0, 639, 20, 6724},      // a horizontal frame strip
        {619, 21, 639, 458, 5260},  // a vertical frame strip
        {5, 5, 5, 5, 8},            // one pixel: one byte per plane
        {0, 0, 8, 0, 12},           // nine pixels need two bytes per plane
        {0, 0, 7, 1, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfx.image_size(c.x1, c.y1, c.x2, c.y2), c.size)
            << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
}

TEST_F(GraphicsTest, GetImageWritesWordsThenPlaneBytesPerRow) {
    gfx.put_pixel(101, 50, 5);  // planes 0 and 2
    gfx.put_pixel(110, 50, 8);  // plane 3, second byte
    gfx.put_pixel(101, 51, 15);
    std::vector<uint8_t> buf(gfx.image_size(101, 50, 110, 51));
    ASSERT_EQ(buf.size(), 4u + 2 * 4 * 2);
    gfx.get_image(101, 50, 110, 51, buf.data());
    // Pixels are packed from the image's own left edge, not from the screen's byte boundaries:
    // column 101 becomes bit 7 of the first byte, and column 110, nine further on, bit 6 of the
    // second.
    const std::vector<uint8_t> expected = {
        9,    0, 1,    0,                       // width-1, height-1
        0x80, 0, 0,    0, 0x80, 0, 0,    0x40,  // row 0: planes 0..3
        0x80, 0, 0x80, 0, 0x80, 0, 0x80, 0,     // row 1
    };
    EXPECT_EQ(buf, expected);
}

class ImageTest : public GraphicsTest {
protected:
    // A 13 x 7 patch holding every colour, at an x that is not on a byte boundary.
    void draw_patch(int x, int y) {
        for (int r = 0; r < 7; ++r)
            for (int i = 0; i < 13; ++i) gfx.put_pixel(x + i, y + r, (i * 7 + r * 3) % 16);
    }
    std::vector<uint8_t> grab(int x, int y) {
        std::vector<uint8_t> buf(gfx.image_size(x, y, x + 12, y + 6));
        gfx.get_image(x, y, x + 12, y + 6, buf.data());
        return buf;
    }
};

TEST_F(ImageTest, CopyPutRestoresWhatGetImageTook) {
    draw_patch(203, 77);
    const auto img = grab(203, 77);
    gfx.clear_viewport();
    fill_box(0, 0, 639, 479, 9);
    gfx.put_image(45, 300, img.data(), kCopyPut);
    for (int r = 0; r < 7; ++r)
        for (int i = 0; i < 13; ++i)
            ASSERT_EQ(vga.pixel(45 + i, 300 + r), (i * 7 + r * 3) % 16) << i << "," << r;
    EXPECT_EQ(vga.pixel(44, 300), 9);
    EXPECT_EQ(vga.pixel(58, 300), 9) << "the padding bits of the last byte are not drawn";
    // The patch holds some pixels of the background's own colour 9, so they have to be added back
    // to the expected total.
    int nines = 0;
    for (int r = 0; r < 7; ++r)
        for (int i = 0; i < 13; ++i) nines += (i * 7 + r * 3) % 16 == 9;
    EXPECT_EQ(count_colour(9), 640 * 480 - 13 * 7 + nines) << "nothing drawn beside the image";
}

TEST_F(ImageTest, XorPutTwiceRestoresTheScreen) {
    draw_patch(0, 0);
    const auto img = grab(0, 0);
    fill_box(300, 200, 340, 230, 6);
    const auto before = snapshot();
    gfx.put_image(310, 205, img.data(), kXorPut);
    EXPECT_EQ(vga.pixel(311, 205), 6 ^ 7);
    gfx.put_image(310, 205, img.data(), kXorPut);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ImageTest, ImagesOverhangingTheScreenAreClipped) {
    draw_patch(0, 0);
    const auto img = grab(0, 0);
    gfx.clear_viewport();
    gfx.put_image(633, 476, img.data(), kCopyPut);  // 7 columns and 4 rows remain
    gfx.put_image(-10, -5, img.data(), kCopyPut);   // 3 columns and 2 rows remain
    // Image pixel (6, 3) lands on the last screen pixel: 633 + 6 = 639 and 476 + 3 = 479.
    EXPECT_EQ(vga.pixel(639, 479), (6 * 7 + 3 * 3) % 16);
    EXPECT_EQ(vga.pixel(0, 0), (10 * 7 + 5 * 3) % 16);
    EXPECT_EQ(vga.pixel(2, 1), (12 * 7 + 6 * 3) % 16);
    const Ink k = ink(0, 0, 20, 20);
    EXPECT_LE(k.x2, 2);
    EXPECT_LE(k.y2, 1);
}

TEST_F(ImageTest, ViewportOffsetsImages) {
    draw_patch(0, 0);
    const auto img = grab(0, 0);
    gfx.clear_viewport();
    gfx.set_viewport(200, 100, 400, 300, true);
    gfx.put_image(5, 6, img.data(), kCopyPut);
    // Patch pixel (1, 0) has colour 7, and viewport point (5, 6) is screen point (205, 106).
    EXPECT_EQ(vga.pixel(205 + 1, 106), 7);
    std::vector<uint8_t> again(img.size());
    gfx.get_image(5, 6, 17, 12, again.data());
    EXPECT_EQ(again, img);
}

}  // namespace
}  // namespace graphics_test
