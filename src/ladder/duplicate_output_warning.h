// The warning shown after a successful compile when several outputs name the same relay; it
// does not make the compile fail.
#pragma once

#include "compiler/duplicate_outputs.h"
#include "diagram/ladder_grid.h"
#include "screen/screen.h"

namespace ladder {

inline constexpr char kDuplicateWarning[] = "UPOZORENJE! VI[E PUTA KORI[]EN";
inline constexpr char kOneDuplicate[] = " IZLAZ:";
inline constexpr char kSeveralDuplicates[] = "I IZLAZI:";

// Runs the check and, when outputs repeat, shows the warning and the texts of the repeated
// outputs in columns of 20 on the cleared top of the screen.
void WarnOfDuplicateOutputs(screen::Screen& scr, const diagram::LadderGrid& grid, int last_used_row,
                            compiler::DuplicateOutputs& d);

}  // namespace ladder
