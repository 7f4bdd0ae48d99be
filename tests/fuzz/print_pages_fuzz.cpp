// Any grid, even one the editor would never make (any code in any cell, wires that run on
// past the last row), prints in whole pages: every page but the last 5280 bytes, every line
// 78 characters and CR LF, and a printer lays the stream out into as many sheets.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "ladder/print_pages.h"
#include "platform/printed_pages.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckPages(const std::vector<std::vector<uint8_t>>& pages) {
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<uint8_t>& page = pages[p];
        if (p + 1 < pages.size()) Check(page.size() == ladder::kPrintPageBytes);
        Check(!page.empty() && page.size() <= ladder::kPrintPageBytes);
        Check(page.size() % ladder::kPrintRowBytes == 0);
        for (size_t i = 0; i < page.size(); i += ladder::kPrintLineBytes) {
            Check(page[i + 78] == '\r' && page[i + 79] == '\n');
        }
    }
}

// The pictures of the first codes: an input picks how many of them exist.
constexpr size_t kMostPictures = 92;
std::array<ladder::PictureString, kMostPictures> MakePictures() {
    std::array<ladder::PictureString, kMostPictures> pictures;
    for (size_t i = 0; i < kMostPictures; ++i) {
        for (size_t k = 0; k < pictures[i].size(); ++k)
            pictures[i][k] = uint8_t(0x80 + (i + k) % 0x7F);
    }
    return pictures;
}

// A grid of blank cells and blank fields, made once: an input writes only cells, which are
// blanked again before the next.
diagram::LadderGrid* MakeGrid() {
    auto* grid = new diagram::LadderGrid;
    grid->operands.fill(' ');
    grid->texts.fill(' ');
    return grid;
}

}  // namespace

// Five pages of rows: enough for every rung number's three digits (from rung 100 on) and for
// page breaks after full, moved and unsplittable pages; the rows below print the same way
// again and only made a long input cost more.
constexpr size_t kMostRows = 5 * ladder::kPrintRowsPerPage;
static_assert(kMostRows >= 100 && kMostRows <= diagram::kRows);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size = std::min(size, 1 + kMostRows * diagram::kColumns);
    static const std::array<ladder::PictureString, kMostPictures> all_pictures = MakePictures();
    static diagram::LadderGrid* const grid = MakeGrid();
    grid->cells.fill(diagram::CodeBlank);
    // The first byte sets how many picture codes exist; the rest fills the cells from row 0.
    const std::span<const ladder::PictureString> pictures(all_pictures.data(), data[0] % 93);
    for (size_t i = 1; i < size && i - 1 < grid->cells.size(); ++i) {
        const size_t n = i - 1;  // row-major: the grid fills from its top
        const int row = int(n / diagram::kColumns), column = int(n % diagram::kColumns);
        grid->cell(column, row) = data[i];
    }
    const int last = ladder::LastPrintedRow(*grid);
    for (const bool gaps : {false, true}) {
        const auto pages = ladder::BuildPrintPages(*grid, pictures, gaps);
        Check(pages.empty() == (last < 0));
        CheckPages(pages);
        std::vector<uint8_t> stream;
        stream.reserve(pages.size() * ladder::kPrintPageBytes);
        for (const auto& p : pages) stream.insert(stream.end(), p.begin(), p.end());
        Check(pc::LayOutPrinterBytes(stream).size() == pages.size());
        if (!gaps) Check(stream.size() == size_t(last + 1) * ladder::kPrintRowBytes);
    }
    return 0;
}
