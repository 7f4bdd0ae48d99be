#include "sim/sim_draw_cell.h"

#include <string_view>

#include "ladder/cell_render.h"
#include "ladder/editor_context.h"

namespace sim {

namespace {

using namespace ladder;

std::string_view Field(const uint8_t* p, int n) {
    return {reinterpret_cast<const char*>(p), static_cast<size_t>(n)};
}

bool AllBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Lines and texts at positions inside one cell.
class CellPen {
public:
    CellPen(screen::Screen& scr, int column, int view_row)
        : scr_(scr), x_(kCellPixels * column), y_(kCellPixels * view_row) {
        scr.SetCellOrigin(x_, y_);
    }
    void Line(int x1, int y1, int x2, int y2) {
        scr_.pc().graphics.line(x_ + x1, y_ + y1, x_ + x2, y_ + y2);
    }
    // Two one-pixel lines side by side, the second one pixel lower or to the right.
    void DoubleHLine(int x1, int x2, int y) {
        Line(x1, y, x2, y);
        Line(x1, y + 1, x2, y + 1);
    }
    void DoubleVLine(int x, int y1, int y2) {
        Line(x, y1, x, y2);
        Line(x + 1, y1, x + 1, y2);
    }
    // The library's default font in the drawing colour.
    void Text(int size, int x, int y, std::string_view s) {
        scr_.SetStrokeFont(screen::kStrokeDefaultFont | size);
        scr_.DrawStrokeText(x_ + x, y_ + y, s);
    }
    void Glyphs(int x, int y, std::string_view s) {
        if (!AllBlank(s)) scr_.DrawGlyphTextFast(x, y, s);
    }

private:
    screen::Screen& scr_;
    int x_, y_;
};

// Glyph text rewrites whole words of video memory: the fields stand where no line of the
// symbol runs.
void DrawFields(CellPen& p, const LadderGrid& g, int column, int row) {
    p.Glyphs(8, 0, Field(g.operand(column, row), kOperandLen));
    p.Glyphs(0, 33, Field(g.text(column, row), kTextLen));
}

void DrawContact(CellPen& p, bool closed) {
    p.DoubleHLine(0, 20, 23);
    p.DoubleHLine(27, 47, 23);
    p.DoubleVLine(20, 16, 31);
    p.DoubleVLine(26, 16, 31);
    if (closed) p.Line(16, 31, 31, 16);
}

void DrawCoil(CellPen& p, bool negated) {
    p.DoubleHLine(0, 8, 23);
    p.Text(2, 5, 17, "(");
    p.Text(2, 27, 17, ")");
    if (negated) p.Line(6, 30, 41, 17);
}

void DrawBlockTop(CellPen& p, const LadderGrid& g, int column, int row, bool counter) {
    p.DoubleHLine(0, 12, 23);
    p.DoubleHLine(13, 45, 16);
    p.DoubleVLine(12, 16, 47);
    p.DoubleVLine(45, 16, 47);
    p.Glyphs(8, 0, Field(g.operand(column, row), kOperandLen));
    p.Glyphs(16, 18, counter ? "C" : "S");
    if (counter) {
        p.Text(1, 19, 40, "cnt");
    } else {
        p.Text(1, 26, 40, "hr");
    }
}

}  // namespace

void SimDrawCell(screen::Screen& scr, const LadderGrid& g, int column, int row, int view_row) {
    const uint8_t code = g.cell(column, row);
    switch (code) {
        case CodeContactNO:
        case CodeContactNC: {
            CellPen p(scr, column, view_row);
            DrawContact(p, code == CodeContactNC);
            DrawFields(p, g, column, row);
            break;
        }
        case CodeCoil:
        case CodeCoilNot: {
            CellPen p(scr, column, view_row);
            DrawCoil(p, code == CodeCoilNot);
            DrawFields(p, g, column, row);
            break;
        }
        case CodeLatch:
        case CodeCounter: {
            CellPen p(scr, column, view_row);
            DrawBlockTop(p, g, column, row, code == CodeCounter);
            break;
        }
        default:
            DrawGridCell(scr, g, column, row, view_row);
            break;
    }
}

}  // namespace sim
