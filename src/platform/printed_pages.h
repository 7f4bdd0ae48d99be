// What a dot-matrix printer makes of the bytes it is sent: pages of 66 lines by 80 columns.
// Printable bytes go at the print head and move it on; CR returns it, LF feeds a line, FF
// ejects the page, BS steps back; a page is ejected by itself after its 66th line.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace pc {

constexpr int kPrinterColumns = 80;
constexpr int kPrinterLines = 66;

struct PrintedPage {
    std::array<uint8_t, kPrinterColumns * kPrinterLines> chars;  // blanks where nothing printed
    PrintedPage() { chars.fill(' '); }
    uint8_t at(int column, int line) const { return chars[line * kPrinterColumns + column]; }
};

std::vector<PrintedPage> LayOutPrinterBytes(std::span<const uint8_t> bytes);

}  // namespace pc
