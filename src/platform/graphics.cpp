// Set-up, viewport, colours, styles and pixels of the graphics library.
#include "graphics.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {

// Holds the drawing state (viewport, colours, styles, palette) and turns viewport coordinates into
// writes on the four bit planes. The driver must be registered first; then init_graph switches the
// video mode through the BIOS and resets the state, and close_graph goes back to the earlier mode.
// Rejected arguments leave the state as it was and put a code in result_, which graph_result hands
// out once. Single pixels go through plot, which applies clipping and the write mode, while boxes
// are clipped once and written to the planes directly.
constexpr uint8_t kGraphicsMode = 0x12;
constexpr int kRowBytes = kScreenW / 8;
// The palette the EGA/VGA driver starts with (and what a mode set loads into the registers).
constexpr std::array<uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                     56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

int Graphics::register_vga_driver() {
    driver_registered_ = true;
    return 0;
}

int Graphics::register_trip_font() {
    font_registered_ = true;
    return bgi::kTriplexFont;
}

void Graphics::init_graph(int& driver, int& mode) {
    int error = bgi::grOk;
    // The first check that fails decides the code, so a missing VGA is reported before an
    // unregistered driver.
    if (driver != bgi::kDetect && driver != bgi::kVga)
        error = bgi::grInvalidDriver;
    else if (!vga_.present)
        error = bgi::grNotDetected;
    else if (driver == bgi::kVga && mode != bgi::kVgaHi)
        error = bgi::grInvalidMode;
    else if (!driver_registered_)
        error = bgi::grFileNotFound;  // it would have to come from a driver file
    result_ = error;
    if (error != bgi::grOk) {
        driver = error;
        return;
    }
    driver = bgi::kVga;
    mode = bgi::kVgaHi;
    // Saved only on the first open: a second init_graph without close_graph would otherwise record
    // the graphics mode as the one to return to.
    if (!open_) mode_before_ = bios_.get_mode();
    open_ = true;
    set_graph_mode(mode);
}

int Graphics::graph_result() {
    int r = result_;
    result_ = bgi::grOk;
    return r;
}

void Graphics::set_graph_mode(int mode) {
    if (mode != bgi::kVgaHi) {
        result_ = bgi::grInvalidMode;
        return;
    }
    mode_ = mode;
    bios_.set_mode(kGraphicsMode);
    reset_defaults();
}

void Graphics::close_graph() {
    if (!open_) return;
    open_ = false;
    bios_.set_mode(mode_before_);
}

void Graphics::reset_defaults() {
    // Comes before set_bk_colour below, which reads palette_. Registers 1 to 15 are not written
    // here because the mode set has just loaded these values.
    palette_ = kDefaultPalette;
    vx1_ = 0, vy1_ = 0, vx2_ = kScreenW - 1, vy2_ = kScreenH - 1;
    clip_ = true;
    colour_ = bgi::kMaxColour;
    set_bk_colour(0);
    fill_pattern_ = bgi::kSolidFill, fill_colour_ = bgi::kMaxColour;
    line_pattern_ = bgi::kSolidPattern, thickness_ = bgi::kNormWidth;
    write_mode_ = bgi::kCopyPut;
    font_ = bgi::kDefaultFont, size_ = 1;
    h_justify_ = bgi::kLeftText, v_justify_ = bgi::kTopText;
}

void Graphics::set_viewport(int x1, int y1, int x2, int y2, bool clip) {
    if (x1 < 0 || y1 < 0 || x2 >= kScreenW || y2 >= kScreenH || x1 > x2 || y1 > y2) {
        result_ = bgi::grError;
        return;
    }
    vx1_ = x1, vy1_ = y1, vx2_ = x2, vy2_ = y2;
    clip_ = clip;
}

void Graphics::clear_viewport() { fill_box(vx1_, vy1_, vx2_, vy2_, 0); }

void Graphics::set_bk_colour(int c) {
    // Register 0 gets the entry's value, not its number: with the default palette, c = 6 writes
    // 20. palette_[0] stays untouched, so a later call with 0 brings the old background back.
    bk_colour_ = c & bgi::kMaxColour;
    bios_.set_palette_reg(0, palette_[bk_colour_]);
}

void Graphics::set_fill_style(int pattern, int colour) {
    if (pattern != bgi::kEmptyFill && pattern != bgi::kSolidFill) {
        result_ = bgi::grError;
        return;
    }
    fill_pattern_ = pattern;
    fill_colour_ = colour & bgi::kMaxColour;
}

