// Drawing the splash screen straight into mode 12h video memory through the graphics
// controller: the background, the light band and the picture, each in one colour by Set/Reset.
#pragma once
#include <array>
#include <cstdint>

#include "platform/vga.h"
#include "splash/splash_picture.h"

namespace splash {

constexpr int kBandCentreRow = 195;
constexpr int kBandHalfHeight = 13;  // rows 182..208
constexpr int kPictureTopRow = 120;  // the picture covers rows 120..359

// Every pixel of the screen in colour.
void FillScreen(pc::Vga& vga, uint8_t colour);
// The band: row 195 in colour 15, rows 195 -/+ d in colour 15 - d for d = 1..13.
void DrawBand(pc::Vga& vga);
// Each set bit of the picture (lowest bit leftmost) as a pixel in colour 0 from row 120 down.
void DrawPicture(pc::Vga& vga, const std::array<uint8_t, kPictureBytes>& picture);

}  // namespace splash
