/*
 * Draws the parts ladder cells share: glyph text, single and double lines, the two text fields and
 * the upper frame of a two-cell block. Making a CellPainter moves the screen's cell origin, so
 * Text can hand on cell-relative positions as they are, while Line adds the corner itself before
 * it calls the graphics library.
 */
#include "ladder/cell_pieces.h"

namespace ladder {

namespace {

bool AllBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

CellPainter::CellPainter(screen::Screen& scr, int x, int y) : scr_(scr), x_(x), y_(y) {
    scr.SetCellOrigin(x, y);
}

void CellPainter::Text(int x, int y, std::string_view s) {
    if (!AllBlank(s)) scr_.DrawGlyphTextFast(x, y, s);
}

void CellPainter::Line(int x1, int y1, int x2, int y2) {
    scr_.pc().graphics.line(x_ + x1, y_ + y1, x_ + x2, y_ + y2);
}

void CellPainter::DoubleHLine(int x1, int x2, int y) {
    Line(x1, y, x2, y);
    Line(x1, y + 1, x2, y + 1);
}

void CellPainter::DoubleVLine(int x, int y1, int y2) {
    Line(x, y1, x, y2);
    Line(x + 1, y1, x + 1, y2);
}

// Gives a view into the grid's own bytes, not a copy, with a fixed length and its padding blanks.
std::string_view Field(const uint8_t* p, int n) {
    return {reinterpret_cast<const char*>(p), static_cast<size_t>(n)};
}

void DrawCellFields(CellPainter& p, const diagram::LadderGrid& g, int column, int row) {
    p.Text(8, 0, Field(g.operand(column, row), diagram::kOperandLen));
    p.Text(0, 33, Field(g.text(column, row), diagram::kTextLen));
}

void DrawBlockTopFrame(CellPainter& p, const diagram::LadderGrid& g, int column, int row,
                       std::string_view letter) {
    p.DoubleHLine(0, 12, 23);
    p.DoubleHLine(13, 45, 16);
    p.DoubleVLine(12, 16, 47);
    p.DoubleVLine(45, 16, 47);
    p.Text(8, 0, Field(g.operand(column, row), diagram::kOperandLen));
    p.Text(16, 18, letter);
}

}  // namespace ladder
