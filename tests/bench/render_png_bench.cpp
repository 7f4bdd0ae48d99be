// plctool render --png of a diagram with all 400 rows in use, in-process: the editor's drawing
// of every row and the PNG of 640 x 19200 pixels it goes into.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diagram/diagram_file.h"
#include "render_command.h"
#include "support/diagram_samples.h"

namespace {

namespace fs = std::filesystem;

// Sets up a temporary folder with plc.h51 and an encoded full diagram, then times
// plctool::RenderCommand turning FULL into full.png there. The current folder is changed for the
// whole run, because the arguments name files without a path, and is put back before the folder is
// deleted.
void BM_RenderPngFullDiagram(benchmark::State& state) {
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path dir = fs::temp_directory_path() / ("render_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    fs::copy_file(bin / "plc.h51", dir / "plc.h51", fs::copy_options::overwrite_existing);
    auto d = diagram::samples::Full();
    diagram::FindLastUsedRow(*d);
    const std::vector<uint8_t> bytes = diagram::EncodeDiagram(*d);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loop needs the file.
    std::ofstream(dir / "FULL.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::vector<std::string> args = {"FULL", "--png", "full.png"};
    for (auto _ : state) {
        std::ostringstream out, err;
        if (plctool::RenderCommand(args, "plctool", out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
    }
    // Size of the file the last pass left, in units of 1024 bytes.
    state.counters["png_kb"] = static_cast<double>(fs::file_size(dir / "full.png")) / 1024;
    fs::current_path(old);
    fs::remove_all(dir);
}
BENCHMARK(BM_RenderPngFullDiagram)->Unit(benchmark::kMillisecond);

}  // namespace
