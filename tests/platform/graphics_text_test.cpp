/*
 * Covers both kinds of text: the 8 x 8 bitmap font, whose pixels can be compared with the font
 * table, and the stroked font, which is held to its line height, its advance widths and the boxes
 * it must fit. Size, font and justification stay set until changed, so the tests set them before
 * measuring or drawing. Besides the pixels, some tests read the text log, which receives each
 * string with its final position and colour.
 */
#include <set>

#include "bgi_fonts.h"
#include "graphics_test_fixture.h"

namespace graphics_test {
namespace {

using namespace pc::bgi;

TEST_F(GraphicsTest, DefaultFontAtSizeTwoHasSixteenPixelCells) {
    gfx.set_text_style(kDefaultFont, kHorizDir, 2);
    EXPECT_EQ(gfx.text_width("\xDB\xDB"), 32);
    EXPECT_EQ(gfx.text_height("\xDB"), 16);
    // The cell would need rows 465 to 480, and the last screen row is 479, so 15 of its 16 rows
    // show.
    gfx.out_text_xy(37, 465, "\xDB");  // the full block fills its cell
    Ink k = ink();
    EXPECT_EQ(k.x1, 37);
    EXPECT_EQ(k.y1, 465);
    EXPECT_EQ(k.width(), 16);
    EXPECT_EQ(k.height(), 15) << "the cell is cut by the bottom of the screen";

    gfx.clear_viewport();
    gfx.out_text_xy(100, 200, "\xB1");  // the input cursor: a medium shade in 2 x 2 squares
    k = ink();
    EXPECT_EQ(k.width(), 16);
    EXPECT_EQ(k.height(), 16);
    EXPECT_EQ(k.count, 128);
    // At size 2 each font pixel is a 2 x 2 square. Halving the offsets gives back the font pixel,
    // and those with an even sum of column and row are lit, which makes 128 of 256.
    for (int y = 200; y < 216; ++y)
        for (int x = 100; x < 116; ++x)
            ASSERT_EQ(vga.pixel(x, y) != 0, ((x - 100) / 2 + (y - 200) / 2) % 2 == 0)
                << x << "," << y;
}

TEST_F(GraphicsTest, BitmapFontScalesEachPixelToASquare) {
    for (int size : {1, 3, 4}) {
        SCOPED_TRACE(size);
        gfx.clear_viewport();
        gfx.set_text_style(kDefaultFont, kHorizDir, size);
        gfx.out_text_xy(8, 8, "A");
        int lit = 0;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                // The table has 8 bytes per character, one per row from the top, with the leftmost
                // pixel in bit 7.
                const bool on = bgi_fonts::kFont8x8['A' * 8 + r] & (0x80 >> c);
                lit += on;
                for (int dy = 0; dy < size; ++dy)
                    for (int dx = 0; dx < size; ++dx)
                        ASSERT_EQ(vga.pixel(8 + c * size + dx, 8 + r * size + dy) != 0, on);
            }
        // The loops above cover the glyph's own cell; the total over the whole screen shows that
        // nothing was drawn outside it.
        EXPECT_EQ(ink().count, lit * size * size);
    }
}

TEST(GraphicsFontData, PrintableGlyphsAreDistinctAndInked) {
    std::set<std::vector<uint8_t>> seen;
    for (int c = 0x21; c <= 0x7E; ++c) {
        const uint8_t* g = &bgi_fonts::kFont8x8[c * 8];
        // The rows are copied into a vector so that the set compares the glyph's bytes and not its
        // address.
        std::vector<uint8_t> rows(g, g + 8);
        EXPECT_TRUE(seen.insert(rows).second) << "glyph " << c << " repeats another";
        EXPECT_NE(rows, std::vector<uint8_t>(8, 0)) << "glyph " << c << " is blank";
    }
    for (int c : {0x00, 0x20, 0xFF})
        for (int r = 0; r < 8; ++r) EXPECT_EQ(bgi_fonts::kFont8x8[c * 8 + r], 0) << c;
}

TEST_F(GraphicsTest, JustificationPlacesTextAroundThePoint) {
    struct Case {
        int horiz, vert, x, y;  // expected top left of "ABC" at size 2 drawn at (300, 200)
    };
    // Three characters at size 2 are 48 pixels wide and 16 high, so centring moves the text by 24
    // or 8 and right or bottom alignment by the full 48 or 16.
    const Case cases[] = {
        {kLeftText, kTopText, 300, 200},
        {kCenterText, kTopText, 300 - 24, 200},
        {kRightText, kTopText, 300 - 48, 200},
        {kLeftText, kCenterText, 300, 200 - 8},
        {kCenterText, kBottomText, 300 - 24, 200 - 16},
    };
    gfx.set_text_style(kDefaultFont, kHorizDir, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.horiz << "," << c.vert);
        gfx.clear_viewport();
        // The log keeps growing over the cases, and the check below expects one entry for this
        // case alone.
        log.entries.clear();
        gfx.set_text_justify(c.horiz, c.vert);
        // Full blocks reach every edge of their cells, so the ink's bounds are the text's bounds.
        gfx.out_text_xy(300, 200, "\xDB\xDB\xDB");
        const Ink k = ink();
        EXPECT_EQ(k.x1, c.x);
        EXPECT_EQ(k.y1, c.y);
        EXPECT_EQ(k.width(), 48);
        ASSERT_EQ(log.entries.size(), 1u);
        // The log gets the top left corner after justification, not the point passed to
        // out_text_xy.
        EXPECT_EQ(log.entries[0].x, c.x);
        EXPECT_EQ(log.entries[0].y, c.y);
    }
}

