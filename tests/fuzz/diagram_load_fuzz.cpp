// Any bytes as a diagram file: the loader must refuse or accept them without leaving the grid,
// and what it accepts must save and load back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "diagram/diagram_file.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckLoadedInvariants(const diagram::Diagram& d) {
    using namespace diagram;
    Check(d.edit.last_used_row >= 0 && d.edit.last_used_row < diagram::kRows);
    Check(d.edit.view_top >= 0 && d.edit.view_top <= diagram::kMaxViewTop);
    Check(d.edit.cursor_row >= 0 && d.edit.cursor_row < diagram::kViewRows);
    Check(d.edit.cursor_col >= 1 && d.edit.cursor_col < diagram::kColumns);
    for (int row = 0; row < diagram::kRows; ++row) {
        const bool rung = (diagram::CellLinks[d.grid.cell(1, row)] & diagram::LinkWest) != 0;
        Check(d.grid.cell(0, row) == (rung ? diagram::CodeRungStart : diagram::CodeRail));
        if (d.grid.cell(1, row) == diagram::CodeComment) {
            for (int c = 2; c < diagram::kColumns; ++c)
                Check(d.grid.cell(c, row) == diagram::CodeComment);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto d = std::make_unique<diagram::Diagram>();
    if (diagram::DecodeDiagram({data, size}, *d) != diagram::DecodeStatus::Ok) return 0;
    CheckLoadedInvariants(*d);
    const std::vector<uint8_t> saved = diagram::EncodeDiagram(*d);
    auto again = std::make_unique<diagram::Diagram>();
    Check(diagram::DecodeDiagram(saved, *again) == diagram::DecodeStatus::Ok);
    Check(diagram::EncodeDiagram(*again) == saved);
    return 0;
}