void Graphics::set_line_style(int style, uint16_t pattern, int thickness) {
    (void)pattern;  // only for user-defined styles, which this driver leaves out
    if ((style != bgi::kSolidLine && style != bgi::kDottedLine) ||
        (thickness != bgi::kNormWidth && thickness != bgi::kThickWidth)) {
        result_ = bgi::grError;
        return;
    }
    line_pattern_ = style == bgi::kDottedLine ? bgi::kDottedPattern : bgi::kSolidPattern;
    thickness_ = thickness;
}

void Graphics::set_palette(int reg, int value) {
    if (reg < 0 || reg > bgi::kMaxColour) {
        result_ = bgi::grError;
        return;
    }
    palette_[reg] = value & 0x3F;
    bios_.set_palette_reg(reg, palette_[reg]);
}

void Graphics::put_pixel(int x, int y, int c) {
    // Copies even when write_mode_ is XOR.
    plot(x + vx1_, y + vy1_, c & bgi::kMaxColour, bgi::kCopyPut);
}

int Graphics::get_pixel(int x, int y) const {
    x += vx1_, y += vy1_;
    // Only the screen limits reading, so pixels outside a clipping viewport can still be read.
    if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return 0;
    return vga_.pixel(x, y);
}

bool Graphics::visible(int x, int y) const {
    if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return false;
    return !clip_ || (x >= vx1_ && x <= vx2_ && y >= vy1_ && y <= vy2_);
}

void Graphics::plot(int x, int y, int c, int op) {
    if (!visible(x, y) || vga_.skip_drawing) return;
    // XOR works on the pixel value: 15 over 5 leaves 10, and drawing 15 again brings back 5.
    if (op == bgi::kXorPut) c ^= vga_.pixel(x, y);
    vga_.set_pixel(x, y, static_cast<uint8_t>(c));
}

Graphics::ClipBox Graphics::clip_box() const {
    // Code that writes the planes directly relies on this screen limit to keep its offsets inside
    // video memory, even with clipping off.
    if (!clip_) return {0, 0, kScreenW - 1, kScreenH - 1};
    return {vx1_, vy1_, vx2_, vy2_};
}

Graphics::Planes Graphics::planes() {
    auto& p = vga_.planes();
    return {{p[0].data(), p[1].data(), p[2].data(), p[3].data()}};
}

Graphics::Brush Graphics::brush(int c, int op) {
    const Planes all = planes();
    Brush b{{all.plane[0], all.plane[1], all.plane[2], all.plane[3]}, {}, 0};
    // Widens each colour bit to a whole byte for paint_byte to mask: c = 5 gives FF, 00, FF, 00.
    for (int p = 0; p < 4; ++p) b.colour_bits[p] = (c >> p & 1) ? 0xFF : 0x00;
    b.keep_all = op == bgi::kXorPut ? 0xFF : 0x00;
    return b;
}

void Graphics::fill_span(int x1, int x2, int y, int c) { fill_box(x1, y, x2, y, c); }

// Boxes are written straight into the four planes, plane by plane and row by row: the partly
// covered bytes at either end under a mask, the bytes between in one memset.
void Graphics::fill_box(int x1, int y1, int x2, int y2, int c) {
    const ClipBox box = clip_box();
    x1 = std::max(x1, box.x1), x2 = std::min(x2, box.x2);
    y1 = std::max(y1, box.y1), y2 = std::min(y2, box.y2);
    // A box wholly outside ends up with its edges crossed and returns before planes() is called,
    // as that call counts as a write.
    if (x1 > x2 || y1 > y2 || vga_.skip_drawing) return;
    const Planes all = planes();
    const int b1 = x1 >> 3, b2 = x2 >> 3;
    const auto last = static_cast<uint8_t>(0xFF << (7 - (x2 & 7)));
    // When both ends share a byte, this one mask holds both edges: x from 2 to 5 gives 3F & FC =
    // 3C. Otherwise the ends are separate: x from 3 to 12 gives 1F for byte 0 and F8 for byte 1,
    // with nothing between.
    const auto first = static_cast<uint8_t>((0xFF >> (x1 & 7)) & (b1 == b2 ? last : 0xFF));
    const size_t between = static_cast<size_t>(b2 > b1 ? b2 - b1 - 1 : 0);
    for (int p = 0; p < 4; ++p) {
        const bool on = c >> p & 1;
        uint8_t* row = all.plane[p] + static_cast<size_t>(y1) * kRowBytes;
        for (int y = y1; y <= y2; ++y, row += kRowBytes) {
            // Planes whose colour bit is 0 must be cleared under the mask, or the old colour would
            // show through.
            row[b1] = on ? row[b1] | first : row[b1] & ~first;
            if (b2 == b1) continue;
            std::memset(row + b1 + 1, on ? 0xFF : 0x00, between);
            row[b2] = on ? row[b2] | last : row[b2] & ~last;
        }
    }
}

}  // namespace pc