TEST_F(GraphicsTest, TextLogGivesScreenPositionColourAndBytes) {
    gfx.set_viewport(21, 21, 618, 458, false);
    gfx.set_colour(11);
    gfx.set_text_justify(kCenterText, kTopText);
    gfx.out_text_xy(100, 10, "GRE[KA \x9d");
    ASSERT_EQ(log.entries.size(), 1u);
    // The viewport starts at 21 and the text is 8 characters x 8 pixels = 64 wide, so centring
    // takes off 32. The logged position is in screen coordinates.
    EXPECT_EQ(log.entries[0].x, 21 + 100 - 32);
    EXPECT_EQ(log.entries[0].y, 21 + 10);
    EXPECT_EQ(log.entries[0].colour, 11);
    EXPECT_EQ(log.entries[0].bytes, "GRE[KA \x9d");
    EXPECT_EQ(ink().x1, 21 + 100 - 32) << "'G' has ink in its first column";
}

TEST_F(GraphicsTest, StrokedLineKeepsRoomAboveItsCapitals) {
    struct Case {
        int size, height;
    };
    // Sizes 3 and 4 fill cells of 8s rows; size 2 is two thirds of size 4.
    const Case cases[] = {{2, 22}, {3, 24}, {4, 32}};
    // Two thirds of 32 is 21.3, and the height expected for size 2 is the next whole row, 22.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        gfx.clear_viewport();
        gfx.set_text_style(kTriplexFont, kHorizDir, c.size);
        EXPECT_EQ(gfx.text_height("H"), c.height);
        gfx.out_text_xy(100, 200, "H");
        const Ink k = ink();
        // The position given is the top of the line, so at size 4 the capitals end on row 200 + 32
        // - 1 = 231.
        EXPECT_EQ(k.y2, 200 + c.height - 1) << "the capitals stand on the line's last row";
        EXPECT_GE(k.y1 - 200, 4) << "a caron fits above the capitals";
        EXPECT_GE(k.height(), c.height * 2 / 3);
    }
}

TEST_F(GraphicsTest, StrokedTextScalesWithSize) {
    // Starting from 0 also makes size 1 prove a width and height above zero.
    int last_width = 0, last_height = 0;
    for (int size = 1; size <= 10; ++size) {
        gfx.set_text_style(kTriplexFont, kHorizDir, size);
        const int w = gfx.text_width("Hx"), h = gfx.text_height("Hx");
        EXPECT_GT(w, last_width) << size;
        EXPECT_GT(h, last_height) << size;
        last_width = w, last_height = h;
    }
    gfx.set_text_style(kTriplexFont, kHorizDir, 2);
    gfx.out_text_xy(50, 50, "Hx");
    const Ink k = ink();
    EXPECT_EQ(k.y2, 50 + gfx.text_height("H") - 1);
    EXPECT_LE(k.width(), gfx.text_width("Hx"));
}

