// Exporting a full diagram, 400 rows of dense rungs with 64 timers, as plctool export does it:
// compiled in memory, its code read, then one form written. The goal is well under 50 ms each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "diagram/ladder_grid.h"
#include "iec/diagram_source.h"
#include "iec/iec_program.h"
#include "iec/plcopen_export.h"
#include "iec/text_export.h"
#include "plc/relay_address.h"

namespace {

using namespace diagram;

// Four rows: a nested series-parallel rung on three rows, then eleven contacts feeding a timer
// (a plain coil once the 64 timers are used).
constexpr const char* kGroup[4] = {
    "y11y1y11y11<",
    "a11l.O11Q...",
    "O01Q........",
    "10101010101<",
};

// Lays the four-row pattern over the whole grid. The contacts take relay numbers in turn, 24 to a
// group, and wrap at 0x500, so 400 rows use some numbers twice.
void DrawDenseDiagram(Diagram& d) {
    NewDiagram(d);
    int relay = 1;
    for (int row = 0; row < kRows; ++row) {
        const char* cells = kGroup[row % 4];
        const int group = row / 4;
        for (int column = 1; column <= 12; ++column) {
            const char c = cells[column - 1];
            uint8_t& code = d.grid.cell(column, row);
            code = c == '.' ? CodeBlank : static_cast<uint8_t>(c);
            if (c == '1' || c == '0') {
                SetOperand(d.grid, column, row, plc::IndexToRelayText(relay++ % 0x500));
            } else if (c == '<' && row % 4 == 3 && group < plc::kNumberedUnits) {
                // Each timer number is used once: only groups below kNumberedUnits get here, and
                // the fourth rows of later groups fall through to the plain coil below.
                SetOperand(d.grid, column, row, "tm" + plc::OctalPair(group));
                SetText(d.grid, column, row, " 0100 ");
            } else if (c == '<') {
                // row / 2 keeps the two kinds of coil apart. The first row of a group gives an
                // even offset (row 4: 0x102) and the fourth an odd one (row 259: 0x181), so no two
                // rungs drive the same relay.
                SetOperand(d.grid, column, row, plc::IndexToRelayText(0x100 + row / 2));
            }
        }
        ApplyRailMark(d.grid, row);
    }
    d.edit.last_used_row = kRows - 1;
}

enum class Form { St, Il, Plcopen };

// Each pass runs the whole chain: the diagram is compiled into code, the code analysed into a
// program, the notes taken from the diagram, and one text written from these. The compiler state
// and the code vector are reused between passes, so later passes need not start from fresh
// storage.
void Export(benchmark::State& state, Form form) {
    auto d = std::make_unique<Diagram>();
    DrawDenseDiagram(*d);
    auto st = std::make_unique<compiler::CompilerState>();
    std::vector<plc::Instruction> code;
    size_t bytes = 0;
    for (auto _ : state) {
        if (!iec::CompileInMemory(*d, "x", *st, code).ok()) {
            state.SkipWithError("the diagram does not compile");
            // Nothing has to be put back here, since all the work is done in memory, so a plain
            // return is enough.
            return;
        }
        std::string reason;
        // An empty result means that the code could not be analysed; reason is then passed on as
        // the benchmark's error text.
        const std::optional<iec::Program> p = iec::AnalyseProgram(code, reason);
        if (!p) {
            state.SkipWithError(reason.c_str());
            return;
        }
        const iec::Notes notes = iec::NotesOf(*d);
        const iec::ExportOptions options{"DENSE"};
        std::string text;
        switch (form) {
            case Form::St:
                text = iec::ExportSt(*p, notes, options);
                break;
            case Form::Il:
                text = iec::ExportIl(*p, notes, options);
                break;
            case Form::Plcopen:
                // Unlike the two text forms, this one is also given the diagram itself and the
                // compiler state.
                text = iec::ExportPlcopen(*d, *p, notes, options, *st, reason).value_or("");
                break;
        }
        // Sizes are the same kind of figure on every pass, so the last one is kept for the
        // counter.
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["instructions"] = static_cast<double>(code.size());
}

// Compiling and analysing are part of all three times, so the difference between two of them shows
// what the forms themselves cost.
void BM_ExportFullDiagramSt(benchmark::State& state) { Export(state, Form::St); }
void BM_ExportFullDiagramIl(benchmark::State& state) { Export(state, Form::Il); }
void BM_ExportFullDiagramPlcopen(benchmark::State& state) { Export(state, Form::Plcopen); }
BENCHMARK(BM_ExportFullDiagramSt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFullDiagramIl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFullDiagramPlcopen)->Unit(benchmark::kMillisecond);

}  // namespace
