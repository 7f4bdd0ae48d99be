#include "creator/block_layout.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "diagram/cell_codes.h"
#include "plc/instruction_set.h"

namespace creator {

using namespace plc;

namespace {

// Column 12 is kept for the output element or the lower half.
constexpr int kLastWireColumn = 11;
constexpr int kTopRow = kMatrixRows - 1;

class Placer {
public:
    Placer(BlockTables& t, int first, int last) : t_(t), first_(first), last_(last) {}

    StepResult Run() {
        bool first_load = true;
        for (int i = first_; i <= last_; ++i) {
            bool ok = true;
            switch (PlainOpcode(t_.op[i])) {
                case plc::OpLd:
                    ++depth_;
                    t_.branch_start[depth_] = static_cast<uint16_t>(i);
                    t_.branch_width[depth_] = first_load && t_.simple_node[1] ? 0 : 1;
                    t_.branch_height[depth_] = 1;
                    first_load = false;
                    ok = Series(i);
                    break;
                case plc::OpAnd:
                    ok = Series(i);
                    break;
                case plc::OpOr:
                    ok = Parallel(i);
                    break;
                case plc::OpAndLd:
                    ok = JoinSeries(i);
                    break;
                case plc::OpOrLd:
                    ok = JoinParallel(i);
                    break;
                default:
                    ok = false;
            }
            if (!ok || depth_ < 1) return StepResult::TooComplicated();
        }
        return StepResult::Done();
    }

private:
    // Appends a contact on row 0 of the open branch. From width 1 it gets column 2; the width
    // becomes 2 if its right node is simple, else 3, because column 3 is then needed for the
    // junction cell.
    bool Series(int i) {
        const int column = t_.branch_width[depth_] + 1;
        t_.elem_row[i] = 0;
        t_.elem_column[i] = static_cast<uint8_t>(column);
        t_.branch_width[depth_] = t_.simple_node[t_.right_node[i]] ? column : column + 1;
        return t_.branch_width[depth_] <= kLastWireColumn;
    }

    // Stacks an OR contact on the first free row, in column 2 so that column 1 stays free for the
    // left node. The row is capped only for the byte; a row of 9 or more is refused.
    bool Parallel(int i) {
        t_.elem_column[i] = 2;
        const int row = t_.branch_height[depth_];
        t_.elem_row[i] = static_cast<uint8_t>(std::min(row, 255));
        ++t_.branch_height[depth_];
        return row < kMatrixRows;
    }

    // Puts the top branch to the right of the one beneath. Take LD A, LD B, AND C, AND LD with
    // simple nodes throughout: A is in column 1 with width 1, B and C in 2 and 3. They move left
    // to 1 and 2, the inner width drops from 3 to 2, then the outer width 1 shifts them to 2 and
    // 3, and the joined width is 3.
    bool JoinSeries(int i) {
        if (depth_ < 2) return false;
        const int s = t_.branch_start[depth_];
        const bool start_simple = t_.simple_node[t_.left_node[s]];
        bool column_shared = false;
        for (int j = s + 1; j < i; ++j) {
            if (IsContact(t_.op[j]) && t_.elem_column[j] == t_.elem_column[s]) column_shared = true;
        }
        // A plain series joint has no split column. Dropping it from the inner contacts and
        // again from the outer width would put the inner start onto the outer's last contact,
        // so where the contacts move left the inner width gives up the column instead.
        const bool moved_left = !column_shared && start_simple;
        // The result can be ignored: a branch that is not the first starts with width 1, so its
        // contacts stand in column 2 or beyond.
        if (moved_left) Shift(s, i, -1, 0);
        const int inner_width = t_.branch_width[depth_] - (moved_left ? 1 : 0);
        const int inner_height = t_.branch_height[depth_];
        --depth_;
        if (start_simple && !moved_left) --t_.branch_width[depth_];
        if (!Shift(s, i, t_.branch_width[depth_], 0)) return false;
        // Both branches share row 0, so in series the heights take the maximum while the widths
        // add up; JoinParallel does the reverse.
        t_.branch_height[depth_] = std::max(t_.branch_height[depth_], inner_height);
        t_.branch_width[depth_] += inner_width;
        return true;
    }

    // Puts the top branch on the rows after those of the one beneath. With an outer height of 1,
    // inner rows 0 and 1 become 1 and 2, and an inner height of 2 makes the total 3.
    bool JoinParallel(int i) {
        if (depth_ < 2) return false;
        const int s = t_.branch_start[depth_];
        const int inner_width = t_.branch_width[depth_], inner_height = t_.branch_height[depth_];
        --depth_;
        if (!Shift(s, i, 0, t_.branch_height[depth_])) return false;
        t_.branch_width[depth_] = std::max(t_.branch_width[depth_], inner_width);
        t_.branch_height[depth_] += inner_height;
        return true;
    }

