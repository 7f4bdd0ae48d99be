// Image get and put of the graphics library, in the driver's planar format.
#include <algorithm>
#include <cstdlib>

#include "graphics.h"

namespace pc {

namespace {

// Copies rectangles of pixels between the screen and a caller's buffer, which holds a four-byte
// header and then planar rows. image_size gives the bytes get_image may fill, and put_image learns
// the dimensions from the header alone. The three agree on the layout through row_bytes.
constexpr int kHeaderBytes = 4;

int row_bytes(int width) { return (width + 7) / 8; }

void put_word(uint8_t* p, int v) {
    // Low byte first: 319 is stored as 3F 01.
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

int get_word(const uint8_t* p) { return p[0] | p[1] << 8; }

}  // namespace

uint32_t Graphics::image_size(int x1, int y1, int x2, int y2) const {
    // Both corners are included and may come in either order; 10 by 2 pixels need 4 + 2 * 4 * 2 =
    // 20 bytes.
    const int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
    return kHeaderBytes + static_cast<uint32_t>(h) * 4 * row_bytes(w);
}

void Graphics::get_image(int x1, int y1, int x2, int y2, uint8_t* buf) const {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int w = x2 - x1 + 1, h = y2 - y1 + 1, n = row_bytes(w);
    put_word(buf, w - 1);
    put_word(buf + 2, h - 1);
    if (vga_.skip_drawing) return;
    uint8_t* row = buf + kHeaderBytes;
    for (int r = 0; r < h; ++r, row += 4 * n) {
        // Needed because the loop below only sets bits; it also zeroes the padding after the last
        // pixel.
        std::fill(row, row + 4 * n, 0);
        for (int i = 0; i < w; ++i) {
            const int c = get_pixel(x1 + i, y1 + r);
            for (int p = 0; p < 4; ++p)
                if (c >> p & 1) row[p * n + i / 8] |= 0x80 >> (i & 7);
        }
    }
}

// Pixels that fall off the screen (or out of a clipping viewport) are left out.
void Graphics::put_image(int x, int y, const uint8_t* buf, int op) {
    if (op != bgi::kCopyPut && op != bgi::kXorPut) {
        result_ = bgi::grError;
        return;
    }
    if (vga_.skip_drawing) return;
    const int w = get_word(buf) + 1, h = get_word(buf + 2) + 1, n = row_bytes(w);
    x += vx1_, y += vy1_;
    const uint8_t* row = buf + kHeaderBytes;
    for (int r = 0; r < h; ++r, row += 4 * n) {
        for (int i = 0; i < w; ++i) {
            int c = 0;
            for (int p = 0; p < 4; ++p)
                if (row[p * n + i / 8] & (0x80 >> (i & 7))) c |= 1 << p;
            // plot clips each pixel by itself, so a partly hidden image keeps its place.
            plot(x + i, y + r, c, op);
        }
    }
}

}  // namespace pc
