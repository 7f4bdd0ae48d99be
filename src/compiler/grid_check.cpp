// The checks of the whole grid that come before any block is analysed.
#include "compiler/compile_messages.h"
#include "compiler/network_analysis.h"

namespace compiler {

using namespace diagram;

uint8_t LinksAt(const diagram::LadderGrid& grid, int column, int row) {
    if (column < 0 || column >= diagram::kColumns || row < 0 || row >= diagram::kRows) return 0;
    return diagram::CellLinks[grid.cell(column, row)];
}

namespace {

bool IsEmptyCell(uint8_t code) {
    return code == diagram::CodeBlank || code == diagram::CodeComment;
}

// The links of a contact or wire in columns 1..11 must each be answered by the neighbour.
// At the grid's edges LinksAt answers 0, so a link off the grid fails.
bool LinksAnswered(const diagram::LadderGrid& grid, int column, int row, uint8_t f) {
    if ((f & diagram::LinkSouth) && !(LinksAt(grid, column, row + 1) & diagram::LinkNorth))
        return false;
    if ((f & diagram::LinkNorth) && !(LinksAt(grid, column, row - 1) & diagram::LinkSouth))
        return false;
    if ((f & diagram::LinkWest) && !(LinksAt(grid, column - 1, row) & diagram::LinkEast))
        return false;
    if ((f & diagram::LinkEast) && !(LinksAt(grid, column + 1, row) & diagram::LinkWest))
        return false;
    return true;
}

std::optional<GridFailure> CheckRow(const diagram::LadderGrid& grid, int row,
                                    std::string_view conn_error) {
    for (int column = kOutputColumn - 1; column >= 1; --column) {
        const uint8_t code = grid.cell(column, row);
        if (IsEmptyCell(code)) continue;
        const uint8_t f = diagram::CellLinks[code];
        if (f < diagram::LinksInLine) return GridFailure{msg::kUnknownElement, row};
        if (!LinksAnswered(grid, column, row, f)) return GridFailure{std::string(conn_error), row};
    }
    const uint8_t out = grid.cell(kOutputColumn, row);
    if (!IsEmptyCell(out) && (!diagram::IsOutputCell(out) ||
                              !(LinksAt(grid, kOutputColumn - 1, row) & diagram::LinkEast))) {
        return GridFailure{std::string(conn_error), row};
    }
    return std::nullopt;
}

}  // namespace

std::optional<GridFailure> CheckWholeGrid(const diagram::LadderGrid& grid, int last_used_row,
                                          std::string_view conn_error) {
    for (int row = 0; row <= last_used_row; ++row) {
        if (auto failure = CheckRow(grid, row, conn_error)) return failure;
    }
    return std::nullopt;
}

}  // namespace compiler
