/*
 * Builds the file image of a diagram from its cell stream and works out the row at which the
 * editor opens it.
 */
#include "creator/created_diagram.h"

#include <algorithm>

#include "diagram/cell_codes.h"
#include "diagram/diagram_file.h"

namespace creator {

int CreatedViewTop(std::span<const uint8_t> stream) {
    size_t blanks = 0;
    while (blanks < stream.size() && stream[blanks] == diagram::CodeBlank) ++blanks;
    // A stream of blanks only opens at its last row, never before the first one.
    if (blanks == stream.size()) blanks = blanks == 0 ? 0 : blanks - 1;
    // 30 leading blanks give row 2; 36 blanks and nothing else count as 35, also row 2.
    return static_cast<int>(std::min<size_t>(blanks / 12, diagram::kMaxViewTop));
}

std::vector<uint8_t> CreatedDiagramFile(std::span<const uint8_t> stream) {
    std::vector<uint8_t> bytes(stream.begin(), stream.end());
    const int top = CreatedViewTop(stream);
    bytes.push_back(diagram::kTrailerMark);
    bytes.push_back(1);
    bytes.push_back(0);
    // Low byte first; a top above 255 needs both.
    bytes.push_back(static_cast<uint8_t>(top & 0xFF));
    bytes.push_back(static_cast<uint8_t>(top >> 8));
    return bytes;
}

}  // namespace creator
