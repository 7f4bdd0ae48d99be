// The graphics library's heaviest calls: a polygon filling the whole screen, a fan of lines,
// a grid of straight lines, a full-screen image round trip and a line of stroked text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/graphics.h"
#include "support/quiet_ports.h"

namespace {

struct Screen {
    Screen() {
        gfx.register_vga_driver();
        gfx.register_trip_font();
        int driver = pc::bgi::kVga, mode = pc::bgi::kVgaHi;
        gfx.init_graph(driver, mode);
    }
    plc_test::QuietPorts ports;
    pc::Vga vga{ports};
    pc::VideoBios bios{vga};
    pc::Graphics gfx{vga, bios, ports};
};

void BM_FullScreenFillPoly(benchmark::State& state) {
    Screen s;
    const int box[] = {0, 0, 639, 0, 639, 479, 0, 479};
    int c = 0;
    for (auto _ : state) {
        s.gfx.set_fill_style(pc::bgi::kSolidFill, ++c & 15);
        s.gfx.fill_poly(4, box);
    }
}
BENCHMARK(BM_FullScreenFillPoly)->Unit(benchmark::kMicrosecond);

// 1000 lines from the middle to points around the border.
void BM_ThousandLines(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const int t = i * (2 * 640 + 2 * 480) / 1000;
            const int x = t < 640 ? t : t < 1120 ? 639 : t < 1760 ? 1759 - t : 0;
            const int y = t < 640 ? 0 : t < 1120 ? t - 640 : t < 1760 ? 479 : 2239 - t;
            s.gfx.line(318, 212, x, y);
        }
    }
}
BENCHMARK(BM_ThousandLines)->Unit(benchmark::kMicrosecond);

// A grid of full-length horizontal and vertical lines, as the boxes and rules of the screens
// are drawn: solid, dotted, and in XOR.
void BM_GridOfLines(benchmark::State& state) {
    Screen s;
    const int style = state.range(0) == 1 ? pc::bgi::kDottedLine : pc::bgi::kSolidLine;
    s.gfx.set_line_style(style, 0, pc::bgi::kNormWidth);
    s.gfx.set_write_mode(state.range(0) == 2 ? pc::bgi::kXorPut : pc::bgi::kCopyPut);
    int c = 0;
    for (auto _ : state) {
        s.gfx.set_colour(++c & 15);
        for (int y = 0; y < 480; y += 4) s.gfx.line(0, y, 639, y);
        for (int x = 0; x < 640; x += 4) s.gfx.line(x, 0, x, 479);
    }
}
BENCHMARK(BM_GridOfLines)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_FullScreenImageRoundTrip(benchmark::State& state) {
    Screen s;
    std::vector<uint8_t> buf(s.gfx.image_size(0, 0, 639, 479));
    for (auto _ : state) {
        s.gfx.get_image(0, 0, 639, 479, buf.data());
        s.gfx.put_image(0, 0, buf.data(), pc::bgi::kCopyPut);
    }
}
BENCHMARK(BM_FullScreenImageRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_StrokedTitle(benchmark::State& state) {
    Screen s;
    s.gfx.set_text_style(pc::bgi::kTriplexFont, pc::bgi::kHorizDir, 4);
    s.gfx.set_text_justify(pc::bgi::kCenterText, pc::bgi::kTopText);
    for (auto _ : state) s.gfx.out_text_xy(319, 230, "PLC vorlan");
}
BENCHMARK(BM_StrokedTitle)->Unit(benchmark::kMicrosecond);

}  // namespace
