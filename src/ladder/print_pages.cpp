#include "ladder/print_pages.h"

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

class PageBuilder {
public:
    PageBuilder(const diagram::LadderGrid& g, std::span<const PictureString> pictures)
        : g_(g), pictures_(pictures) {}

    void AppendRow(int r, int rung_number) {
        for (int line = 0; line < 3; ++line) {
            for (int c = 0; c < diagram::kColumns; ++c) AppendCellLine(c, r, line, rung_number);
            page_.push_back('\r');
            page_.push_back('\n');
        }
    }

    // The last `rows` rows of the page blanked, their CR LF kept.
    void BlankLastRows(int rows) {
        const size_t from = page_.size() - size_t(rows) * kPrintRowBytes;
        for (size_t i = from; i < page_.size(); ++i) {
            if (i % kPrintLineBytes < kPrintLineBytes - 2) page_[i] = ' ';
        }
    }

    int RowsOnPage() const { return int(page_.size() / kPrintRowBytes); }
    std::vector<uint8_t> TakePage() { return std::exchange(page_, {}); }

private:
    void AppendCellLine(int c, int r, int line, int rung_number) {
        const uint8_t code = g_.cell(c, r);
        if (code == diagram::CodeComment) {
            AppendCommentPiece(c, r, line);
            return;
        }
        const size_t index = size_t(code) - kFirstPictureCode;
        const bool has_picture = code >= kFirstPictureCode && index < pictures_.size();
        for (int k = 0; k < kCellChars; ++k) {
            uint8_t ch = has_picture ? pictures_[index][line * kPicturePitch + k] : ' ';
            if (has_picture) ch = Replaced(ch, c, r, line, k, code, rung_number);
            page_.push_back(ch);
        }
    }

    uint8_t Replaced(uint8_t ch, int c, int r, int line, int k, uint8_t code, int rung_number) {
        if (c == 0) {
            if (code == diagram::CodeRungStart && line == 1 && k < 3)
                ch = RungDigit(rung_number, k);
        } else if (line == 0 && ch == '0' && k >= 1 && k <= 4) {
            ch = g_.operand(c, r)[k - 1];
        } else if (line == 2 && PrintsCellText(code)) {
            ch = g_.text(c, r)[k];
        } else if (line == 2 && IsBlockBottom(code)) {
            // As the screen shows it: the first four characters of the upper half's text.
            ch = (k >= 1 && k <= 4 && r > 0) ? g_.text(c, r - 1)[k - 1] : ' ';
        }
        if (ch == 0x10) return '>';
        if (ch == 0x11) return '<';
        return ch;
    }

    // The rung number right-aligned in three characters.
    static uint8_t RungDigit(int n, int k) {
        const int divisor = k == 0 ? 100 : k == 1 ? 10 : 1;
        if (k < 2 && n < divisor) return ' ';
        return uint8_t('0' + (n / divisor) % 10);
    }

    void AppendCommentPiece(int c, int r, int line) {
        const uint8_t* text = g_.comment(line, r);
        for (int k = 0; k < kCellChars; ++k) {
            const int pos = kCellChars * (c - 1) + k;
            page_.push_back(c >= 1 && pos < diagram::kCommentLen ? text[pos] : ' ');
        }
    }

    const diagram::LadderGrid& g_;
    std::span<const PictureString> pictures_;
    std::vector<uint8_t> page_;
};

std::array<int, diagram::kRows> CountRungs(const diagram::LadderGrid& g) {
    std::array<int, diagram::kRows> numbers{};
    int n = 0;
    for (int r = 0; r < diagram::kRows; ++r) {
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
    for (int r = diagram::kRows - 1; r >= 0; --r) {
        for (int c = 1; c < diagram::kColumns; ++c) {
            if (grid.cell(c, r) != diagram::CodeBlank) return r;
        }
    }
    return -1;
}

std::vector<std::vector<uint8_t>> BuildPrintPages(const diagram::LadderGrid& grid,
                                                  std::span<const PictureString> pictures,
                                                  bool page_gaps) {
    std::vector<std::vector<uint8_t>> pages;
    const int last = LastPrintedRow(grid);
    const std::array<int, diagram::kRows> rung_numbers = CountRungs(grid);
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
