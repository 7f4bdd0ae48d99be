/*
 * Makes random ladder networks in two ways, drawing every choice from a random generator. The
 * first nests boxes of series and parallel parts, in which a 0 stands for a contact still to be
 * placed, and DrawBox copies the finished box to the grid. The second sets link bits between
 * neighbouring cells, starting with a path from the rail to the output, and turns them into
 * element codes at the end. Both take contact operands from a small pool that repeats, and both
 * leave the output element in column 12 and the rail marks to separate steps.
 */
#include "support/random_diagrams.h"

#include <algorithm>

#include "plc/relay_address.h"

namespace plc_test {

using namespace plc;
using namespace diagram;

// A network uses at most ten different bits. Until then one call in eight repeats an earlier bit,
// and afterwards all do, so contacts often share a bit.
std::string Operands::Next() {
    if (used_.size() >= 10 || (!used_.empty() && rng_() % 8 == 0)) {
        return IndexToRelayText(used_[rng_() % used_.size()]);
    }
    static constexpr int kBases[] = {1, kHoldingRelayBase, kTimerBitBase, kCounterBitBase};
    int bit;
    do {
        const int range = rng_() % 6;
        // Half the draws give relays 1 to 63. The rest pick a base and an offset of 0 to 63: range
        // 4, for example, takes kBases[2], the timers.
        bit = range < 3 ? 1 + rng_() % 63 : kBases[range - 2] + rng_() % 64;
    } while (std::find(used_.begin(), used_.end(), bit) != used_.end() || bit == kCoilBit);
    used_.push_back(bit);
    return IndexToRelayText(bit);
}

void PlaceContact(diagram::LadderGrid& g, int c, int r, std::mt19937& rng, Operands& operands) {
    g.cell(c, r) = rng() % 3 == 0 ? diagram::CodeContactNC : diagram::CodeContactNO;
    diagram::SetOperand(g, c, r, operands.Next());
}

// ---- Series-parallel trees laid out as the editor's user draws them. ----

void Box::Resize(int width, int height) {
    w = width;
    h = height;
    cells.assign(h, std::vector<uint8_t>(w, diagram::CodeBlank));
}

// Overwrites the target cells, blanks included, without a bounds check; the caller must have sized
// this box to hold b.
void Box::Put(const Box& b, int col, int row) {
    for (int r = 0; r < b.h; ++r)
        for (int c = 0; c < b.w; ++c) cells[row + r][col + c] = b.cells[r][c];
}

// Each part enters and leaves in its top row, so parts set side by side from row 0 connect without
// extra wiring. Widths 1 and 3 with a spacer give 5 columns: the wire is in column 1 and the
// second part starts at column 2.
Box Series(std::mt19937& rng, int depth) {
    std::vector<Box> parts;
    const int n = 2 + rng() % 2;
    for (int i = 0; i < n; ++i) parts.push_back(Tree(rng, depth + 1));
    Box box;
    int w = 0, h = 0;
    for (const Box& p : parts) w += p.w, h = std::max(h, p.h);
    const bool spacer = rng() % 4 == 0;  // a plain wire between two parts
    box.Resize(w + (spacer ? 1 : 0), h);
    int col = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        box.Put(parts[i], col, 0);
        col += parts[i].w;
        if (spacer && i == 0) box.cells[0][col++] = diagram::CodeHLine;
    }
    return box;
}

// Stacks the parts between two vertical side wires, hence the two extra columns. Parts of widths 1
// and 3 give an inner width of 3 and a box 5 wide.
Box Parallel(std::mt19937& rng, int depth) {
    std::vector<Box> parts;
    const int n = 2 + rng() % 2;
    for (int i = 0; i < n; ++i) parts.push_back(Tree(rng, depth + 1));
    int inner = 0, h = 0;
    for (const Box& p : parts) inner = std::max(inner, p.w), h += p.h;
    Box box;
    box.Resize(inner + 2, h);
    int row = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool first = i == 0, last = i + 1 == parts.size();
        box.cells[row][0] = first  ? diagram::CodeTeeDown
                            : last ? diagram::CodeCornerUpRight
                                   : diagram::CodeTeeRight;
        box.cells[row][inner + 1] = first  ? diagram::CodeTeeDown
                                    : last ? diagram::CodeCornerUpLeft
                                           : diagram::CodeTeeLeft;
        box.Put(parts[i], 1, row);
        // A narrower part is wired on to the right side in its top row; with width 1 and inner
        // width 3 that fills columns 2 and 3.
        for (int c = 1 + parts[i].w; c <= inner; ++c) box.cells[row][c] = diagram::CodeHLine;
        // A part taller than one row needs the side wires carried down to the next part. Below the
        // last part they end in its corners.
        if (!last) {
            for (int r = row + 1; r < row + parts[i].h; ++r) {
                box.cells[r][0] = diagram::CodeVLine;
                box.cells[r][inner + 1] = diagram::CodeVLine;
            }
        }
        row += parts[i].h;
    }
    return box;
}

