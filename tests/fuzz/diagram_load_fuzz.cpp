// Any bytes as a diagram file: the loader must refuse or accept them without leaving the grid,
// and what it accepts must save and load back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "ladder/model/diagram_file.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckLoadedInvariants(const ladder::Diagram& d) {
    using namespace ladder;
    Check(d.edit.last_used_row >= 0 && d.edit.last_used_row < kRows);
    Check(d.edit.view_top >= 0 && d.edit.view_top <= kMaxViewTop);
    Check(d.edit.cursor_row >= 0 && d.edit.cursor_row < kViewRows);
    Check(d.edit.cursor_col >= 1 && d.edit.cursor_col < kColumns);
    for (int row = 0; row < kRows; ++row) {
        const bool rung = (CellLinks[d.grid.cell(1, row)] & LinkWest) != 0;
        Check(d.grid.cell(0, row) == (rung ? CodeRungStart : CodeRail));
        if (d.grid.cell(1, row) == CodeComment) {
            for (int c = 2; c < kColumns; ++c) Check(d.grid.cell(c, row) == CodeComment);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto d = std::make_unique<ladder::Diagram>();
    if (ladder::DecodeDiagram({data, size}, *d) != ladder::DecodeStatus::Ok) return 0;
    CheckLoadedInvariants(*d);
    const std::vector<uint8_t> saved = ladder::EncodeDiagram(*d);
    auto again = std::make_unique<ladder::Diagram>();
    Check(ladder::DecodeDiagram(saved, *again) == ladder::DecodeStatus::Ok);
    Check(ladder::EncodeDiagram(*again) == saved);
    return 0;
}
