// The INT 10h services on the VGA model: mode set, cursor shape, window scroll in text and
// planar modes, palette, overscan and DAC blocks, the user font, the scan-line selection and
// teletype output.
#include "video_bios.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pc {

namespace {

constexpr uint8_t kTextMode = 0x03, kGraphicsMode = 0x12;
constexpr int kCols = 80, kTextRows = 25, kGraphicRows = 30, kCellH = 16;
constexpr int kRowBytes = kScreenW / 8;

}  // namespace

void VideoBios::set_mode(uint8_t mode) {
    vga_.set_mode(mode);
    cursor_row_ = cursor_col_ = 0;
}

uint8_t VideoBios::get_mode() const { return vga_.mode(); }

void VideoBios::set_cursor_shape(uint16_t cx) { vga_.cursor_shape = cx; }

void VideoBios::scroll_up(uint8_t lines, uint8_t attr, int r1, int c1, int r2, int c2) {
    scroll(lines, attr, r1, c1, r2, c2);
}

void VideoBios::scroll_down(uint8_t lines, uint8_t attr, int r1, int c1, int r2, int c2) {
    scroll(-int{lines}, attr, r1, c1, r2, c2);
}

// lines > 0 moves the window's contents up, < 0 down, 0 clears it.
void VideoBios::scroll(int lines, uint8_t attr, int r1, int c1, int r2, int c2) {
    const bool graphic = vga_.mode() == kGraphicsMode;
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    r2 = std::min(r2, (graphic ? kGraphicRows : kTextRows) - 1);
    c2 = std::min(c2, kCols - 1);
    // Clipping can leave nothing: rows 26..28 on the 25-row text screen become 26..24.
    // skip_drawing holds back only the planar path; the text window still scrolls.
    if (r1 > r2 || c1 > c2 || (graphic && vga_.skip_drawing)) return;
    const int height = r2 - r1 + 1;
    // n is the number of rows to blank. In rows 5..10 (height 6), lines = 2 gives n = 2, while 0,
    // or 6 and more, gives n = 6: the move loops then run zero times and the whole window is
    // filled.
    const int n = (lines == 0 || std::abs(lines) >= height) ? height : std::abs(lines);
    auto move = [&](int dst, int src) {
        if (graphic)
            move_graphic_rows(dst, src, c1, c2);
        else
            move_text_rows(dst, src, c1, c2);
    };
    auto fill = [&](int row) {
        if (graphic)
            fill_graphic_row(row, c1, c2, attr & 15);
        else
            fill_text_row(row, c1, c2, attr);
    };
    if (lines >= 0) {
        // Copies from the top down so that each source row is read before it is overwritten: with
        // rows 5..10 and n = 2, row 7 goes to 5 first and 10 to 8 last, then 9 and 10 are filled.
        for (int r = r1; r + n <= r2; ++r) move(r, r + n);
        for (int r = r2 - n + 1; r <= r2; ++r) fill(r);
    } else {
        // Bottom up for the same reason: row 8 goes to 10 first and 5 to 7 last, then 5 and 6 are
        // filled.
        for (int r = r2; r - n >= r1; --r) move(r, r - n);
        for (int r = r1; r < r1 + n; ++r) fill(r);
    }
}

void VideoBios::move_text_rows(int dst_row, int src_row, int c1, int c2) {
    uint8_t* text = vga_.text_buffer();
    std::memmove(text + (dst_row * kCols + c1) * 2, text + (src_row * kCols + c1) * 2,
                 (c2 - c1 + 1) * 2);
}

void VideoBios::fill_text_row(int row, int c1, int c2, uint8_t attr) {
    uint8_t* cell = vga_.text_buffer() + (row * kCols + c1) * 2;
    for (int c = c1; c <= c2; ++c, cell += 2) {
        cell[0] = ' ';
        cell[1] = attr;
    }
}

void VideoBios::move_graphic_rows(int dst_row, int src_row, int c1, int c2) {
    for (auto& plane : vga_.planes()) {
        for (int y = 0; y < kCellH; ++y) {
            const int dst = (dst_row * kCellH + y) * kRowBytes + c1;
            const int src = (src_row * kCellH + y) * kRowBytes + c1;
            std::memmove(plane.data() + dst, plane.data() + src, c2 - c1 + 1);
        }
    }
}