    // Moves the contacts s..i-1; false when one leaves the matrix.
    bool Shift(int s, int i, int columns, int rows) {
        for (int j = s; j < i; ++j) {
            if (!IsContact(t_.op[j])) continue;
            const int column = t_.elem_column[j] + columns, row = t_.elem_row[j] + rows;
            if (column < 1 || column > kLastWireColumn || row >= kMatrixRows) return false;
            t_.elem_column[j] = static_cast<uint8_t>(column);
            t_.elem_row[j] = static_cast<uint8_t>(row);
        }
        return true;
    }

    BlockTables& t_;
    const int first_, last_;
    // 0 means no open branch; a join needs at least 2.
    int depth_ = 0;
};

class Drawer {
public:
    Drawer(const BlockTables& t, int first, int last, int output, BlockMatrix& m)
        : t_(t), first_(first), last_(last), output_(output), m_(m) {}

    StepResult Run(BlockKind kind) {
        m_ = BlockMatrix{};
        if (!PutContacts()) return StepResult::TooComplicated();
        HorizontalWires();
        VerticalWires();
        if (!OutputLine()) return StepResult::Failed(status::kNoOutputLine);
        if (!RouteNodes()) return StepResult::TooComplicated();
        if (!CodeWires(kind)) return StepResult::TooComplicated();
        if (kind == BlockKind::ResetInput) {
            m_.at(12, 0) = kLowerHalf;
            for (int x = 1; x <= kMatrixColumns; ++x)
                std::reverse(m_.cells[x].begin(), m_.cells[x].end());
        }
        return StepResult::Done();
    }

private:
    // A cell taken by something else is a layout this drawing cannot show.
    bool Put(int x, int y, uint16_t v) {
        if (x < 1 || x > kLastWireColumn || y < 0 || y >= kMatrixRows) return false;
        uint16_t& cell = m_.at(x, y);
        // The same value may be put twice, since neighbouring contacts share the junction cell of
        // their common node.
        if (cell != kEmptyCell && cell != v) return false;
        cell = v;
        return true;
    }

    bool PutContacts() {
        for (int i = first_; i <= last_; ++i) {
            if (!IsContact(t_.op[i])) continue;
            const int x = t_.elem_column[i], y = t_.elem_row[i];
            if (!Put(x, y, static_cast<uint16_t>(kInstruction + i))) return false;
            // A simple node gets no cell, as its two contacts stand side by side.
            if (!t_.simple_node[t_.left_node[i]] && !Put(x - 1, y, t_.left_node[i])) return false;
            if (!t_.simple_node[t_.right_node[i]] && !Put(x + 1, y, t_.right_node[i])) return false;
        }
        return true;
    }

    // Fills gaps between two cells of one node in a row. With node 3 in columns 2 and 5, x is 3
    // and end is 5, so columns 3 and 4 become 3. The scan resumes after the end cell, which may
    // itself start the next gap.
    void HorizontalWires() {
        for (int y = 0; y < kMatrixRows; ++y) {
            for (int x = 2; x <= 10; ++x) {
                const uint16_t n = m_.at(x - 1, y);
                if (m_.at(x, y) != kEmptyCell || !IsNodeCell(n)) continue;
                int end = x + 1;
                while (end <= kLastWireColumn && m_.at(end, y) == kEmptyCell) ++end;
                if (end > kLastWireColumn || m_.at(end, y) != n) continue;
                for (int k = x; k < end; ++k) m_.at(k, y) = n;
                x = end;
            }
        }
    }

    // Does the same along columns, after the horizontal pass, so a cell both could use goes to the
    // row.
    void VerticalWires() {
        for (int x = 1; x <= kLastWireColumn; ++x) {
            for (int y = 1; y <= 7; ++y) {
                const uint16_t n = m_.at(x, y - 1);
                if (m_.at(x, y) != kEmptyCell || !IsNodeCell(n)) continue;
                int end = y + 1;
                while (end <= 7 && m_.at(x, end) == kEmptyCell) ++end;
                if (end > 7 || m_.at(x, end) != n) continue;
                for (int k = y; k < end; ++k) m_.at(x, k) = n;
                y = end;
            }
        }
    }

