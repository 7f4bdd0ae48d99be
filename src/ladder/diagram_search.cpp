/*
 * Turns typed text into a fixed four-character term and walks the grid for a cell whose operand or
 * text begins with it. The functions keep no state, so a repeated search passes the cell after the
 * last one as its start.
 */
#include "ladder/diagram_search.h"

#include <algorithm>

namespace ladder {

namespace {

constexpr int kLastColumn = diagram::kColumns - 1;

bool FieldEquals(const uint8_t* field, std::string_view term) {
    // Compares as many bytes as the term has, so an empty term would match every cell. The cast
    // keeps characters above 127 equal where char is signed.
    return std::equal(term.begin(), term.end(), field,
                      [](char t, uint8_t f) { return static_cast<uint8_t>(t) == f; });
}

}  // namespace

std::string SearchTermFrom(std::string_view typed) {
    // "a_b" is padded to "a_b " and then becomes "a b ".
    std::string term(typed.substr(0, kSearchTermLen));
    term.resize(kSearchTermLen, ' ');
    std::replace(term.begin(), term.end(), '_', ' ');
    return term;
}

bool IsBlankTerm(std::string_view term) {
    return std::all_of(term.begin(), term.end(), [](char c) { return c == ' '; });
}

std::optional<CellPosition> CellAfter(CellPosition p) {
    if (p.column < kLastColumn) return CellPosition{p.column + 1, p.row};
    if (p.row < diagram::kRows - 1) return CellPosition{1, p.row + 1};
    return std::nullopt;
}

std::optional<CellPosition> FindCell(const diagram::LadderGrid& g, std::string_view term,
                                     CellPosition start, int last_row) {
    for (int r = start.row; r <= last_row; ++r) {
        for (int c = r == start.row ? start.column : 1; c <= kLastColumn; ++c) {
            if (FieldEquals(g.operand(c, r), term) || FieldEquals(g.text(c, r), term)) {
                return CellPosition{c, r};
            }
        }
    }
    return std::nullopt;
}

}  // namespace ladder
