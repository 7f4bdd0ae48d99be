// Lines, rectangles, circles and filled polygons of the graphics library.
#include <algorithm>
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

// Bresenham from the first end point to the second, both drawn; the pattern's bit 15 belongs
// to the first pixel and it turns once per pixel.
void Graphics::draw_line(int x1, int y1, int x2, int y2, int c, int op, uint16_t pattern,
                         int thickness) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const bool steep = dy > dx;
    int err = dx - dy;
    for (int step = 0;; ++step) {
        if (pattern & (0x8000 >> (step & 15))) plot_brush(x1, y1, c, op, thickness, steep);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 > -dy) err -= dy, x1 += sx;
        if (e2 < dx) err += dx, y1 += sy;
    }
}

// A thick line is three pixels across its main direction.
void Graphics::plot_brush(int x, int y, int c, int op, int thickness, bool steep) {
    if (thickness != bgi::kThickWidth) {
        plot(x, y, c, op);
        return;
    }
    for (int d = -1; d <= 1; ++d) {
        if (steep)
            plot(x + d, y, c, op);
        else
            plot(x, y + d, c, op);
    }
}

void Graphics::circle(int x, int y, int radius) {
    if (radius < 0) return;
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
    if (n_points < 1) return;
    std::vector<int> px(n_points), py(n_points);
    for (int i = 0; i < n_points; ++i) px[i] = xy[2 * i] + vx1_, py[i] = xy[2 * i + 1] + vy1_;
    const int top = *std::min_element(py.begin(), py.end());
    const int bottom = *std::max_element(py.begin(), py.end());
    const int fill = fill_pattern_ == bgi::kEmptyFill ? 0 : fill_colour_;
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
    for (int i = 0; i < n_points; ++i) {
        const int j = (i + 1) % n_points;
        draw_line(px[i], py[i], px[j], py[j], colour_, bgi::kCopyPut, line_pattern_, thickness_);
    }
}

}  // namespace pc