TEST_F(GraphicsTest, EveryStrokedGlyphInksInsideItsAdvance) {
    gfx.set_text_style(kTriplexFont, kHorizDir, 4);
    for (int c = 0x21; c <= 0x7E; ++c) {
        const std::string s(1, static_cast<char>(c));
        gfx.clear_viewport();
        gfx.out_text_xy(100, 100, s);
        // The window opens 60 columns left of the pen and 40 rows above it, so ink that strays
        // before the pen position is found and fails the check on x1.
        const Ink k = ink(40, 60, 200, 160);
        const int w = gfx.text_width(s);
        ASSERT_GT(k.count, 0) << "glyph " << c << " is blank";
        EXPECT_GE(k.x1, 100) << "glyph " << c;
        // Serifs and the underscore may reach the next glyph's pen position, never pass it.
        EXPECT_LE(k.x2, 100 + w) << "glyph " << c << " runs past its advance of " << w;
    }
}

// Where the program sets its stroked texts, and the box each must keep inside.
TEST_F(GraphicsTest, StrokedTextsFitTheirPlacesOnTheScreens) {
    struct Case {
        const char* place;
        int size, horiz, vert, x, y;
        const char* text;
        int x1, y1, x2, y2;
    };
    // Each row gives the size, justification and point, then the text and the inclusive screen box
    // for its ink. The main menu's name is centred on y = 170 with a 32-row line, so it takes rows
    // 154 to 185, well inside 118 to 219.
    const Case cases[] = {
        {"title screen: the dissolve box", 4, kCenterText, kTopText, 319, 230, "PLC vorlan", 210,
         230, 429, 261},
        {"main menu: between the emblem and the product line", 4, kCenterText, kCenterText, 319,
         170, "Velmar Co", 21, 118, 618, 219},
        {"simulator menu: the title", 3, kCenterText, kTopText, 319, 30,
         "- SIMULACIJA IZVRSENJA PROGRAMA -", 0, 0, 639, 62},
        {"simulator menu: before the sequel at column 24", 2, kLeftText, kTopText, 113, 177,
         "F1 - Automatski prolazi", 113, 177, 368, 208},
        {"simulator menu: the longest line", 2, kLeftText, kTopText, 99, 338,
         "F12 - Zadavanje pocetnih ON stanja", 99, 338, 618, 369},
        {"help menu: the widest topic at column 6, inside the frame", 4, kLeftText, kTopText, 81,
         81, "1 - LADER EDITOR & KOMPAJLER", 81, 81, 618, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        gfx.clear_viewport();
        // Font size and justification differ from case to case and outlast a call, so both are set
        // again for each one.
        gfx.set_text_style(kTriplexFont, kHorizDir, c.size);
        gfx.set_text_justify(c.horiz, c.vert);
        gfx.out_text_xy(c.x, c.y, c.text);
        const Ink k = ink();
        EXPECT_GE(k.x1, c.x1);
        EXPECT_GE(k.y1, c.y1);
        EXPECT_LE(k.x2, c.x2);
        EXPECT_LE(k.y2, c.y2);
    }
}

TEST_F(GraphicsTest, CentredStrokedTextIsBalancedOnItsPoint) {
    gfx.set_text_style(kTriplexFont, kHorizDir, 4);
    gfx.set_text_justify(kCenterText, kTopText);
    gfx.out_text_xy(319, 230, "PLC vorlan");
    const int w = gfx.text_width("PLC vorlan");
    const Ink k = ink();
    ASSERT_EQ(log.entries.size(), 1u);
    // The start is rounded by integer division: a width of 100 would start at 319 - 50 = 269 and
    // end at 368, one column less on the right than on the left.
    EXPECT_EQ(log.entries[0].x, 319 - w / 2);
    EXPECT_GE(k.x1, 319 - w / 2);
    EXPECT_LE(k.x2, 319 - w / 2 + w - 1);
    // Glyphs don't fill their advance to both edges, so the ink needn't be exactly centred. The
    // distances from the point to its left and right ends may differ by up to 8 pixels.
    EXPECT_LE(std::abs((319 - k.x1) - (k.x2 - 319)), 8) << k.x1 << ".." << k.x2;
}

}  // namespace
}  // namespace graphics_test
