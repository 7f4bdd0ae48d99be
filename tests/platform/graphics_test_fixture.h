// A fresh VGA with the graphics library open in mode 12h, and helpers to look at the planes.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/vga.h"
#include "platform/video_bios.h"
#include "support/quiet_ports.h"

namespace graphics_test {

class TextLog : public pc::EventLog {
public:
    struct Entry {
        int x, y, colour;
        std::string bytes;
    };
    void text(int x, int y, int colour, std::string_view bytes) override {
        entries.push_back({x, y, colour, std::string(bytes)});
    }
    void message(std::string_view) override {}
    std::vector<Entry> entries;
};

// A VGA of its own with the graphics library open in mode 12h, for tests that compare two.
struct Machine {
    Machine() {
        gfx.register_vga_driver();
        int driver = pc::bgi::kVga, mode = pc::bgi::kVgaHi;
        gfx.init_graph(driver, mode);
    }
    plc_test::QuietPorts ports;
    pc::Vga vga{ports};
    pc::VideoBios bios{vga};
    pc::Graphics gfx{vga, bios, ports};
};

// The smallest rectangle holding every pixel that is not 0, and how many there are.
struct Ink {
    int x1 = pc::kScreenW, y1 = pc::kScreenH, x2 = -1, y2 = -1, count = 0;
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
};

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx.register_vga_driver();
        gfx.register_trip_font();
        int driver = pc::bgi::kVga, mode = pc::bgi::kVgaHi;
        gfx.init_graph(driver, mode);
        ASSERT_EQ(gfx.graph_result(), pc::bgi::grOk);
    }

    Ink ink(int x1 = 0, int y1 = 0, int x2 = pc::kScreenW - 1, int y2 = pc::kScreenH - 1) const {
        Ink k;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (vga.pixel(x, y)) {
                    k.x1 = std::min(k.x1, x), k.y1 = std::min(k.y1, y);
                    k.x2 = std::max(k.x2, x), k.y2 = std::max(k.y2, y);
                    ++k.count;
                }
        return k;
    }

    int count_colour(int c) const {
        int n = 0;
        for (int y = 0; y < pc::kScreenH; ++y)
            for (int x = 0; x < pc::kScreenW; ++x) n += vga.pixel(x, y) == c;
        return n;
    }

    // Every pixel of the screen, for comparing before and after.
    std::vector<uint8_t> snapshot() const {
        std::vector<uint8_t> s;
        s.reserve(pc::kScreenW * pc::kScreenH);
        for (int y = 0; y < pc::kScreenH; ++y)
            for (int x = 0; x < pc::kScreenW; ++x) s.push_back(vga.pixel(x, y));
        return s;
    }

    void fill_box(int x1, int y1, int x2, int y2, int c) {
        const int pts[] = {x1, y1, x2, y1, x2, y2, x1, y2};
        gfx.set_colour(c);
        gfx.set_fill_style(pc::bgi::kSolidFill, c);
        gfx.fill_poly(4, pts);
    }

    plc_test::QuietClock clock;
    TextLog log;
    pc::Vga vga{clock};
    pc::VideoBios bios{vga};
    pc::Graphics gfx{vga, bios, log};
};

}  // namespace graphics_test
