// SplashPalette: the DAC colours of the splash screen, three 6-bit components an entry.
// Entry 0 is the picture's dark blue, 1..15 the grey background, 16..29 ever lighter greys.
// The band's colours 2..15 take entries k..k+13 for a pulse step k (2..15): at k = 2 the band
// is background grey, at k = 15 its centre row (colour 15) is brightest.
#pragma once
#include <array>
#include <cstdint>

namespace splash {

constexpr int kSplashPaletteEntries = 30;
constexpr int kBandColours = 14;  // colours 2..15
constexpr int kPulseMin = 2, kPulseMax = 15;

constexpr std::array<uint8_t, kSplashPaletteEntries * 3> MakeSplashPalette() {
    std::array<uint8_t, kSplashPaletteEntries * 3> p{};
    p[2] = 20;  // entry 0: (0, 0, 20)
    for (int e = 1; e < kSplashPaletteEntries; ++e) {
        const auto grey = static_cast<uint8_t>(e <= 15 ? 20 : 23 + 3 * (e - 16));
        p[3 * e] = p[3 * e + 1] = p[3 * e + 2] = grey;
    }
    return p;
}

inline constexpr std::array<uint8_t, kSplashPaletteEntries* 3> kSplashPalette = MakeSplashPalette();

// The first of the 14 entries that colours 2..15 take in pulse step k.
inline const uint8_t* PulseColours(int k) { return &kSplashPalette[3 * k]; }

}  // namespace splash
