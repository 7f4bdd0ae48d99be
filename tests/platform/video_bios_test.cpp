/*
 * Drives the video BIOS services against an emulated VGA card and checks what they leave in its
 * registers, DAC, font memory, text cells and pixels. Within a test, bios changes the card and vga
 * is read directly for the result, or written directly to plant starting contents. GoogleTest
 * builds a fresh fixture for each test, so nothing carries over. Tests that look at the screen set
 * a mode first, since scrolling moves pixels in mode 12h and character cells in mode 03h.
 */
#include "platform/video_bios.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fakes.h"

namespace {

class VideoBiosTest : public ::testing::Test {
protected:
    // Members are built in declaration order, and vga and bios each take the one before, so the
    // order of the fields must stay.
    VideoBiosTest() : vga(clock), bios(vga) {}
    // The character is the low byte and the attribute the high byte. Cell(24, 79) reads bytes 3998
    // and 3999; the range is not checked.
    uint16_t Cell(int row, int col) {
        const uint8_t* t = vga.text_buffer() + (row * 80 + col) * 2;
        return static_cast<uint16_t>(t[1] << 8 | t[0]);
    }
    pc_test::FakeClock clock;
    pc::Vga vga;
    pc::VideoBios bios;
};

TEST_F(VideoBiosTest, ModeSetLoadsDefaultsAndClears) {
    bios.set_mode(0x12);
    // These values differ from the defaults, so the pixel, palette and start address checks below
    // show that a mode set put them back.
    vga.set_pixel(5, 5, 9);
    vga.palette_reg[3] = 40;
    vga.dac[7] = {1, 1, 1};
    vga.crtc_start = 80;
    bios.set_mode(0x03);
    EXPECT_EQ(bios.get_mode(), 0x03);
    EXPECT_EQ(Cell(0, 0), 0x0720);
    EXPECT_EQ(Cell(24, 79), 0x0720);
    bios.set_mode(0x12);
    EXPECT_EQ(bios.get_mode(), 0x12);
    EXPECT_EQ(vga.pixel(5, 5), 0);
    EXPECT_EQ(vga.crtc_start, 0);
    const std::array<uint8_t, 16> ega = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    EXPECT_EQ(vga.palette_reg, ega);
    // The standard colours through the default registers: blue, brown, light red, white.
    EXPECT_EQ(vga.dac[vga.palette_reg[1]], (std::array<uint8_t, 3>{0, 0, 42}));
    EXPECT_EQ(vga.dac[vga.palette_reg[6]], (std::array<uint8_t, 3>{42, 21, 0}));
    EXPECT_EQ(vga.dac[vga.palette_reg[12]], (std::array<uint8_t, 3>{63, 21, 21}));
    EXPECT_EQ(vga.dac[vga.palette_reg[15]], (std::array<uint8_t, 3>{63, 63, 63}));
    bios.set_mode(0x13);  // a mode the card here does not have
    EXPECT_EQ(bios.get_mode(), 0x12);
}

TEST_F(VideoBiosTest, GraphicScrollWorksInCharacterCells) {
    bios.set_mode(0x12);
    vga.set_pixel(8, 16, 9);  // row 1, column 1
    vga.set_pixel(639, 479, 4);
    bios.scroll_up(1, 0x0E, 1, 1, 2, 1);  // row 2 of column 1 fills with colour 14
    EXPECT_EQ(vga.pixel(8, 16), 0);
    EXPECT_EQ(vga.pixel(8, 32), 14);
    EXPECT_EQ(vga.pixel(16, 32), 0);  // column 2 untouched
    bios.scroll_down(1, 0x00, 0, 1, 2, 1);
    EXPECT_EQ(vga.pixel(8, 47), 0);
    EXPECT_EQ(vga.pixel(8, 16), 0);
    bios.scroll_up(0, 0x00, 0, 0, 29, 79);  // the whole screen, attribute 0
    EXPECT_EQ(vga.pixel(8, 32), 0);
    EXPECT_EQ(vga.pixel(639, 479), 0);
    bios.scroll_up(0, 0x05, 0, 0, 24, 79);  // the top 400 lines only
    EXPECT_EQ(vga.pixel(0, 399), 5);
    EXPECT_EQ(vga.pixel(0, 400), 0);
}

TEST_F(VideoBiosTest, TextScrollMovesCellsAndBlanksNewRows) {
    bios.set_mode(0x03);
    uint8_t* t = vga.text_buffer();
    t[(3 * 80 + 10) * 2] = 'A';
    bios.scroll_up(2, 0x1F, 0, 10, 24, 10);
    EXPECT_EQ(Cell(1, 10), 0x0741);
    EXPECT_EQ(Cell(24, 10), 0x1F20);
    EXPECT_EQ(Cell(24, 11), 0x0720);
    bios.scroll_down(3, 0x00, 0, 10, 24, 10);
    EXPECT_EQ(Cell(4, 10), 0x0741);
    EXPECT_EQ(Cell(0, 10), 0x0020);
}

TEST_F(VideoBiosTest, PaletteOverscanAndDacServices) {
    bios.set_palette_reg(4, 0xFF);
    bios.set_palette_reg(0x11, 7);  // BL=11h is the overscan register
    EXPECT_EQ(vga.palette_reg[4], 63);
    EXPECT_EQ(vga.overscan, 7);
    bios.set_overscan(5);
    EXPECT_EQ(vga.overscan, 5);
    const uint8_t rgb[6] = {10, 20, 30, 0x7F, 0, 63};
    // The array holds triples for 254 and 255 alone, so the call must stop there. 7Fh is cut to
    // six bits and reads back as 63.
    bios.set_dac_block(254, 3, rgb);  // the third register would be past 255: not written
    uint8_t back[6] = {};
    bios.get_dac_block(254, 2, back);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 6), (std::vector<uint8_t>{10, 20, 30, 63, 0, 63}));
}

