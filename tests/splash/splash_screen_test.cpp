// What zorvik puts on the screen: background, band and picture in video memory, and the
// palette that first hides the band and then pulses it.
#include "splash/splash_screen.h"

#include <gtest/gtest.h>

#include "splash/splash_palette.h"
#include "splash/splash_picture.h"
#include "splash_bench.h"

namespace splash_test {
namespace {

// The expected screen is worked out here apart from the drawing code and compared with what a run
// on SplashBench leaves in video memory, the palette and the recorded looks. The picture lies in
// colour 0 over a band, and the band over background colour 1. The band is brightest in row 195
// with colour 15 and falls by one per row to colour 2 in rows 182 and 208. The pulse moves no
// pixels: it only reloads DAC registers 2 to 15, so the later tests compare colours and times.
int BandColour(int y) {
    const int d = std::abs(y - 195);
    return d <= 13 ? 15 - d : 1;
}

// The picture covers rows 120 to 359 with 80 bytes per row, lowest bit leftmost. Pixel (87, 195)
// is row 75, byte 75 * 80 + 10, bit 7.
bool PictureBit(int x, int y) {
    const int row = y - 120;
    if (row < 0 || row >= 240) return false;
    return splash::kSplashPicture[row * 80 + x / 8] >> (x % 8) & 1;
}

TEST(SplashScreen, BackgroundBandAndPictureAreInVideoMemory) {
    SplashBench bench;
    bench.press_at_look(1, {key::kA});
    ASSERT_EQ(bench.run(), 0);
    const pc::Vga& vga = bench.pc.vga;
    ASSERT_EQ(vga.mode(), 0x12);
    int wrong = 0, picture = 0;
    for (int y = 0; y < pc::kScreenH; ++y)
        for (int x = 0; x < pc::kScreenW; ++x) {
            // Ink wins over the band, since the picture is drawn last.
            const int expected = PictureBit(x, y) ? 0 : BandColour(y);
            picture += expected == 0;
            // Every wrong pixel is counted, but only the first five are reported, so a shifted
            // picture does not flood the log.
            if (vga.pixel(x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(vga.pixel(x, y))
                              << ", not " << expected;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(picture, 0) << "the artwork has ink";
}

TEST(SplashScreen, PictureBitsArePlottedLowestBitLeftmostKeepingTheirNeighbours) {
    SplashBench bench;
    pc::Vga& vga = bench.pc.vga;
    // The drawing functions are called directly here, so the test sets the graphics mode itself.
    bench.pc.video.set_mode(0x12);
    splash::FillScreen(vga, 1);
    splash::DrawBand(vga);
    std::array<uint8_t, splash::kPictureBytes> picture{};
    picture[0] = 0x01;              // leftmost pixel of the first row
    picture[75 * 80 + 10] = 0x81;   // pixels 80 and 87 of the band's centre row
    picture[239 * 80 + 79] = 0x80;  // rightmost pixel of the last row
    splash::DrawPicture(vga, picture);
    // Around each inked pixel the table checks neighbours in the same byte (81, 86), in the next
    // bytes (79, 88) and in the rows just outside the picture (119, 360).
    const struct {
        int x, y, colour;
    } pixels[] = {{0, 120, 0},   {1, 120, 1},   {7, 120, 1},   {0, 119, 1},  {79, 195, 15},
                  {80, 195, 0},  {81, 195, 15}, {86, 195, 15}, {87, 195, 0}, {88, 195, 15},
                  {639, 359, 0}, {638, 359, 1}, {639, 360, 1}, {632, 359, 1}};
    for (const auto& p : pixels) EXPECT_EQ(vga.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(SplashScreen, ColoursShowPictureAndBackgroundWithTheBandHidden) {
    SplashBench bench;
    bench.press_at_look(1, {key::kA});
    ASSERT_EQ(bench.run(), 0);
    const pc::Vga& vga = bench.pc.vga;
    // With the identity palette, pixel colour n shows DAC register n, so the registers checked
    // below are the picture's and the background's own colours.
    for (int reg = 0; reg < 16; ++reg) EXPECT_EQ(vga.palette_reg[reg], reg);
    EXPECT_EQ(vga.overscan, 0);
    EXPECT_EQ(vga.dac[0], (std::array<uint8_t, 3>{0, 0, 20}));
    EXPECT_EQ(vga.dac[1], (std::array<uint8_t, 3>{20, 20, 20}));
}

// Pulse step k gives the band's colours 2..15 the palette entries k..k+13.
std::array<uint8_t, 42> BandAtStep(int k) {
    std::array<uint8_t, 42> band{};
    for (int c = 0; c < 14; ++c) {
        // At k = 2 the entries are 2 to 15, all grey 20 like the background, so the band vanishes.
        // At k = 15 colour 15 takes entry 28, which is 23 + 3 * 12 = 59.
        const int entry = k + c;
        const uint8_t grey = entry <= 15 ? 20 : static_cast<uint8_t>(23 + 3 * (entry - 16));
        band[3 * c] = band[3 * c + 1] = band[3 * c + 2] = grey;
    }
    return band;
}

TEST(SplashPulse, RisesAndFallsPacedByTheEventWait) {
    SplashBench bench;
    bench.press_at_look(60, {key::kEsc});
    ASSERT_EQ(bench.run(), 1);
    // Each step loads the colours, waits 25 ms and then looks at the keyboard.
    std::vector<std::pair<int, uint64_t>> expected;  // step, time of its look
    uint64_t t = 0;
    // One cycle is 26 looks in 1.3 s: k = 3 at 425 ms, k = 15 at 725 ms, k = 14 at 1000 ms after
    // the pause, k = 2 at 1300 ms. Whole cycles are added, so the list ends up longer than the 60
    // looks compared.
    while (expected.size() < 60) {
        t += 400'000;
        for (int k = 3; k <= 15; ++k) expected.push_back({k, t += 25'000});
        t += 250'000;
        for (int k = 14; k >= 2; --k) expected.push_back({k, t += 25'000});
    }
    ASSERT_EQ(bench.looks.size(), 61u) << "60 steps, then the read of the key";
    for (size_t i = 0; i < 60; ++i) {
        EXPECT_EQ(bench.looks[i].t_us, expected[i].second) << "look " << i;
        EXPECT_EQ(bench.looks[i].band, BandAtStep(expected[i].first)) << "look " << i;
    }
}

TEST(SplashPulse, BrightestStepLightsTheCentreRowAndFadesOutwards) {
    SplashBench bench;
    bench.press_at_look(13, {key::kA});  // the 13th step is k = 15
    ASSERT_EQ(bench.run(), 0);
    const auto& band = bench.looks.at(12).band;
    for (int colour = 2; colour <= 15; ++colour) {
        const uint8_t grey = static_cast<uint8_t>(20 + 3 * (colour - 2));  // 20, 23, ..., 59
        for (int comp = 0; comp < 3; ++comp) EXPECT_EQ(band[3 * (colour - 2) + comp], grey);
    }
    EXPECT_EQ(band, BandAtStep(15));
    // Step 15 reaches only entry 28, so the last entry, 23 + 3 * 13, is checked in the table
    // itself.
    EXPECT_EQ(splash::kSplashPalette[3 * 29], 62) << "the last entry of the palette";
}

}  // namespace
}  // namespace splash_test
