/*
 * Scales the frame into a window's pixels, taking the nearest source pixel. ScaledPicture::update
 * compares the frame with its copy from the last call, gathers the differences into one box and
 * redraws that box where PlacePicture puts it. The copy stands for what the window shows, so
 * forget() has to come before the next update when the window's pixels are lost.
 */
#include "host/surface_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/vga.h"

namespace host {

namespace {
constexpr int kW = pc::kScreenW, kH = pc::kScreenH;
}  // namespace

PixelBox PlacePicture(int w, int h, bool full_screen) {
    PixelBox dest{0, 0, w, h};
    // A 1920 x 1080 screen gives min(3, 2) = 2: 1280 x 960 at (320, 60). Below 640 x 480 this is 0
    // and the fitted box is used.
    const int whole = std::min(w / kW, h / kH);
    if (full_screen && whole >= 1) {
        return {(w - kW * whole) / 2, (h - kH * whole) / 2, kW * whole, kH * whole};
    }
    // Cross-multiplied to compare the shapes without rounding: 1000 x 600 is wider than 4:3, so
    // the picture is 800 wide at x = 100.
    if (w * kH > h * kW) {
        dest.w = h * kW / kH;
        dest.x = (w - dest.w) / 2;
    } else {
        dest.h = w * kH / kW;
        dest.y = (h - dest.h) / 2;
    }
    return dest;
}

PixelBox ScaledPicture::update(const uint32_t* frame, uint32_t border, uint32_t* pixels, int pitch,
                               int w, int h, bool full_screen) {
    const bool all =
        !valid_ || w != w_ || h != h_ || full_screen != full_screen_ || border != border_;
    // The source box that changed, [x0, x1) x [y0, y1).
    int x0 = 0, x1 = kW, y0 = 0, y1 = kH;
    last_.resize(static_cast<size_t>(kW) * kH);
    if (!all) {
        x0 = kW, x1 = 0, y0 = kH, y1 = 0;
        for (int y = 0; y < kH; ++y) {
            const uint32_t* now = frame + static_cast<size_t>(y) * kW;
            const uint32_t* was = last_.data() + static_cast<size_t>(y) * kW;
            if (std::memcmp(now, was, kW * sizeof(uint32_t)) == 0) continue;
            // The rows differ somewhere, so both scans stop inside the row.
            int first = 0, last = kW - 1;
            while (now[first] == was[first]) ++first;
            while (now[last] == was[last]) --last;
            x0 = std::min(x0, first);
            x1 = std::max(x1, last + 1);
            y0 = std::min(y0, y);
            y1 = y + 1;
        }
        if (y1 <= y0) return {};
    }
    // Rows outside y0..y1 already equal the copy.
    std::copy(frame + static_cast<size_t>(y0) * kW, frame + static_cast<size_t>(y1) * kW,
              last_.begin() + static_cast<ptrdiff_t>(y0) * kW);
    valid_ = true;
    w_ = w;
    h_ = h;
    full_screen_ = full_screen;
    border_ = border;

    const PixelBox dest = PlacePicture(w, h, full_screen);
    if (all) {
        for (int y = 0; y < h; ++y) {
            uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
            if (y < dest.y || y >= dest.y + dest.h || dest.empty()) {
                std::fill(row, row + w, border);
            } else {
                std::fill(row, row + dest.x, border);
                std::fill(row + dest.x + dest.w, row + w, border);
            }
        }
    }
    if (dest.empty()) return {0, 0, w, h};
    // Destination pixel d shows source pixel d * 640 / width (nearest, as the renderer
    // scales): the ones that show the changed box.
    const int dx0 = (x0 * dest.w + kW - 1) / kW, dx1 = (x1 * dest.w + kW - 1) / kW;
    const int dy0 = (y0 * dest.h + kH - 1) / kH, dy1 = (y1 * dest.h + kH - 1) / kH;
    int drawn_source_row = -1;
    for (int dy = dy0; dy < dy1; ++dy) {
        const int sy = dy * kH / dest.h;
        uint32_t* out = pixels + static_cast<size_t>(dest.y + dy) * pitch + dest.x;
        // When enlarging, several rows share a source row; the one above was drawn in this same
        // call, so its changed span is copied.
        if (sy == drawn_source_row) {
            const uint32_t* above = out - pitch;
            std::copy(above + dx0, above + dx1, out + dx0);
            continue;
        }
        const uint32_t* src = frame + static_cast<size_t>(sy) * kW;
        for (int dx = dx0; dx < dx1; ++dx) out[dx] = src[dx * kW / dest.w];
        drawn_source_row = sy;
    }
    if (all) return {0, 0, w, h};
    return {dest.x + dx0, dest.y + dy0, dx1 - dx0, dy1 - dy0};
}

}  // namespace host
