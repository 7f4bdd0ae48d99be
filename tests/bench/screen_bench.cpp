// A full work area of glyph text, 30 lines of 66 characters: through the graphics controller
// (DrawGlyphText) and with the word-wise OR of the fast variant.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/pc.h"
#include "screen/screen.h"
#include "support/quiet_ports.h"

namespace {

struct Machine {
    Machine() { scr.OpenGraphics(); }
    plc_test::QuietPorts ports;
    pc::Pc pc{ports.host()};
    screen::ScreenState st;
    screen::Screen scr{pc, st};
};

constexpr int kLines = 30, kColumns = 66;

std::string Line(int i) {
    std::string s;
    for (int c = 0; c < kColumns; ++c) s += static_cast<char>(0x21 + (i * 7 + c) % 94);
    return s;
}

void BM_GlyphTextWorkArea(benchmark::State& state) {
    Machine m;
    m.scr.SetTextColour(15);
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) m.scr.DrawGlyphText(22, 21 + 14 * i, Line(i));
    }
    state.SetItemsProcessed(state.iterations() * kLines * kColumns);
}
BENCHMARK(BM_GlyphTextWorkArea);

void BM_GlyphTextFastWorkArea(benchmark::State& state) {
    Machine m;
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) m.scr.DrawGlyphTextFast(22, 21 + 14 * i, Line(i));
    }
    state.SetItemsProcessed(state.iterations() * kLines * kColumns);
}
BENCHMARK(BM_GlyphTextFastWorkArea);

}  // namespace
