/*
 * Checks how the 16 program colours are worked out from the colour settings and how they reach the
 * VGA's DAC registers, at once or by fading. The tests set up the screen state, call one palette
 * operation, and compare the state's palette16 with the registers, which are separate copies that
 * can differ while the screen is black. Fades are timed on the program clock in ports.now, so
 * their lengths can be checked to the millisecond.
 */
#include <numeric>

#include "screen_machine.h"

namespace screen_test {
namespace {

using screen::kFadeDelayTable;
using screen::Rgb;

class PaletteTest : public ScreenTest {
protected:
    Rgb Dac(int reg) const { return {pc.vga.dac[reg][0], pc.vga.dac[reg][1], pc.vga.dac[reg][2]}; }
};

// The nine settings are three triples: the background, colour 15, and masks for the ramp. Colours
// 1 and 2 are the background less 3 and less 6 in each channel, stopping at 0, so a blue of 5
// gives 2 and then 0.
TEST_F(PaletteTest, ApplyColourSettings) {
    struct Case {
        const char* what;
        screen::ColourBlock settings;
        Rgb c0, c1, c2, c15;
        Rgb ramp[7];  // colours 4..10
    };
    // The ramp with all mask bits set. A mask of 0 removes its channel, which is how the third
    // case keeps only the blue.
    const Rgb grey[7] = {{8, 8, 8},    {16, 16, 16}, {24, 24, 24}, {32, 32, 32},
                         {42, 42, 42}, {52, 52, 52}, {63, 63, 63}};
    const Case cases[] = {
        {"defaults",
         screen::kDefaultColourSettings,
         {18, 14, 11},
         {15, 11, 8},
         {12, 8, 5},
         {32, 63, 63},
         {grey[0], grey[1], grey[2], grey[3], grey[4], grey[5], grey[6]}},
        {"shades stop at 0",
         {2, 0, 5, 1, 2, 3, 0xFF, 0xFF, 0xFF},
         {2, 0, 5},
         {0, 0, 2},
         {0, 0, 0},
         {1, 2, 3},
         {grey[0], grey[1], grey[2], grey[3], grey[4], grey[5], grey[6]}},
        {"blue ramp, values cut to 6 bits",
         {0x40 | 20, 0xFF, 10, 0x80 | 63, 1, 2, 0x00, 0x00, 0xFF},
         {20, 63, 10},
         {17, 60, 7},
         {14, 57, 4},
         {63, 1, 2},
         {{0, 0, 8}, {0, 0, 16}, {0, 0, 24}, {0, 0, 32}, {0, 0, 42}, {0, 0, 52}, {0, 0, 63}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the defaults each time shows that the colours outside the settings are
        // left alone, whatever the case before did.
        st.palette16 = screen::kDefaultPalette16;
        st.colour_settings = c.settings;
        scr.ApplyColourSettings();
        EXPECT_EQ(st.palette16[0], c.c0);
        EXPECT_EQ(st.palette16[1], c.c1);
        EXPECT_EQ(st.palette16[2], c.c2);
        EXPECT_EQ(st.palette16[15], c.c15);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(st.palette16[4 + i], c.ramp[i]) << 4 + i;
        for (int i : {3, 11, 12, 13, 14}) EXPECT_EQ(st.palette16[i], screen::kDefaultPalette16[i]);
        // The first six settings are cut to 6 bits in place, not only in the palette made from
        // them: 0x40 | 20 is stored as 20.
        for (int i = 0; i < 6; ++i) EXPECT_LE(st.colour_settings[i], 63);
        EXPECT_EQ(st.colour_settings[6], c.settings[6]);  // masks kept as they are
    }
}

// Both cases start with a fade pending. A fast start must show the colours without any delay and
// still clear the flag, so that no later call fades.
TEST_F(PaletteTest, ShowPaletteFadesInOnceUnlessStartedFast) {
    // The fade in doesn't use the table's first delay, unlike the full fade out, which adds up the
    // whole table.
    const int fade_ms = std::accumulate(kFadeDelayTable.begin() + 1, kFadeDelayTable.end(), 0);
    struct Case {
        bool fast;
        int first_ms;
    };
    for (const Case c : {Case{false, fade_ms}, Case{true, 0}}) {
        SCOPED_TRACE(c.fast);
        st.fade_pending = 1;
        st.fast_start = c.fast;
        scr.BlackPalette();
        uint64_t t = ports.now;
        scr.ShowPalette();
        EXPECT_EQ(ElapsedMs(t), static_cast<uint64_t>(c.first_ms));
        EXPECT_EQ(st.fade_pending, 0);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(Dac(i), st.palette16[i]) << i;
        t = ports.now;
        scr.ShowPalette();  // nothing pending: at once
        EXPECT_EQ(ports.now, t);
    }
}

// The time depends on how bright the registers are: black ones cost a single delay, full white
// runs through the whole table.
TEST_F(PaletteTest, FadeOutAllStepsDownToBlack) {
    // Already black: one step, with the first (slowest) delay.
    for (auto& rgb : pc.vga.dac) rgb = {0, 0, 0};
    uint64_t t = ports.now;
    scr.FadeOutAll();
    EXPECT_EQ(ElapsedMs(t), kFadeDelayTable[63]);

    // Full white on all 64 registers: 63 visible steps and the last that finds nothing lit.
    for (auto& rgb : pc.vga.dac) rgb = {63, 63, 63};
    pc.vga.dac[70] = {5, 5, 5};  // beyond the 64 registers: left alone
    t = ports.now;
    scr.FadeOutAll();
    EXPECT_EQ(ElapsedMs(t), static_cast<uint64_t>(std::accumulate(kFadeDelayTable.begin(),
                                                                  kFadeDelayTable.end(), 0)));
    for (int i = 0; i < 64; ++i) EXPECT_EQ(Dac(i), (Rgb{0, 0, 0})) << i;
    EXPECT_EQ(Dac(70), (Rgb{5, 5, 5}));
}

// The fade takes 26 steps of 5 ms, 130 ms in all, and leaves colours 11 and 12 with the default
// values of 13 and 14. The way back is tested from that state, so the order of the two calls
// matters.
TEST_F(PaletteTest, MenuColoursFadeOutToTheInactiveColoursAndBack) {
    uint64_t t = ports.now;
    scr.FadeMenuColoursOut();
    EXPECT_EQ(ElapsedMs(t), 26u * 5);
    EXPECT_EQ(st.palette16[11], screen::kDefaultPalette16[13]);
    EXPECT_EQ(st.palette16[12], screen::kDefaultPalette16[14]);
    EXPECT_EQ(Dac(11), st.palette16[11]);
    EXPECT_EQ(Dac(12), st.palette16[12]);
    scr.FadeMenuColoursIn();
    EXPECT_EQ(st.palette16[11], (Rgb{53, 52, 34}));
    EXPECT_EQ(st.palette16[12], (Rgb{63, 56, 4}));
    EXPECT_EQ(Dac(12), (Rgb{63, 56, 4}));
}

TEST_F(PaletteTest, SinglePaletteOperations) {
    scr.BlackPalette();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Dac(i), (Rgb{0, 0, 0}));
    // With all registers black, a match with colour 0 can only come from this call, provided the
    // background itself isn't black.
    scr.SetDacFromBackground(15);
    EXPECT_EQ(Dac(15), st.palette16[0]);
    // Clearing the registers first proves that entries 1 to 15 were written; entry 0 reads 0
    // either way.
    pc.vga.palette_reg.fill(0);
    scr.IdentityPalette();
    EXPECT_EQ(pc.vga.palette_reg[0], 0);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(pc.vga.palette_reg[i], i);
}

}  // namespace
}  // namespace screen_test
