// Searching the diagram for an operand or a label: every cell from a start cell on, in row
// order, whose operand or the first four characters of whose text equal the 4-character term.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "diagram/ladder_grid.h"

namespace ladder {

constexpr int kSearchTermLen = 4;

// The one term the search compares with both fields (FindOperand and FindLabel); empty until
// a term was given.
struct DiagramSearch {
    std::string term;
};

struct CellPosition {
    int column = 1;  // 1..12
    int row = 0;
};

// The term of what the name input gave: cut or padded with blanks to 4, each '_' (the input's
// typed blank) a blank.
std::string SearchTermFrom(std::string_view typed);

bool IsBlankTerm(std::string_view term);

// The cell after `p` in row order; none after column 12 of row 399.
std::optional<CellPosition> CellAfter(CellPosition p);

// The first cell from `start` through column 12 of `last_row` that matches `term` (4 bytes).
std::optional<CellPosition> FindCell(const diagram::LadderGrid& g, std::string_view term,
                                     CellPosition start, int last_row);

}  // namespace ladder
