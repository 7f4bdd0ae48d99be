#include "host/icon_picture.h"

#include <cstdlib>

namespace host {

namespace {

constexpr uint32_t kBackground = 0x10204A;
constexpr uint32_t kRail = 0xE0E0E0;
constexpr uint32_t kWire = 0x40E040;
constexpr uint32_t kCoil = 0xF0C020;

class Canvas {
public:
    Canvas() : px_(static_cast<size_t>(kIconSize) * kIconSize, kBackground) {}
    void Fill(int x0, int y0, int x1, int y1, uint32_t c) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) Set(x, y, c);
        }
    }
    // A ring of the given radius and thickness around (cx, cy), the parts right and left only.
    void CoilArcs(int cx, int cy, int r, uint32_t c) {
        for (int y = cy - r; y <= cy + r; ++y) {
            for (int x = cx - r; x <= cx + r; ++x) {
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d <= r * r && d >= (r - 2) * (r - 2) && std::abs(x - cx) >= r / 2) Set(x, y, c);
            }
        }
    }
    std::vector<uint32_t> Take() { return std::move(px_); }

private:
    void Set(int x, int y, uint32_t c) {
        if (x >= 0 && x < kIconSize && y >= 0 && y < kIconSize) px_[y * kIconSize + x] = c;
    }
    std::vector<uint32_t> px_;
};

}  // namespace

std::vector<uint32_t> DrawIcon() {
    Canvas c;
    c.Fill(4, 4, 6, 43, kRail);    // the left power rail
    c.Fill(41, 4, 43, 43, kRail);  // the right one
    for (int y : {16, 32}) {
        c.Fill(7, y, 13, y + 1, kWire);
        c.Fill(14, y - 5, 15, y + 6, kWire);  // the contact's two plates
        c.Fill(20, y - 5, 21, y + 6, kWire);
        c.Fill(22, y, 26, y + 1, kWire);
        c.CoilArcs(31, y, 6, kCoil);
        c.Fill(36, y, 40, y + 1, kWire);
    }
    return c.Take();
}

}  // namespace host
