// Compiling a full diagram: 400 rows of dense rungs, with the listing, into a temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "compiler/compile_diagram.h"
#include "diagram/ladder_grid.h"
#include "plc/relay_address.h"
#include "support/temp_dir.h"

namespace {

using namespace diagram;

// Four rows: a nested series-parallel rung on three rows, then eleven contacts feeding a timer.
constexpr const char* kGroup[4] = {
    "y11y1y11y11<",
    "a11l.O11Q...",
    "O01Q........",
    "10101010101<",
};

// Repeats the four-row pattern kGroup down the whole grid. Columns count from 1 and the pattern
// from 0, hence cells[column - 1]. One group holds 24 contacts, so 400 rows need 2400 relay
// numbers; the counter starts at 1 and wraps at 0x500 (1280), so the 1280th contact gets index 0
// and later ones reuse numbers.
void DrawDenseDiagram(diagram::Diagram& d) {
    diagram::NewDiagram(d);
    int relay = 1;
    for (int row = 0; row < diagram::kRows; ++row) {
        const char* cells = kGroup[row % 4];
        for (int column = 1; column <= 12; ++column) {
            const char c = cells[column - 1];
            uint8_t& code = d.grid.cell(column, row);
            code = c == '.' ? diagram::CodeBlank : static_cast<uint8_t>(c);
            if (c == '1' || c == '0') {
                diagram::SetOperand(d.grid, column, row, plc::IndexToRelayText(relay++ % 0x500));
            } else if (c == '<' && row % 4 == 3) {
                // The timer number is the group's, modulo 64, with the first two characters of the
                // relay text cut off: row 3 gives number 0, row 7 gives 1, and row 259 is back at
                // 0.
                diagram::SetOperand(d.grid, column, row,
                                    "tm" + plc::IndexToRelayText(row / 4 % 64).substr(2));
                diagram::SetText(d.grid, column, row, " 0100 ");
            } else if (c == '<') {
                // Only the first row of a group gets here, so row / 4 gives each of these coils
                // its own relay: 0x100 for row 0, 0x101 for row 4.
                diagram::SetOperand(d.grid, column, row, plc::IndexToRelayText(0x100 + row / 4));
            }
        }
        diagram::ApplyRailMark(d.grid, row);
    }
    // The cells were written straight into the grid, so the last used row is set here by hand.
    d.edit.last_used_row = diagram::kRows - 1;
}

// The optional lets the folder be made inside the try block and still live until the function
// ends. Drawing the diagram stays outside the timed loop; compiling and closing the files are both
// timed.
void BM_CompileFullDiagram(benchmark::State& state) {
    std::optional<plc_test::TempDir> folder;
    try {
        folder.emplace();
    } catch (const std::runtime_error&) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder->path());
    auto d = std::make_unique<diagram::Diagram>();
    DrawDenseDiagram(*d);
    auto st = std::make_unique<compiler::CompilerState>();
    uint32_t records = 0;
    for (auto _ : state) {
        compiler::CompileResult result =
            compiler::CompileDiagram(*d, compiler::CompileRequest{"BENCH", true, "lo{e veze"}, *st);
        // The record count is taken while the code file is still open, before CloseCompileFiles.
        records = st->files.code.records();
        compiler::CloseCompileFiles(*st, result);
        if (!result.ok()) {
            state.SkipWithError(result.message.c_str());
            // A break rather than a return, so that the working directory is still put back below.
            break;
        }
    }
    state.counters["instructions"] = records;
    state.SetItemsProcessed(state.iterations() * records);
    // Must come before the end of the function, where the temporary folder is destroyed, so that
    // the process is not left standing in it.
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_CompileFullDiagram)->Unit(benchmark::kMillisecond);

}  // namespace
