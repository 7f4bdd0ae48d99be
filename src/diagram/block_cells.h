// The two halves of the latch and counter blocks, and the coil that is a timer: what the
// editing rules and the cursor marks tell apart.
#pragma once
#include <cstdint>

#include "diagram/ladder_grid.h"

namespace diagram {

inline bool IsUpperHalf(uint8_t code) { return code == CodeLatch || code == CodeCounter; }
inline bool IsLowerHalf(uint8_t code) { return code == CodeLatchReset || code == CodeCounterReset; }
inline bool IsBlockHalf(uint8_t code) { return IsUpperHalf(code) || IsLowerHalf(code); }
inline bool IsTimerCoil(const LadderGrid& g, int column, int row) {
    return g.cell(column, row) == CodeCoil && g.operand(column, row)[0] == 't';
}

}  // namespace diagram
