// Every way the program can change what the VGA shows is seen as a change; looking at it
// (reads, the retrace bit, registers the scan-out does not use) is not.
#include "platform/picture_watch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics_test_fixture.h"
#include "platform/graphics.h"
#include "platform/video_bios.h"
#include "support/quiet_ports.h"

namespace {

using graphics_test::Machine;

// One way to change the picture; the name tells which one failed.
struct Action {
    std::string name;
    std::function<void(Machine&)> act;
};

// One machine goes through all the actions, so their order matters: the graphics ones run in the
// mode 0x12 set first, and the text buffer, teletype and font ones after mode 0x03 is set.
TEST(PictureWatch, SeesEveryWriteThatChangesThePicture) {
    // Four header bytes with zero extents, then one byte for each of the four planes.
    const uint8_t image[] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};  // one pixel in colour 15
    const uint8_t rgb[3] = {1, 2, 3};
    const uint8_t glyph[16] = {0xFF};
    const std::vector<Action> actions = {
        {"mode set", [](Machine& m) { m.bios.set_mode(0x12); }},
        {"video memory write", [](Machine& m) { m.vga.mem_write(100, 0x55); }},
        {"word write", [](Machine& m) { m.vga.mem_write16(100, 0x5555); }},
        {"pixel", [](Machine& m) { m.gfx.put_pixel(5, 5, 3); }},
        {"line", [](Machine& m) { m.gfx.line(0, 0, 100, 0); }},
        {"image", [&](Machine& m) { m.gfx.put_image(10, 10, image, pc::bgi::kCopyPut); }},
        {"viewport clear", [](Machine& m) { m.gfx.clear_viewport(); }},
        {"scroll", [](Machine& m) { m.bios.scroll_up(1, 0, 0, 0, 24, 79); }},
        {"palette register", [](Machine& m) { m.bios.set_palette_reg(3, 9); }},
        {"palette port",
         [](Machine& m) {
             // This read sets the attribute flip-flop to index, so the first 2 picks the palette
             // register and the second is its value.
             m.vga.inb(0x3DA);
             m.vga.outb(0x3C0, 2);
             m.vga.outb(0x3C0, 2);
         }},
        {"overscan", [](Machine& m) { m.bios.set_overscan(4); }},
        {"DAC block", [&](Machine& m) { m.bios.set_dac_block(7, 1, rgb); }},
        {"DAC port",
         [](Machine& m) {
             m.vga.outb(0x3C8, 9);
             // Writes the value the DAC already holds: the write alone must count, even when the
             // colour stays the same.
             m.vga.outb(0x3C9, m.vga.dac[9][0]);
         }},
        {"DAC field", [](Machine& m) { m.vga.dac[200][1] ^= 1; }},
        {"start address",
         [](Machine& m) {
             // Register 0x0D is the low byte of the start address. A row of mode 0x12 takes 80
             // bytes, so the picture moves by one scan line.
             m.vga.outb(0x3D4, 0x0D);
             m.vga.outb(0x3D5, 80);
         }},
        {"preset row scan", [](Machine& m) { m.vga.preset_row_scan = 3; }},
        {"text mode", [](Machine& m) { m.bios.set_mode(0x03); }},
        {"text buffer", [](Machine& m) { m.vga.text_buffer()[0] = 'A'; }},
        {"teletype", [](Machine& m) { m.bios.write_teletype("x"); }},
        {"font", [&](Machine& m) { m.bios.load_user_font(glyph, 65, 1, 16); }},
        {"400 lines", [](Machine& m) { m.vga.set_text_lines400(false); }},
    };
    Machine m;
    pc::PictureWatch watch;
    EXPECT_TRUE(watch.changed(m.vga)) << "nothing shown yet";
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        watch.shown(m.vga);
        // Without this check a watch that reports a change at every call would pass. It also ties
        // the change seen below to this one action.
        ASSERT_FALSE(watch.changed(m.vga));
        a.act(m);
        EXPECT_TRUE(watch.changed(m.vga));
    }
}

TEST(PictureWatch, LookingAtTheCardIsNoChange) {
    Machine m;
    m.gfx.line(0, 0, 639, 479);
    pc::PictureWatch watch;
    // The line is drawn before the picture is marked as shown, so only what follows could count as
    // a change.
    watch.shown(m.vga);
    // A read loads the latches, which are card state but not part of the picture.
    m.vga.mem_read(5);
    m.vga.inb(0x3DA);
    m.vga.outb(0x3CE, 8);  // the graphics controller only steers later writes
    m.vga.outb(0x3CF, 0x0F);
    // The map mask, like the bit mask above, decides which bits later writes reach and leaves
    // those on screen alone.
    m.vga.outb(0x3C4, 2);
    m.vga.outb(0x3C5, 0x03);
    (void)m.gfx.get_pixel(3, 3);
    std::vector<uint8_t> buf(m.gfx.image_size(0, 0, 15, 15));
    m.gfx.get_image(0, 0, 15, 15, buf.data());
    EXPECT_FALSE(watch.changed(m.vga));
}

}  // namespace
