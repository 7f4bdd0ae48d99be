// A VGA that skips drawing leaves every plane byte as it was, whatever the graphics library or
// the BIOS draws, while the library still checks and logs as ever; switched off again, drawing is
// what it always was.
#include <functional>
#include <string>

#include "graphics_test_fixture.h"

namespace graphics_test {
namespace {

using namespace pc::bgi;

// One named piece of drawing, which can be run on any machine given its graphics, video memory and
// BIOS.
struct Drawing {
    std::string name;
    std::function<void(pc::Graphics&, pc::Vga&, pc::VideoBios&)> draw;
};

const uint8_t kImage[] = {2, 0, 1, 0, 0xE0, 0xA0, 0x40, 0xE0, 0x40, 0xE0, 0xA0, 0x40};

// Each entry sets the styles it needs itself, because it runs on the fixture's machine and on a
// fresh one alike.
std::vector<Drawing> Drawings() {
    // The lambdas capture these arrays by copy, as they are called after this function has
    // returned.
    const int poly[] = {10, 10, 200, 40, 120, 300, 30, 90};
    const int box[] = {50, 60, 300, 60, 300, 200, 50, 200};
    return {
        {"pixel", [](pc::Graphics& g, pc::Vga&, pc::VideoBios&) { g.put_pixel(3, 4, 9); }},
        {"line", [](pc::Graphics& g, pc::Vga&, pc::VideoBios&) { g.line(5, 7, 400, 311); }},
        {"horizontal", [](pc::Graphics& g, pc::Vga&, pc::VideoBios&) { g.line(0, 100, 639, 100); }},
        {"vertical thick",
         [](pc::Graphics& g, pc::Vga&, pc::VideoBios&) {
             g.set_line_style(kSolidLine, 0, kThickWidth);
             g.line(77, 0, 77, 479);
         }},
        {"rectangle xor",
         [](pc::Graphics& g, pc::Vga&, pc::VideoBios&) {
             // XOR makes the later comparison strict: a pixel that slipped through while skipping
             // would be flipped back by the second run.
             g.set_write_mode(kXorPut);
             g.rectangle(20, 30, 500, 400);
         }},
        {"circle", [](pc::Graphics& g, pc::Vga&, pc::VideoBios&) { g.circle(320, 240, 100); }},
        {"polygon", [poly](pc::Graphics& g, pc::Vga&, pc::VideoBios&) { g.fill_poly(4, poly); }},
        {"box", [box](pc::Graphics& g, pc::Vga&, pc::VideoBios&) { g.fill_poly(4, box); }},
        {"cleared viewport",
         [](pc::Graphics& g, pc::Vga&, pc::VideoBios&) {
             g.set_bk_colour(3);
             g.set_viewport(10, 10, 90, 90, true);
             g.clear_viewport();
         }},
        {"bitmap text",
         [](pc::Graphics& g, pc::Vga&, pc::VideoBios&) {
             g.set_text_style(kDefaultFont, kHorizDir, 2);
             g.out_text_xy(30, 40, "Ab[{");
         }},
        {"stroke text",
         [](pc::Graphics& g, pc::Vga&, pc::VideoBios&) {
             g.set_text_style(kTriplexFont, kHorizDir, 3);
             g.out_text_xy(30, 140, "Ab[{");
         }},
        {"image",
         [](pc::Graphics& g, pc::Vga&, pc::VideoBios&) { g.put_image(101, 50, kImage, kCopyPut); }},
        {"video memory",
         [](pc::Graphics&, pc::Vga& v, pc::VideoBios&) {
             // On a VGA a read loads the latches, which the write that follows can draw on.
             v.mem_read(1000);
             v.mem_write(1000, 0x5A);
             const uint16_t rows[] = {0x0FF0, 0x8001};
             v.mem_or16_rows(2000, 80, rows, 2);
         }},
        {"bios scroll",
         [](pc::Graphics&, pc::Vga&, pc::VideoBios& b) { b.scroll_up(3, 0x1E, 2, 4, 20, 70); }},
    };
}

class SkipDrawingTest : public GraphicsTest {
protected:
    // Also called by hand for each drawing, so it has to bring back the same starting picture and
    // colours every time.
    void SetUp() override {
        GraphicsTest::SetUp();
        // Something on the screen for XOR and the latches to find.
        fill_box(0, 0, 639, 239, 6);
        gfx.set_colour(kMaxColour);
        gfx.set_fill_style(kSolidFill, 12);
    }
};

TEST_F(SkipDrawingTest, NothingIsDrawnAndEverythingDrawsAgainAfter) {
    for (const auto& d : Drawings()) {
        SCOPED_TRACE(d.name);
        SetUp();
        // A full copy of the planes, not a reference, so the drawing cannot change it.
        const auto before = vga.planes();
        vga.skip_drawing = true;
        d.draw(gfx, vga, bios);
        EXPECT_EQ(vga.planes(), before);

        // Drawn again, switched off, it gives the pixels of a machine that never skipped.
        vga.skip_drawing = false;
        d.draw(gfx, vga, bios);
        // The fresh machine gets the fixture's starting picture by hand: outline and interior both
        // in colour 6 give a solid block over rows 0 to 239.
        Machine plain;
        // The stroke text entry selects kTriplexFont, so the font has to be there first.
        plain.gfx.register_trip_font();
        plain.gfx.set_colour(6);
        plain.gfx.set_fill_style(kSolidFill, 6);
        const int top[] = {0, 0, 639, 0, 639, 239, 0, 239};
        plain.gfx.fill_poly(4, top);
        // Colour and fill must end as SetUp leaves them, since most drawings use them without
        // setting their own.
        plain.gfx.set_colour(kMaxColour);
        plain.gfx.set_fill_style(kSolidFill, 12);
        d.draw(plain.gfx, plain.vga, plain.bios);
        EXPECT_EQ(vga.planes(), plain.vga.planes());
    }
}

TEST_F(SkipDrawingTest, ChecksLogsAndRegistersStay) {
    vga.skip_drawing = true;
    // Put mode 7 is refused, and that error must be reported although no pixel would have been
    // drawn.
    gfx.put_image(0, 0, kImage, 7);
    EXPECT_EQ(gfx.graph_result(), grError);
    gfx.out_text_xy(12, 34, "Ab");
    // A single entry: the text was logged though not drawn, and the refused image left nothing in
    // the log.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].bytes, "Ab");
    EXPECT_EQ(log.entries[0].x, 12);
    gfx.set_bk_colour(1);
    // The background colour lives in a palette register, not in the planes, so skipping does not
    // hold it back.
    EXPECT_EQ(vga.palette_reg[0], 1);
    std::vector<uint8_t> buf(gfx.image_size(0, 0, 20, 3));
    gfx.get_image(0, 0, 20, 3, buf.data());
    // The image starts with its width and height, each less one: columns 0 to 20 give 20 and rows
    // 0 to 3 give 3.
    EXPECT_EQ(buf[0], 20);
    EXPECT_EQ(buf[2], 3);
    // Reading still reaches the planes: this point lies in the block of colour 6 from SetUp.
    EXPECT_EQ(gfx.get_pixel(5, 5), 6);
}

}  // namespace
}  // namespace graphics_test
