/*
 * Checks what the graphics library reports and which settings hold after opening it, changing
 * mode, setting the palette or viewport, and asking for something it refuses. Calls leave their
 * outcome to be read through graph_result, while the effects are read from the emulated VGA's
 * pixels and palette registers. The init and font tests build their own machine, because the
 * fixture has already registered the driver and font and opened the mode.
 */
#include "graphics_test_fixture.h"

namespace graphics_test {
namespace {

using namespace pc::bgi;

struct InitCase {
    const char* name;
    int driver, mode;
    bool vga_present, registered;
    int result;
};

TEST(GraphicsInit, ResultsAndModes) {
    const InitCase cases[] = {
        {"vga hi", kVga, kVgaHi, true, true, grOk},
        {"detect", kDetect, 0, true, true, grOk},
        {"no vga", kVga, kVgaHi, false, true, grNotDetected},
        {"detect without vga", kDetect, 0, false, true, grNotDetected},
        {"other driver", 3, kVgaHi, true, true, grInvalidDriver},
        {"other vga mode", kVga, 1, true, true, grInvalidMode},
        {"driver not registered", kVga, kVgaHi, true, false, grFileNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plc_test::QuietClock clock;
        TextLog log;
        pc::Vga vga(clock);
        pc::VideoBios bios(vga);
        pc::Graphics gfx(vga, bios, log);
        // Starting from text mode 03h gives the last check of the loop something to find:
        // close_graph has to bring this mode back, and a failed init_graph has to leave it alone.
        bios.set_mode(0x03);
        vga.present = c.vga_present;
        if (c.registered) {
            EXPECT_GE(gfx.register_vga_driver(), 0);
        }
        // init_graph writes its answer into both variables, so it gets copies of the constant
        // case. After kDetect they hold the driver and mode found; after a failure the driver
        // holds the error code.
        int driver = c.driver, mode = c.mode;
        gfx.init_graph(driver, mode);
        EXPECT_EQ(gfx.graph_result(), c.result);
        EXPECT_EQ(gfx.graph_result(), grOk) << "the error is reported once";
        if (c.result == grOk) {
            EXPECT_EQ(driver, kVga);
            EXPECT_EQ(mode, kVgaHi);
            EXPECT_EQ(bios.get_mode(), 0x12);
            gfx.close_graph();
        } else {
            EXPECT_EQ(driver, c.result);
        }
        EXPECT_EQ(bios.get_mode(), 0x03);
    }
}

TEST_F(GraphicsTest, DefaultsAfterInit) {
    EXPECT_EQ(gfx.get_colour(), 15);
    EXPECT_EQ(gfx.get_bk_colour(), 0);
    EXPECT_EQ(gfx.get_graph_mode(), kVgaHi);
    EXPECT_EQ(gfx.text_width("abc"), 24);
    EXPECT_EQ(gfx.text_height("abc"), 8);
    // Solid line in colour 15 and solid fill in colour 15 over the whole screen viewport.
    gfx.line(0, 0, 639, 0);
    EXPECT_EQ(count_colour(15), 640);
    const int tri[] = {10, 10, 30, 10, 10, 30};
    gfx.set_colour(2);
    gfx.fill_poly(3, tri);
    // (13, 13) is inside the triangle, as 13 + 13 is below 40, the sum along its slanted side. It
    // stays 15 although the drawing colour is now 2, so the fill colour is a separate setting.
    EXPECT_EQ(vga.pixel(13, 13), 15);
    EXPECT_EQ(vga.pixel(20, 10), 2);
}

TEST_F(GraphicsTest, SetGraphModeRestoresDefaultsAndClears) {
    gfx.set_colour(4);
    gfx.set_viewport(100, 100, 200, 200, true);
    gfx.set_text_style(kTriplexFont, kHorizDir, 4);
    fill_box(0, 0, 50, 50, 9);
    gfx.set_graph_mode(kVgaHi);
    EXPECT_EQ(gfx.graph_result(), grOk);
    EXPECT_EQ(gfx.get_colour(), 15);
    EXPECT_EQ(ink().count, 0);
    EXPECT_EQ(gfx.text_height("H"), 8);
    // Under the old viewport this pixel would have landed at (100, 100).
    gfx.put_pixel(0, 0, 3);
    EXPECT_EQ(vga.pixel(0, 0), 3) << "viewport is the whole screen again";

    gfx.set_graph_mode(1);
    EXPECT_EQ(gfx.graph_result(), grInvalidMode);
    // A refused mode doesn't clear the screen, so the pixel drawn before it is still there.
    EXPECT_EQ(vga.pixel(0, 0), 3);
}

TEST_F(GraphicsTest, BackgroundColourIsAPaletteEntry) {
    gfx.set_palette(4, 20);
    EXPECT_EQ(vga.palette_reg[4], 20);
    gfx.set_bk_colour(4);
    EXPECT_EQ(gfx.get_bk_colour(), 4);
    EXPECT_EQ(vga.palette_reg[0], 20);
    // Clearing still writes pixel value 0, which the palette now shows as entry 4's colour.
    fill_box(0, 0, 639, 479, 7);
    gfx.clear_viewport();
    EXPECT_EQ(count_colour(0), 640 * 480);
    gfx.set_bk_colour(0);
    // Register 0 held 20 until now, so choosing colour 0 has to put back 0 and not copy the
    // register onto itself.
    EXPECT_EQ(vga.palette_reg[0], 0);
}

TEST_F(GraphicsTest, ViewportOffsetsAndClips) {
    gfx.set_viewport(100, 50, 199, 99, true);
    gfx.put_pixel(0, 0, 5);
    EXPECT_EQ(vga.pixel(100, 50), 5);
    EXPECT_EQ(gfx.get_pixel(0, 0), 5);
    gfx.put_pixel(150, 10, 5);  // right of the viewport
    gfx.line(-20, 20, 200, 20);
    EXPECT_EQ(vga.pixel(250, 60), 0);
    Ink k = ink();
    EXPECT_EQ(k.x1, 100);
    EXPECT_EQ(k.x2, 199);
    // One pixel comes from put_pixel and 100 from the line, which runs from -20 to 200 but is cut
    // to viewport columns 0 to 99.
    EXPECT_EQ(k.count, 1 + 100);

    gfx.set_viewport(100, 50, 199, 99, false);
    gfx.put_pixel(150, 10, 6);
    EXPECT_EQ(vga.pixel(250, 60), 6) << "without clipping only the screen limits drawing";
    gfx.put_pixel(-101, 0, 6);  // off the screen: ignored
    EXPECT_EQ(gfx.get_pixel(-101, 0), 0);
}

TEST_F(GraphicsTest, ClearViewportClearsExactlyTheViewport) {
    fill_box(0, 0, 639, 479, 12);
    // Columns 223 to 238 begin and end inside a byte, so the clear has to spare the neighbouring
    // pixels that share those bytes. Clipping is off, yet the clear still keeps to the rectangle.
    gfx.set_viewport(223, 458, 238, 479, false);
    gfx.clear_viewport();
    EXPECT_EQ(count_colour(0), 16 * 22);
    for (int y = 458; y <= 479; ++y)
        for (int x = 223; x <= 238; ++x) ASSERT_EQ(vga.pixel(x, y), 0) << x << "," << y;
}

TEST_F(GraphicsTest, RefusedSettingsReportAnErrorAndChangeNothing) {
    gfx.set_viewport(10, 10, 5, 20, true);
    EXPECT_EQ(gfx.graph_result(), grError);
    // The largest valid right edge is 639, so 640 is refused by one pixel.
    gfx.set_viewport(0, 0, 640, 479, true);
    EXPECT_EQ(gfx.graph_result(), grError);
    gfx.put_pixel(0, 0, 1);
    EXPECT_EQ(vga.pixel(0, 0), 1) << "the viewport stayed the whole screen";

    gfx.set_line_style(kSolidLine, 0, 2);
    EXPECT_EQ(gfx.graph_result(), grError);
    gfx.line(0, 5, 9, 5);
    // A thick line would have put 30 pixels into these three rows.
    EXPECT_EQ(ink(0, 4, 9, 6).count, 10) << "still thin";

    gfx.set_text_justify(3, kTopText);
    EXPECT_EQ(gfx.graph_result(), grError);
}

TEST(GraphicsFonts, StrokedFontNeedsRegistration) {
    plc_test::QuietClock clock;
    TextLog log;
    pc::Vga vga(clock);
    pc::VideoBios bios(vga);
    pc::Graphics gfx(vga, bios, log);
    gfx.register_vga_driver();
    int driver = kVga, mode = kVgaHi;
    gfx.init_graph(driver, mode);
    gfx.set_text_style(kTriplexFont, kHorizDir, 4);
    EXPECT_EQ(gfx.graph_result(), grInvalidFont);
    // The refused font still leaves size 4 in force: four characters x 8 pixels x 4 = 128.
    EXPECT_EQ(gfx.text_width("HHHH"), 4 * 32) << "the default font at size 4 instead";

    EXPECT_EQ(gfx.register_trip_font(), kTriplexFont);
    gfx.set_text_style(kTriplexFont, kHorizDir, 4);
    EXPECT_EQ(gfx.graph_result(), grOk);
    EXPECT_NE(gfx.text_width("HHHH"), 4 * 32);
}

}  // namespace
}  // namespace graphics_test