    // Runs wire from column 11 leftwards to the first taken cell of row 0. If that is a node, the
    // wire takes its number and becomes part of it: with node 4 in column 6, columns 7 to 11
    // become 4. If it is a contact, the cells stay kOutputWire. An empty row 0 gives false.
    bool OutputLine() {
        m_.at(12, 0) = static_cast<uint16_t>(kInstruction + output_);
        int x = kLastWireColumn;
        while (x >= 1 && m_.at(x, 0) == kEmptyCell) m_.at(x--, 0) = kOutputWire;
        if (x < 1) return false;
        const uint16_t met = m_.at(x, 0);
        if (IsNodeCell(met)) {
            for (int k = std::max(x + 1, 2); k <= kLastWireColumn; ++k) m_.at(k, 0) = met;
        }
        return true;
    }

    // Each node's cells in column order, bottom row last, joined one to the next. Routing a
    // node fills only empty cells, so one scan finds every node's cells as a scan of its own
    // before its routing would (a block of many nodes otherwise scans the matrix per node).
    bool RouteNodes() {
        struct Cell {
            uint8_t node, x, y;
        };
        std::array<Cell, kLastWireColumn * kMatrixRows> found, cells;
        size_t count = 0;
        std::array<uint8_t, 0x100 + 1> start{};
        for (int x = 1; x <= kLastWireColumn; ++x) {
            for (int y = kTopRow; y >= 0; --y) {
                const uint16_t v = m_.at(x, y);
                if (!IsNodeCell(v)) continue;
                found[count++] = {static_cast<uint8_t>(v), static_cast<uint8_t>(x),
                                  static_cast<uint8_t>(y)};
                ++start[v + 1];
            }
        }
        for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
        std::array<uint8_t, 0x100> next{};
        std::copy_n(start.begin(), next.size(), next.begin());
        for (size_t k = 0; k < count; ++k) cells[next[found[k].node]++] = found[k];
        const int last_node = std::min(t_.node_count, 0xFF);
        for (int n = 1; n <= last_node; ++n) {
            for (int k = start[n]; k + 1 < start[n + 1]; ++k) {
                const Cell a = cells[k], b = cells[k + 1];
                if (std::abs(a.x - b.x) + std::abs(a.y - b.y) <= 1) continue;
                if (!Path(a.x, a.y, static_cast<uint16_t>(n))) return false;
            }
        }
        return true;
    }

    // From (x1, y) to the right until a column offers a cell of n above or below to turn to.
    bool Path(int x1, int y, uint16_t n) {
        for (int x = x1 + 1; x <= kLastWireColumn; ++x) {
            uint16_t& cell = m_.at(x, y);
            if (cell == n) return true;  // met the node's own wire
            if (cell != kEmptyCell) return false;
            cell = n;
            // The bounds on y keep Turn from starting beyond its edge, where its loop would miss
            // the stop. The lower side is tried before the upper.
            if (y >= 1 && Turn(x, y, -1, 0, n)) return true;
            if (y <= kTopRow - 1 && Turn(x, y, +1, kTopRow, n)) return true;
            if (x == kLastWireColumn) return false;
        }
        return false;
    }

    // The nearest non-empty cell of column x from y towards `edge` (the edge cell itself when
    // all between are empty); when it is n, the cells up to it become n.
    bool Turn(int x, int y, int step, int edge, uint16_t n) {
        int k = y + step;
        while (k != edge && m_.at(x, k) == kEmptyCell) k += step;
        if (m_.at(x, k) != n) return false;
        for (int j = y + step; j != k; j += step) m_.at(x, j) = n;
        return true;
    }

    using SquareMarks = std::array<std::array<bool, kMatrixRows>, kMatrixColumns + 1>;

    // SquareMark[x][y]: (x, y-1), (x+1, y-1), (x, y) and (x+1, y) carry one value.
    // Only a wire cell's links look at marks, of squares it is in: empty squares stay unmarked.
    bool Square(int x, int y) const {
        const uint16_t v = m_.at(x, y);
        return v != kEmptyCell && m_.at(x + 1, y) == v && m_.at(x, y - 1) == v &&
               m_.at(x + 1, y - 1) == v;
    }

    SquareMarks MarkSquares() const {
        SquareMarks square_mark{};
        for (int x = 1; x <= 10; ++x) {
            for (int y = 1; y <= kTopRow; ++y) square_mark[x][y] = Square(x, y);
        }
        return square_mark;
    }

    struct Links {
        bool west, east, lower, upper;
    };

