// The screen frame, the mode changes, and saving the rectangle a pop-up covers.
#include "screen/font_data.h"
#include "screen/screen.h"

namespace screen {

// The strips meet without overlap: the top covers rows 0 to 20, the sides rows 21 to 458 and the
// bottom rows 459 to 479.
void Screen::DrawScreenFrame() {
    pc_.video.set_overscan(5);
    auto& g = pc_.graphics;
    g.put_image(0, 0, &kFrameImages[kFrameTopOffset], pc::bgi::kCopyPut);
    g.put_image(0, 459, &kFrameImages[kFrameBottomOffset], pc::bgi::kCopyPut);
    g.put_image(0, 21, &kFrameImages[kFrameLeftOffset], pc::bgi::kCopyPut);
    g.put_image(619, 21, &kFrameImages[kFrameRightOffset], pc::bgi::kCopyPut);
}

void Screen::RestoreGraphMode() {
    pc_.graphics.set_graph_mode(pc::bgi::kVgaHi);
    BlackPalette();
    IdentityPalette();
}

void Screen::EnterFontTextMode() {
    pc_.video.set_mode(3);
    // The font is loaded after the mode is set, because setting a text mode loads the BIOS font
    // again.
    pc_.video.load_user_font(kGlyphFont.data(), 0, 256, kGlyphHeight);
    pc_.video.set_palette_reg(15, 15);
    ShowPalette();
    // Bit 5 of the start line switches the hardware cursor off.
    pc_.video.set_cursor_shape(0x2020);
}

// There is one save buffer, so a second save replaces the first; an image too large for it is
// refused and the buffer left as it was.
bool Screen::SaveRect(const Rect& r) {
    auto& g = pc_.graphics;
    if (g.image_size(r.x1, r.y1, r.x2, r.y2) > st_.screen_save_buffer.size()) return false;
    g.get_image(r.x1, r.y1, r.x2, r.y2, st_.screen_save_buffer.data());
    return true;
}

void Screen::RestoreRect(const Rect& r) {
    pc_.graphics.put_image(r.x1, r.y1, st_.screen_save_buffer.data(), pc::bgi::kCopyPut);
}

}  // namespace screen
