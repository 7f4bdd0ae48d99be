// Glyph text leaves alone the bytes a glyph row does not reach; every pixel and register must
// still be what writing every byte of every row through the graphics controller gives.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/pc.h"
#include "screen/font_data.h"
#include "screen/screen.h"
#include "support/quiet_ports.h"

namespace {

struct Machine {
    Machine() { scr.OpenGraphics(); }
    plc_test::QuietPorts ports;
    pc::Pc pc{ports.host()};
    screen::ScreenState st;
    screen::Screen scr{pc, st};
};

void Gc(pc::Vga& vga, uint8_t index, uint8_t value) {
    vga.outb(0x3CE, index);
    vga.outb(0x3CF, value);
}

// Glyph text as first written: both bytes of all 16 rows of every glyph, read to load the
// latches and written back under the bit mask, with set/reset giving the colour.
void ReferenceGlyphRun(pc::Vga& vga, int x, int y, const std::string& s, int pitch,
                       uint8_t colour) {
    Gc(vga, 0, 0);
    Gc(vga, 1, 0x0F);
    Gc(vga, 0, colour);
    vga.outb(0x3CE, 8);
    for (unsigned char c : s) {
        const uint16_t offset = static_cast<uint16_t>(y * 80 + (static_cast<uint16_t>(x) >> 3));
        const int shift = x & 7;
        for (int r = 0; r < screen::kGlyphHeight; ++r) {
            const uint8_t g = screen::kGlyphFont[c * screen::kGlyphHeight + r];
            const uint16_t left = static_cast<uint16_t>(offset + 80 * r);
            const uint16_t right = static_cast<uint16_t>(left + 1);
            vga.outb(0x3CF, static_cast<uint8_t>(g >> shift));
            vga.mem_write(left, vga.mem_read(left));
            vga.outb(0x3CF, static_cast<uint8_t>(g << (8 - shift)));
            vga.mem_write(right, vga.mem_read(right));
        }
        x += pitch;
    }
    Gc(vga, 8, 0xFF);
    Gc(vga, 0, 0);
    Gc(vga, 1, 0);
}

TEST(GlyphTextDifferential, MatchesWritingEveryByteOfEveryRow) {
    std::mt19937 rng(20);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Machine fast, slow;
    for (int i = 0; i < 400; ++i) {
        if (i % 50 == 0) {
            for (auto& plane : fast.pc.vga.planes())
                for (auto& byte : plane) byte = static_cast<uint8_t>(rng());
            slow.pc.vga.planes() = fast.pc.vga.planes();
        }
        // The sequencer's map mask and the read map are the program's to leave as they are.
        const uint8_t map_mask = static_cast<uint8_t>(pick(0, 15));
        const uint8_t read_map = static_cast<uint8_t>(pick(0, 3));
        for (Machine* m : {&fast, &slow}) {
            m->pc.vga.outb(0x3C4, 2);
            m->pc.vga.outb(0x3C5, map_mask);
            Gc(m->pc.vga, 4, read_map);
        }
        std::string text(static_cast<size_t>(pick(1, 12)), ' ');
        for (char& c : text) c = static_cast<char>(pick(0, 255));
        const int x = pick(-30, 660), y = pick(-20, 500);
        const uint8_t colour = static_cast<uint8_t>(pick(0, 15));
        const bool narrow = pick(0, 1) == 1;
        SCOPED_TRACE(testing::Message() << "at " << x << "," << y << " colour " << int(colour)
                                        << " map mask " << int(map_mask));
        fast.st.text_origin = {0, 0};
        fast.scr.SetTextColour(colour);
        if (narrow)
            fast.scr.DrawGlyphTextNarrow(x, y, text);
        else
            fast.scr.DrawGlyphText(x, y, text);
        ReferenceGlyphRun(slow.pc.vga, x, y, text, narrow ? 8 : 9, colour);
        ASSERT_TRUE(fast.pc.vga.planes() == slow.pc.vga.planes());
        EXPECT_EQ(fast.pc.vga.gc_bit_mask, slow.pc.vga.gc_bit_mask);
        EXPECT_EQ(fast.pc.vga.gc_set_reset, slow.pc.vga.gc_set_reset);
        EXPECT_EQ(fast.pc.vga.gc_enable_set_reset, slow.pc.vga.gc_enable_set_reset);
    }
}

}  // namespace
