#include "sim/sim_draw_cell.h"

#include <string_view>

#include "ladder/cell_pieces.h"
#include "ladder/cell_render.h"
#include "ladder/editor_context.h"

namespace sim {

namespace {

using namespace diagram;
using namespace ladder;

// The library's default font in the drawing colour.
void StrokeText(CellPainter& p, int size, int x, int y, std::string_view s) {
    p.scr().SetStrokeFont(screen::kStrokeDefaultFont | size);
    p.scr().DrawStrokeText(p.x() + x, p.y() + y, s);
}

void DrawContact(CellPainter& p, bool closed) {
    p.DoubleHLine(0, 20, 23);
    p.DoubleHLine(27, 47, 23);
    p.DoubleVLine(20, 16, 31);
    p.DoubleVLine(26, 16, 31);
    if (closed) p.Line(16, 31, 31, 16);
}

void DrawCoil(CellPainter& p, bool negated) {
    p.DoubleHLine(0, 8, 23);
    StrokeText(p, 2, 5, 17, "(");
    StrokeText(p, 2, 27, 17, ")");
    if (negated) p.Line(6, 30, 41, 17);
}

// The editor's frame, with the block's name in the library's font so that it takes the colour.
void DrawBlockTop(CellPainter& p, const diagram::LadderGrid& g, int column, int row, bool counter) {
    DrawBlockTopFrame(p, g, column, row, counter ? "C" : "S");
    if (counter) {
        StrokeText(p, 1, 19, 40, "cnt");
    } else {
        StrokeText(p, 1, 26, 40, "hr");
    }
}

}  // namespace

void SimDrawCell(screen::Screen& scr, const diagram::LadderGrid& g, int column, int row,
                 int view_row) {
    const uint8_t code = g.cell(column, row);
    const bool element = diagram::HasFields(code);
    // Wires, rails and lower halves look as in the editor; only elements show their bit.
    if (!element) {
        DrawGridCell(scr, g, column, row, view_row);
        return;
    }
    CellPainter p(scr, kCellPixels * column, kCellPixels * view_row);
    switch (code) {
        case diagram::CodeContactNO:
        case diagram::CodeContactNC:
            DrawContact(p, code == diagram::CodeContactNC);
            DrawCellFields(p, g, column, row);
            break;
        case diagram::CodeCoil:
        case diagram::CodeCoilNot:
            DrawCoil(p, code == diagram::CodeCoilNot);
            DrawCellFields(p, g, column, row);
            break;
        default:
            DrawBlockTop(p, g, column, row, code == diagram::CodeCounter);
            break;
    }
}

}  // namespace sim