Box Tree(std::mt19937& rng, int depth) {
    // Depth 3 always gives a single contact, which ends the recursion. At depth 0 a parallel part
    // is not offered, as the choice is only between a contact and a series.
    const int pick = depth >= 3 ? 0 : rng() % (depth == 0 ? 2 : 3);
    if (pick == 1) return Series(rng, depth);
    if (pick == 2) return Parallel(rng, depth);
    Box leaf;
    leaf.Resize(1, 1);
    // DrawBox reads 0 as a contact to place, so 0 must differ from every code that a box holds,
    // blank included.
    leaf.cells[0][0] = 0;
    return leaf;
}

// Mirrors a box top to bottom, which moves its connecting row from the first to the last, as
// DrawBox expects with rows_up. Only codes that tell up from down are swapped.
Box Flipped(const Box& b) {
    Box f = b;
    std::reverse(f.cells.begin(), f.cells.end());
    for (auto& row : f.cells) {
        for (uint8_t& code : row) {
            switch (code) {
                case diagram::CodeTeeDown:
                    code = diagram::CodeTeeUp;
                    break;
                case diagram::CodeTeeUp:
                    code = diagram::CodeTeeDown;
                    break;
                case diagram::CodeCornerUpRight:
                    code = diagram::CodeCornerDownRight;
                    break;
                case diagram::CodeCornerDownRight:
                    code = diagram::CodeCornerUpRight;
                    break;
                case diagram::CodeCornerUpLeft:
                    code = diagram::CodeCornerDownLeft;
                    break;
                case diagram::CodeCornerDownLeft:
                    code = diagram::CodeCornerUpLeft;
                    break;
                default:
                    break;
            }
        }
    }
    return f;
}

// Returns false before touching the grid when the box does not fit. With rows_up the last row lies
// on main: height 3 and main 7 take rows 5 to 7.
bool DrawBox(diagram::Diagram& d, const Box& box, std::mt19937& rng, int main, bool rows_up) {
    if (box.w > 11 || box.h > 9) return false;
    const int top = rows_up ? main - (box.h - 1) : main;
    if (top < 0 || top + box.h > diagram::kRows) return false;
    diagram::LadderGrid& g = d.grid;
    Operands operands(rng);
    for (int r = 0; r < box.h; ++r) {
        for (int c = 0; c < box.w; ++c) {
            if (box.cells[r][c] == 0) {
                PlaceContact(g, c + 1, top + r, rng, operands);
            } else {
                g.cell(c + 1, top + r) = box.cells[r][c];
            }
        }
    }
    // Wires the rest of the main row up to the output in column 12.
    for (int c = box.w + 1; c <= 11; ++c) g.cell(c, main) = diagram::CodeHLine;
    return true;
}

// Starts at depth 1, so the result is never a lone contact. It can fail on width: three series
// parts of 4 columns and a spacer make 13, over the limit of 11.
bool DrawTree(diagram::Diagram& d, std::mt19937& rng, int top) {
    const Box box = rng() % 2 ? Parallel(rng, 1) : Series(rng, 1);
    return DrawBox(d, box, rng, top, false);
}

void PlaceCoil(diagram::Diagram& d, int row, bool negated) {
    d.grid.cell(12, row) = negated ? diagram::CodeCoilNot : diagram::CodeCoil;
    diagram::SetOperand(d.grid, 12, row, IndexToRelayText(kCoilBit));
}

// Counts the whole grid as used, whatever rows were drawn.
void MarkRails(diagram::Diagram& d) {
    for (int r = 0; r < diagram::kRows; ++r) diagram::ApplyRailMark(d.grid, r);
    d.edit.last_used_row = diagram::kRows - 1;
}

// ---- Random wiring. ----

int RandomWiring::Draw(diagram::Diagram& d) {
    // The path comes first because Branch picks a cell that is already linked and would divide by
    // zero without one. Prune must come before Place, which needs a code for each set of links.
    const int out_row = Path();
    const int branches = rng_() % 4;
    for (int i = 0; i < branches; ++i) Branch();
    const int extra = rng_() % 60;
    for (int i = 0; i < extra; ++i) ExtraLink();
    Prune();
    Place(d.grid);
    return top_ + out_row;
}

// Takes the left or upper cell of the pair and sets the link on both sides, so neighbours always
// agree. Any dc other than 1 means down; callers must turn left and up steps round first.
void RandomWiring::Link(int c, int r, int dc, int /*dr*/) {
    if (dc == 1) {
        L(c, r) |= diagram::LinkEast;
        L(c + 1, r) |= diagram::LinkWest;
    } else {
        L(c, r) |= diagram::LinkSouth;
        L(c, r + 1) |= diagram::LinkNorth;
    }
}

void RandomWiring::Unlink(int c, int r, uint8_t link) {
    L(c, r) &= ~link;
    if (link == diagram::LinkEast) L(c + 1, r) &= ~diagram::LinkWest;
    if (link == diagram::LinkWest) L(c - 1, r) &= ~diagram::LinkEast;
    if (link == diagram::LinkSouth) L(c, r + 1) &= ~diagram::LinkNorth;
    if (link == diagram::LinkNorth) L(c, r - 1) &= ~diagram::LinkSouth;
}

