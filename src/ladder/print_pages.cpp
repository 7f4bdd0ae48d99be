#include "ladder/print_pages.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ladder {

namespace {

constexpr int kCellChars = 6;
constexpr int kPicturePitch = 13;  // picture line L starts at 13 L

// Column 12 holding the upper half of a two-row block.
bool IsBlockTop(uint8_t code) { return code == diagram::CodeLatch || code == diagram::CodeCounter; }

bool PrintsCellText(uint8_t code) {
    return code == diagram::CodeContactNO || code == diagram::CodeContactNC ||
           code == diagram::CodeCoil || code == diagram::CodeCoilNot;
}

bool IsBlockBottom(uint8_t code) {
    return code == diagram::CodeLatchReset || code == diagram::CodeCounterReset;
}

// Whether row r is wired into row r + 1, so that a page break after it would split a rung.
bool ContinuesDownward(const diagram::LadderGrid& g, int r) {
    for (int c = 1; c <= 11; ++c) {
        if (diagram::CellLinks[g.cell(c, r)] & diagram::LinkSouth) return true;
    }
    return IsBlockTop(g.cell(diagram::kColumns - 1, r));
}

// The arrow characters of the pictures, 10h and 11h, print as > and <.
constexpr std::array<uint8_t, 256> kPrinterChars = [] {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = uint8_t(i);
    t[0x10] = '>';
    t[0x11] = '<';
    return t;
}();

class PageBuilder {
public:
    // The printed parts of the pictures are translated once here rather than in every cell.
    PageBuilder(const diagram::LadderGrid& g, std::span<const PictureString> pictures)
        : g_(g), pictures_(pictures.size()) {
        page_.reserve(kPrintPageBytes);
        for (size_t i = 0; i < pictures.size(); ++i) {
            for (int line = 0; line < 3; ++line) {
                for (int k = 0; k < kCellChars; ++k) {
                    pictures_[i][line * kCellChars + k] =
                        kPrinterChars[pictures[i][line * kPicturePitch + k]];
                }
            }
        }
    }

    void AppendRow(int r, int rung_number) {
        const size_t at = page_.size();
        page_.resize(at + kPrintRowBytes);
        uint8_t* out = &page_[at];
        for (int c = 0; c < diagram::kColumns; ++c)
            AppendCell(g_.cell(c, r), c, r, rung_number, out + c * kCellChars);
        for (int line = 0; line < 3; ++line) {
            out[line * kPrintLineBytes + kPrintLineBytes - 2] = '\r';
            out[line * kPrintLineBytes + kPrintLineBytes - 1] = '\n';
        }
    }

    // The last `rows` rows of the page blanked, their CR LF kept.
    void BlankLastRows(int rows) {
        for (size_t line = page_.size() - size_t(rows) * kPrintRowBytes; line < page_.size();
             line += kPrintLineBytes)
            std::memset(&page_[line], ' ', kPrintLineBytes - 2);
    }

    int RowsOnPage() const { return int(page_.size() / kPrintRowBytes); }
    std::vector<uint8_t> TakePage() {
        std::vector<uint8_t> page = std::exchange(page_, {});
        page_.reserve(kPrintPageBytes);
        return page;
    }

private:
    // The six characters of cell (c, r), holding code, on each of its row's three printed
    // lines, at out, out + 80 and out + 160. A cell at a time rather than a line at a time: what
    // the code prints is looked up once for its three lines.
    void AppendCell(uint8_t code, int c, int r, int rung_number, uint8_t* out) const {
        uint8_t* const lines[3] = {out, out + kPrintLineBytes, out + 2 * kPrintLineBytes};
        if (code == diagram::CodeComment) {
            for (int line = 0; line < 3; ++line) AppendCommentPiece(c, r, line, lines[line]);
            return;
        }
        const size_t index = size_t(code) - kFirstPictureCode;
        if (code < kFirstPictureCode || index >= pictures_.size()) {
            for (uint8_t* l : lines) std::memset(l, ' ', kCellChars);
            return;
        }
        const CellPicture& picture = pictures_[index];
        for (int line = 0; line < 3; ++line)
            std::memcpy(lines[line], &picture[line * kCellChars], kCellChars);
        if (c == 0) {
            if (code == diagram::CodeRungStart) {
                for (int k = 0; k < 3; ++k) lines[1][k] = RungDigit(rung_number, k);
            }
            return;
        }
        // The zeros of the picture's address field stand for the operand.
        const uint8_t* operand = g_.operand(c, r);
        for (int k = 1; k <= 4; ++k) {
            if (lines[0][k] == '0') lines[0][k] = kPrinterChars[operand[k - 1]];
        }
        if (PrintsCellText(code)) {
            const uint8_t* text = g_.text(c, r);
            // Unrolled: a loop of six, left as one at -O1, would count its steps at every cell.
#pragma GCC unroll 6
            for (int k = 0; k < kCellChars; ++k) lines[2][k] = kPrinterChars[text[k]];
        } else if (IsBlockBottom(code)) {
            // As the screen shows it: the first four characters of the upper half's text.
            std::memset(lines[2], ' ', kCellChars);
            if (r > 0) {
                const uint8_t* text = g_.text(c, r - 1);
                for (int k = 0; k < 4; ++k) lines[2][k + 1] = kPrinterChars[text[k]];
            }
        }
    }

