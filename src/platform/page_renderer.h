// Printed pages drawn as the dot-matrix printer shows them, into a PDF or PNG files: a US letter
// sheet of 80 columns at 10 characters per inch and 66 lines at 6 lines per inch. Bytes
// 20h..7Eh are the 7-bit Yugoslav letters, 80h..FFh the printer's graphic characters (code page
// 437); its box pieces are drawn as lines that join across cells and lines.
// Files are written whole: under a pending name first, flushed, then renamed into place.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/printed_pages.h"

namespace pc {

constexpr int kPngDotsPerInch = 120;  // a character cell of 12 x 20 pixels
constexpr int kPngPageWidth = 1020;   // 8.5 inches
constexpr int kPngPageHeight = 1320;  // 11 inches
constexpr int kPngCellWidth = 12, kPngCellHeight = 20;
constexpr int kPngLeftMargin = 30;  // the 80 columns centred on the sheet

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
bool WritePagesPdf(const std::vector<PrintedPage>& pages, const std::string& path,
                   std::string* error);
// One file per page: dir/stem-1.png, dir/stem-2.png, ...; *written receives their paths.
bool WritePagesPng(const std::vector<PrintedPage>& pages, const std::string& dir,
                   const std::string& stem, std::vector<std::string>* written, std::string* error);

}  // namespace pc
