// A diagram the creator builds: the cell stream of its rows, at most 400 rows and 43200
// bytes, and the file made of it with the trailer that opens the editor at the first
// non-empty row.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace creator {

constexpr int kMaxDiagramRows = 400;
constexpr size_t kMaxCellStreamBytes = 43200;

// The top row of the view for a cell stream: its leading blanks over 12, at most 392; 0 for
// an empty stream.
int CreatedViewTop(std::span<const uint8_t> stream);

// The stream followed by the trailer: '!', cursor column 1, cursor row 0, the view top.
std::vector<uint8_t> CreatedDiagramFile(std::span<const uint8_t> stream);

}  // namespace creator
