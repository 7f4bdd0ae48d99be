// The coil that is a timer, which the editing rules and the cursor marks tell apart from the
// other coils; the block halves are in the traits table (diagram/cell_traits.h).
#pragma once
#include <cstdint>

#include "diagram/cell_traits.h"
#include "diagram/ladder_grid.h"

namespace diagram {

inline bool IsTimerCoil(const LadderGrid& g, int column, int row) {
    return g.cell(column, row) == CodeCoil && g.operand(column, row)[0] == 't';
}

}  // namespace diagram
