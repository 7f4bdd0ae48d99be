// A picture of any rows of the diagram, drawn as the editor draws its view (cells, fields, rung
// numbers, comment rows) but taller than its eight rows: for documentation and code review.
#pragma once
#include <cstdint>
#include <vector>

#include "ladder/editor_context.h"

namespace ladder {

struct DiagramPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;  // 0x00RRGGBB, row by row
};

// Rows first..last (grid rows, in range, first <= last), 48 pixel rows each, 640 wide. Each
// row is taken from a view in which it is not at the edge unless it is at the diagram's edge, so
// what cells above and below draw into it is there, as in a view that held them all. The screen
// must be in the editor's graphics mode with its palette; the view is left drawn with the last
// rows taken, and ViewTop restored.
DiagramPicture DrawDiagramPicture(Editor& ed, int first, int last);

}  // namespace ladder
