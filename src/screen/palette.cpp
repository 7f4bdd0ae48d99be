// The colour table: the user's colour block turned into Palette16, and every way of loading it
// into the DAC (at once, faded in, faded out).
#include <algorithm>
#include <array>

#include "screen/screen.h"

namespace screen {

const std::array<uint8_t, 64> kFadeDelayTable = {
    2,  2,  2,  2,  2,  2,  2,  2,  3,  3,  3,  4,  4,  4,  4,  4,  4,  4,  5,  5,  6,  6,
    6,  6,  6,  7,  7,  7,  7,  8,  8,  8,  9,  9,  9,  10, 10, 10, 11, 11, 12, 12, 13, 13,
    14, 14, 15, 16, 17, 19, 21, 23, 25, 27, 29, 29, 30, 30, 30, 30, 30, 30, 31, 32};

namespace {

uint8_t MinusAtLeastZero(uint8_t v, int d) { return static_cast<uint8_t>(std::max(0, v - d)); }

}  // namespace

// The block holds the background in bytes 0 to 2, colour 15 in 3 to 5 and a mask per channel in 6
// to 8. Entries 1 and 2 are darker steps of the background: a channel of 10 gives 7 and 4, one of
// 2 gives 0 and 0. Entries 3 and 11 to 14 are not touched.
void Screen::ApplyColourSettings() {
    auto& cs = st_.colour_settings;
    auto& p = st_.palette16;
    for (int i = 0; i < 6; ++i) cs[i] &= 0x3F;
    for (int ch = 0; ch < 3; ++ch) {
        p[0][ch] = cs[ch];
        p[1][ch] = MinusAtLeastZero(p[0][ch], 3);
        p[2][ch] = MinusAtLeastZero(p[1][ch], 3);
        p[15][ch] = cs[3 + ch];
        // The grey ramp; a mask of 00h switches the channel off throughout.
        const uint8_t m = cs[6 + ch];
        p[4][ch] = 8 & m;
        p[5][ch] = 2 * (8 & m);
        p[6][ch] = (p[5][ch] + 8) & m;
        p[7][ch] = (p[6][ch] + 8) & m;
        p[8][ch] = 42 & m;
        p[9][ch] = 52 & m;
        p[10][ch] = 63 & m;
    }
}

void Screen::LoadDac16(const Palette& p) {
    std::array<uint8_t, 48> rgb;
    for (int i = 0; i < 16; ++i) std::copy(p[i].begin(), p[i].end(), &rgb[3 * i]);
    pc_.video.set_dac_block(0, 16, rgb.data());
}

// Fades in by subtracting a falling level, so bright channels appear first: 40 shows from level 39
// on, 10 only from level 9. With fast_start, or no fade pending, the colours load at once.
void Screen::ShowPalette() {
    if (st_.fade_pending && !st_.fast_start) {
        for (int level = 63; level >= 0; --level) {
            Palette dimmed;
            for (int i = 0; i < 16; ++i) {
                for (int ch = 0; ch < 3; ++ch) {
                    dimmed[i][ch] = MinusAtLeastZero(st_.palette16[i][ch], level);
                }
            }
            LoadDac16(dimmed);
            // Level 0 has no delay; its index 64 would lie past the table's end.
            if (level > 0) BiosDelay(kFadeDelayTable[64 - level]);
        }
    } else {
        LoadDac16(st_.palette16);
    }
    st_.fade_pending = 0;
}

// Only the DAC goes black; palette16 is kept, so ShowPalette can bring the colours back.
void Screen::BlackPalette() { LoadDac16(Palette{}); }

void Screen::IdentityPalette() {
    // Makes colour i select DAC register i, the one LoadDac16 fills for it.
    for (int i = 1; i < 16; ++i) pc_.video.set_palette_reg(i, i);
}

void Screen::SetDac(int reg, const Rgb& rgb) { pc_.video.set_dac_block(reg, 1, rgb.data()); }

void Screen::SetDacFromBackground(int reg) { SetDac(reg, st_.palette16[0]); }

void Screen::FadeOutAll() {
    std::array<uint8_t, 64 * 3> rgb;
    pc_.video.get_dac_block(0, 64, rgb.data());
    for (auto& v : rgb) v &= 0x3F;  // the DAC holds 6 bits: at most 63 steps to black
    // A channel of 63 takes 63 passes to reach 0 and one more that finds nothing lit, so step ends
    // at 0 and the table index stays in range.
    int step = 64;
    int lit;
    do {
        lit = 0;
        for (auto& v : rgb) {
            if (v != 0) {
                --v;
                ++lit;
            }
        }
        pc_.video.set_dac_block(0, 64, rgb.data());
        --step;
        BiosDelay(kFadeDelayTable[step]);
    } while (lit != 0);
}

namespace {

constexpr int kMenuFadeSteps = 26;
constexpr uint32_t kMenuFadeStepMs = 5;

void LoadMenuDac(pc::Pc& pc, const Palette& p) {
    const uint8_t rgb[6] = {p[11][0], p[11][1], p[11][2], p[12][0], p[12][1], p[12][2]};
    pc.video.set_dac_block(11, 2, rgb);
}

}  // namespace

void Screen::FadeMenuColoursOut() {
    for (int s = 0; s < kMenuFadeSteps; ++s) {
        // The timer starts before the work, so computing and loading count towards the 5 ms step.
        StartBiosTimer(kMenuFadeStepMs);
        for (int i : {11, 12}) {
            for (auto& v : st_.palette16[i]) {
                if (v != 0) --v;
            }
        }
        LoadMenuDac(pc_, st_.palette16);
        WaitBiosTimer();
    }
}

// Needs FadeMenuColoursOut first, since both change palette16 itself and this one adds 26 steps
// with no upper limit: 40 fades to 14 and returns to 40.
void Screen::FadeMenuColoursIn() {
    for (int s = 0; s < kMenuFadeSteps; ++s) {
        StartBiosTimer(kMenuFadeStepMs);
        for (int i : {11, 12}) {
            for (auto& v : st_.palette16[i]) ++v;
        }
        // The item colour's blue stays at its low value while red and green come back.
        if (st_.palette16[12][2] == 5) st_.palette16[12][2] = 4;
        LoadMenuDac(pc_, st_.palette16);
        WaitBiosTimer();
    }
}

}  // namespace screen
