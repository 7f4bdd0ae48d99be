/*
 * Runs the duplicate check and, if it finds any, draws the warning line and lists the rows marked
 * kFirst, using the marks the check left in d.
 */
#include "ladder/duplicate_output_warning.h"

#include <string>

namespace ladder {

void WarnOfDuplicateOutputs(screen::Screen& scr, const diagram::LadderGrid& grid, int last_used_row,
                            compiler::DuplicateOutputs& d) {
    const int count = compiler::FindDuplicateOutputs(grid, last_used_row, d);
    if (count == 0) return;
    scr.SetTextColour(15);
    const std::string warning =
        std::string(kDuplicateWarning) + (count == 1 ? kOneDuplicate : kSeveralDuplicates);
    scr.DrawGlyphTextCentred(319, 40, warning);
    int n = 0;
    for (int row = 0; row < diagram::kRows; ++row) {
        if (d.marks[row] != compiler::DuplicateMark::kFirst) continue;
        // Entry 19 lands at x 15, y 372; entry 20 starts the next column at x 79, y 68.
        scr.DrawGlyphText(15 + 64 * (n / 20), 68 + 16 * (n % 20), compiler::OutputText(grid, row));
        ++n;
    }
}

}  // namespace ladder
