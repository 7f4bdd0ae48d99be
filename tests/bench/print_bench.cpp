// Printing a diagram with all 400 rows in use: the page bytes alone, and the whole way into a
// PDF through the printer's pages, with the printer pictures of the plc.h51 built beside us.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "auxfile/aux_data_file.h"
#include "ladder/print_pages.h"
#include "platform/page_renderer.h"
#include "support/diagram_samples.h"

namespace {

namespace fs = std::filesystem;

// Times three stretches of the printing path on the same full diagram: building the page bytes,
// laying out bytes already built, and everything from the grid to a PDF on disk. Each benchmark
// first loads the printer pictures through BuiltAuxData, which returns null when plc.h51 cannot be
// indexed or read; the benchmark then skips itself with an error.
std::unique_ptr<auxfile::AuxData> BuiltAuxData() {
    auto aux = std::make_unique<auxfile::AuxData>();
    // The link resolves to the running executable, so the path does not depend on the current
    // folder.
    aux->aux_path = (fs::read_symlink("/proc/self/exe").parent_path() / "plc.h51").string();
    pc::DosFile file;
    std::vector<uint8_t> scratch(auxfile::aux::kMaxFileSize);
    // Indexing comes first and reading runs only if it succeeded; both work on the same aux and
    // file.
    if (auxfile::IndexAuxFile(*aux, file, scratch) != auxfile::AuxStatus::kOk ||
        auxfile::ReadAuxFile(*aux, file) != auxfile::AuxStatus::kOk) {
        return nullptr;
    }
    return aux;
}

void BM_BuildPrintPagesFullDiagram(benchmark::State& state) {
    auto d = diagram::samples::Full();
    const auto aux = BuiltAuxData();
    if (!aux) {
        state.SkipWithError("no plc.h51 beside the benchmark");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ladder::BuildPrintPages(d->grid, aux->printer_pictures, true));
    }
}
BENCHMARK(BM_BuildPrintPagesFullDiagram)->Unit(benchmark::kMicrosecond);

void BM_LayOutFullDiagramPages(benchmark::State& state) {
    auto d = diagram::samples::Full();
    const auto aux = BuiltAuxData();
    if (!aux) {
        state.SkipWithError("no plc.h51 beside the benchmark");
        return;
    }
    std::vector<uint8_t> stream;
    // Pages are built and joined into one stream before the loop, so the timing covers the layout
    // alone.
    for (const auto& p : ladder::BuildPrintPages(d->grid, aux->printer_pictures, false))
        stream.insert(stream.end(), p.begin(), p.end());
    for (auto _ : state) benchmark::DoNotOptimize(pc::LayOutPrinterBytes(stream));
}
BENCHMARK(BM_LayOutFullDiagramPages)->Unit(benchmark::kMicrosecond);

void BM_PrintFullDiagramToPdf(benchmark::State& state) {
    auto d = diagram::samples::Full();
    const auto aux = BuiltAuxData();
    if (!aux) {
        state.SkipWithError("no plc.h51 beside the benchmark");
        return;
    }
    // The process id keeps two runs at the same time from writing the same file.
    const fs::path pdf =
        fs::temp_directory_path() / ("plcdesk_print_bench_" + std::to_string(::getpid()) + ".pdf");
    for (auto _ : state) {
        const auto pages = ladder::BuildPrintPages(d->grid, aux->printer_pictures, false);
        std::vector<uint8_t> stream;
        for (const auto& p : pages) stream.insert(stream.end(), p.begin(), p.end());
        std::string error;
        if (!pc::WritePagesPdf(pc::LayOutPrinterBytes(stream), pc::kLetterPaper, {.name = "FULL"},
                               pdf.string(), &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    // Reached after a failed write too; fs::remove returns false for a path that does not exist.
    fs::remove(pdf);
}
BENCHMARK(BM_PrintFullDiagramToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
