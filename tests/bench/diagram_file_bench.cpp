// Saving and loading a diagram with all 400 rows in use, through the codec alone and through
// the files on disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "diagram/diagram_file.h"
#include "diagram/diagram_file_io.h"
#include "platform/dos_file.h"
#include "support/diagram_samples.h"

namespace {

// Times both directions together, including the allocation of a new byte vector on each pass.
// DoNotOptimize keeps the compiler from dropping a decode whose result is not otherwise used.
void BM_EncodeDecodeFullDiagram(benchmark::State& state) {
    auto d = diagram::samples::Full();
    auto loaded = std::make_unique<diagram::Diagram>();
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = diagram::EncodeDiagram(*d);
        benchmark::DoNotOptimize(diagram::DecodeDiagram(bytes, *loaded));
    }
}
BENCHMARK(BM_EncodeDecodeFullDiagram)->Unit(benchmark::kMicrosecond);

void BM_SaveLoadFullDiagramFile(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path start = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / "plcdesk_diagram_bench";
    fs::create_directories(dir);
    // The diagram is saved and loaded by the bare name FULL, so the working directory is moved to
    // a folder of its own first.
    fs::current_path(dir);

    auto d = diagram::samples::Full();
    auto loaded = std::make_unique<diagram::Diagram>();
    diagram::SavTable table;
    pc::DosFile file;
    for (auto _ : state) {
        // The || stops at a failed save, so loading is tried only on a file that this pass has
        // just written.
        if (diagram::WriteDiagramFile(file, "FULL", *d, table) != diagram::WriteOutcome::Written ||
            diagram::LoadDiagramFile(file, "FULL", *loaded, table) !=
                diagram::LoadOutcome::Loaded) {
            state.SkipWithError("diagram file not saved and loaded");
            break;
        }
    }
    // Step out of the folder before deleting it; the error path breaks out of the loop and comes
    // through here as well.
    fs::current_path(start);
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveLoadFullDiagramFile)->Unit(benchmark::kMicrosecond);

}  // namespace
