// Saving and loading a diagram with all 400 rows in use, through the codec alone and through
// the files on disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "ladder/diagram_samples.h"
#include "ladder/model/diagram_file.h"
#include "ladder/model/diagram_file_io.h"
#include "platform/dos_file.h"

namespace {

// Both benchmarks take the same full sample diagram through a round trip. The first encodes it
// into a byte vector and decodes that in memory, while the second writes it to disk and loads it
// back. The target diagram is allocated once before each loop, so its allocation is not timed.
void BM_EncodeDecodeFullDiagram(benchmark::State& state) {
    auto d = ladder::samples::Full();
    auto loaded = std::make_unique<ladder::Diagram>();
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = ladder::EncodeDiagram(*d);
        benchmark::DoNotOptimize(ladder::DecodeDiagram(bytes, *loaded));
    }
}
BENCHMARK(BM_EncodeDecodeFullDiagram)->Unit(benchmark::kMicrosecond);

void BM_SaveLoadFullDiagramFile(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path start = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / "plcdesk_diagram_bench";
    fs::create_directories(dir);
    // The name FULL carries no folder, so the current folder decides where the file lands. The old
    // one is kept in start and must be restored before the temporary folder is removed.
    fs::current_path(dir);

    auto d = ladder::samples::Full();
    auto loaded = std::make_unique<ladder::Diagram>();
    ladder::SavTable table;
    pc::DosFile file;
    for (auto _ : state) {
        // Loading runs only if writing succeeded. On failure the loop is left with break, not
        // return, so the cleanup below still runs.
        if (ladder::WriteDiagramFile(file, "FULL", *d, table) != ladder::WriteOutcome::Written ||
            ladder::LoadDiagramFile(file, "FULL", *loaded, table) != ladder::LoadOutcome::Loaded) {
            state.SkipWithError("diagram file not saved and loaded");
            break;
        }
    }
    fs::current_path(start);
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveLoadFullDiagramFile)->Unit(benchmark::kMicrosecond);

}  // namespace
