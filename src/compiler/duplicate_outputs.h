// The check made after a successful compile: output cells of column 12 that name the same
// relay text, reported in a warning that does not make the compile fail. The lower cells of
// holding-relay and counter blocks take no part; their upper cells do.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "diagram/ladder_grid.h"

namespace compiler {

enum class DuplicateMark : uint8_t { kNone, kFirst, kRepeat };

// The warning's counting stops here; the list shows every first occurrence.
constexpr int kMaxCountedDuplicates = 20;

struct DuplicateOutputs {
    std::array<DuplicateMark, diagram::kRows> marks{};  // one per grid row
};

// Marks, over rows 0..last_used_row, the first row of each repeated output text and every row
// that repeats it. Returns the number of first occurrences, counted up to 20.
int FindDuplicateOutputs(const diagram::LadderGrid& grid, int last_used_row, DuplicateOutputs& d);

// The four-character relay text of the output in column 12 of row.
std::string OutputText(const diagram::LadderGrid& grid, int row);

}  // namespace compiler