void VideoBios::fill_graphic_row(int row, int c1, int c2, uint8_t colour) {
    auto& planes = vga_.planes();
    for (int p = 0; p < 4; ++p) {
        // Bit p of the colour goes to plane p: colour 5 (0101b) fills planes 0 and 2 with ones, 1
        // and 3 with zeros.
        const uint8_t value = (colour >> p & 1) ? 0xFF : 0x00;
        // A whole-width row is one run of bytes.
        if (c2 - c1 + 1 == kRowBytes) {
            // c1 can be left out of the address: scroll has clipped the columns to 0..79, where
            // only c1 = 0 gives the full width.
            std::memset(planes[p].data() + row * kCellH * kRowBytes, value, kCellH * kRowBytes);
            continue;
        }
        for (int y = 0; y < kCellH; ++y) {
            uint8_t* start = planes[p].data() + (row * kCellH + y) * kRowBytes + c1;
            std::memset(start, value, c2 - c1 + 1);
        }
    }
}

void VideoBios::set_palette_reg(uint8_t reg, uint8_t value) {
    if (reg < 16)
        vga_.palette_reg[reg] = value & 63;
    else if (reg == 0x11)
        vga_.overscan = value;
}

void VideoBios::set_overscan(uint8_t value) { vga_.overscan = value; }

void VideoBios::set_dac_block(int first, int count, const uint8_t* rgb) {
    for (int i = 0; i < count && first + i < 256; ++i)
        for (int c = 0; c < 3; ++c) vga_.dac[first + i][c] = rgb[i * 3 + c] & 63;
}

void VideoBios::get_dac_block(int first, int count, uint8_t* rgb) const {
    // Entries past 255 are not read, so that part of the caller's buffer keeps its old contents.
    for (int i = 0; i < count && first + i < 256; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = vga_.dac[first + i][c];
}

void VideoBios::load_user_font(const uint8_t* glyphs, int first, int count, int height) {
    height = std::clamp(height, 0, 32);
    first = std::clamp(first, 0, 256);
    // Needs first to be clamped already: first = 250 leaves room for 6 glyphs, first = 256 for
    // none.
    count = std::clamp(count, 0, 256 - first);
    uint8_t glyph[16];
    for (int g = 0; g < count; ++g) {
        // The cell is 16 scan lines: taller glyphs lose their bottom, shorter ones get blanks.
        for (int r = 0; r < 16; ++r) glyph[r] = r < height ? glyphs[g * height + r] : 0;
        vga_.load_font(first + g, 1, glyph);
    }
}

uint8_t VideoBios::select_scan_lines(uint8_t al) {
    if (!vga_.present) return al;
    // A value above 2 changes nothing but still gets the 12h answer; 0 and 1 are passed on alike.
    if (al <= 2) vga_.set_text_lines400(al == 2);
    return 0x12;
}

void VideoBios::write_teletype(std::string_view bytes) {
    if (vga_.mode() != kTextMode) return;
    uint8_t* text = vga_.text_buffer();
    for (char byte : bytes) {
        const auto ch = static_cast<uint8_t>(byte);
        switch (ch) {
            case '\r':
                cursor_col_ = 0;
                break;
            case '\n':
                ++cursor_row_;
                break;
            case 0x08:
                cursor_col_ = std::max(cursor_col_ - 1, 0);
                // Stops at the left edge without stepping back to the row above, and erases
                // nothing.
                break;
            case 0x07:
                break;  // the bell: the program sounds its own signals
            default:
                text[(cursor_row_ * kCols + cursor_col_) * 2] = ch;
                // Wraps as soon as column 79 is written, so the column stays in 0..79; 80
                // characters followed by CR LF therefore leave an empty row.
                if (++cursor_col_ == kCols) {
                    cursor_col_ = 0;
                    ++cursor_row_;
                }
                break;
        }
        // Checked after each byte: one byte adds at most one row, so equality is enough and the
        // next character cannot land below the last row.
        if (cursor_row_ == kTextRows) {
            // Read before the scroll moves the bottom row up, so the new row takes the colours
            // found at the cursor's column.
            const uint8_t attr = text[((kTextRows - 1) * kCols + cursor_col_) * 2 + 1];
            scroll(1, attr, 0, 0, kTextRows - 1, kCols - 1);
            cursor_row_ = kTextRows - 1;
        }
    }
}

}  // namespace pc
