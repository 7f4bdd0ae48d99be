// Glyph text written straight into the four planes of video memory. The colour variants let the
// graphics controller do the work: set/reset supplies the colour to all planes, the bit mask
// selects the glyph's pixels, and reading a byte first loads the latches so that the unmasked
// pixels keep their colour.
#include <cstdint>
#include <string_view>

#include "screen/font_data.h"
#include "screen/screen.h"

namespace screen {

namespace {

constexpr uint16_t kGcIndex = 0x3CE, kGcData = 0x3CF;
constexpr uint8_t kGcSetReset = 0, kGcEnableSetReset = 1, kGcBitMask = 8;
constexpr int kBytesPerRow = 80;

void GcWrite(pc::Vga& vga, uint8_t index, uint8_t value) {
    vga.outb(kGcIndex, index);
    vga.outb(kGcData, value);
}

// Video memory offset and bit shift of pixel (x, y), with the 16-bit address arithmetic of the
// segment, so that stray coordinates stay inside video memory.
uint16_t OffsetOf(int x, int y) {
    return static_cast<uint16_t>(y * kBytesPerRow + (static_cast<uint16_t>(x) >> 3));
}
int ShiftOf(int x) { return x & 7; }

const uint8_t* GlyphOf(uint8_t code) { return &kGlyphFont[code * kGlyphHeight]; }

std::string_view Cut(std::string_view s, size_t n) { return s.substr(0, n); }

}  // namespace

// A byte whose share of the glyph row is empty would be written back as it was read: it is
// left alone.
void Screen::DrawGlyphCharacter(uint32_t offset, int shift, const uint8_t* glyph) {
    auto& vga = pc_.vga;
    for (int r = 0; r < kGlyphHeight; ++r) {
        const uint8_t g = glyph[r];
        const uint16_t left = static_cast<uint16_t>(offset + kBytesPerRow * r);
        const uint16_t right = static_cast<uint16_t>(left + 1);
        const uint8_t left_bits = static_cast<uint8_t>(g >> shift);
        const uint8_t right_bits = static_cast<uint8_t>(g << (8 - shift));
        if (left_bits) {
            vga.outb(kGcData, left_bits);
            vga.mem_write(left, vga.mem_read(left));
        }
        if (right_bits) {
            vga.outb(kGcData, right_bits);
            vga.mem_write(right, vga.mem_read(right));
        }
    }
}

void Screen::DrawGlyphRun(int x, int y, std::string_view s, int pitch, uint8_t colour) {
    if (s.empty()) return;
    x += st_.text_origin.x;
    y += st_.text_origin.y;
    pc_.log.text(x, y, colour, s);
    auto& vga = pc_.vga;
    // The controller's registers would end as they began.
    if (vga.skip_drawing) return;
    GcWrite(vga, kGcSetReset, 0);
    GcWrite(vga, kGcEnableSetReset, 0x0F);
    GcWrite(vga, kGcSetReset, colour);
    vga.outb(kGcIndex, kGcBitMask);
    for (uint8_t c : s) {
        DrawGlyphCharacter(OffsetOf(x, y), ShiftOf(x), GlyphOf(c));
        x += pitch;
    }
    GcWrite(vga, kGcBitMask, 0xFF);
    GcWrite(vga, kGcSetReset, 0);
    GcWrite(vga, kGcEnableSetReset, 0);
}

void Screen::DrawGlyphText(int x, int y, std::string_view s) {
    DrawGlyphRun(x, y, s, 9, TextColour());
}

void Screen::DrawGlyphTextNarrow(int x, int y, std::string_view s) {
    DrawGlyphRun(x, y, s, 8, TextColour());
}

void Screen::DrawGlyphTextCentred(int x, int y, std::string_view s) {
    DrawGlyphRun(x - static_cast<int>(9 * s.size()) / 2, y, s, 9, TextColour());
}

void Screen::DrawGlyphTextShadow(int x, int y, std::string_view s) {
    DrawGlyphRun(x + 2, y + 2, s, 9, ShadowColour());
    DrawGlyphRun(x, y, s, 9, TextColour());
}

void Screen::DrawGlyphTextCentredShadow(int x, int y, std::string_view s) {
    x -= static_cast<int>(9 * s.size()) / 2;
    DrawGlyphRun(x + 2, y + 2, s, 9, ShadowColour());
    DrawGlyphRun(x + 1, y + 1, s, 9, ShadowColour());
    DrawGlyphRun(x, y, s, 9, TextColour());
}

void Screen::DrawGlyphTextFast(int x, int y, std::string_view s) {
    if (s.empty()) return;
    x += st_.cell_origin.x;
    y += st_.cell_origin.y;
    pc_.log.text(x, y, 15, s);
    auto& vga = pc_.vga;
    for (uint8_t c : s) {
        const uint16_t offset = OffsetOf(x, y);
        const int k = ShiftOf(x);
        const uint8_t* glyph = GlyphOf(c);
        uint16_t bits[kGlyphHeight];
        for (int r = 0; r < kGlyphHeight; ++r) {
            // The glyph row rotated right within a word: its left part lands in the low byte
            // (the left screen byte), the spill in the high byte.
            const unsigned g = glyph[r];
            bits[r] = static_cast<uint16_t>((g >> k) | (g << (16 - k)));
        }
        vga.mem_or16_rows(offset, kBytesPerRow, bits, kGlyphHeight);
        x += 8;
    }
}

void Screen::ShowStatusMessage(std::string_view s) {
    DrawGlyphTextCentred(284, 48, Cut(s, kMessageTextMax));
}

void Screen::ClearStatusLine() {
    FillBox(st_.text_origin.x + 2, st_.text_origin.y + 48, 599, st_.text_origin.y + 63, 8);
}

void Screen::ShowEditorMessage(std::string_view s) {
    FillBox(8, 378, 631, 395, 0);
    DrawGlyphTextFast(8, 378, Cut(s, kMessageTextMax));
}

}  // namespace screen
