// A picture as an SVG drawing of rectangles: each run of one colour, joined with the runs of
// the same place and colour in the rows below, so lines become single rectangles and glyphs
// keep their exact shape. It stays sharp at any zoom and shows what the PNG shows.
#pragma once
#include <cstdint>
#include <string>

#include "ladder/diagram_picture.h"

namespace plctool {

std::string SvgOfPicture(const ladder::DiagramPicture& pic);

}  // namespace plctool
