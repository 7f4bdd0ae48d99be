// The printed pages of a diagram: every grid row becomes three printed lines of 13 cells of
// 6 printer characters, drawn from the printer pictures of plc.h51. A pure function of the grid
// and the pictures, shared by the editor's print command and the batch tool.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "diagram/ladder_grid.h"

namespace ladder {

constexpr int kPrintLineBytes = 80;                                  // 78 characters, CR, LF
constexpr int kPrintRowBytes = 3 * kPrintLineBytes;                  // one grid row: 240
constexpr int kPrintRowsPerPage = 22;                                // 66 lines
constexpr int kPrintPageBytes = kPrintRowsPerPage * kPrintRowBytes;  // 5280

// One printer picture: three 6-character lines at 0, 13 and 26, with a line feed and six
// back-spaces between them (those are not printed from here).
using PictureString = std::array<uint8_t, 32>;
constexpr uint8_t kFirstPictureCode = 0x20;

// Pages of printer bytes, each sent as it stands: 5280 bytes for every page but the last, which
// holds only the lines collected. In page-gap mode a rung that would run over the end of a page
// starts the next page instead; rows moved that way print as blank lines on the page they left.
// pictures[code - 20h] for the cell codes from 20h; a code with no picture prints blanks.
// Rung numbers are counted here from the rail marks. An empty diagram gives no pages.
std::vector<std::vector<uint8_t>> BuildPrintPages(const diagram::LadderGrid& grid,
                                                  std::span<const PictureString> pictures,
                                                  bool page_gaps);

// The last row with anything in columns 1..12, or -1 for an empty grid.
int LastPrintedRow(const diagram::LadderGrid& grid);

}  // namespace ladder
