#include "ladder/rung_clipboard.h"

#include <algorithm>

#include "diagram/block_cells.h"

namespace ladder {

namespace {

constexpr int kLastColumn = diagram::kColumns - 1;
constexpr int kWindowRows = 2 * kRungReach + 1;

enum class Mark : uint8_t { Unmarked, Pending, Done };

struct Window {
    int lo = 0, hi = 0;
    std::array<Mark, kWindowRows> marks{};
    Mark& at(int row) { return marks[row - lo]; }
};

// The vertical links the copy follows: CellLinks N and S, and in column 12 the halves of a
// block, so that its two rows go together.
uint8_t RungLinks(const diagram::LadderGrid& g, int column, int row) {
    const uint8_t code = g.cell(column, row);
    if (column == kLastColumn) {
        if (diagram::IsUpperHalf(code)) return diagram::LinkWest | diagram::LinkSouth;
        if (diagram::IsLowerHalf(code)) return diagram::LinkWest | diagram::LinkNorth;
    }
    return diagram::CellLinks[code];
}

// One pending row: its neighbours joined by a link in both directions become pending. False
// when a link leaves the window.
bool SpreadFrom(const diagram::LadderGrid& g, Window& w, int row) {
    for (int c = 1; c <= kLastColumn; ++c) {
        const uint8_t links = RungLinks(g, c, row);
        if (links & diagram::LinkNorth) {
            if (row == w.lo) return false;
            if (w.at(row - 1) == Mark::Unmarked &&
                (RungLinks(g, c, row - 1) & diagram::LinkSouth)) {
                w.at(row - 1) = Mark::Pending;
            }
        }
        if (links & diagram::LinkSouth) {
            if (row == w.hi) return false;
            if (w.at(row + 1) == Mark::Unmarked &&
                (RungLinks(g, c, row + 1) & diagram::LinkNorth)) {
                w.at(row + 1) = Mark::Pending;
            }
        }
    }
    return true;
}

// Marks the rows of the rung through `row` done; false when the rung touches the window's edge.
bool MarkRung(const diagram::LadderGrid& g, int row, Window& w) {
    w.lo = std::max(row - kRungReach, 0);
    w.hi = std::min(row + kRungReach, diagram::kRows - 1);
    w.at(row) = Mark::Pending;
    for (bool changed = true; changed;) {
        changed = false;
        for (int r = w.lo; r <= w.hi; ++r) {
            if (w.at(r) != Mark::Pending) continue;
            if (!SpreadFrom(g, w, r)) return false;
            w.at(r) = Mark::Done;
            changed = true;
        }
    }
    return true;
}

// The done rows in the block layout; false when they do not fit in it.
bool EncodeRows(const diagram::LadderGrid& g, Window& w,
                std::array<uint8_t, kClipboardBytes>& out) {
    size_t at = 1;
    int count = 0;
    for (int r = w.lo; r <= w.hi; ++r) {
        if (w.at(r) != Mark::Done) continue;
        ++count;
        for (int c = 0; c < diagram::kColumns; ++c) {
            const uint8_t code = g.cell(c, r);
            const bool fields = c > 0 && ClipboardCarriesFields(code);
            // Room for this code, its fields and the end mark after it.
            if (at + 1 + (fields ? diagram::kOperandLen + diagram::kTextLen : 0) + 1 > out.size())
                return false;
            out[at++] = code;
            if (!fields) continue;
            at = std::copy_n(g.operand(c, r), diagram::kOperandLen, out.begin() + at) - out.begin();
            at = std::copy_n(g.text(c, r), diagram::kTextLen, out.begin() + at) - out.begin();
        }
    }
    out[0] = static_cast<uint8_t>(count);
    out[at] = kClipboardEndMark;
    return true;
}

// A block half in column 12 whose partner is not beside it.
bool OrphanedLowerHalf(const diagram::LadderGrid& g, int row) {
    const uint8_t code = g.cell(kLastColumn, row);
    return diagram::IsLowerHalf(code) && g.cell(kLastColumn, row - 1) != diagram::PartnerHalf(code);
}
bool OrphanedUpperHalf(const diagram::LadderGrid& g, int row) {
    const uint8_t code = g.cell(kLastColumn, row);
    return diagram::IsUpperHalf(code) && g.cell(kLastColumn, row + 1) != diagram::PartnerHalf(code);
}

}  // namespace

bool CopyRungRows(const diagram::LadderGrid& g, int row, RungClipboard& clip) {
    Window w;
    std::array<uint8_t, kClipboardBytes> block{};
    if (!MarkRung(g, row, w) || !EncodeRows(g, w, block)) {
        clip.bytes[0] = 0;
        return false;
    }
    clip.bytes = block;
    clip.full = true;
    return true;
}

bool PasteRungRows(diagram::Diagram& d, const RungClipboard& clip) {
    const int first = d.edit.view_top + d.edit.cursor_row;
    const int end = first + clip.RowCount();
    if (!clip.full || clip.RowCount() == 0 || end > diagram::kRows) return false;

    diagram::LadderGrid& g = d.grid;
    const uint8_t* in = clip.bytes.data() + 1;
    for (int r = first; r < end; ++r) {
        g.cell(0, r) = *in++;
        for (int c = 1; c < diagram::kColumns; ++c) {
            const uint8_t code = *in++;
            g.cell(c, r) = code;
            if (ClipboardCarriesFields(code)) {
                std::copy_n(in, diagram::kOperandLen, g.operand(c, r));
                std::copy_n(in + diagram::kOperandLen, diagram::kTextLen, g.text(c, r));
                in += diagram::kOperandLen + diagram::kTextLen;
            } else {
                // Only the field elements bring fields along; the others get blank ones, so
                // that no stale operand stays behind for a search to find.
                diagram::ClearOperandAndText(g, c, r);
            }
        }
    }
    if (end < diagram::kRows && OrphanedLowerHalf(g, end))
        diagram::ClearCellData(g, kLastColumn, end);
    if (first > 0 && OrphanedUpperHalf(g, first - 1))
        diagram::ClearCellData(g, kLastColumn, first - 1);

    d.edit.last_used_row = std::max(d.edit.last_used_row, end - 1);
    d.edit.modified = true;
    diagram::NumberRungs(g);
    return true;
}

}  // namespace ladder
