// Passes per second of the simulator's continuous mode with the display after every pass, run
// under the headless host as a key script plays it: F1, the start key, then a wait during which
// the run goes on (each look at the empty keyboard is a millisecond of the host's virtual time,
// one pass each). The view is nine full rungs of eleven contacts and a coil; the program has
// 200 such rungs. The compile and the menu of each run count in, at a few passes' worth.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "compiler/compile_diagram.h"
#include "diagram/ladder_grid.h"
#include "host/headless_host.h"
#include "plc/relay_address.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"
#include "sim/sim_control.h"
#include "support/temp_dir.h"

namespace {

constexpr int kRungs = 200;
constexpr int kPassesPerRun = 2000;

std::unique_ptr<diagram::Diagram> DenseDiagram() {
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    diagram::LadderGrid& g = d->grid;
    for (int row = 0; row < kRungs; ++row) {
        for (int column = 1; column <= 11; ++column) {
            g.cell(column, row) = column % 3 ? diagram::CodeContactNO : diagram::CodeContactNC;
            diagram::SetOperand(g, column, row, plc::IndexToRelayText((row * 11 + column) % 0x400));
            diagram::SetText(g, column, row, "LABEL ");
        }
        g.cell(12, row) = diagram::CodeCoil;
        diagram::SetOperand(g, 12, row, plc::IndexToRelayText(0x400 + row));
        diagram::ApplyRailMark(g, row);
    }
    diagram::NumberRungs(g);
    return d;
}

// Every cell of the view changes at every pass: each rung's eleven NC contacts are of its own
// coil, which the rung therefore turns over at each pass.
std::unique_ptr<diagram::Diagram> TogglingDiagram(bool labels) {
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    diagram::LadderGrid& g = d->grid;
    for (int row = 0; row < kRungs; ++row) {
        const std::string coil = plc::IndexToRelayText(0x400 + row);
        for (int column = 1; column <= 11; ++column) {
            g.cell(column, row) = diagram::CodeContactNC;
            diagram::SetOperand(g, column, row, coil);
            if (labels) diagram::SetText(g, column, row, "LABEL ");
        }
        g.cell(12, row) = diagram::CodeCoil;
        diagram::SetOperand(g, 12, row, coil);
        diagram::ApplyRailMark(g, row);
    }
    diagram::NumberRungs(g);
    return d;
}

// The current folder is a new temporary folder while this lives.
class TempFolder {
public:
    TempFolder() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.path());
    }
    ~TempFolder() { std::filesystem::current_path(previous_); }

private:
    plc_test::TempDir dir_;
    std::filesystem::path previous_;
};

// With with_log, the host writes its log (every text drawn) into a file, as PLCDESK_LOG asks.
void ContinuousPasses(benchmark::State& state, bool with_log,
                      std::unique_ptr<diagram::Diagram> diagram = DenseDiagram()) {
    TempFolder folder;
    auto sim_state = std::make_unique<plc::SimState>();
    auto compiler_state = std::make_unique<compiler::CompilerState>();
    const std::string script = "F1 Space wait " + std::to_string(kPassesPerRun);
    uint64_t passes = 0;
    for (auto _ : state) {
        host::HeadlessOptions options;
        options.script = script;
        if (with_log) options.log_path = "sim.log";
        host::HeadlessHost host(options);
        screen::ScreenState st;
        st.fade_pending = 0;
        const host::ProgramInfo program{
            "sim", [&](pc::Pc& pc, const std::vector<std::string>&) {
                screen::Screen scr(pc, st);
                screen::Keys keys(pc, st);
                screen::Sounds sounds(scr);
                scr.OpenGraphics();
                sim::Simulate({scr, keys, sounds, *diagram, *sim_state, *compiler_state, "veze"});
            }};
        host.run(program, {});
        passes += sim_state->pass_count;
    }
    state.SetItemsProcessed(static_cast<int64_t>(passes));
    state.counters["passes_per_run"] =
        benchmark::Counter(static_cast<double>(passes) / static_cast<double>(state.iterations()));
}
void BM_ContinuousPassesWithDisplay(benchmark::State& state) { ContinuousPasses(state, false); }
BENCHMARK(BM_ContinuousPassesWithDisplay)->Unit(benchmark::kMillisecond);

void BM_ContinuousPassesWithDisplayAndLog(benchmark::State& state) {
    ContinuousPasses(state, true);
}
BENCHMARK(BM_ContinuousPassesWithDisplayAndLog)->Unit(benchmark::kMillisecond);

// Arg 1: with a label on every contact.
void BM_ContinuousPassesEveryCellChanging(benchmark::State& state) {
    ContinuousPasses(state, false, TogglingDiagram(state.range(0) != 0));
}
BENCHMARK(BM_ContinuousPassesEveryCellChanging)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
