// Printed pages drawn as the dot-matrix printer shows them, into a PDF or PNG files: the
// printer's 80 columns at 10 characters per inch and 66 lines at 6 lines per inch, inside the
// margins of the chosen sheet, under a header line naming the job, its time and the page.
// Bytes 20h..7Eh are the 7-bit Yugoslav letters, 80h..FFh the printer's graphic characters
// (code page 437); its box pieces are drawn as lines that join across cells and lines.
// Files are written whole: under a pending name first, flushed, then renamed into place.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/paper.h"
#include "platform/printed_pages.h"

namespace pc {

// A print job: its files are named after it (the diagram's name), and its rendered pages
// carry the name and the time it was printed in their header line.
struct PrintJob {
    std::string name;
    std::time_t printed = 0;
};

// The printer's grid in points, at its own pitch: 8 x 11 inches.
constexpr double kCellWidth = 7.2, kCellHeight = 12;
constexpr double kGridWidth = kPrinterColumns * kCellWidth;
constexpr double kGridHeight = kPrinterLines * kCellHeight;
constexpr double kSheetMargin = 28.8;  // 0.4 inch on every side
constexpr double kHeaderFontSize = 7.5;

// Where a sheet's grid and header line go, in points from its top left corner.
struct SheetLayout {
    double grid_left, grid_top;
    double scale;  // of the printer's pitch, 1 at most
    double header_baseline;
};
SheetLayout LayOutSheet(const Paper& paper);

constexpr int kPngDotsPerInch = 120;  // a character cell of 12 x 20 pixels at the full pitch
struct PixelSize {
    int width, height;
    bool operator==(const PixelSize&) const = default;
};
PixelSize PngPageSize(const Paper& paper);

// The header line's three parts for page `page` (from 1) of `pages`: the job's name, its
// local time as YYYY-MM-DD HH:MM, and "page n of m".
struct PageHeader {
    std::string name, time, page;
};
PageHeader MakePageHeader(const PrintJob& job, size_t page, size_t pages);

// The text a byte 20h..7Eh or 80h..FFh prints as, in UTF-8 (box pieces included); empty for
// the blank and for bytes that print nothing.
std::string PrinterCharText(uint8_t byte);

// The arms of a code page 437 box piece (B3h..DAh), north, east, south, west: 0 none, 1 single,
// 2 double; nothing for any other byte.
struct BoxArms {
    uint8_t n, e, s, w;
};
std::optional<BoxArms> BoxPieceArms(uint8_t byte);

// false with *error set when the file cannot be made; nothing is left behind then.
bool WritePagesPdf(const std::vector<PrintedPage>& pages, const Paper& paper, const PrintJob& job,
                   const std::string& path, std::string* error);
// One file per page: dir/stem-1.png, dir/stem-2.png, ...; *written receives their paths.
bool WritePagesPng(const std::vector<PrintedPage>& pages, const Paper& paper, const PrintJob& job,
                   const std::string& dir, const std::string& stem,
                   std::vector<std::string>* written, std::string* error);

}  // namespace pc
