// Scans per second of the engine on a program of a few thousand instructions, beside a plain
// switch loop over the same records with the same semantics.
#include <benchmark/benchmark.h>

#include "plc/scan_engine.h"
#include "scan_sample.h"
#include "support/reference_scan_engine.h"

namespace {

void BM_RunScan(benchmark::State& state) {
    auto s = bench::LoadedSample();
    for (auto _ : state) {
        plc::RunScan(*s);
        benchmark::DoNotOptimize(s->relay_image.data());
    }
    state.counters["instructions"] = s->program_length;
    state.counters["scans/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunScan)->Unit(benchmark::kMicrosecond);

// The fair reference: a plain switch loop with the same semantics (stack, writes, timers,
// counters), working straight from the records as the engine was first written.
void BM_ReferencePlainSwitchLoop(benchmark::State& state) {
    auto s = bench::LoadedSample();
    for (auto _ : state) {
        plc_test::ReferenceRunScan(*s);
        benchmark::DoNotOptimize(s->relay_image.data());
    }
    state.counters["instructions"] = s->program_length;
    state.counters["scans/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReferencePlainSwitchLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
