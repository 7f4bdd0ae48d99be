/*
 * Finds output cells that carry the same operand text by comparing each participating row with the
 * rows below it. The marks filled in on the way decide both which rows are skipped and the count
 * returned.
 */
#include "compiler/duplicate_outputs.h"

#include <algorithm>
#include <string>

namespace compiler {

using namespace diagram;

namespace {

bool TakesPart(uint8_t code) {
    return code != diagram::CodeBlank && code != diagram::CodeComment &&
           code != diagram::CodeLatchReset && code != diagram::CodeCounterReset;
}

// Compares all kOperandLen bytes, so a difference in blanks alone makes two texts distinct.
bool SameText(const diagram::LadderGrid& g, int row_a, int row_b) {
    const uint8_t* a = g.operand(diagram::kColumns - 1, row_a);
    const uint8_t* b = g.operand(diagram::kColumns - 1, row_b);
    return std::equal(a, a + diagram::kOperandLen, b);
}

}  // namespace

std::string OutputText(const diagram::LadderGrid& g, int row) {
    const uint8_t* a = g.operand(diagram::kColumns - 1, row);
    return std::string(a, a + diagram::kOperandLen);
}

int FindDuplicateOutputs(const diagram::LadderGrid& grid, int last_used_row, DuplicateOutputs& d) {
    d.marks.fill(DuplicateMark::kNone);
    const int last = std::min(last_used_row, diagram::kRows - 1);
    for (int i = 0; i <= last; ++i) {
        if (!TakesPart(grid.cell(diagram::kColumns - 1, i))) continue;
        for (int j = i + 1; j <= last; ++j) {
            // Rows already marked are passed over, so a repeat never becomes a first. With one
            // text in rows 2, 5 and 9, row 2 marks both others, and row 5 then finds nothing left.
            if (!TakesPart(grid.cell(diagram::kColumns - 1, j)) ||
                d.marks[j] != DuplicateMark::kNone) {
                continue;
            }
            if (SameText(grid, i, j)) {
                d.marks[i] = DuplicateMark::kFirst;
                d.marks[j] = DuplicateMark::kRepeat;
            }
        }
    }
    const auto firsts = std::count(d.marks.begin(), d.marks.end(), DuplicateMark::kFirst);
    return static_cast<int>(std::min<long>(firsts, kMaxCountedDuplicates));
}

}  // namespace compiler
