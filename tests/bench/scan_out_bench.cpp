// One whole picture out of the VGA model, as the window host does for every frame it shows.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/vga.h"
#include "support/quiet_ports.h"

namespace {

// Each benchmark sets a video mode, fills the VGA model once and then times only the conversion of
// that unchanged picture into 32-bit pixels. The graphics pattern x ^ y gives horizontal
// neighbours different values.
void ScanOutGraphics(benchmark::State& state) {
    plc_test::QuietClock clock;
    pc::Vga vga(clock);
    vga.set_mode(0x12);
    for (int y = 0; y < pc::kScreenH; ++y)
        for (int x = 0; x < pc::kScreenW; ++x) vga.set_pixel(x, y, static_cast<uint8_t>(x ^ y));
    std::vector<uint32_t> rgb(pc::kScreenW * pc::kScreenH);
    for (auto _ : state) {
        vga.scan_out(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(ScanOutGraphics);

void ScanOutText(benchmark::State& state) {
    plc_test::QuietClock clock;
    pc::Vga vga(clock);
    vga.set_mode(0x03);
    uint8_t* text = vga.text_buffer();
    for (int i = 0; i < pc::kTextBufferBytes; i += 2) {
        // Each cell is a character byte followed by its attribute, and both wrap at 256. At i =
        // 512 the character is 0 again while the attribute is 73.
        text[i] = static_cast<uint8_t>(i / 2);
        text[i + 1] = static_cast<uint8_t>(i / 7);
    }
    vga.preset_row_scan = 7;
    std::vector<uint32_t> rgb(pc::kScreenW * pc::kScreenH);
    for (auto _ : state) {
        vga.scan_out(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(ScanOutText);

}  // namespace
