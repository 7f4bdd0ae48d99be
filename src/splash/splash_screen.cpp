#include "splash/splash_screen.h"

namespace splash {
namespace {

constexpr uint16_t kGcIndex = 0x3CE, kGcData = 0x3CF;
constexpr uint8_t kSetReset = 0, kEnableSetReset = 1, kBitMask = 8;
constexpr int kRowBytes = pc::kScreenW / 8;
constexpr int kScreenBytes = kRowBytes * pc::kScreenH;

void WriteGc(pc::Vga& vga, uint8_t index, uint8_t value) {
    vga.outb(kGcIndex, index);
    vga.outb(kGcData, value);
}

// With every plane taken from Set/Reset, a write stores that colour in the pixels of the bit
// mask; the read first loads the latches so that the other pixels of the byte keep theirs.
void PaintByte(pc::Vga& vga, uint32_t offset) { vga.mem_write(offset, vga.mem_read(offset)); }

void FullWidthLine(pc::Vga& vga, int row) {
    WriteGc(vga, kBitMask, 0xFF);
    for (int i = 0; i < kRowBytes; ++i) PaintByte(vga, static_cast<uint32_t>(row * kRowBytes + i));
}

// The picture keeps its leftmost pixel in bit 0, video memory in bit 7.
uint8_t Mirrored(uint8_t b) {
    uint8_t m = 0;
    for (int i = 0; i < 8; ++i)
        if (b >> i & 1) m |= static_cast<uint8_t>(0x80 >> i);
    return m;
}

}  // namespace

void FillScreen(pc::Vga& vga, uint8_t colour) {
    WriteGc(vga, kSetReset, colour);
    WriteGc(vga, kEnableSetReset, 0x0F);
    WriteGc(vga, kBitMask, 0xFF);
    for (int i = 0; i < kScreenBytes; ++i) vga.mem_write(static_cast<uint32_t>(i), 0);
}

void DrawBand(pc::Vga& vga) {
    WriteGc(vga, kSetReset, 15);
    FullWidthLine(vga, kBandCentreRow);
    for (int c = 14; c >= 2; --c) {
        WriteGc(vga, kSetReset, static_cast<uint8_t>(c));
        FullWidthLine(vga, kBandCentreRow - 15 + c);
        FullWidthLine(vga, kBandCentreRow + 15 - c);
    }
}

void DrawPicture(pc::Vga& vga, const std::array<uint8_t, kPictureBytes>& picture) {
    WriteGc(vga, kSetReset, 0);
    for (int row = 0; row < kPictureHeight; ++row)
        for (int i = 0; i < kPictureRowBytes; ++i) {
            const uint8_t bits = picture[row * kPictureRowBytes + i];
            if (!bits) continue;
            WriteGc(vga, kBitMask, Mirrored(bits));
            PaintByte(vga, static_cast<uint32_t>((kPictureTopRow + row) * kRowBytes + i));
        }
}

}  // namespace splash
