#include "platform/vga.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fakes.h"

namespace {

using pc_test::FakeClock;

constexpr uint16_t kGcIndex = 0x3CE, kGcData = 0x3CF;

void Gc(pc::Vga& vga, uint8_t index, uint8_t value) {
    vga.outb(kGcIndex, index);
    vga.outb(kGcData, value);
}

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

class VgaPlanes : public ::testing::Test {
protected:
    VgaPlanes() : vga(clock) { vga.set_mode(0x12); }
    // Pixels 0..7 of row 0 in colours 0..7, so every plane byte differs.
    void PaintRamp() {
        for (int x = 0; x < 8; ++x) vga.set_pixel(x, 0, static_cast<uint8_t>(x));
    }
    FakeClock clock;
    pc::Vga vga;
};

TEST_F(VgaPlanes, SetResetThroughBitMaskChangesOnlyMaskedPixels) {
    struct Case {
        uint8_t mask, colour;
    };
    for (const Case c : {Case{0xF0, 9}, Case{0x81, 15}, Case{0x3C, 0}, Case{0xFF, 12}}) {
        PaintRamp();
        Gc(vga, 1, 0x0F);  // enable set/reset on every plane
        Gc(vga, 0, c.colour);
        Gc(vga, 8, c.mask);
        vga.mem_write(0, vga.mem_read(0));  // the read loads the latches the write keeps
        for (int x = 0; x < 8; ++x) {
            const bool masked = c.mask & (0x80 >> x);
            EXPECT_EQ(vga.pixel(x, 0), masked ? c.colour : x)
                << "mask " << int(c.mask) << " x " << x;
        }
    }
}

TEST_F(VgaPlanes, EmptyBitMaskWritesTheLatchesBack) {
    PaintRamp();
    Gc(vga, 1, 0x0F);
    Gc(vga, 0, 15);
    Gc(vga, 8, 0x00);
    vga.mem_write(0, vga.mem_read(0));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(vga.pixel(x, 0), x);
}

TEST_F(VgaPlanes, CpuDataGoesToTheEnabledPlanesOnly) {
    PaintRamp();
    vga.outb(0x3C4, 2);
    vga.outb(0x3C5, 0x05);  // map mask: planes 0 and 2
    vga.mem_read(0);
    vga.mem_write(0, 0xFF);
    // Planes 0 and 2 now set everywhere, planes 1 and 3 as they were.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(vga.pixel(x, 0), (x & 0x0A) | 0x05) << x;
}

TEST_F(VgaPlanes, ReadMapSelectChoosesThePlaneRead) {
    PaintRamp();  // plane p holds bit p of 0..7 from the left
    const uint8_t expected[4] = {0x55, 0x33, 0x0F, 0x00};
    for (uint8_t p = 0; p < 4; ++p) {
        Gc(vga, 4, p);
        EXPECT_EQ(vga.mem_read(0), expected[p]) << int(p);
    }
}

TEST_F(VgaPlanes, WordAccessIsLowByteFirst) {
    vga.mem_write16(10, 0xA55A);
    EXPECT_EQ(vga.planes()[0][10], 0x5A);
    EXPECT_EQ(vga.planes()[0][11], 0xA5);
    EXPECT_EQ(vga.mem_read16(10), 0xA55A);
}

TEST_F(VgaPlanes, ScanOutGoesThroughPaletteAndDac) {
    vga.set_pixel(0, 0, 6);   // EGA default: palette 20, brown
    vga.set_pixel(1, 0, 15);  // palette 63, white
    vga.set_pixel(2, 0, 3);
    vga.inb(0x3DA);        // the attribute flip-flop to index
    vga.outb(0x3C0, 3);    // palette register 3 ...
    vga.outb(0x3C0, 200);  // ... := DAC 200 (6 bits kept: 8)
    vga.outb(0x3C8, 8);
    for (uint8_t v : {1, 32, 63}) vga.outb(0x3C9, v);
    std::vector<uint32_t> rgb(pc::kScreenW * pc::kScreenH);
    vga.scan_out(rgb.data());
    EXPECT_EQ(rgb[0], Rgb(170, 85, 0));
    EXPECT_EQ(rgb[1], Rgb(255, 255, 255));
    EXPECT_EQ(rgb[2], Rgb(4, 130, 255));  // 6-bit to 8-bit rounded
    EXPECT_EQ(rgb[3], 0u);
}

TEST_F(VgaPlanes, DacReadBackAdvancesThroughComponents) {
    vga.outb(0x3C8, 40);
    for (uint8_t v : {1, 2, 3, 4, 5, 6}) vga.outb(0x3C9, v);
    vga.outb(0x3C7, 40);
    std::vector<uint8_t> back;
    for (int i = 0; i < 6; ++i) back.push_back(vga.inb(0x3C9));
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(VgaPlanes, AttributeFlipFlopAlternatesIndexAndData) {
    vga.inb(0x3DA);
    vga.outb(0x3C0, 0x11);  // overscan
    vga.outb(0x3C0, 5);
    vga.outb(0x3C0, 2);  // palette register 2
    vga.outb(0x3C0, 9);
    EXPECT_EQ(vga.overscan, 5);
    EXPECT_EQ(vga.palette_reg[2], 9);
}

class VgaText : public ::testing::Test {
protected:
    VgaText() : vga(clock), rgb(pc::kScreenW * pc::kScreenH) {
        // Glyph 1: only its top scan line; glyph 2: only its bottom one.
        uint8_t glyphs[32] = {};
        glyphs[0] = 0xFF;
        glyphs[31] = 0xFF;
        vga.load_font(1, 2, glyphs);
        for (int i = 0; i < pc::kTextBufferBytes; i += 2) {
            vga.text_buffer()[i] = 0;
            vga.text_buffer()[i + 1] = 0x07;
        }
    }
    void Put(int row, int col, uint8_t ch, uint8_t attr) {
        vga.text_buffer()[(row * 80 + col) * 2] = ch;
        vga.text_buffer()[(row * 80 + col) * 2 + 1] = attr;
    }
    uint32_t At(int x, int y) const { return rgb[y * pc::kScreenW + x]; }
    FakeClock clock;
    pc::Vga vga;
    std::vector<uint32_t> rgb;
};

TEST_F(VgaText, CellsSitBelowTheBorderInTheirAttributeColours) {
    vga.overscan = 1;    // DAC 1: blue
    Put(0, 0, 1, 0x8F);  // blink bit as background intensity: background 8
    vga.scan_out(rgb.data());
    EXPECT_EQ(At(0, 0), Rgb(0, 0, 170));       // border above
    EXPECT_EQ(At(0, 479), Rgb(0, 0, 170));     // and below
    EXPECT_EQ(At(0, 40), Rgb(255, 255, 255));  // glyph row 0 in colour 15
    EXPECT_EQ(At(0, 41), Rgb(85, 85, 85));     // the rest in background colour 8
}

TEST_F(VgaText, StartAddressAndPresetRowScanMoveThePictureUp) {
    Put(1, 3, 1, 0x0F);   // top line of row 1
    Put(25, 3, 2, 0x0F);  // bottom line of row 25, off screen at start 0
    struct Case {
        uint16_t start_words;
        uint8_t preset;
        int top_line_y, bottom_line_y;  // -1: not on screen
    };
    for (const Case c :
         {Case{0, 0, 56, -1}, Case{0, 5, 51, -1}, Case{80, 0, 40, 439}, Case{80, 15, -1, 424}}) {
        vga.outb(0x3D4, 0x0C);
        vga.outb(0x3D5, static_cast<uint8_t>(c.start_words >> 8));
        vga.outb(0x3D4, 0x0D);
        vga.outb(0x3D5, static_cast<uint8_t>(c.start_words));
        vga.outb(0x3D4, 0x08);
        vga.outb(0x3D5, c.preset);
        vga.scan_out(rgb.data());
        std::vector<int> lit;
        for (int y = 40; y < 440; ++y)
            if (At(24, y) == Rgb(255, 255, 255)) lit.push_back(y);
        std::vector<int> expected;
        if (c.top_line_y >= 0) expected.push_back(c.top_line_y);
        if (c.bottom_line_y >= 0) expected.push_back(c.bottom_line_y);
        EXPECT_EQ(lit, expected) << "start " << c.start_words << " preset " << int(c.preset);
    }
}

// "Wait while retrace is on, then until it is on" as the program polls.
uint64_t WaitForRetraceStart(pc::Vga& vga, FakeClock& clock) {
    while (vga.inb(0x3DA) & 0x08) {
    }
    while (!(vga.inb(0x3DA) & 0x08)) {
    }
    return clock.now;
}

TEST(VgaRetrace, PollingMovesTimeFromFrameToFrame) {
    for (const auto& [mode, hz] : {std::pair<uint8_t, int>{0x12, 60}, {0x03, 70}}) {
        FakeClock clock;
        pc::Vga vga(clock);
        vga.set_mode(mode);
        clock.now = 5;  // inside the first retrace
        uint64_t last = 0;
        for (int frame = 1; frame <= hz; ++frame) last = WaitForRetraceStart(vga, clock);
        // Each wait takes one frame: a second's worth of them ends in the retrace at 1 s (the
        // read that sees it on moves time to its end, 64 us later).
        EXPECT_EQ(last, 1000000u + 64) << int(mode);
        EXPECT_LE(clock.idles.size(), size_t(3 * hz));  // two reads a frame, no spinning
    }
}

// A real clock oversleeps: every idle ends well past its target, beyond the short retrace.
class OversleepingClock : public FakeClock {
public:
    void idle_until(uint64_t t_us) override { FakeClock::idle_until(t_us + 3000); }
};

TEST(VgaRetrace, AnOversleptRetraceStillEndsTheWaitOnceAFrame) {
    OversleepingClock clock;
    pc::Vga vga(clock);
    vga.set_mode(0x12);
    std::vector<uint64_t> ends;
    for (int i = 0; i < 5; ++i) ends.push_back(WaitForRetraceStart(vga, clock));
    for (size_t i = 1; i < ends.size(); ++i) {
        EXPECT_GE(ends[i] - ends[i - 1], 1000000u / 60 - 3100) << i;
        EXPECT_LE(ends[i] - ends[i - 1], 2 * 1000000u / 60) << i;
    }
}

}  // namespace
