// Lines, rectangles, circles and filled polygons of the graphics library.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphics.h"

namespace pc {

void Graphics::line(int x1, int y1, int x2, int y2) {
    draw_line(x1 + vx1_, y1 + vy1_, x2 + vx1_, y2 + vy1_, colour_, write_mode_, line_pattern_,
              thickness_);
}

void Graphics::rectangle(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    line(x1, y1, x2, y1);
    if (y2 == y1) return;
    line(x1, y2, x2, y2);
    // The sides leave out the corners, so that XOR does not take them away again.
    if (y2 - y1 < 2) return;
    line(x1, y1 + 1, x1, y2 - 1);
    if (x2 != x1) line(x2, y1 + 1, x2, y2 - 1);
}

namespace {

constexpr int kRowBytes = kScreenW / 8;

bool PatternDraws(uint16_t pattern, int step) { return pattern & (0x8000 >> (step & 15)); }

}  // namespace

// Bresenham from the first end point to the second, both drawn; the pattern's bit 15 belongs
// to the first pixel and it turns once per pixel. A thick line is three pixels across its main
// direction. Pixels that follow each other in one byte of video memory are painted together:
// under XOR a pixel drawn twice takes its bit out of the mask again, as two XORs would.
void Graphics::draw_line(int x1, int y1, int x2, int y2, int c, int op, uint16_t pattern,
                         int thickness) {
    if (vga_.skip_drawing) return;
    if (y1 == y2) return draw_horizontal(x1, x2, y1, c, op, pattern, thickness);
    if (x1 == x2) return draw_vertical(x1, y1, y2, c, op, pattern, thickness);
    const ClipBox box = clip_box();
    // Taken at the first byte painted: a line wholly clipped away writes nothing.
    Brush all{};
    bool taken = false;
    size_t at = 0;
    uint8_t mask = 0;
    const auto flush = [&] {
        if (!mask) return;
        if (!taken) all = brush(c, op), taken = true;
        paint_byte(all, at, mask);
        mask = 0;
    };
    const auto put = [&](int x, int y) {
        if (x < box.x1 || x > box.x2 || y < box.y1 || y > box.y2) return;
        const size_t offset = static_cast<size_t>(y) * kRowBytes + static_cast<size_t>(x >> 3);
        if (offset != at) flush(), at = offset;
        const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
        mask = op == bgi::kXorPut ? mask ^ bit : mask | bit;
    };
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    const int half = thickness == bgi::kThickWidth ? 1 : 0;
    walk_line(x1, y1, x2, y2, [&](int x, int y, int step) {
        if (!PatternDraws(pattern, step)) return;
        for (int d = -half; d <= half; ++d) {
            if (steep)
                put(x + d, y);
            else
                put(x, y + d);
        }
    });
    flush();
}

// The pattern's pixels are gathered into one mask per byte of the row, then each row of the
// brush takes the masks. A solid line covers every byte from its left end to its right.
void Graphics::draw_horizontal(int x1, int x2, int y, int c, int op, uint16_t pattern,
                               int thickness) {
    const ClipBox box = clip_box();
    const int left = std::max(std::min(x1, x2), box.x1), right = std::min(std::max(x1, x2), box.x2);
    if (left > right || vga_.skip_drawing) return;
    std::array<uint8_t, kRowBytes> masks{};
    if (pattern == bgi::kSolidPattern) {
        std::fill(masks.begin() + (left >> 3), masks.begin() + (right >> 3) + 1, 0xFF);
        masks[left >> 3] &= static_cast<uint8_t>(0xFF >> (left & 7));
        masks[right >> 3] &= static_cast<uint8_t>(0xFF << (7 - (right & 7)));
    } else {
        const int sx = x1 < x2 ? 1 : -1;
        const int n = std::abs(x2 - x1) + 1;
        for (int step = 0; step < n; ++step) {
            const int x = x1 + sx * step;
            if (x < box.x1 || x > box.x2 || !PatternDraws(pattern, step)) continue;
            masks[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        }
    }
    const int half = thickness == bgi::kThickWidth ? 1 : 0;
    const Brush all = brush(c, op);
    for (int row = y - half; row <= y + half; ++row) {
        if (row < box.y1 || row > box.y2) continue;
        for (int b = left >> 3; b <= right >> 3; ++b) {
            if (masks[b]) paint_byte(all, static_cast<size_t>(row) * kRowBytes + b, masks[b]);
        }
    }
}

// The brush's pixels across the line make at most two bytes' masks, the same on every row. A
// solid line takes every row between its ends that the clip box holds, in any order.
void Graphics::draw_vertical(int x, int y1, int y2, int c, int op, uint16_t pattern,
                             int thickness) {
    const ClipBox box = clip_box();
    const int half = thickness == bgi::kThickWidth ? 1 : 0;
    const int left = std::max(x - half, box.x1), right = std::min(x + half, box.x2);
    if (left > right || vga_.skip_drawing) return;
    const int first_byte = left >> 3, last_byte = right >> 3;
    uint8_t masks[2] = {0, 0};
    for (int px = left; px <= right; ++px) {
        masks[(px >> 3) - first_byte] |= static_cast<uint8_t>(0x80 >> (px & 7));
    }
    const Brush all = brush(c, op);
    const auto paint_row = [&](int y) {
        const size_t row = static_cast<size_t>(y) * kRowBytes;
        paint_byte(all, row + first_byte, masks[0]);
        if (last_byte != first_byte) paint_byte(all, row + last_byte, masks[1]);
    };
    if (pattern == bgi::kSolidPattern) {
        const int bottom = std::min(std::max(y1, y2), box.y2);
        for (int y = std::max(std::min(y1, y2), box.y1); y <= bottom; ++y) paint_row(y);
        return;
    }
    const int sy = y1 < y2 ? 1 : -1;
    const int n = std::abs(y2 - y1) + 1;
    for (int step = 0; step < n; ++step) {
        const int y = y1 + sy * step;
        if (y < box.y1 || y > box.y2 || !PatternDraws(pattern, step)) continue;
        paint_row(y);
    }
}

void Graphics::circle(int x, int y, int radius) {
    if (radius < 0 || vga_.skip_drawing) return;
    x += vx1_, y += vy1_;
    auto dot = [&](int px, int py) {
        if (thickness_ != bgi::kThickWidth) {
            plot(px, py, colour_, bgi::kCopyPut);
            return;
        }
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) plot(px + dx, py + dy, colour_, bgi::kCopyPut);
    };
    // Midpoint circle: one octant computed, eight mirrored.
    int px = radius, py = 0, err = 1 - radius;
    while (px >= py) {
        dot(x + px, y + py), dot(x - px, y + py), dot(x + px, y - py), dot(x - px, y - py);
        dot(x + py, y + px), dot(x - py, y + px), dot(x + py, y - px), dot(x - py, y - px);
        ++py;
        if (err < 0) {
            err += 2 * py + 1;
        } else {
            --px;
            err += 2 * (py - px) + 1;
        }
    }
}

// Scan-line fill: an edge covers the rows from its upper end up to, not including, its lower
// one, so shared vertices count once; the outline drawn afterwards closes the last row.
void Graphics::fill_poly(int n_points, const int* xy) {
    if (n_points < 1 || vga_.skip_drawing) return;
    std::vector<int> px(n_points), py(n_points);
    for (int i = 0; i < n_points; ++i) px[i] = xy[2 * i] + vx1_, py[i] = xy[2 * i + 1] + vy1_;
    const int top = *std::min_element(py.begin(), py.end());
    const int bottom = *std::max_element(py.begin(), py.end());
    const int fill = fill_pattern_ == bgi::kEmptyFill ? 0 : fill_colour_;
    // An upright rectangle, as filled boxes come: its two upright edges cut every row from
    // the top to the row before the bottom.
    const bool four = n_points == 4;
    const bool across_first =
        four && py[0] == py[1] && px[1] == px[2] && py[2] == py[3] && px[3] == px[0];
    const bool upright_first =
        four && px[0] == px[1] && py[1] == py[2] && px[2] == px[3] && py[3] == py[0];
    if (across_first || upright_first) {
        const int xa = across_first ? px[1] : px[0], xb = across_first ? px[3] : px[2];
        fill_box(std::min(xa, xb), std::max(top, 0), std::max(xa, xb),
                 std::min(bottom - 1, kScreenH - 1), fill);
    } else {
        fill_rows(px, py, top, bottom, fill);
    }
    for (int i = 0; i < n_points; ++i) {
        const int j = (i + 1) % n_points;
        draw_line(px[i], py[i], px[j], py[j], colour_, bgi::kCopyPut, line_pattern_, thickness_);
    }
}

void Graphics::fill_rows(const std::vector<int>& px, const std::vector<int>& py, int top,
                         int bottom, int fill) {
    const int n_points = static_cast<int>(px.size());
    std::vector<int> cuts;
    for (int y = std::max(top, 0); y <= std::min(bottom, kScreenH - 1); ++y) {
        cuts.clear();
        for (int i = 0; i < n_points; ++i) {
            const int j = (i + 1) % n_points;
            const int ya = py[i], yb = py[j];
            if (ya == yb || y < std::min(ya, yb) || y >= std::max(ya, yb)) continue;
            const double x = px[i] + double(y - ya) * (px[j] - px[i]) / (yb - ya);
            cuts.push_back(static_cast<int>(std::lround(x)));
        }
        std::sort(cuts.begin(), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); k += 2) fill_span(cuts[k], cuts[k + 1], y, fill);
    }
}

}  // namespace pc