TEST_F(VideoBiosTest, UserFontOfAnyHeightFillsSixteenLineCells) {
    std::vector<uint8_t> glyphs(2 * 14, 0xAA);
    // Glyphs are packed 14 bytes apart in the source but 16 apart in the font, with the last two
    // lines zeroed.
    bios.load_user_font(glyphs.data(), 65, 2, 14);
    EXPECT_EQ(vga.font()[65 * 16 + 13], 0xAA);
    EXPECT_EQ(vga.font()[65 * 16 + 14], 0x00);
    EXPECT_EQ(vga.font()[66 * 16 + 0], 0xAA);
}

TEST_F(VideoBiosTest, ScanLineSelectionAnswersOnlyWithAVga) {
    EXPECT_EQ(bios.select_scan_lines(2), 0x12);
    EXPECT_TRUE(vga.text_lines400());
    EXPECT_EQ(bios.select_scan_lines(1), 0x12);
    EXPECT_FALSE(vga.text_lines400());
    vga.present = false;
    EXPECT_EQ(bios.select_scan_lines(2), 2);
}

TEST_F(VideoBiosTest, TeletypeWritesWrapsAndScrolls) {
    bios.set_mode(0x03);
    bios.write_teletype("ab\r\ncd");
    EXPECT_EQ(Cell(0, 1), 0x0762);
    EXPECT_EQ(Cell(1, 0), 0x0763);
    EXPECT_EQ(bios.cursor_row(), 1);
    EXPECT_EQ(bios.cursor_col(), 2);
    // From row 1, column 2 (cell 82), 1918 characters end at cell 2000, one past the screen, which
    // forces one scroll.
    bios.write_teletype(std::string(80 * 24 - 2, 'x'));  // fills the screen to its last cell
    EXPECT_EQ(Cell(0, 0), 0x0763);                       // the first line scrolled away
    EXPECT_EQ(bios.cursor_row(), 24);
    EXPECT_EQ(bios.cursor_col(), 0);
}

}  // namespace