    // The rung number right-aligned in three characters.
    static uint8_t RungDigit(int n, int k) {
        const int divisor = k == 0 ? 100 : k == 1 ? 10 : 1;
        if (k < 2 && n < divisor) return ' ';
        return uint8_t('0' + (n / divisor) % 10);
    }

    void AppendCommentPiece(int c, int r, int line, uint8_t* out) const {
        std::memset(out, ' ', kCellChars);
        if (c == 0) return;
        const int from = kCellChars * (c - 1);
        std::copy_n(g_.comment(line, r) + from, std::min(kCellChars, diagram::kCommentLen - from),
                    out);
    }

    const diagram::LadderGrid& g_;
    // A picture's three lines of six characters as they print.
    using CellPicture = std::array<uint8_t, 3 * kCellChars>;
    std::vector<CellPicture> pictures_;
    std::vector<uint8_t> page_;
};

// The rung numbers of rows 0..last.
std::array<int, diagram::kRows> CountRungs(const diagram::LadderGrid& g, int last) {
    std::array<int, diagram::kRows> numbers{};
    int n = 0;
    for (int r = 0; r <= last; ++r) {
        if (g.cell(0, r) == diagram::CodeRungStart) numbers[r] = ++n;
    }
    return numbers;
}

// How many rows at the end of a full page belong to a rung that runs on past it. None when
// every row of the page runs on: such a rung cannot fit any page, so the page goes unsplit.
int RowsToMove(const diagram::LadderGrid& g, int last_row, int rows_on_page) {
    int moved = 0;
    while (moved < rows_on_page && ContinuesDownward(g, last_row - moved)) ++moved;
    return moved == rows_on_page ? 0 : moved;
}

}  // namespace

int LastPrintedRow(const diagram::LadderGrid& grid) {
    // Column by column, as the grid stores its cells, each only below the last row found yet,
    // and eight cells at a time while they are blank: most of a grid lies below its last rung.
    constexpr uint64_t kBlankCells = diagram::CodeBlank * 0x0101010101010101u;
    int last = -1;
    for (int c = 1; c < diagram::kColumns; ++c) {
        const uint8_t* column = grid.cells.data() + size_t(c) * diagram::kRows;
        int below = diagram::kRows;  // rows from here down are blank
        for (uint64_t cells; below - 8 > last; below -= 8) {
            std::memcpy(&cells, column + below - 8, sizeof cells);
            if (cells != kBlankCells) break;
        }
        for (int r = below - 1; r > last; --r) {
            if (column[r] != diagram::CodeBlank) {
                last = r;
                break;
            }
        }
    }
    return last;
}

std::vector<std::vector<uint8_t>> BuildPrintPages(const diagram::LadderGrid& grid,
                                                  std::span<const PictureString> pictures,
                                                  bool page_gaps) {
    std::vector<std::vector<uint8_t>> pages;
    const int last = LastPrintedRow(grid);
    const std::array<int, diagram::kRows> rung_numbers = CountRungs(grid, last);
    PageBuilder page(grid, pictures);
    for (int r = 0; r <= last; ++r) {
        page.AppendRow(r, rung_numbers[r]);
        if (r == last) break;
        if (page.RowsOnPage() < kPrintRowsPerPage) continue;
        if (page_gaps) {
            const int moved = RowsToMove(grid, r, page.RowsOnPage());
            page.BlankLastRows(moved);
            r -= moved;
        }
        pages.push_back(page.TakePage());
    }
    if (last >= 0) pages.push_back(page.TakePage());
    return pages;
}

}  // namespace ladder
