// Text output of the graphics library: the 8 x 8 bitmap font and the stroked "TRIP" font.
#include <algorithm>
#include <limits>
#include <vector>

#include "bgi_fonts.h"
#include "graphics.h"

namespace pc {

namespace {

constexpr int kMinSize = 1, kMaxSize = 10;
constexpr int kRowBytes = kScreenW / 8;

// Stroked fonts are designed at size 4; the other sizes scale them by these ratios.
constexpr int kMagnification[kMaxSize + 1][2] = {{0, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                                 {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};
// At size 4 a line of "TRIP" spans 32 pixel rows: 31 steps from its top to the capitals' foot.
constexpr int kLineStepsAtSize4 = 31;

// Rounds a / b to the nearest integer, halves upwards, for b > 0 and any sign of a.
int div_round(long a, long b) {
    long q = (2 * a + b) / (2 * b);
    if ((2 * a + b) % (2 * b) < 0) --q;
    return static_cast<int>(q);
}

// Font units to pixels at the given size.
int stroke_pixels(int units, int size) {
    const int line_units = bgi_fonts::kTripBaseline - bgi_fonts::kTripTop;
    return div_round(long(units) * kLineStepsAtSize4 * kMagnification[size][0],
                     long(line_units) * kMagnification[size][1]);
}

const bgi_fonts::StrokeGlyph* stroke_glyph(uint8_t code) {
    int i = code - bgi_fonts::kTripFirstCode;
    return i >= 0 && i < bgi_fonts::kTripCount ? &bgi_fonts::kTripGlyphs[i] : nullptr;
}

int stroke_advance(uint8_t code) {
    auto g = stroke_glyph(code);
    return g ? g->right - g->left : 0;
}

}  // namespace

void Graphics::set_text_style(int font, int direction, int size) {
    if (direction != bgi::kHorizDir) result_ = bgi::grError;  // drawn horizontally all the same
    size_ = std::clamp(size, kMinSize, kMaxSize);
    if (font == bgi::kTriplexFont && font_registered_) {
        font_ = font;
    } else {
        if (font != bgi::kDefaultFont) result_ = bgi::grInvalidFont;
        font_ = bgi::kDefaultFont;
    }
}

void Graphics::set_text_justify(int horiz, int vert) {
    if (horiz < bgi::kLeftText || horiz > bgi::kRightText || vert < bgi::kBottomText ||
        vert > bgi::kTopText) {
        result_ = bgi::grError;
        return;
    }
    h_justify_ = horiz, v_justify_ = vert;
}

int Graphics::text_width(std::string_view s) const {
    if (font_ == bgi::kDefaultFont) return 8 * size_ * static_cast<int>(s.size());
    int units = 0;
    for (char c : s) units += stroke_advance(static_cast<uint8_t>(c));
    return stroke_pixels(units, size_);
}

int Graphics::text_height(std::string_view) const {
    if (font_ == bgi::kDefaultFont) return 8 * size_;
    return stroke_pixels(bgi_fonts::kTripBaseline - bgi_fonts::kTripTop, size_) + 1;
}

// Left, top: the text starts at (x, y); centre: half its width or height before; right,
// bottom: its whole width or height before.
void Graphics::out_text_xy(int x, int y, std::string_view s) {
    x += vx1_, y += vy1_;
    if (h_justify_ == bgi::kCenterText) x -= text_width(s) / 2;
    if (h_justify_ == bgi::kRightText) x -= text_width(s);
    if (v_justify_ == bgi::kCenterText) y -= text_height(s) / 2;
    if (v_justify_ == bgi::kBottomText) y -= text_height(s);
    log_.text(x, y, colour_, s);
    if (vga_.skip_drawing) return;
    if (font_ == bgi::kDefaultFont)
        draw_bitmap_text(x, y, s);
    else
        draw_stroke_text(x, y, s);
}

// Each font pixel becomes a square of size x size. A glyph row's pixels, clipped, are gathered
// into masks for the video memory bytes it covers, which each of its size rows then takes.
void Graphics::draw_bitmap_text(int x, int y, std::string_view s) {
    const int k = size_;
    const ClipBox box = clip_box();
    // Taken at the first byte painted: a text wholly clipped away writes nothing.
    Brush all{};
    bool taken = false;
    constexpr int kMaxBytes = (8 * kMaxSize + 7) / 8 + 1;
    for (char ch : s) {
        const uint8_t* glyph = &bgi_fonts::kFont8x8[static_cast<uint8_t>(ch) * 8];
        const int first_byte = x >> 3, bytes = ((x & 7) + 8 * k - 1) / 8 + 1;
        const int left = std::max(x, box.x1), right = std::min(x + 8 * k - 1, box.x2);
        for (int r = 0; r < 8 && left <= right; ++r) {
            if (!glyph[r]) continue;
            uint8_t masks[kMaxBytes] = {};
            for (int col = 0; col < 8; ++col) {
                if (!(glyph[r] & (0x80 >> col))) continue;
                const int from = std::max(x + col * k, left),
                          to = std::min(x + col * k + k - 1, right);
                for (int px = from; px <= to; ++px)
                    masks[(px >> 3) - first_byte] |= static_cast<uint8_t>(0x80 >> (px & 7));
            }
            for (int dy = 0; dy < k; ++dy) {
                const int row = y + r * k + dy;
                if (row < box.y1 || row > box.y2) continue;
                for (int b = 0; b < bytes; ++b) {
                    if (!masks[b]) continue;
                    if (!taken) all = brush(colour_, bgi::kCopyPut), taken = true;
                    paint_byte(all, static_cast<size_t>(row) * kRowBytes + first_byte + b,
                               masks[b]);
                }
            }
        }
        x += 8 * k;
    }
}

// (x, y) is the top left of the line, which leaves room above the capitals for the marks set
// over them; a glyph's strokes are lines in the drawing colour (Bresenham, both ends drawn).
// In copy mode the order of the pixels does not matter, so the strokes are gathered first, a
// bit per pixel over the bytes of the clip box that the text's points span, and painted once.
void Graphics::draw_stroke_text(int x, int y, std::string_view s) {
    struct Stroke {
        int x1, y1, x2, y2;
    };
    std::vector<Stroke> strokes;
    int pen_units = 0;
    constexpr int kNone = std::numeric_limits<int>::max();
    int min_x = kNone, min_y = kNone, max_x = -kNone, max_y = -kNone;
    for (char ch : s) {
        auto g = stroke_glyph(static_cast<uint8_t>(ch));
        if (!g) continue;
        bool down = false;
        int last_x = 0, last_y = 0;
        for (int i = 0; i < g->count; ++i) {
            const int16_t* p = bgi_fonts::kTripPoints[g->first + i];
            if (p[0] == bgi_fonts::kPenUp) {
                down = false;
                continue;
            }
            const int px = x + stroke_pixels(pen_units + p[0] - g->left, size_);
            const int py = y + stroke_pixels(p[1] - bgi_fonts::kTripTop, size_);
            if (down) {
                strokes.push_back({last_x, last_y, px, py});
                min_x = std::min({min_x, last_x, px}), max_x = std::max({max_x, last_x, px});
                min_y = std::min({min_y, last_y, py}), max_y = std::max({max_y, last_y, py});
            }
            last_x = px, last_y = py, down = true;
        }
        pen_units += g->right - g->left;
    }
    const ClipBox box = clip_box();
    const int left = std::max(min_x, box.x1), right = std::min(max_x, box.x2);
    const int top = std::max(min_y, box.y1), bottom = std::min(max_y, box.y2);
    if (left > right || top > bottom) return;
    const int first_byte = left >> 3, width = (right >> 3) - first_byte + 1;
    std::vector<uint8_t> bits(static_cast<size_t>(width) * static_cast<size_t>(bottom - top + 1));
    const auto set = [&](int px, int py) {
        bits[static_cast<size_t>(py - top) * static_cast<size_t>(width) +
             static_cast<size_t>((px >> 3) - first_byte)] |= static_cast<uint8_t>(0x80 >> (px & 7));
    };
    for (const Stroke& k : strokes) {
        // A stroke inside the gathered box needs no test per pixel.
        const bool inside = std::min(k.x1, k.x2) >= left && std::max(k.x1, k.x2) <= right &&
                            std::min(k.y1, k.y2) >= top && std::max(k.y1, k.y2) <= bottom;
        walk_line(k.x1, k.y1, k.x2, k.y2, [&](int px, int py, int) {
            if (inside || (px >= left && px <= right && py >= top && py <= bottom)) set(px, py);
        });
    }
    const Brush all = brush(colour_, bgi::kCopyPut);
    const uint8_t* row_bits = bits.data();
    for (int row = top; row <= bottom; ++row, row_bits += width) {
        const size_t at = static_cast<size_t>(row) * kRowBytes + static_cast<size_t>(first_byte);
        for (int b = 0; b < width; ++b) {
            if (row_bits[b]) paint_byte(all, at + static_cast<size_t>(b), row_bits[b]);
        }
    }
}

}  // namespace pc
