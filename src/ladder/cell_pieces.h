// The pieces a ladder cell is drawn from, shared by the editor's cells and the simulator's:
// glyph text and two-pixel library lines placed relative to the cell's corner.
#pragma once
#include <cstdint>
#include <string_view>

#include "diagram/ladder_grid.h"
#include "screen/screen.h"

namespace ladder {

// Draws relative to one cell's top-left corner, which it also makes the screen's cell origin.
class CellPainter {
public:
    CellPainter(screen::Screen& scr, int x, int y);
    // Glyph text; a blank field is skipped, it would set no pixel.
    void Text(int x, int y, std::string_view s);
    // A library line in the current drawing colour.
    void Line(int x1, int y1, int x2, int y2);
    // A line two pixels thick: the second one pixel lower (horizontal) or to the right.
    void DoubleHLine(int x1, int x2, int y);
    void DoubleVLine(int x, int y1, int y2);

    screen::Screen& scr() { return scr_; }
    int x() const { return x_; }
    int y() const { return y_; }

private:
    screen::Screen& scr_;
    int x_, y_;
};

std::string_view Field(const uint8_t* p, int n);

// The operand above the symbol and the label below it. Glyph text rewrites whole words of video
// memory, so the fields stand where no line of a symbol runs.
void DrawCellFields(CellPainter& p, const diagram::LadderGrid& g, int column, int row);

// The frame of a two-cell block's upper half, its operand and its letter (S latch, C counter).
void DrawBlockTopFrame(CellPainter& p, const diagram::LadderGrid& g, int column, int row,
                       std::string_view letter);

}  // namespace ladder
