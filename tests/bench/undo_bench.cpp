// The editor's undo history on a full 400-row diagram: a one-cell change noted as a step and
// undone, and the steps a long editing session keeps.
#include <benchmark/benchmark.h>

#include <memory>

#include "ladder/undo_history.h"
#include "support/diagram_samples.h"

namespace {

// One cell's code (and its operand) changed on a row 37 further on, and the step noted.
void NoteOneCellEdit(diagram::Diagram& d, ladder::UndoHistory& h, int& row, bool operand_too) {
    const ladder::CursorPlace before = ladder::CursorOf(d);
    row = (row + 37) % diagram::kRows;
    d.grid.cell(5, row) ^= 1;
    if (operand_too) d.grid.operand(5, row)[0] ^= 1;
    ladder::NoteCommand(h, d, before);
}

// One contact's code and operand changed, the step noted, then undone: what every edit in the
// editor costs the history, and what an undo of it costs.
void BM_UndoStepOfOneCellOnAFullGrid(benchmark::State& state) {
    std::unique_ptr<diagram::Diagram> d = diagram::samples::Full();
    ladder::UndoHistory h;
    ladder::StartHistory(h, *d);
    int row = 0;
    for (auto _ : state) {
        NoteOneCellEdit(*d, h, row, true);
        benchmark::DoNotOptimize(ladder::Undo(h, *d));
    }
}
BENCHMARK(BM_UndoStepOfOneCellOnAFullGrid)->Unit(benchmark::kMicrosecond);

// A session's worth of one-cell edits with the history full: each new step drops the oldest.
void BM_NoteOneCellChangeWithAFullHistory(benchmark::State& state) {
    std::unique_ptr<diagram::Diagram> d = diagram::samples::Full();
    ladder::UndoHistory h;
    ladder::StartHistory(h, *d);
    int row = 0;
    for (auto _ : state) NoteOneCellEdit(*d, h, row, false);
}
BENCHMARK(BM_NoteOneCellChangeWithAFullHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
