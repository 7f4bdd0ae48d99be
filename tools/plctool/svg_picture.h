// A picture as an SVG drawing of rectangles: each run of one colour, joined with the runs of
// the same place and colour in the rows below, so lines become single rectangles and glyphs
// keep their exact shape. It stays sharp at any zoom and shows what the PNG shows. The texts of
// the picture lie over their glyphs as real, invisible text, as a scanned page carries its text
// layer, so that they can be searched, selected, copied and read aloud.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "diagram/ladder_grid.h"
#include "ladder/diagram_picture.h"

namespace plctool {

struct PictureText {
    int x = 0, y = 0;  // the top left corner of its first glyph (8 x 16 pixels each)
    std::string utf8;
};

// The operands, labels, presets, comment lines and rung numbers that the editor draws in grid
// rows first..last, where its view would draw them (row first at the picture's top).
std::vector<PictureText> DiagramTexts(const diagram::LadderGrid& grid, int first, int last);

std::string SvgOfPicture(const ladder::DiagramPicture& pic,
                         const std::vector<PictureText>& texts = {});

}  // namespace plctool
