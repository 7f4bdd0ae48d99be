// The extent of a block: two walks from the start cell to an output, one preferring to go
// down and one preferring to go up, check the way through; the rows of the whole network
// connected to the start cell make the extent.
#include <algorithm>

#include "compiler/compile_messages.h"
#include "compiler/network_analysis.h"

namespace compiler {

using namespace diagram;

namespace {

struct Step {
    uint8_t link;
    int dc, dr;
};
constexpr Step kDown = {diagram::LinkSouth, 0, 1};
constexpr Step kRight = {diagram::LinkEast, 1, 0};
constexpr Step kUp = {diagram::LinkNorth, 0, -1};

struct Walk {
    Step order[3];
    int direction;  // +1: the lowest row is recorded, -1: the highest
    const char* too_far;
};
constexpr Walk kWalkDown = {{kDown, kRight, kUp}, 1, msg::kTooDeep};
constexpr Walk kWalkUp = {{kUp, kRight, kDown}, -1, msg::kTooHigh};

class Walker {
public:
    Walker(const diagram::LadderGrid& grid, std::string_view conn_error, AnalysisState& st)
        : grid_(grid), conn_error_(conn_error), marks_(st.walk_marks) {}

    // Walks from the start cell until an output is reached; farthest gets the row reached
    // farthest in the walk's direction.
    std::optional<std::string> Run(const Walk& walk, int start_row, int& farthest) {
        marks_.fill(0);
        int column = 1, row = start_row;
        farthest = start_row;
        for (;;) {
            const uint8_t f = diagram::CellLinks[grid_.cell(column, row)];
            const Step* step = NextStep(walk, f, column, row);
            if (!step) {
                if (f == diagram::LinksOutput) return std::nullopt;
                return std::string(f == 0 ? conn_error_ : msg::kDeadEnd);
            }
            // The walk never comes back to a cell it has left, so it ends.
            marks_[Index(column, row)] = 1;
            column += step->dc;
            row += step->dr;
            if ((row - farthest) * walk.direction > 0) farthest = row;
            if ((farthest - start_row) * walk.direction > kWindowHalf) return walk.too_far;
        }
    }

private:
    const Step* NextStep(const Walk& walk, uint8_t f, int column, int row) const {
        for (const Step& s : walk.order) {
            if ((f & s.link) && Unmarked(column + s.dc, row + s.dr)) return &s;
        }
        return nullptr;
    }
    bool Unmarked(int column, int row) const {
        return column >= 1 && column < diagram::kColumns && row >= 0 && row < diagram::kRows &&
               !marks_[Index(column, row)];
    }
    static int Index(int column, int row) { return (column - 1) * diagram::kRows + row; }

    const diagram::LadderGrid& grid_;
    std::string_view conn_error_;
    std::array<uint8_t, (diagram::kColumns - 1) * diagram::kRows>& marks_;
};

// The rows of every cell connected to the start cell. The walks follow one path each and can
// pass a branch by, which would then be left out of the block's code; so the block's rows are
// those of its whole network. False when it reaches farther than 8 rows from the start.
class NetworkRows {
public:
    NetworkRows(const diagram::LadderGrid& grid, AnalysisState& st) : grid_(grid), st_(st) {}

    std::optional<std::string> Find(int start_row, int& highest, int& lowest) {
        st_.walk_marks.fill(0);
        int pending = 0;
        Visit(1, start_row, pending);
        while (pending > 0) {
            const Cell cell = st_.flood[--pending];
            highest = std::min(highest, int{cell.row});
            lowest = std::max(lowest, int{cell.row});
            if (lowest - start_row > kWindowHalf) return std::string(msg::kTooDeep);
            if (start_row - highest > kWindowHalf) return std::string(msg::kTooHigh);
            const uint8_t f = diagram::CellLinks[grid_.cell(cell.column, cell.row)];
            if (f & diagram::LinkEast) Visit(cell.column + 1, cell.row, pending);
            if (f & diagram::LinkWest) Visit(cell.column - 1, cell.row, pending);
            if (f & diagram::LinkSouth) Visit(cell.column, cell.row + 1, pending);
            if (f & diagram::LinkNorth) Visit(cell.column, cell.row - 1, pending);
        }
        return std::nullopt;
    }

private:
    using Cell = AnalysisState::Cell;
    void Visit(int column, int row, int& pending) {
        if (column < 1 || column >= diagram::kColumns || row < 0 || row >= diagram::kRows) return;
        uint8_t& mark = st_.walk_marks[(column - 1) * diagram::kRows + row];
        if (mark) return;
        mark = 1;
        st_.flood[pending++] = Cell{static_cast<uint8_t>(column), static_cast<uint16_t>(row)};
    }

    const diagram::LadderGrid& grid_;
    AnalysisState& st_;
};

bool HasExactlyOneOutput(const diagram::LadderGrid& grid, int first_row, int last_row) {
    int outputs = 0;
    for (int row = first_row; row <= last_row; ++row) {
        if (diagram::IsOutputCell(grid.cell(kOutputColumn, row))) ++outputs;
    }
    return outputs == 1;
}

}  // namespace

std::optional<std::string> TraceExtent(const diagram::LadderGrid& grid, int start_row,
                                       std::string_view conn_error, AnalysisState& st) {
    Walker walker(grid, conn_error, st);
    int lowest = start_row, highest = start_row;
    if (auto failure = walker.Run(kWalkDown, start_row, lowest)) return failure;
    if (auto failure = walker.Run(kWalkUp, start_row, highest)) return failure;
    if (auto failure = NetworkRows(grid, st).Find(start_row, highest, lowest)) return failure;
    if (!HasExactlyOneOutput(grid, highest, lowest)) return std::string(msg::kNotOneOutput);
    BlockNetwork& b = st.block;
    b.start_row = start_row;
    b.window_base = start_row - kWindowHalf;
    b.top = highest - b.window_base;
    b.bottom = lowest - b.window_base;
    return std::nullopt;
}

}  // namespace compiler