// Walks from the rail to column 12 and returns the row where it arrives. A vertical step that is
// refused becomes a step to the right, and no cell is entered twice, so the walk must end. Only
// this walk links to column 12, so the network has one output.
int RandomWiring::Path() {
    int r = rng_() % h_, c = 0;
    std::array<std::array<bool, 13>, kMaxRows> seen{};
    seen[r][0] = true;
    Link(0, r, 1, 0);
    c = 1;
    seen[r][1] = true;
    while (c < 12) {
        const int way = rng_() % 4;
        const int nr = way == 0 ? r - 1 : way == 1 ? r + 1 : r;
        if (c < 11 && nr != r && nr >= 0 && nr < h_ && !seen[nr][c]) {
            Link(c, std::min(r, nr), 0, 1);
            r = nr;
        } else {
            Link(c, r, 1, 0);
            ++c;
        }
        seen[r][c] = true;
    }
    return r;
}

// A wandering wire from a cell of the network to another, in any direction: parallel
// branches of every shape, also ones that run backwards or hide behind other wires.
void RandomWiring::Branch() {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < h_; ++r)
        for (int c = 1; c <= 11; ++c)
            if (L(c, r)) cells.emplace_back(c, r);
    auto [c, r] = cells[rng_() % cells.size()];
    std::array<std::array<bool, 13>, kMaxRows> seen{};
    seen[r][c] = true;
    std::vector<std::array<int, 4>> steps;  // c, r, dc, dr
    // Refused steps count towards the 16 too. A walk that meets no linked cell in that time leaves
    // nothing behind, as its links are set only on arrival.
    for (int length = 0; length < 16; ++length) {
        static constexpr int kDc[] = {1, -1, 0, 0}, kDr[] = {0, 0, 1, -1};
        const int way = rng_() % 4;
        const int nc = c + kDc[way], nr = r + kDr[way];
        if (nc < 1 || nc > 11 || nr < 0 || nr >= h_ || seen[nr][nc]) continue;
        steps.push_back({c, r, kDc[way], kDr[way]});
        seen[nr][nc] = true;
        const bool reached = L(nc, nr) != 0;
        c = nc;
        r = nr;
        if (!reached) continue;
        for (const auto& st : steps) {
            // A step left or up belongs to the cell it ends in: from column 5 to 4 it becomes the
            // link from 4 to the right.
            const int lc = st[2] < 0 ? st[0] - 1 : st[0], lr = st[3] < 0 ? st[1] - 1 : st[1];
            Link(lc, lr, st[2] != 0 ? 1 : 0, 0);
        }
        return;
    }
}

void RandomWiring::ExtraLink() {
    const int r = rng_() % h_, c = rng_() % 11;  // c = 0: a second rail connection
    // Column 0 is the rail and gets no vertical links. Two in three of its extra connections are
    // dropped.
    if (rng_() % 2 == 0 || r + 1 >= h_ || c == 0) {
        if (c == 0 && rng_() % 3) return;
        Link(c, r, 1, 0);
    } else {
        Link(c, r, 0, 1);
    }
}

// Cells with a single link have no code: take such links away until none is left.
void RandomWiring::Prune() {
    // Taking one link can leave the neighbour with a single link, so the sweep repeats until
    // nothing changes. The path from Path survives, since each of its cells in columns 1 to 11 has
    // two links of its own.
    for (bool changed = true; changed;) {
        changed = false;
        for (int r = 0; r < h_; ++r) {
            for (int c = 1; c <= 11; ++c) {
                const uint8_t f = L(c, r);
                if (f == diagram::LinkEast || f == diagram::LinkWest || f == diagram::LinkNorth ||
                    f == diagram::LinkSouth) {
                    Unlink(c, r, f);
                    changed = true;
                }
            }
            if (L(0, r) && !L(1, r)) L(0, r) = 0;
        }
    }
}

void RandomWiring::Place(diagram::LadderGrid& g) {
    Operands operands(rng_);
    for (int r = 0; r < h_; ++r) {
        for (int c = 1; c <= 11; ++c) {
            const uint8_t f = L(c, r);
            if (f == 0) continue;
            // Seven in ten straight horizontal cells become contacts; the others stay plain wire.
            if (f == diagram::LinksInLine && rng_() % 10 < 7) {
                PlaceContact(g, c, top_ + r, rng_, operands);
            } else {
                g.cell(c, top_ + r) = CodeOf(f);
            }
        }
    }
}

// Gives the lowest code with exactly these links, or blank if there is none. Contacts are passed
// over because they need an operand, which only PlaceContact sets.
uint8_t RandomWiring::CodeOf(uint8_t f) {
    for (int code = 0; code < 256; ++code) {
        if (code != diagram::CodeContactNO && code != diagram::CodeContactNC &&
            code != diagram::CodeRungStart && diagram::CellLinks[code] == f) {
            return static_cast<uint8_t>(code);
        }
    }
    return diagram::CodeBlank;
}

}  // namespace plc_test
