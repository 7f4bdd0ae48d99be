// The printer pictures of the cell codes 20h..7Bh. Source format (printer_pictures.txt):
//   7B horizontal wire        <- the cell code in hex, then a free description
//   |      |                  <- three lines of exactly 6 characters between bars
//   |──────|
//   |      |
// Codes not given print as blanks. '#' lines are comments.
#pragma once
#include <array>
#include <cstdint>

#include "auxfile/aux_data_file.h"
#include "source_file.h"

namespace mkaux {

// 18 printer bytes per code: line 0, line 1, line 2.
using PictureRecord = std::array<uint8_t, auxfile::aux::kPictureRecordSize>;
using PictureTable = std::array<PictureRecord, auxfile::aux::kPictureCount>;

PictureTable ParsePictures(const SourceFile& source);

}  // namespace mkaux
