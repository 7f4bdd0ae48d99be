// One input network drawn into the cells of a block: 12 columns by 9 rows, row 0 being the
// row of the output element in column 12.
#pragma once
#include <array>
#include <cassert>
#include <cstdint>

namespace creator {

constexpr int kMatrixColumns = 12;
constexpr int kMatrixRows = 9;

// Cell values: 0 empty; 1..FFh a node's wire (a wire code once coded); kInstruction + i the
// block's i-th instruction; kLowerHalf the lower half of an HR or CNT; kOutputWire a wire of
// the output line not yet given a node.
constexpr uint16_t kEmptyCell = 0;
constexpr uint16_t kInstruction = 0x8000;
constexpr uint16_t kLowerHalf = 0xFFFF;
constexpr uint16_t kOutputWire = 0x022B;

constexpr bool IsInstructionCell(uint16_t v) { return v >= kInstruction && v != kLowerHalf; }
constexpr bool IsNodeCell(uint16_t v) { return v >= 1 && v <= 0xFF; }

struct BlockMatrix {
    // cells[x][y], x 1..12 (0 unused), y 0..8.
    std::array<std::array<uint16_t, kMatrixRows>, kMatrixColumns + 1> cells{};
    // One unsigned comparison a coordinate: the layout reads cells by the thousand a block.
    uint16_t& at(int x, int y) {
        assert(static_cast<unsigned>(x - 1) < kMatrixColumns &&
               static_cast<unsigned>(y) < kMatrixRows);
        return cells[x][y];
    }
    uint16_t at(int x, int y) const {
        assert(static_cast<unsigned>(x - 1) < kMatrixColumns &&
               static_cast<unsigned>(y) < kMatrixRows);
        return cells[x][y];
    }
};

}  // namespace creator
