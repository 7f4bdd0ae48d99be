/*
 * Builds a tall picture by drawing the editor's own view several times and copying finished rows
 * out of the scanned screen. One view serves consecutive rows until the next row would not show
 * whole in it.
 */
#include "ladder/diagram_picture.h"

#include <algorithm>

#include "diagram/diagram_file.h"
#include "ladder/view_render.h"

namespace ladder {

namespace {

constexpr int kWidth = 640;
constexpr int kScreenHeight = 480;

// Whether row shows whole in the view from view_top: inside it, and not at an edge that has
// more diagram beyond it.
bool ShowsWhole(int row, int view_top) {
    // With view_top 5 the usable rows are 6 to 11; with view_top 0 they are 0 to 6, as nothing
    // lies above row 0.
    const int top = view_top + (view_top > 0 ? 1 : 0);
    const int bottom =
        view_top + diagram::kViewRows - 1 - (view_top < diagram::kMaxViewTop ? 1 : 0);
    return row >= top && row <= bottom;
}

}  // namespace

DiagramPicture DrawDiagramPicture(Editor& ed, int first, int last) {
    DiagramPicture pic{kWidth, (last - first + 1) * kCellPixels, {}};
    pic.rgb.resize(static_cast<size_t>(pic.width) * pic.height);
    std::vector<uint32_t> screen(static_cast<size_t>(kWidth) * kScreenHeight);
    const int saved_view_top = ed.edit().view_top;
    int view_top = -1;
    for (int row = first; row <= last; ++row) {
        if (view_top < 0 || !ShowsWhole(row, view_top)) {
            // Puts the row on the second view line, so the view serves as many following rows as
            // possible: row 10 gives view_top 9, good for rows 10 to 15.
            view_top = std::clamp(row - 1, 0, diagram::kMaxViewTop);
            ed.edit().view_top = view_top;
            RedrawView(ed);
            ed.scr.pc().vga.scan_out(screen.data());
        }
        const int y0 = (row - view_top) * kCellPixels;
        std::copy_n(&screen[static_cast<size_t>(y0) * kWidth], kCellPixels * kWidth,
                    &pic.rgb[static_cast<size_t>(row - first) * kCellPixels * kWidth]);
    }
    ed.edit().view_top = saved_view_top;
    return pic;
}

}  // namespace ladder
