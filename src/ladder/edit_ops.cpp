#include "ladder/edit_ops.h"

#include <algorithm>
#include <array>

#include "ladder/cursor_moves.h"
#include "ladder/model/block_cells.h"
#include "ladder/operand_input.h"
#include "ladder/view_render.h"

namespace ladder {

namespace {

bool IsOutputElement(uint8_t code) {
    return code == CodeCoil || code == CodeCoilNot || IsUpperHalf(code);
}

// A cell with its fields, to tell afterwards whether an operation changed it.
struct CellRecord {
    uint8_t code = CodeBlank;
    std::array<uint8_t, kOperandLen> operand{};
    std::array<uint8_t, kTextLen> text{};
    bool operator==(const CellRecord&) const = default;
};

CellRecord Record(const LadderGrid& g, int column, int row) {
    CellRecord r;
    r.code = g.cell(column, row);
    std::copy_n(g.operand(column, row), kOperandLen, r.operand.begin());
    std::copy_n(g.text(column, row), kTextLen, r.text.begin());
    return r;
}

// The cell an operation works on and the one below it (a block's lower half): an entry that
// changes an operand, label or preset is a change of the diagram as much as a new code is.
class ChangeWatch {
public:
    ChangeWatch(const LadderGrid& g, int column, int row) : g_(g), column_(column), row_(row) {
        for (int i = 0; i < 2 && row + i < kRows; ++i) before_[i] = Record(g, column, row + i);
    }
    bool Changed() const {
        for (int i = 0; i < 2 && row_ + i < kRows; ++i) {
            if (!(Record(g_, column_, row_ + i) == before_[i])) return true;
        }
        return false;
    }

private:
    const LadderGrid& g_;
    int column_, row_;
    std::array<CellRecord, 2> before_;
};

// Text typed on a lower block half belongs to the upper one (a lower half from a file may
// stand under something else, which keeps its own text).
void MoveTextUp(Editor& ed, int column, int row) {
    LadderGrid& g = ed.grid();
    if (row == 0 || g.cell(column, row - 1) != g.cell(column, row) - 1) return;
    std::copy_n(g.text(column, row), kTextLen, g.text(column, row - 1));
    ClearText(g, column, row);
    RedrawCell(ed, column, row);
}

// Before an output element lands in column 12 of row r: the wire to it and, for a block, the
// lower half; halves whose partner is overwritten go.
void PrepareOutputColumn(Editor& ed, uint8_t code, int r) {
    LadderGrid& g = ed.grid();
    HideCursor(ed);
    FillLineLeft(ed, r);
    ed.edit().cursor_col = kLastColumn;
    if (IsUpperHalf(code)) {
        FillLineLeft(ed, r + 1);
        g.cell(kLastColumn, r + 1) = static_cast<uint8_t>(code + 1);
        ClearOperandAndText(g, kLastColumn, r + 1);
        RedrawCell(ed, kLastColumn, r + 1);
        if (r + 2 < kRows && IsLowerHalf(g.cell(kLastColumn, r + 2)))
            ClearCell(ed, kLastColumn, r + 2);
    }
    if (r > 0 && IsUpperHalf(g.cell(kLastColumn, r - 1))) ClearCell(ed, kLastColumn, r - 1);
}

// The operand, then in column 12 what its first character asks for.
void AskFields(Editor& ed, int r) {
    OperandInput(ed, InputMode::Operand);
    if (ed.edit().cursor_col != kLastColumn) return;
    LadderGrid& g = ed.grid();
    switch (g.operand(kLastColumn, r)[0]) {
        case 't':
            OperandInput(ed, InputMode::Value);
            break;
        case 'h':
            ClearText(g, kLastColumn, r);
            ClearOperandAndText(g, kLastColumn, r + 1);
            RedrawCell(ed, kLastColumn, r + 1);
            break;
        case 'c':
            MoveVertical(ed, 1);
            OperandInput(ed, InputMode::Value);
            MoveTextUp(ed, kLastColumn, r + 1);
            MoveVertical(ed, -1);
            break;
        default:
            break;
    }
}

// A lower half under the cursor cell in column 12 that is not this cell's own goes.
void RemoveForeignLowerHalf(Editor& ed, int r) {
    LadderGrid& g = ed.grid();
    if (ed.edit().cursor_col != kLastColumn || r + 1 >= kRows) return;
    const uint8_t below = g.cell(kLastColumn, r + 1);
    if (IsLowerHalf(below) && below - 1 != g.cell(kLastColumn, r))
        ClearCell(ed, kLastColumn, r + 1);
}

void CopyRow(LadderGrid& g, int from, int to) {
    g.cell(0, to) = g.cell(0, from);
    for (int c = 1; c < kColumns; ++c) {
        g.cell(c, to) = g.cell(c, from);
        std::copy_n(g.operand(c, from), kOperandLen, g.operand(c, to));
        std::copy_n(g.text(c, from), kTextLen, g.text(c, to));
    }
    for (int k = 0; k < kCommentLines; ++k) {
        std::copy_n(g.comment(k, from), kCommentLen, g.comment(k, to));
    }
}

void BlankRow(LadderGrid& g, int row) {
    g.cell(0, row) = CodeRail;
    for (int c = 1; c < kColumns; ++c) ClearCellData(g, c, row);
}

bool RowIsBlank(const LadderGrid& g, int row) {
    for (int c = 1; c < kColumns; ++c) {
        if (g.cell(c, row) != CodeBlank) return false;
    }
    return true;
}

void AfterRowsMoved(Editor& ed) {
    ed.edit().modified = true;
    NumberRungs(ed.grid());
    RedrawView(ed);
}

}  // namespace

void PlaceElement(Editor& ed, uint8_t code, bool shift) {
    LadderGrid& g = ed.grid();
    EditState& e = ed.edit();
    const int r = ed.CursorGridRow();
    const uint8_t here = g.cell(e.cursor_col, r);
    if (e.cursor_col == kLastColumn && code != CodeBlank && CellLinks[code] != LinksOutput) return;
    if (here == CodeComment && !(code == CodeBlank && shift)) return;
    const bool block = IsUpperHalf(code);
    if (block && (r == kRows - 1 || g.cell(e.cursor_col, r + 1) == CodeComment)) return;

    if (code != here || ((code == CodeBlank || code == CodeHLine) && shift)) e.modified = true;
    if (shift && (code == CodeBlank || code == CodeHLine)) {
        if (code == CodeBlank) {
            EraseRow(ed);
        } else {
            FillLineRight(ed);
        }
        UpdateRailMark(ed, r);
        return;
    }

    const ChangeWatch watch(g, IsOutputElement(code) ? kLastColumn : e.cursor_col, r);
    if (IsOutputElement(code)) PrepareOutputColumn(ed, code, r);
    g.cell(e.cursor_col, r) = code;
    ClearOperandAndText(g, e.cursor_col, r);
    RedrawCell(ed, e.cursor_col, r);
    if (HasFields(code)) AskFields(ed, r);
    RemoveForeignLowerHalf(ed, r);
    if (watch.Changed()) e.modified = true;

    UpdateRailMark(ed, r);
    if (block) {
        // The lower half is the diagram's last row when the block stands on the last used one;
        // a save or a compile reads no further than LastUsedRow.
        e.last_used_row = std::max(e.last_used_row, r + 1);
        UpdateRailMark(ed, r + 1);
    }
}

void EraseRow(Editor& ed) {
    LadderGrid& g = ed.grid();
    const int r = ed.CursorGridRow();
    const bool comment = g.cell(1, r) == CodeComment;
    if (comment) HideCursor(ed);
    for (int c = 1; c < kLastColumn; ++c) ClearCell(ed, c, r);
    const uint8_t last = g.cell(kLastColumn, r);
    if (!IsLowerHalf(last)) {
        if (IsUpperHalf(last) && r + 1 < kRows) ClearCell(ed, kLastColumn, r + 1);
        ClearCell(ed, kLastColumn, r);
    }
    if (comment) ShowCursor(ed);
}

void FillLineRight(Editor& ed) {
    LadderGrid& g = ed.grid();
    const int r = ed.CursorGridRow();
    int start = ed.edit().cursor_col;
    if (CellLinks[g.cell(start, r)] == LinksInLine) {
        HideCursor(ed);
        ++start;
    }
    for (int c = start; c < kLastColumn; ++c) {
        ClearOperandAndText(g, c, r);
        g.cell(c, r) = CodeHLine;
        RedrawCell(ed, c, r);
    }
}

void FillLineLeft(Editor& ed, int row) {
    LadderGrid& g = ed.grid();
    for (int c = kLastColumn - 1; c >= 1; --c) {
        const uint8_t code = g.cell(c, row);
        if (code == CodeHLine) continue;
        if (code != CodeBlank) break;
        g.cell(c, row) = CodeHLine;
        if (ed.InView(row)) DrawCell(ed, c, ed.ViewRowOf(row));
    }
}

void EditLabel(Editor& ed) {
    LadderGrid& g = ed.grid();
    EditState& e = ed.edit();
    const uint8_t code = g.cell(e.cursor_col, ed.CursorGridRow());
    if (!HasFields(code) && !IsLowerHalf(code)) return;
    if (IsUpperHalf(code)) {
        // An upper half whose lower half was erased has no cell to type into.
        const int r = ed.CursorGridRow();
        if (r + 1 >= kRows || g.cell(e.cursor_col, r + 1) != code + 1) return;
        MoveVertical(ed, 1);
    }
    const int r = ed.CursorGridRow();
    const uint8_t target = g.cell(e.cursor_col, r);
    const bool lower = IsLowerHalf(target);
    const ChangeWatch watch(g, e.cursor_col, lower && r > 0 ? r - 1 : r);
    const bool value = target == CodeCounterReset || IsTimerCoil(g, e.cursor_col, r);
    OperandInput(ed, value ? InputMode::Value : InputMode::Label);
    if (lower) MoveTextUp(ed, e.cursor_col, r);
    if (watch.Changed()) e.modified = true;
}

void InsertRow(Editor& ed) {
    LadderGrid& g = ed.grid();
    const int r = ed.CursorGridRow();
    if (!RowIsBlank(g, kRows - 1) || IsLowerHalf(g.cell(kLastColumn, r))) {
        ed.sounds.ErrorBeep();
        return;
    }
    for (int row = kRows - 1; row > r; --row) CopyRow(g, row - 1, row);
    BlankRow(g, r);
    EditState& e = ed.edit();
    e.last_used_row = std::min(e.last_used_row + 1, kRows - 1);
    AfterRowsMoved(ed);
}

void DeleteRow(Editor& ed) {
    LadderGrid& g = ed.grid();
    const int r = ed.CursorGridRow();
    if (IsBlockHalf(g.cell(kLastColumn, r))) {
        ed.sounds.ErrorBeep();
        return;
    }
    for (int row = r; row < kRows - 1; ++row) CopyRow(g, row + 1, row);
    BlankRow(g, kRows - 1);
    EditState& e = ed.edit();
    e.last_used_row = std::max(e.last_used_row - 1, 0);
    AfterRowsMoved(ed);
}

}  // namespace ladder
