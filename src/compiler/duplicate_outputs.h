// The check made after a successful compile: output cells of column 12 that name the same
// relay text, reported in a warning that does not make the compile fail. The lower cells of
// holding-relay and counter blocks take no part; their upper cells do.
#pragma once
#include <array>
#include <cstdint>

#include "diagram/ladder_grid.h"
#include "screen/screen.h"

namespace compiler {

enum class DuplicateMark : uint8_t { kNone, kFirst, kRepeat };

// The warning's counting stops here; the list shows every first occurrence.
constexpr int kMaxCountedDuplicates = 20;

inline constexpr char kDuplicateWarning[] = "UPOZORENJE! VI[E PUTA KORI[]EN";
inline constexpr char kOneDuplicate[] = " IZLAZ:";
inline constexpr char kSeveralDuplicates[] = "I IZLAZI:";

struct DuplicateOutputs {
    std::array<DuplicateMark, diagram::kRows> marks{};  // one per grid row
};

// Marks, over rows 0..last_used_row, the first row of each repeated output text and every row
// that repeats it. Returns the number of first occurrences, counted up to 20.
int FindDuplicateOutputs(const diagram::LadderGrid& grid, int last_used_row, DuplicateOutputs& d);

// Runs the check and, when outputs repeat, shows the warning and the texts of the repeated
// outputs in columns of 20 on the cleared top of the screen.
void WarnOfDuplicateOutputs(screen::Screen& scr, const diagram::LadderGrid& grid, int last_used_row,
                            DuplicateOutputs& d);

}  // namespace compiler
