/*
 * Draws strings with the glyph text calls and checks them from two sides: pixels read back from
 * the emulated VGA against the font's bits, and the events in ports.texts, which carry position,
 * colour and bytes. Event positions are final, with the text or cell origin already added. Events
 * pile up in drawing order through a test, so checks take the last entry or a fixed index.
 */
#include <string>

#include "screen_machine.h"

namespace screen_test {
namespace {

using screen::kGlyphHeight;

class GlyphTextTest : public ScreenTest {
protected:
    // Every pixel of a glyph cell: the text colour where the glyph has a bit, the background
    // elsewhere (glyph text never erases).
    void ExpectGlyphAt(int x, int y, uint8_t code, uint8_t colour, uint8_t background) {
        for (int r = 0; r < kGlyphHeight; ++r) {
            for (int c = 0; c < 8; ++c) {
                // ASSERT_EQ ends only this helper, so a wrong glyph gives one message and the
                // calling test goes on to its next check.
                ASSERT_EQ(pc.vga.pixel(x + c, y + r), GlyphBit(code, r, c) ? colour : background)
                    << "glyph " << int(code) << " row " << r << " column " << c;
            }
        }
    }
    // A mask of 0xFF lets a write change all eight pixels of a byte, and zero set/reset leaves no
    // text colour to leak into the next drawing.
    void ExpectControllerDefault() {
        EXPECT_EQ(pc.vga.gc_bit_mask, 0xFF);
        EXPECT_EQ(pc.vga.gc_set_reset, 0);
        EXPECT_EQ(pc.vga.gc_enable_set_reset, 0);
    }
};

TEST_F(GlyphTextTest, EmptyStringTouchesNothing) {
    // These differ from the 0xFF, 0, 0 that a drawn string leaves, so a call that set up and reset
    // the registers for no characters would show.
    pc.vga.gc_bit_mask = 0x5A;
    pc.vga.gc_set_reset = 3;
    pc.vga.gc_enable_set_reset = 6;
    Paint(0, 0, 639, 40, 9);
    scr.DrawGlyphText(10, 10, "");
    scr.DrawGlyphTextNarrow(10, 10, "");
    scr.DrawGlyphTextCentredShadow(10, 10, "");
    scr.DrawGlyphTextFast(10, 10, "");
    EXPECT_EQ(pc.vga.gc_bit_mask, 0x5A);
    EXPECT_EQ(pc.vga.gc_set_reset, 3);
    EXPECT_EQ(pc.vga.gc_enable_set_reset, 6);
    EXPECT_EQ(pc.vga.pixel(10, 10), 9);
    EXPECT_TRUE(ports.texts.empty());
}

// Both pitches at every bit alignment, over a coloured background, with an origin.
TEST_F(GlyphTextTest, DrawsEachGlyphAtItsPitchOverTheBackground) {
    struct Case {
        int x;
        bool narrow;
    };
    // With the origin's 5 added the runs begin at 45, 48, 52 and 55. The nine-pixel pitch moves
    // one bit on per glyph, giving bit positions 5, 6, 7, 0 and 0, 1, 2, 3; the narrow runs stay
    // on 4 and 7.
    const Case cases[] = {{40, false}, {43, false}, {47, true}, {50, true}};
    const std::string text = "A\x5B\x80g";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Paint(0, 100, 639, 140, 2);
        st.text_origin = {5, 100};
        scr.SetTextColour(12);
        if (c.narrow)
            scr.DrawGlyphTextNarrow(c.x, 10, text);
        else
            scr.DrawGlyphText(c.x, 10, text);
        const int pitch = c.narrow ? 8 : 9;
        for (size_t i = 0; i < text.size(); ++i) {
            ExpectGlyphAt(5 + c.x + pitch * static_cast<int>(i), 110, static_cast<uint8_t>(text[i]),
                          12, 2);
        }
        ExpectControllerDefault();
        ASSERT_FALSE(ports.texts.empty());
        EXPECT_EQ(ports.texts.back().x, 5 + c.x);
        EXPECT_EQ(ports.texts.back().y, 110);
        EXPECT_EQ(ports.texts.back().colour, 12);
        EXPECT_EQ(ports.texts.back().bytes, text);
    }
}

// At x 16 the shift is zero, so the glyph's eight columns fill pixels 16 to 23 and none of it
// belongs in 24 to 31.
TEST_F(GlyphTextTest, AlignedGlyphLeavesTheNextByteAsItWas) {
    // Pixels of the byte after an aligned glyph carry all four planes' bits in a pattern.
    for (int x = 24; x < 32; ++x)
        for (int y = 0; y < 16; ++y) pc.vga.set_pixel(x, y, static_cast<uint8_t>((x + y) % 16));
    scr.SetTextColour(7);
    scr.DrawGlyphText(16, 0, "\xDB");
    for (int x = 24; x < 32; ++x)
        for (int y = 0; y < 16; ++y) ASSERT_EQ(pc.vga.pixel(x, y), (x + y) % 16);
    ExpectGlyphAt(16, 0, 0xDB, 7, 0);
}

TEST_F(GlyphTextTest, TextOverTextIsTheUnion) {
    scr.SetTextColour(15);
    scr.DrawGlyphText(100, 50, "3");
    scr.DrawGlyphText(100, 50, "8");
    for (int r = 0; r < kGlyphHeight; ++r) {
        for (int c = 0; c < 8; ++c) {
            const bool set = GlyphBit('3', r, c) || GlyphBit('8', r, c);
            ASSERT_EQ(pc.vga.pixel(100 + c, 50 + r), set ? 15 : 0);
        }
    }
}

TEST_F(GlyphTextTest, CentredStartsHalfTheNinePixelWidthLeft) {
    st.text_origin = {32, 317};
    scr.DrawGlyphTextCentred(123, 4, "GRE[KA");
    ASSERT_EQ(ports.texts.size(), 1u);
    // Six characters at 9 pixels make 54, half is 27, and 123 - 27 = 96 before the origin's 32 is
    // added.
    EXPECT_EQ(ports.texts[0].x, 32 + 96);
    EXPECT_EQ(ports.texts[0].y, 321);
    scr.DrawGlyphTextCentred(10, 0, "abc");  // 27 / 2 = 13
    EXPECT_EQ(ports.texts[1].x, 32 + 10 - 13);
}

TEST_F(GlyphTextTest, ShadowCopiesComeFirstInTheShadowColour) {
    scr.SetTextColour(12);
    scr.SetShadowColour(6);
    scr.DrawGlyphTextShadow(100, 20, "ab");
    scr.DrawGlyphTextCentredShadow(100, 60, "ab");
    ASSERT_EQ(ports.texts.size(), 5u);
    const int cx = 100 - 9;
    // The plain shadow is one copy 2 pixels right and down; the centred one has copies at 2 and
    // then at 1. Two characters are 18 pixels wide, so cx is 91.
    const int expect[5][3] = {
        {102, 22, 6}, {100, 20, 12}, {cx + 2, 62, 6}, {cx + 1, 61, 6}, {cx, 60, 12}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ports.texts[i].x, expect[i][0]) << i;
        EXPECT_EQ(ports.texts[i].y, expect[i][1]) << i;
        EXPECT_EQ(ports.texts[i].colour, expect[i][2]) << i;
    }
    EXPECT_EQ(scr.TextColour(), 12);
    EXPECT_EQ(scr.ShadowColour(), 6);
    // The text is drawn last, over its shadow where they overlap.
    for (int r = 0; r < kGlyphHeight; ++r)
        for (int c = 0; c < 8; ++c)
            if (GlyphBit('a', r, c)) {
                ASSERT_EQ(pc.vga.pixel(100 + c, 20 + r), 12);
            }
}