    // The links of the wire cell (x, y); inside a 2 x 2 square of one node only the lower row
    // is joined sideways.
    Links LinksOf(int x, int y, const SquareMarks& square_mark) const {
        const uint16_t v = m_.at(x, y);
        const auto joins = [&](uint16_t w) { return w == v || IsInstructionCell(w); };
        Links l{};
        // In row 0 the matrix borders count as links: the network enters at column 1, and the
        // output element follows column 11. Contacts join sideways only, so the vertical tests
        // accept nothing but the same value.
        l.west = (x == 1 && y == 0) || (x >= 2 && joins(m_.at(x - 1, y)));
        l.east = (x == kLastWireColumn && y == 0) || (x <= 10 && joins(m_.at(x + 1, y)));
        l.lower = y >= 1 && m_.at(x, y - 1) == v;
        l.upper = y <= kTopRow - 1 && m_.at(x, y + 1) == v;
        if (x <= 10 && square_mark[x][y]) l.east = false;
        if (x >= 2 && square_mark[x - 1][y]) l.west = false;
        return l;
    }

    // A wire cell joined only to another cell of its own node carries nothing: routing leaves
    // one where a second path closes a loop round a 2 x 2 square whose upper row is then cut.
    // Removing it keeps every connection and gives the square's other cells drawable codes.
    bool DeadEnd(int x, int y, const SquareMarks& square_mark) const {
        const uint16_t v = m_.at(x, y);
        if (!IsNodeCell(v)) return false;
        const Links l = LinksOf(x, y, square_mark);
        const int count = l.west + l.east + l.lower + l.upper;
        const bool to_wire = l.lower || l.upper || (l.west && x >= 2 && m_.at(x - 1, y) == v) ||
                             (l.east && x <= 10 && m_.at(x + 1, y) == v);
        return count == 1 && to_wire;
    }

    // Dead ends go one at a time, the first in column order from the right each time. A cell's
    // links reach one column either side, so after a removal the search goes on from the
    // column to the right of it: nothing further right has changed.
    void RemoveDeadEnds(SquareMarks& square_mark) {
        int x = kLastWireColumn;
        while (x >= 1) {
            int y = 0;
            while (y < kMatrixRows && !DeadEnd(x, y, square_mark)) ++y;
            if (y == kMatrixRows) {
                --x;
                continue;
            }
            m_.at(x, y) = kEmptyCell;
            for (int sx = std::max(x - 1, 1); sx <= std::min(x, 10); ++sx) {
                for (int sy = std::max(y, 1); sy <= std::min(y + 1, kTopRow); ++sy)
                    square_mark[sx][sy] = Square(sx, sy);
            }
            x = std::min(x + 1, kLastWireColumn);
        }
    }

    bool CodeWires(BlockKind kind) {
        SquareMarks square_mark = MarkSquares();
        RemoveDeadEnds(square_mark);
        BlockMatrix coded = m_;
        for (int x = kLastWireColumn; x >= 1; --x) {
            for (int y = 0; y < kMatrixRows; ++y) {
                const uint16_t v = m_.at(x, y);
                if (!IsNodeCell(v) && v != kOutputWire) continue;
                const Links l = LinksOf(x, y, square_mark);
                const uint16_t code = WireCode(l.west, l.east, l.lower, l.upper, kind);
                if (code == 0) return false;
                coded.at(x, y) = code;
            }
        }
        m_ = coded;
        return true;
    }

    static uint16_t WireCode(bool west, bool east, bool lower, bool upper, BlockKind kind) {
        const bool mirrored = kind == BlockKind::ResetInput;
        using namespace diagram;
        const int links = (west ? 8 : 0) | (east ? 4 : 0) | (lower ? 2 : 0) | (upper ? 1 : 0);
        switch (links) {
            case 8 | 4:
                return diagram::CodeHLine;
            case 2 | 1:
                return diagram::CodeVLine;
            case 2 | 1 | 4:
                return diagram::CodeTeeRight;
            case 2 | 1 | 8:
                return diagram::CodeTeeLeft;
            case 15:
                return diagram::CodeCross;
            case 8 | 4 | 1:
                return mirrored ? diagram::CodeTeeDown : diagram::CodeTeeUp;
            case 8 | 4 | 2:
                return mirrored ? diagram::CodeTeeUp : diagram::CodeTeeDown;
            case 4 | 2:
                return mirrored ? diagram::CodeCornerUpRight : diagram::CodeCornerDownRight;
            case 8 | 2:
                return mirrored ? diagram::CodeCornerUpLeft : diagram::CodeCornerDownLeft;
            default:
                return 0;
        }
    }

    const BlockTables& t_;
    const int first_, last_, output_;
    BlockMatrix& m_;
};

}  // namespace

StepResult LayoutBlock(BlockTables& t, BlockKind kind, int first, int last, int output,
                       BlockMatrix& m) {
    // Placing must succeed first, as Drawer relies on the positions it leaves in t; when it fails,
    // m is untouched.
    const StepResult placed = Placer(t, first, last).Run();
    if (!placed.done()) return placed;
    return Drawer(t, first, last, output, m).Run(kind);
}

}  // namespace creator