TEST_F(GlyphTextTest, FastVariantOrsWhiteRelativeToTheCellOrigin) {
    st.text_origin = {300, 300};  // not used by the fast variant
    scr.SetCellOrigin(48, 96);
    scr.DrawGlyphTextFast(3, 16, "\x80\x8D");
    // Drawn at x 51, this glyph's last three columns share the byte of pixels 56 to 63 with the
    // first five of the 0x8D at 59, which must stay lit.
    scr.DrawGlyphTextFast(3, 16, "\x81");
    for (int r = 0; r < kGlyphHeight; ++r) {
        for (int c = 0; c < 8; ++c) {
            const bool first = GlyphBit(0x80, r, c) || GlyphBit(0x81, r, c);
            ASSERT_EQ(pc.vga.pixel(51 + c, 112 + r), first ? 15 : 0);
            ASSERT_EQ(pc.vga.pixel(59 + c, 112 + r), GlyphBit(0x8D, r, c) ? 15 : 0);
        }
    }
    ASSERT_EQ(ports.texts.size(), 2u);
    EXPECT_EQ(ports.texts[0].x, 51);
    EXPECT_EQ(ports.texts[0].y, 112);
    EXPECT_EQ(ports.texts[0].colour, 15);
}

TEST_F(GlyphTextTest, MessageLinesAreCutTo79Bytes) {
    const std::string long_text(100, 'x');
    scr.ShowStatusMessage(long_text);
    Paint(8, 378, 631, 395, 4);
    scr.ShowEditorMessage(long_text);
    ASSERT_EQ(ports.texts.size(), 2u);
    EXPECT_EQ(ports.texts[0].bytes.size(), 79u);
    // 9 * 79 = 711, halved to 355, puts the start at -71: an overlong message stays centred and
    // begins left of the screen.
    EXPECT_EQ(ports.texts[0].x, 284 - 9 * 79 / 2);
    EXPECT_EQ(ports.texts[1].bytes.size(), 79u);
    EXPECT_EQ(ports.texts[1].x, 8);
    EXPECT_EQ(pc.vga.pixel(630, 394), 0);  // the editor's line is cleared first
}

}  // namespace
}  // namespace screen_test
